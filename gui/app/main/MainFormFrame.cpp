// The main window's frame: moving, minimising, closing and zooming through its own picture controls, the File
// and Help menus, the private messages it takes, the preview frame's and the empty album hint's layout.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSCommon.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>

#include <outside/tarnix/Tarnix.h>
#include <platform/gdi/EmbeddedData.h>
#include <platform/qt/HtmlHelp.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Path.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>
#include <resources/ResourcePaths.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The album of that index in the open project, or null.
TSlide* CurrentAlbum(int index)
{
    // A null CurrentDisk yields a null album, so the callers below need only one test for "no
    // project" and "no album".
    return CurrentDisk ? CurrentDisk->Slides(index) : nullptr;
}

// The size of a bezel picture, or `fallback` before the skin has given it one.
SIZE PictureSize(TImage* image, int fallback)
{
    TGraphic* graphic = image->Picture()->Graphic();
    // The control can hold no graphic, or one that is still empty. Without the fallback the frame
    // arithmetic in pnlThumbnailResize would work with corners of no size.
    if (!graphic || graphic->Empty())
        return {fallback, fallback};
    return {graphic->Width(), graphic->Height()};
}

// Pops `menu` up under `button`, at its left edge.
void PopupBelow(TPopupMenu* menu, TControl* button)
{
    // Left and Top are relative to the button's parent, while Popup takes screen coordinates, so
    // it is the parent that converts the point. A button at Top 5 with a height of 20 opens its
    // menu at 25 in the parent.
    const TPoint at = button->Parent()->ClientToScreen(Point(button->Left(), button->Top() + button->Height()));
    menu->Popup(at.X, at.Y);
}

} // namespace

void TfrmMain::CreateWnd()
{
    // The inherited call comes first because the icon pictures below are attached to the window
    // handle it creates.
    TForm::CreateWnd();
    std::vector<std::vector<uint8_t>> pictures;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        const std::u16string name = u"ProgramIcon_" + ToUtf16(std::to_string(side));
        // A size that is not embedded is skipped, so the list can hold fewer than seven pictures.
        if (std::optional<std::vector<uint8_t>> picture = FindEmbeddedData(PicturesModule(), name))
            pictures.push_back(std::move(*picture));
    }
    SetWindowIconPictures(Handle(), pictures);
}

// Moves the window for a press on one of its own controls, by starting the same move loop a real
// caption would. A zoomed window stays where it is.
void TfrmMain::DragWindow()
{
    if (FMaximized != 0)
        return;
    // The pressed control holds the mouse capture. It has to let go first, or the system's move
    // loop would not get the mouse.
    ReleaseCapture();
    // The move the desktop starts for a press on a caption: it drags the window with the mouse.
    SendMessageW(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    // SendMessageW returns only after the move loop has ended, so this last request goes out when
    // the window is in its final place. During the drag, Dispatch posts the same request for
    // WM_MOVE.
    PostToPlayBar(WM_PLAYBAR_FOLLOW);
}

void TfrmMain::ImgTopMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

void TfrmMain::RzLabel2007MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    ImgTopMouseDown(Sender, Button, Shift, X, Y);
}

void TfrmMain::ImgTopDblClick(TObject*)
{
    // Goes through the button instead of calling FitToScreen, so a double click acts as a press on
    // the button does.
    BtnZoomInOut->Click();
}

void TfrmMain::btnTlMinClick(TObject*)
{
    PostMessageW(Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void TfrmMain::btnTlCloseClick(TObject*)
{
    Close();
}

void TfrmMain::miExitClick(TObject*)
{
    Close();
}

void TfrmMain::BtnZoomInOutClick(TObject*)
{
    // 2 is the state in which the import commands see no need to ask the preview to stop. In any
    // other state the zoom is ignored.
    if (FPlayState != 2)
        return;
    // The flag has to flip before the next steps: the choice of faces and FitToScreen both read
    // the new value.
    FMaximized = FMaximized ? 0 : 1;
    // btnTlSize and btnTlMax only lend their pictures here. The zoomed window's button takes the
    // three faces of btnTlSize, the normal one those of btnTlMax.
    TRzButtonBitmaps* faces = (FMaximized ? btnTlSize : btnTlMax)->Bitmaps();
    BtnZoomInOut->Bitmaps()->SetUp(faces->Up());
    BtnZoomInOut->Bitmaps()->SetHot(faces->Hot());
    BtnZoomInOut->Bitmaps()->SetDown(faces->Down());
    BtnZoomInOut->Invalidate();
    FitToScreen();
}

// Derives the window's bounds from FMaximized: the desktop's work area when it is 1, otherwise a
// window of 800 by 600. The flag must be set before the call.
void TfrmMain::FitToScreen()
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int work_width = work.right - work.left;
    const int work_height = work.bottom - work.top;
    // On a screen of exactly 800 by 600 a taskbar leaves less room than the normal window needs,
    // so the work area is used there whatever the flag says.
    const bool screen_800x600 = GetSystemMetrics(SM_CXSCREEN) == 800 && GetSystemMetrics(SM_CYSCREEN) == 600;
    if (screen_800x600 || FMaximized == 1) {
        SetBounds(work.left, work.top, work_width, work_height);
        return;
    }
    PostMessageW(Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    SetBounds((work_width - 800) / 2, (work_height - 600) / 2, 800, 600);
}

void TfrmMain::btnFileClick(TObject*)
{
    PopupBelow(pmFile, btnFile);
}

void TfrmMain::btnHelpClick(TObject*)
{
    PopupBelow(pmHelp, btnHelp);
}

void TfrmMain::miHelpClick(TObject*)
{
    const std::string topic = ToUtf8(path::Join(ProgramFolder(), kResHelpWelcomeTopic));
    HtmlHelpA(Handle(), topic.c_str(), HH_DISPLAY_TOPIC, 0);
}

void TfrmMain::RzPanel5Resize(TObject*)
{
    cbLoopAudio->Invalidate();
    // The total length ends 30 pixels from the bar's right end, as laid out for 800 pixels, but never starts
    // over the check box: on a narrow window the bar cuts it off at its right end instead.
    const int right_margin = 30;
    const int after_check_box = cbLoopAudio->Left() + cbLoopAudio->Width() + 8;
    // With the check box ending at 200 and a label 120 wide, a bar of 800 gives max(208, 650) =
    // 650, and a bar of 300 gives max(208, 150) = 208.
    const int left = std::max(after_check_box, RzPanel5->Width() - right_margin - lblTotalLength->Width());
    if (lblTotalLength->Left() != left)
        lblTotalLength->SetLeft(left);
}

void TfrmMain::RzPanel12Resize(TObject*)
{
    // Centres the label across and puts a third of the free height above it, with the button 10
    // pixels below. In a panel of 600 by 300, a label of 200 by 30 goes to 200, 90 and the
    // button's top to 130.
    const int label_left = (RzPanel12->Width() - lblAddPhotovideo->Width()) / 2;
    const int label_top = (RzPanel12->Height() - lblAddPhotovideo->Height()) / 3;
    lblAddPhotovideo->SetBounds(label_left, label_top, lblAddPhotovideo->Width(), lblAddPhotovideo->Height());
    btnAddPhotoVideo->SetBounds((RzPanel12->Width() - btnAddPhotoVideo->Width()) / 2,
                                label_top + lblAddPhotovideo->Height() + 10, btnAddPhotoVideo->Width(),
                                btnAddPhotoVideo->Height());
}

// Lays the bezel out from the outside in: the outer rectangle, the corners, the edges between
// them, and pnlPreviewWnd filling the inside. The outer size depends on FMaximized alone; the page
// control's size only shifts the position.
void TfrmMain::pnlThumbnailResize(TObject*)
{
    const int width = FMaximized ? 508 : 326;
    const int height = FMaximized ? 420 : 284;
    // Centred in the page control, whose page may not start at its corner.
    const int left = (pgc->Width() - width) / 2 - 10 - Tb_IPOD->Left();
    // With a page control of 800 by 500, its page at 4, 24 and the normal size, left is 237 - 10 -
    // 4 = 223 and top is 108 + 10 - 24 = 94.
    const int top = (pgc->Height() - height) / 2 + 10 - Tb_IPOD->Top();
    const int right = left + width;
    const int bottom = top + height;

    // The upper left picture sets the thickness of the whole frame; the other corners and the
    // edges are given its size.
    const SIZE corner = PictureSize(ImgPreviewLT, 12);
    const int inner_left = left + corner.cx;
    const int inner_top = top + corner.cy;
    const int inner_right = right - corner.cx;
    const int inner_bottom = bottom - corner.cy;
    // The top, bottom and left edges consist of two pictures that meet in the middle, while the
    // right edge is a single one. The second piece takes whatever remains, so no gap opens. With
    // corners of 12 the normal inside is 302 by 260, which makes the top pieces 151 wide each.
    const int middle_x = inner_left + (inner_right - inner_left) / 2;
    const int middle_y = inner_top + (inner_bottom - inner_top) / 2;

    ImgPreviewLT->SetBounds(left, top, corner.cx, corner.cy);
    ImgPreviewRT->SetBounds(inner_right, top, corner.cx, corner.cy);
    ImgPreviewlb->SetBounds(left, inner_bottom, corner.cx, corner.cy);
    ImgPreviewRB->SetBounds(inner_right, inner_bottom, corner.cx, corner.cy);
    ImgPreviewTop->SetBounds(inner_left, top, middle_x - inner_left, corner.cy);
    ImgPreviewTop1->SetBounds(middle_x, top, inner_right - middle_x, corner.cy);
    ImgPreviewBottom->SetBounds(inner_left, inner_bottom, middle_x - inner_left, corner.cy);
    ImgPreviewBottom1->SetBounds(middle_x, inner_bottom, inner_right - middle_x, corner.cy);
    ImgPreviewLeft->SetBounds(left, inner_top, corner.cx, middle_y - inner_top);
    ImgPreviewLeft1->SetBounds(left, middle_y, corner.cx, inner_bottom - middle_y);
    ImgPreviewRight->SetBounds(inner_right, inner_top, corner.cx, inner_bottom - inner_top);
    pnlPreviewWnd->SetBounds(inner_left, inner_top, inner_right - inner_left, inner_bottom - inner_top);
    PostToPlayBar(WM_PLAYBAR_FOLLOW);
}

// Brings buttons, hint, play bar and total length in line with the current album and selection.
// The import commands post WM_UPDATECONTROLS to get here, so it runs after they have returned.
// Without an album nothing is touched.
void TfrmMain::UpdateControls()
{
    TSlide* album = CurrentAlbum(FCurrentAlbum);
    if (!album)
        return;
    const int count = album->MediaCount();
    // Some buttons are only ever switched on here; the commands that need an item check for one themselves.
    lblAddPhotovideo->SetVisible(count == 0);
    btnAddPhotoVideo->SetVisible(count == 0);
    if (count > 0)
        btnClipEdt1->SetEnabled(true);

    // Only pictures can be rotated from here: no selection or a selected clip switches both
    // buttons off. If the album gives no item for the index, they keep their state.
    if (FSelectedClip < 0) {
        btnRotateLeft->SetEnabled(false);
        btnRotateRight->SetEnabled(false);
    } else if (TMedia* item = album->Medias(FSelectedClip)) {
        const bool picture = count > 0 && item->MediaType() == kMediaPicture;
        btnRotateLeft->SetEnabled(picture);
        btnRotateRight->SetEnabled(picture);
    }

    ImgIPOD->SetVisible(count == 0);
    if (count == 0)
        HidePlayBar();

    if (count > 0) {
        btnClipEdt->SetEnabled(true);
        btnL90->SetEnabled(true);
        btnR90->SetEnabled(true);
        DelClip->SetEnabled(true);
    }
    // Both -1 and 65535, which is -1 cut to 16 bits, count as no music selected.
    const bool music = FSelectedMusic != -1 && FSelectedMusic != 65535;
    btnEdtMusic->SetEnabled(music);
    cbLoopAudio->SetEnabled(music);

    // The text is cut to 255 characters before the time is added, so a long translation cannot
    // push the time out.
    std::u16string total = std::u16string(GetHintStringW(275)).substr(0, 255);
    total += u":" + FormatDuration(album->Video()->ComputeTotalTime());
    lblTotalLength->SetCaption(total);

    // In view mode 1 an empty album hides the list, which uncovers nothing to select; in the other
    // mode the preview is redrawn instead.
    if (FViewMode == 1)
        lvIconList->SetVisible(count > 0);
    else
        pnlPreviewWnd->Invalidate();
}

void TfrmMain::ApplicationEvents1Exception(TObject*, const Exception& E)
{
    // The exception ends here as a log entry; this handler shows the user nothing.
    WriteLog(3, "ApplicationEvent:" + ToUtf8(E.Message));
}

// Covers the components Owner owns directly and does not descend into what those own in turn. The
// cast relies on both tested classes being descendants of TWinControl.
void TfrmMain::EnableDoubleBuffering(TComponent* Owner)
{
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* component = Owner->Components(i);
        if (dynamic_cast<TRzPanel*>(component) || dynamic_cast<TRzBmpButton*>(component))
            static_cast<TWinControl*>(component)->SetDoubleBuffered(true);
    }
}

void TfrmMain::ClipRefreshed(int Index)
{
    TSlide* album = CurrentAlbum(FCurrentAlbum);
    // The index arrives in a message and may no longer fit the album, so it is checked against the
    // present count.
    if (album && Index >= 0 && Index < album->MediaCount())
        RefreshClip(Index, album->Medias(Index));
}

void TfrmMain::ClipPictureChanged(const char16_t* Path, int Index)
{
    TSlide* album = CurrentAlbum(FCurrentAlbum);
    TMedia* item = album ? album->Medias(Index) : nullptr;
    // An index outside the album, or no path, names no item to change.
    if (!item || !Path)
        return;
    const std::u16string path(Path);
    if (FViewMode == 1) {
        // The list can hold fewer entries than the album; an item beyond its end is changed in the
        // album only.
        if (Index < lvIconList->Items()->Count()) {
            TFSPhotoItem* photo = lvIconList->Items()->GetItem(Index);
            photo->FileName = path;
            photo->RefreshThumbnail();
        }
    } else {
        UpdateStoryboardPicture(Index, path);
    }
    // The views get the full path, but the item keeps the bare name, as it does for the temporary
    // files written at import.
    item->SetFile(ExtractFileName(path));
}

// Handles the form's private messages itself and offers the others to LifeMessage, ImportMessage
// and PreviewMessage in that order. The first to return true ends the handling; what nobody takes
// goes to TForm.
void TfrmMain::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_UPDATECONTROLS:
        UpdateControls();
        return;
    case CM_CLIPREFRESH:
        ClipRefreshed(int(Message.WParam));
        return;
    case CM_CLIPPICTURE:
        // WParam carries a bare pointer to the path. The text must therefore stay alive until this
        // handler has run, which a sender ensures by waiting for the result.
        ClipPictureChanged(reinterpret_cast<const char16_t*>(Message.WParam), int(Message.LParam));
        return;
    case WM_AUTOOUTPUT:
        FAutoOutput = 1;
        return;
    case 0x84F:
        // Nothing sends it; it is answered all the same.
        Message.Result = 1;
        return;
    // Leaves the switch with break, not return, because TForm has to see the move as well.
    case WM_MOVE:
        PostToPlayBar(WM_PLAYBAR_FOLLOW);
        break;
    default:
        if (LifeMessage(Message) || ImportMessage(Message) || PreviewMessage(Message))
            return;
        break;
    }
    TForm::Dispatch(Message);
}
