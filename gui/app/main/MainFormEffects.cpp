// The main window's effect lists: the transition and motion catalogues and their lists, the motion panel with
// its slide, auto-close and preview, the motion commands, and the transition window's life.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/effects/RandomEffects.h>
#include <gui/app/effects/TransitionEdit.h>
#include <gui/app/main/AlbumAccess.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Window.h>

#include <algorithm>

namespace {

// ChangeMarker's codes of the effect commands.
constexpr int kChangeMarkerMotion = 31;
constexpr int kChangeMarkerTransition = 32;

// Item lengths are counted in 100-nanosecond units, so 5 seconds is 50,000,000. The arithmetic has
// to be 64-bit: 215 seconds already exceeds a signed 32-bit value.
constexpr INT64 kUnitsPerSecond = 10'000'000;
// The motion panel's slide: the width at which opening ends, the width below which closing ends, and the step of
// each tick.
constexpr int kPanelOpenWidth = 230;
constexpr int kPanelClosedBelow = 27;
constexpr int kPanelStep = 40;
// Ticks of the auto-close countdown, counted from the last tick that saw the pointer on the panel.
constexpr int kPanelCountdown = 4;

// Tells the generated colour and gradient items apart, which take a chosen length just as pictures
// do.
bool IsColourItem(int type)
{
    return type == kMediaColor || type == kMediaGradient2 || type == kMediaGradient3;
}

} // namespace

void TfrmMain::LoadTransitionCatalogue()
{
    FEffects.LoadTransitions();
}

void TfrmMain::LoadMotionCatalogue()
{
    FEffects.LoadMotions();
}

// Does nothing until CreateTransitionForm has made the window that holds the list.
void TfrmMain::FillTransitionList()
{
    if (FTransitionForm)
        FEffects.FillTransitionView(FTransitionForm->FsTransEffect);
}

void TfrmMain::FillMotionList()
{
    FEffects.FillMotionView(lvMotion);
    // The list view's selection event is no event a form row binds.
    lvMotion->OnSelectItem = [this](TObject* Sender, TFSListItem* Item, bool Selected) {
        lvMotionSelectItem(Sender, Item, Selected);
    };
}

void TfrmMain::FreeCatalogueNames()
{
    FEffects.Clear();
}

// Makes the transition window once and hands it callbacks, through which its edits reach the
// storyboard, the clip display and ChangeMarker. The callbacks capture this window, so they must
// not be called after it is gone.
void TfrmMain::CreateTransitionForm()
{
    if (FTransitionForm)
        return;
    FTransitionForm = New<TfrmTransitionEdit>(this);
    TransitionEditHost host;
    // The storyboard is looked up when the callback runs, not when it is made, and a null one is
    // skipped.
    host.UpdateVideoTransition = [this](int index, int id, const String& thumbnail) {
        if (tlSlideshow)
            tlSlideshow->UpdateVideoTransition(index, id, thumbnail);
    };
    host.SetVideoTransitionDuration = [this](int index, INT64 time) {
        if (tlSlideshow)
            tlSlideshow->SetVideoTransitionDuration(index, time);
    };
    host.RefreshClip = [this](int index, TMedia* item) { RefreshClip(index, item); };
    host.MarkChanged = [] { ChangeMarker = kChangeMarkerTransition; };
    host.MainWindow = Handle();
    FTransitionForm->SetHost(std::move(host));
}

void TfrmMain::FreeTransitionForm()
{
    if (!FTransitionForm)
        return;
    FTransitionForm->Free();
    // The null pointer is what makes CreateTransitionForm build a new window next time and
    // FillTransitionList hold back until then.
    FTransitionForm = nullptr;
}

void TfrmMain::ShowTransitionWindow(int Clip)
{
    CreateTransitionForm();
    FTransitionForm->LoadItem(AlbumAt(FCurrentAlbum), Clip);
    // Centred above the pointer, its bottom 25 pixels over it, and kept on the screen's left, top and right.
    POINT pointer{};
    GetCursorPos(&pointer);
    const int width = FTransitionForm->Width();
    const int height = FTransitionForm->Height();
    // On a screen 1920 wide, a window 600 wide with the pointer at 1800 would start at 1500 and is
    // pulled back to 1320. The outer max wins for a window wider than the screen, keeping its left
    // edge in view.
    const int left = std::max(0, std::min(int(pointer.x) - width / 2, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::max(0, int(pointer.y) - height - 25);
    // The form's own place (centred on this window) would override the one given here.
    FTransitionForm->SetPosition(poDesigned);
    FTransitionForm->SetBounds(left, top, width, height);
    FTransitionForm->Show();
}

// Gives the selected clip the motion chosen in the list and, for a picture, the length in the
// duration box. A double click in the list comes here too.
void TfrmMain::ApplyClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    const int entry = lvMotion->ItemIndex();
    if (entry < 0 || !album || FSelectedClip < 0 || FSelectedClip >= album->MediaCount())
        return;
    TMedia* item = album->Medias(FSelectedClip);
    // List rows count from 0 and motion ids from 1, so row 4 is motion 5. Id 0 is left to mean no
    // motion.
    SetItemMotion(item, FSelectedClip, entry + 1);
    if (item->MediaType() == kMediaPicture)
        SetItemLength(item, FSelectedClip, INT64(seDuration->IntValue()) * kUnitsPerSecond);
    ChangeMarker = kChangeMarkerMotion;
}

void TfrmMain::BtnRandomizeClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album || album->MediaCount() == 0 || FSelectedClip < 0 || FSelectedClip >= album->MediaCount())
        return;
    const int motion = RandomMotion();
    // The reverse of the step in ApplyClick: the id drawn is turned back into its list row.
    lvMotion->SetItemIndex(motion - 1);
    SetItemMotion(album->Medias(FSelectedClip), FSelectedClip, motion);
    ChangeMarker = kChangeMarkerMotion;
}

void TfrmMain::btnBatchClick(TObject*)
{
    // The button's position is measured within PnlMotionbottom, so that panel does the conversion
    // to screen coordinates.
    const TPoint at = PnlMotionbottom->ClientToScreen(Point(btnBatch->Left(), btnBatch->Top() + btnBatch->Height()));
    pmMotion->Popup(at.X, at.Y);
    ChangeMarker = kChangeMarkerMotion;
}

void TfrmMain::miApplyAllMotionTypeClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    const int entry = lvMotion->ItemIndex();
    if (!album || entry < 0)
        return;
    for (int i = 0; i < album->MediaCount(); ++i)
        SetItemMotion(album->Medias(i), i, entry + 1);
}

void TfrmMain::miRandomizeMotionClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    // A motion is drawn anew for each item, so neighbouring clips can differ.
    for (int i = 0; i < album->MediaCount(); ++i)
        SetItemMotion(album->Medias(i), i, RandomMotion());
}

void TfrmMain::ApplyDurationtoAllClipsClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    const INT64 length = INT64(seDuration->IntValue()) * kUnitsPerSecond;
    for (int i = 0; i < album->MediaCount(); ++i) {
        TMedia* item = album->Medias(i);
        // Videos keep their own length; only pictures and colour items take the one from the
        // duration box.
        if (item->MediaType() != kMediaPicture && !IsColourItem(item->MediaType()))
            continue;
        SetItemLength(item, i, length);
    }
}

void TfrmMain::miDeleteMotionClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album || FSelectedClip < 0 || FSelectedClip >= album->MediaCount())
        return;
    album->Medias(FSelectedClip)->SetMotion(0);
    RefreshClip(FSelectedClip, album->Medias(FSelectedClip));
    ChangeMarker = kChangeMarkerMotion;
}

void TfrmMain::miDeleteAllMotionClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    // The storyboard takes no motion as -1.
    for (int i = 0; i < album->MediaCount(); ++i)
        SetItemMotion(album->Medias(i), i, 0);
    ChangeMarker = kChangeMarkerMotion;
}

void TfrmMain::lvMotionSelectItem(TObject*, TFSListItem* Item, bool Selected)
{
    // Deselection also raises this event and must not start a preview.
    if (Item && Selected)
        PreviewMotion(Item->Index() + 1);
}

void TfrmMain::lvMotionDblClick(TObject* Sender)
{
    ApplyClick(Sender);
}

// Plays a motion in the panel's own preview window and borrows the engine's OnPlayEnd for that
// time, so that the end of the preview reaches StopMotionPreview. Returns false when playing did
// not start.
bool TfrmMain::PreviewMotion(int Id)
{
    SetPlayWindowTo(PnlPreviewMotion->Handle());
    TPictrelleEvent* events = PictrelleEvent1 ? PictrelleEvent1 : EventInstance;
    // The handler is saved only when no preview is active. Choosing a second motion during the
    // first would otherwise save the preview's own handler, and the original could no longer be
    // restored.
    if (events && !FMotionPreviewing) {
        FSavedMotionPlayEnd = events->OnPlayEnd;
        FMotionPreviewing = true;
        events->OnPlayEnd = [this](uint32_t code) { StopMotionPreview(code); };
    }
    // The handler is in place before playing starts, so an early end is not missed. A result of 0
    // means failure: no preview will end later, so the original handler is put back at once.
    if (PlayMotion(UINT(Id)) != 0)
        return true;
    if (FMotionPreviewing) {
        FMotionPreviewing = false;
        if (events)
            events->OnPlayEnd = FSavedMotionPlayEnd;
    }
    return false;
}

// Ends the preview and returns OnPlayEnd to its earlier handler. Playback is stopped even when no
// preview is marked as active; only the restoring depends on the flag.
void TfrmMain::StopMotionPreview(uint32_t)
{
    DirectShowStop();
    if (!FMotionPreviewing)
        return;
    FMotionPreviewing = false;
    TPictrelleEvent* events = PictrelleEvent1 ? PictrelleEvent1 : EventInstance;
    // The handler running now is the one replaced here: nothing of it is used after this assignment.
    if (events)
        events->OnPlayEnd = FSavedMotionPlayEnd;
}

// Toggles the motion panel. Tag 0 means open or opening, 1 means closed or closing; TmrTimer reads
// it to choose the direction of the slide.
void TfrmMain::btnMotionClick(TObject*)
{
    if (btnMotion->Tag() == 0) {
        btnMotion->SetTag(1);
        Tmr->SetEnabled(true);
        // A closing panel needs no countdown, and its auto-hide button goes with it.
        TmrClose->SetEnabled(false);
        btnAutoHide->SetVisible(false);
    } else {
        btnMotion->SetTag(0);
        // Opening starts a full countdown, so a value left from the last time cannot close the
        // panel early.
        FPanelCountdown = kPanelCountdown;
        Tmr->SetEnabled(true);
        if (FAutoHide == 1)
            TmrClose->SetEnabled(true);
        btnAutoHide->SetVisible(true);
    }
}

void TfrmMain::TickPanel3Click(TObject* Sender)
{
    // The Tag is read before btnMotionClick flips it; read afterwards, it would give the button
    // the opposite state.
    const bool opening = btnMotion->Tag() == 1;
    btnMotionClick(Sender);
    btnMotion->SetDown(opening);
}

void TfrmMain::btnAutoHideClick(TObject*)
{
    FAutoHide = FAutoHide == 1 ? 0 : 1;
    // Turning auto-hide off stops the countdown at once, and the panel stays open.
    TmrClose->SetEnabled(FAutoHide == 1);
}

// Moves the panel one step per tick and switches the timer off at the end. Opening from 20 goes
// through 60, 100, 140, 180 and 220 to 260, the first width of at least 230. Closing from 260
// comes back by the same steps to 20, the first below 27.
void TfrmMain::TmrTimer(TObject*)
{
    const int width = pnlMotionEffect->Width();
    if (btnMotion->Tag() == 1) {
        // Catches a tick that finds the panel already narrow enough, which would otherwise shrink
        // it by another step.
        if (width < kPanelClosedBelow) {
            Tmr->SetEnabled(false);
            return;
        }
        pnlMotionEffect->SetWidth(width - kPanelStep);
        if (width - kPanelStep < kPanelClosedBelow)
            Tmr->SetEnabled(false);
    } else {
        if (width >= kPanelOpenWidth) {
            Tmr->SetEnabled(false);
            return;
        }
        pnlMotionEffect->SetWidth(width + kPanelStep);
        if (width + kPanelStep >= kPanelOpenWidth)
            Tmr->SetEnabled(false);
    }
}

void TfrmMain::TmrCloseTimer(TObject*)
{
    if (FAutoHide != 1) {
        TmrClose->SetEnabled(false);
        return;
    }
    POINT pointer{};
    RECT panel{};
    if (GetCursorPos(&pointer) && GetWindowRect(pnlMotionEffect->Handle(), &panel) && PtInRect(&panel, pointer))
        FPanelCountdown = kPanelCountdown;
    // The count drops even on a tick that has just reset it, so it stands at 3 while the pointer
    // is over the panel. Once the pointer leaves, three more ticks take it through 2 and 1 to 0,
    // and the panel closes.
    --FPanelCountdown;
    if (FPanelCountdown >= 1)
        return;
    // Closes the panel as btnMotionClick does and also raises the button, since no click has done
    // so. A panel already closing is left alone.
    if (btnMotion->Tag() == 0) {
        btnMotion->SetTag(1);
        btnMotion->SetDown(false);
        Tmr->SetEnabled(true);
        btnAutoHide->SetVisible(false);
    }
    // The countdown is over in either case; it runs again when the panel is next opened with
    // auto-hide on, or when auto-hide is switched back on.
    TmrClose->SetEnabled(false);
}

void TfrmMain::pnlMotionEffectResize(TObject*)
{
    // Runs on each step of the slide, keeping the button at the left edge and centred in height: a
    // button 60 high in a panel of 600 sits at 270.
    btnMotion->SetLeft(2);
    btnMotion->SetTop((pnlMotionEffect->Height() - btnMotion->Height()) / 2);
}
