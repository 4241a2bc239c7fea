// The main window's preview: the play state machine over the engine's preview, the floating play bar's life,
// showing and hiding, and the still of the selected item while nothing plays.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/About.h>
#include <gui/app/dialogs/Background.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/preview/PlayToolBar.h>
#include <gui/app/preview/PreviewEngine.h>
#include <gui/app/preview/PreviewGeometry.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <outside/tarnix/Tarnix.h>
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Rects.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <memory>
#include <string>

namespace {

// Drives the preview through three states held in FPlayState: playing, paused and stopped. The
// play bar is a window of its own whose buttons arrive as messages in PreviewMessage, which calls
// PreviewPlay, PreviewPause or PreviewStop; the engine reports its own end through OnPlayEnd,
// which leads to PreviewStop too. Stopping and a failed start both finish in EndPreview, which
// unlocks the controls and resets the bar. FPlayBarAllowed and the album's content decide whether
// the bar may come back, and FPlayBarCountdown with its timer decides when it fades.
// PaintPreviewStill fills the panels from the model.
constexpr int kGroundColor = 11;
constexpr int kGroundPicture = 0;
constexpr int kPlaying = 0;
constexpr int kPaused = 1;
// The output button's handler compares FPlayState with a plain 2, so this value can't change
// alone.
constexpr int kStopped = 2;
// Seconds of TmrPlayBarHide without the pointer over the bar before it fades.
constexpr int kPlayBarSeconds = 3;

// GDI+ flat handles have no destructor; with these deleters unique_ptr frees them on every way out
// of DrawPictureFile.
struct ImageDeleter {
    void operator()(GpBitmap* bitmap) const { GdipDisposeImage(bitmap); }
};
struct GraphicsDeleter {
    void operator()(GpGraphics* graphics) const { GdipDeleteGraphics(graphics); }
};

// The picture file drawn into `area` of the DC (stretched), smoothly; false when it cannot be read.
bool DrawPictureFile(HDC dc, const std::u16string& path, const RECT& area, bool fit)
{
    GpBitmap* native = nullptr;
    if (path.empty() || GdipCreateBitmapFromFile(path.c_str(), &native) != Gdiplus::Ok || !native)
        return false;
    std::unique_ptr<GpBitmap, ImageDeleter> picture(native);
    GpGraphics* graphics_native = nullptr;
    if (GdipCreateFromHDC(dc, &graphics_native) != Gdiplus::Ok || !graphics_native)
        return false;
    std::unique_ptr<GpGraphics, GraphicsDeleter> graphics(graphics_native);
    GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeHighQualityBilinear);
    // From here on the RECT is only a carrier for the draw call: right and bottom hold a width and
    // a height, not edges. An area from 10 to 110 across becomes left 10, right 100.
    RECT place = area;
    if (fit) {
        UINT width = 0;
        UINT height = 0;
        GdipGetImageWidth(picture.get(), &width);
        GdipGetImageHeight(picture.get(), &height);
        // FitPicture is given the size of the area, not its position, so its result counts from
        // 0,0 and is shifted by the area's corner below.
        const RECT fitted = FitPicture(int(width), int(height), area.right - area.left, area.bottom - area.top);
        place = RECT{area.left + fitted.left, area.top + fitted.top, fitted.right, fitted.bottom};
    } else {
        place = RECT{area.left, area.top, area.right - area.left, area.bottom - area.top};
    }
    return GdipDrawImageRectI(graphics.get(), picture.get(), place.left, place.top, place.right, place.bottom) ==
           Gdiplus::Ok;
}

// An ARGB colour of the project as a window colour.
COLORREF WindowColorOf(UINT argb)
{
    // COLORREF keeps red in the lowest byte, the reverse of ARGB, so the bytes have to be taken
    // apart: 0xFF336699 becomes 0x00996633. The alpha byte is dropped.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace

PreviewEngine& TfrmMain::Preview()
{
    // The engine is fetched at the first use and kept in FPreviewEngine; later calls return the
    // same one.
    if (!FPreviewEngine)
        FPreviewEngine = EnginePreview();
    return *FPreviewEngine;
}

void TfrmMain::BindPreviewEvents()
{
    // The class tables name only the events the other forms bind; the preview's paints, the frame's pointer
    // events and the bar's timer are bound here.
    pnlPreviewWnd->OnPaint = [this](TObject* sender) { pnlPreviewWndPaint(sender); };
    pnlPreviewPH->OnPaint = [this](TObject* sender) { pnlPreviewPHPaint(sender); };
    PnlPreviewPSP->OnPaint = [this](TObject* sender) { PnlPreviewPSPPaint(sender); };
    const auto enter = [this](TObject* sender) { ImgPreviewBottomMouseEnter(sender); };
    const auto move = [this](TObject* sender, TShiftState shift, int x, int y) {
        ImgPreviewlbMouseMove(sender, shift, x, y);
    };
    // The frame's pieces and the panels share the same two handlers, so the pointer brings the bar
    // up whichever of them it enters or moves over.
    for (TControl* control : {static_cast<TControl*>(ImgPreviewLT), static_cast<TControl*>(ImgPreviewTop),
                              static_cast<TControl*>(ImgPreviewTop1), static_cast<TControl*>(ImgPreviewRT),
                              static_cast<TControl*>(ImgPreviewLeft), static_cast<TControl*>(ImgPreviewLeft1),
                              static_cast<TControl*>(ImgPreviewRight), static_cast<TControl*>(ImgPreviewlb),
                              static_cast<TControl*>(ImgPreviewBottom), static_cast<TControl*>(ImgPreviewBottom1),
                              static_cast<TControl*>(ImgPreviewRB), static_cast<TControl*>(pnlPreviewWnd),
                              static_cast<TControl*>(pnlPreviewPH), static_cast<TControl*>(ImgIPOD)}) {
        control->OnMouseEnter = enter;
        control->OnMouseMove = move;
    }
    TmrPlayBarHide->SetOnTimer([this](TObject* sender) { TmrPlayBarHideTimer(sender); });
}

void TfrmMain::CreatePlayBarWindow()
{
    if (PlayBarWindow)
        return;
    // Application owns the bar, so it can be destroyed without this form asking for it.
    // FreeNotification makes that known to Notification, which then clears the pointer; without it
    // the null tests on PlayBarWindow would pass for a dead window.
    PlayBarWindow = New<TFrmPlayToolBar>(Application);
    PlayBarWindow->FreeNotification(this);
    PlayBarWindow->Attach(Handle(), pnlPreviewWnd->Handle());
    PlayBarWindow->SetPlayLook(kLookNormal);
    PlayBarWindow->SetPauseLook(kLookDisabled);
    PlayBarWindow->SetStopLook(kLookDisabled);
}

void TfrmMain::FreePlayBarWindow()
{
    FreeAndNil(PlayBarWindow);
}

void TfrmMain::PostToPlayBar(UINT Msg)
{
    // The message is posted, not sent: the call returns before the bar has handled it.
    if (PlayBarWindow)
        PostMessageW(PlayBarWindow->Handle(), Msg, 0, 0);
}

void TfrmMain::HidePlayBar()
{
    if (PlayBarWindow)
        PlayBarWindow->HideBar();
}

void TfrmMain::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == PlayBarWindow)
        PlayBarWindow = nullptr;
}

bool TfrmMain::PreviewMessage(TMessage& Message)
{
    // True means the message belonged to the preview and was dealt with, even when a condition
    // kept it from having an effect; false leaves it to the caller.
    switch (Message.Msg) {
    case WM_PLAYBAR_PLAY:
        PreviewPlay();
        return true;
    case WM_PLAYBAR_PAUSE:
        PreviewPause();
        return true;
    case WM_PLAYBAR_STOP:
        PreviewStop();
        pnlPreviewWnd->Invalidate();
        return true;
    case WM_PLAYBAR_ALLOW:
        // Only gives permission. The bar appears with a later show message, a pointer movement or
        // a call to ShowPlayBarAgain.
        FPlayBarAllowed = 1;
        return true;
    case WM_PLAYBAR_SHOW:
        if (AlbumHasItems(FCurrentAlbum) && PlayBarWindow)
            PlayBarWindow->ShowBar();
        return true;
    default:
        return false;
    }
}

void TfrmMain::ShowPlayBarAgain()
{
    // A command that changed the album leaves the preview stopped: the bar comes back with its stopped look.
    if (!PlayBarWindow)
        return;
    if (FPlayState == kStopped) {
        PlayBarWindow->SetPlayLook(kLookNormal);
        PlayBarWindow->SetPauseLook(kLookDisabled);
        PlayBarWindow->SetStopLook(kLookDisabled);
    }
    // HidePlayBar leaves FPlayBarAllowed as it is, so a command can hide the bar and call this
    // afterwards: the bar returns only if it was permitted and the album still has something to
    // play.
    if (FPlayBarAllowed == 1 && AlbumHasItems(FCurrentAlbum))
        PlayBarWindow->ShowBar();
}

bool TfrmMain::AlbumHasItems(int Album) const
{
    // A missing project, a missing album and an empty album all count as having no items.
    TSlide* album = CurrentDisk ? CurrentDisk->Slides(Album) : nullptr;
    return album && album->MediaCount() > 0;
}

void TfrmMain::EnablePlayLockedControls(bool Enabled)
{
    // PreviewPlay locks these controls and EndPreview unlocks them. A pause doesn't unlock them,
    // so the project can't be changed through them while the engine holds its position.
    RzPanel4->SetEnabled(Enabled);
    lvMotion->SetEnabled(Enabled);
    RzPanel5->SetEnabled(Enabled);
    btnFile->SetEnabled(Enabled);
    btnHelp->SetEnabled(Enabled);
    // The album tabs arrive with the storyboard; until then there is nothing to lock.
    if (auto* tabs = dynamic_cast<TControl*>(FindComponent(u"tlSlideshow")))
        tabs->SetEnabled(Enabled);
}

void TfrmMain::PreviewPlay()
{
    TSlide* album = CurrentDisk ? CurrentDisk->Slides(FCurrentAlbum) : nullptr;
    // Playing needs a selected clip even though it starts from the beginning; a negative
    // FSelectedClip means none.
    if (!album || FSelectedClip < 0)
        return;
    if (PlayBarWindow) {
        PlayBarWindow->SetPlayLook(kLookDisabled);
        PlayBarWindow->SetPauseLook(kLookNormal);
        PlayBarWindow->SetStopLook(kLookNormal);
    }
    EnablePlayLockedControls(false);
    if (FPlayState == kPaused) {
        // The engine kept its graph and position: it goes on where it paused.
        Preview().Play();
        FPlayState = kPlaying;
        return;
    }
    Preview().SetPlayWindowTo(pnlPreviewWnd->Handle());
    // The handler in place is saved before it is replaced, and both PreviewStop and the failure
    // below put it back. It is hooked before PlayDisk, so an end reported early isn't missed.
    FSavedPlayEnd = PictrelleEvent1->OnPlayEnd;
    PictrelleEvent1->OnPlayEnd = [this](uint32_t code) { PreviewPlayEnd(code); };
    // Zero is the failure value here, unlike the GDI+ calls above, where Ok is the good result.
    if (Preview().PlayDisk() == 0) {
        MessageBoxW(Handle(), u"Preview Failed!", u"", MB_OK);
        PictrelleEvent1->OnPlayEnd = FSavedPlayEnd;
        // Nothing was made to play: the window goes back to its stopped state and the bar to its stopped look.
        EndPreview();
        return;
    }
    Preview().GotoSlide(0, 0);
    Preview().Play();
    TmrPlayBarHide->SetEnabled(true);
    FPlayState = kPlaying;
    pnlPreviewWnd->Invalidate();
}

void TfrmMain::PreviewPause()
{
    // The controls stay locked and OnPlayEnd stays hooked, because PreviewPlay only calls Play
    // again when it finds kPaused.
    Preview().Pause();
    if (PlayBarWindow) {
        PlayBarWindow->SetPlayLook(kLookNormal);
        PlayBarWindow->SetPauseLook(kLookDisabled);
        PlayBarWindow->SetStopLook(kLookNormal);
    }
    FPlayState = kPaused;
}

void TfrmMain::PreviewStop()
{
    Preview().Stop();
    // EndPreview doesn't touch the event, so the saved handler has to be restored here.
    PictrelleEvent1->OnPlayEnd = FSavedPlayEnd;
    EndPreview();
}

// The common end of a stop and of a failed start. It resets the bar, the locked controls, the
// state and the timer, but leaves the engine and OnPlayEnd to the caller.
void TfrmMain::EndPreview()
{
    if (PlayBarWindow) {
        PlayBarWindow->SetPlayLook(kLookNormal);
        PlayBarWindow->SetPauseLook(kLookDisabled);
        PlayBarWindow->SetStopLook(kLookDisabled);
    }
    EnablePlayLockedControls(true);
    FPlayState = kStopped;
    // The countdown belongs to playing; once stopped, the bar stays on the preview instead of
    // fading.
    TmrPlayBarHide->SetEnabled(false);
    if (PlayBarWindow && FPlayBarAllowed == 1 && AlbumHasItems(FCurrentAlbum))
        PlayBarWindow->ShowBar();
}

void TfrmMain::PreviewPlayEnd(uint32_t)
{
    // The engine's code is ignored: whatever ended the play, the preview goes back to stopped and
    // the panel is repainted with the still.
    PreviewStop();
    pnlPreviewWnd->Invalidate();
}

void TfrmMain::PaintPreviewStill(TRzPanel* Panel)
{
    TSlide* album = CurrentDisk ? CurrentDisk->Slides(FCurrentAlbum) : nullptr;
    TMedia* item = album && FSelectedClip >= 0 ? album->Medias(FSelectedClip) : nullptr;
    // Without an item nothing is drawn, not even the background. The handle is tested because
    // GetDC needs an existing window.
    if (!album || !item || !Panel->HandleAllocated())
        return;
    const int width = Panel->ClientWidth();
    const int height = Panel->ClientHeight();
    if (width <= 0 || height <= 0)
        return;
    HDC window_dc = GetDC(Panel->Handle());
    // The layers are put together in a memory bitmap and copied to the panel in one go, so the
    // black fill and the background don't flash up before the picture.
    HDC memory = CreateCompatibleDC(window_dc);
    HBITMAP bitmap = CreateCompatibleBitmap(window_dc, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const RECT area{0, 0, width, height};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(memory, &area, black);
    DeleteObject(black);
    TGroundList* grounds = album->Video()->Grounds();
    // Only the first ground counts. An album without one, or with a ground of another type than
    // the two handled here, keeps the black fill.
    if (TGround* ground = grounds && grounds->Count() > 0 ? grounds->Items(0) : nullptr) {
        if (ground->GroundType() == kGroundColor) {
            HBRUSH brush = CreateSolidBrush(WindowColorOf(ground->Color()->m_Color1));
            FillRect(memory, &area, brush);
            DeleteObject(brush);
        } else if (ground->GroundType() == kGroundPicture && !DrawPictureFile(memory, ground->File(), area, false)) {
            WriteLog(2, "Preview: cannot read the background picture " + ToUtf8(ground->File()));
        }
    }
    // While playing or paused the item's picture is left out and only the background is painted.
    if (FPlayState == kStopped) {
        // A photo is shown as the storyboard shows it: its working copy, else the file it was imported from (an
        // imported photo has no working copy until it is edited); a clip by its thumbnail. Other kinds show the
        // album's background alone.
        const bool shown = item->MediaType() == kMediaPicture || item->MediaType() == kMediaVideo;
        const std::u16string picture = shown ? ItemPicturePath(item) : std::u16string();
        if (!picture.empty() && !DrawPictureFile(memory, picture, area, true))
            WriteLog(2, "Preview: cannot read the picture " + ToUtf8(picture));
    }
    BitBlt(window_dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while it is selected into a DC, so the previous one goes back
    // first. The window's DC was borrowed with GetDC and is released, not deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(Panel->Handle(), window_dc);
}

void TfrmMain::pnlPreviewWndPaint(TObject*)
{
    PaintPreviewStill(pnlPreviewWnd);
}

void TfrmMain::pnlPreviewPHPaint(TObject*)
{
    PaintPreviewStill(pnlPreviewPH);
}

void TfrmMain::PnlPreviewPSPPaint(TObject*)
{
    PaintPreviewStill(PnlPreviewPSP);
}

void TfrmMain::ImgPreviewBottomMouseEnter(TObject*)
{
    if (!PlayBarWindow || FPlayBarAllowed != 1 || !AlbumHasItems(0))
        return;
    // Each entry or movement starts the countdown again, and the opacity goes back to 100 in case
    // a fade had begun.
    FPlayBarCountdown = kPlayBarSeconds;
    PlayBarWindow->FOpacity = 100;
    PlayBarWindow->ShowBar();
    // The timer switches itself off when a fade starts, so it has to be switched on again here.
    // With the preview stopped it stays off and the bar remains.
    if (FPlayState != kStopped)
        TmrPlayBarHide->SetEnabled(true);
}

void TfrmMain::ImgPreviewlbMouseMove(TObject* Sender, TShiftState, int, int)
{
    ImgPreviewBottomMouseEnter(Sender);
}

void TfrmMain::TmrPlayBarHideTimer(TObject*)
{
    if (!PlayBarWindow || !AlbumHasItems(0))
        return;
    POINT pointer{};
    GetCursorPos(&pointer);
    RECT bar{};
    GetWindowRect(PlayBarWindow->Handle(), &bar);
    // Over the bar the count is set to 3 and drops to 2 in the same tick, so it never runs out
    // there. Once the pointer has left, the next tick gives 1 and the one after it 0, which starts
    // the fade.
    if (PtInRect(&bar, pointer))
        FPlayBarCountdown = kPlayBarSeconds;
    --FPlayBarCountdown;
    if (FPlayBarCountdown < 1 && PlayBarWindow->FShown == 1) {
        TmrPlayBarHide->SetEnabled(false);
        PlayBarWindow->StartFade();
    }
}

void TfrmMain::miBackgroundcolorClick(TObject*)
{
    TSlide* album = CurrentDisk ? CurrentDisk->Slides(0) : nullptr;
    if (!album)
        return;
    TGroundList* grounds = album->Video()->Grounds();
    // The dialog works on a ground's record, so an album that has no ground gets one before the
    // dialog opens.
    TGround* ground = grounds && grounds->Count() > 0 ? grounds->Items(0) : album->Video()->AddGround();
    ShowBackgroundDialog(*ground->Rec(), [] { ChangeMarker = kChangeMarkerBackground; });
    pnlPreviewWnd->Invalidate();
}

void TfrmMain::miAboutClick(TObject*)
{
    // Taking the permission away keeps the pointer handlers and ShowPlayBarAgain from raising the
    // bar again; it returns after WM_PLAYBAR_ALLOW or when an image is selected in the storyboard.
    FPlayBarAllowed = 0;
    HidePlayBar();
    // The copyright line is the language file's first text the window shows: without it no file was loaded.
    ShowAbout(Handle(), GetHintStringW(kTextCopyrightNotice)[0] != u'\0');
}
