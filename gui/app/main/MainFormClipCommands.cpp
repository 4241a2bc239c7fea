// The commands that change the items of the current album once they are imported: editing a clip, deleting
// clips, rotating pictures and sorting. Each works on the project model and on the view that is showing.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/main/AlbumAccess.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/GDIPAPI.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Text.h>

#include <memory>
#include <string>

namespace {

constexpr int kChangeMarkerClips = 5;

// The GDI+ turn for a rotation by `degrees` (0, 90, 180 or 270).
Gdiplus::RotateFlipType TurnOf(int degrees)
{
    // An angle outside the three cases gives no turn. A negative one lands there too, since -90 %
    // 360 stays -90, so a left turn has to be passed as 270.
    switch (degrees) {
    case 90:
        return Gdiplus::Rotate90FlipNone;
    case 180:
        return Gdiplus::Rotate180FlipNone;
    case 270:
        return Gdiplus::Rotate270FlipNone;
    default:
        return Gdiplus::RotateNoneFlipNone;
    }
}

// Lets RotatePicture leave at any point after the load without leaking the GDI+ image.
struct ImageDeleter {
    void operator()(GpImage* image) const { GdipDisposeImage(image); }
};
using ImageHandle = std::unique_ptr<GpImage, ImageDeleter>;

} // namespace

// Serves the edit button and also a double click in the thumbnail view. The clip edited is the one
// at FSelectedClip, which both views share.
void TfrmMain::btnEditClipsClick(TObject*)
{
    HidePlayBar();
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album || album->MediaCount() == 0)
        return;
    CheckMissingMedia();
    ChangeMarker = kChangeMarkerClips;
    TMedia* item = album->Medias(FSelectedClip);
    if (!item)
        return;
    const int type = item->MediaType();
    // Pictures and the three consecutive types starting at kMediaColor open in the slide editor;
    // every other type opens in the video editor.
    const bool slide = type == kMediaPicture || (type >= kMediaColor && type <= kMediaColor + 2);
    OpenClipEditor(slide ? ClipEditor::Slide : ClipEditor::Video);
    AutoSave();
    // Mode 1 is the thumbnail view, which keeps the play bar hidden, so the bar comes back only
    // over the storyboard.
    if (FViewMode != 1)
        ShowPlayBarAgain();
}

// Deletes the thumbnail view's selection from both the view and the album, for the button and the
// Delete key alike. View rows and album items share their indexes, so both must lose the same
// entries.
void TfrmMain::DelClipClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    // The marks have to be set while the rows still exist: they are read from each row's selected
    // state, which is gone once DeleteSelected has run.
    MarkSelectedPhotos();
    lvIconList->DeleteSelected();
    album->DeleteMarkedMedia();
    const int remaining = lvIconList->Items()->Count();
    // The selection steps back by one and is then held within what is left. With clip 3 of five
    // deleted, it becomes 2 of four. With clip 0 deleted and others left, it goes to -1 and back
    // to 0. With all three clips deleted from index 2, it ends at -1, as there is nothing to
    // select.
    --FSelectedClip;
    if (FSelectedClip == -1 && remaining > 0)
        FSelectedClip = 0;
    if (FSelectedClip > remaining - 1)
        FSelectedClip = remaining - 1;
    if (remaining > 0)
        lvIconList->SetItemIndex(FSelectedClip);
    if (album->MediaCount() == 0)
        ResetAlbumThumbnail(FCurrentAlbum);
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    ChangeMarker = kChangeMarkerClips;
}

void TfrmMain::miDelClipClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    // The clip menu belongs to the storyboard: with the thumbnail view showing it deletes nothing.
    if (FViewMode == 0 && album->Medias(FSelectedClip)) {
        // The album and the storyboard are cut at the same index, before FSelectedClip changes;
        // moving the index between the two calls would remove different clips.
        album->DeleteMedia(FSelectedClip);
        tlSlideshow->DeleteVideoClip(FSelectedClip);
        // The clip before the deleted one becomes current. Deleting clip 3 selects 2, while
        // deleting clip 0 keeps index 0, now held by the clip that followed.
        if (FSelectedClip > 0)
            --FSelectedClip;
        SelectClip(FSelectedClip);
    }
    if (album->MediaCount() == 0)
        ResetAlbumThumbnail(FCurrentAlbum);
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    ChangeMarker = kChangeMarkerClips;
}

// Empties the album and the storyboard together, so that no storyboard entry is left pointing at a
// removed item.
void TfrmMain::miDeleteAllClipClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    album->ClearMedia();
    ResetAlbumThumbnail(FCurrentAlbum);
    tlSlideshow->ClearVideoClip();
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    ChangeMarker = kChangeMarkerClips;
}

// ---- Rotation ----

void TfrmMain::RotatePicture(int Degrees, TMedia* Item)
{
    if (!Item) {
        WriteLog(3, "Media is nil");
        return;
    }
    TPictureParameter* parameter = Item->PictureParameter();
    // The picture is read from the item's working file. When the item names none, or that file is
    // gone, the parameter's OldFile is read instead, if there is a parameter.
    std::u16string source = Item->TempFilePath();
    if ((Item->File().empty() || !FileExists(source)) && parameter)
        source = parameter->OldFile();
    // The recorded angle adds up over successive turns and wraps, so 270 plus 90 gives 0. The
    // pixels below are turned by Degrees alone.
    if (parameter)
        parameter->SetRotation((parameter->Rotation() + Degrees) % 360);
    // An item that has no working file yet gets a fresh unique name; otherwise its present name is
    // kept.
    const std::u16string target = Item->File().empty() ? GetGuidFileName(u".jpg") : Item->File();
    GpImage* loaded = nullptr;
    if (GdipLoadImageFromFile(source.c_str(), &loaded) != Gdiplus::Ok || !loaded) {
        WriteLog(3, "Rotate: cannot read the picture " + ToUtf8(source));
        return;
    }
    // From here the handle owns the image, so the returns below need no explicit disposal.
    const ImageHandle image(loaded);
    const Gdiplus::RotateFlipType turn = TurnOf(Degrees % 360);
    if (GdipImageRotateFlip(image.get(), turn) != Gdiplus::Ok) {
        ShowGenerateMsgbox(u"RotateFlip Error", kMsgboxOk);
        WriteLog(3, " RotateFlip value=>>" + std::to_string(int(turn)));
    }
    const std::u16string path = ProjectTempPath + target;
    const CLSID encoder = GetEncoderByFormat(Gdiplus::ImageFormatJPEG).Clsid;
    if (GdipSaveImageToFile(image.get(), path.c_str(), &encoder, nullptr) != Gdiplus::Ok) {
        WriteLog(3, "Rotate: cannot write the picture " + ToUtf8(path));
        return;
    }
    // The item takes the file name and size only after the write has succeeded; a failed write
    // leaves its earlier values in place.
    Item->SetFile(target);
    // The size is read after the turn, because a quarter turn swaps the sides: 400 by 300 becomes
    // 300 by 400.
    UINT width = 0, height = 0;
    GdipGetImageWidth(image.get(), &width);
    GdipGetImageHeight(image.get(), &height);
    Item->SetWidth(int(width));
    Item->SetHeight(int(height));
}

// Turns the single clip at FSelectedClip and redraws its storyboard entry and the preview.
// RotateSelectedPhotos does the same work for a multiple selection in the thumbnail view.
void TfrmMain::RotateSelectedClip(int Degrees)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album || album->MediaCount() == 0)
        return;
    CheckMissingMedia();
    TMedia* item = album->Medias(FSelectedClip);
    if (!item || item->MediaType() == kMediaVideo)
        return;
    RotatePicture(Degrees, item);
    RefreshClip(FSelectedClip, item);
    pnlPreviewWnd->Invalidate();
    ChangeMarker = kChangeMarkerClips;
}

void TfrmMain::btnRotateRightClick(TObject*)
{
    RotateSelectedClip(90);
}

void TfrmMain::btnRotateLeftClick(TObject*)
{
    // Three quarter turns clockwise equal one to the left.
    RotateSelectedClip(270);
}

void TfrmMain::RotateSelectedPhotos(int Degrees, const char16_t* ErrorText)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    // The indexes are gathered before the loop because ProcessMessages lets the user change the
    // selection while pictures are still being turned.
    std::vector<int> selected;
    for (int i = 0; i < lvIconList->Items()->Count(); ++i) {
        if (lvIconList->Items()->Item(i)->Selected())
            selected.push_back(i);
    }
    // FIXME: the progress window over the loop, (i + 1) * 100 / n.
    for (int index : selected) {
        Application->ProcessMessages();
        TMedia* item = album->Medias(index);
        if (!item || item->MediaType() == kMediaVideo)
            continue;
        // An exception on one picture shows the message and the loop goes on with the next. Read
        // and write failures inside RotatePicture are logged there and raise nothing, so they do
        // not show ErrorText.
        try {
            RotatePicture(Degrees, item);
        } catch (const Exception&) {
            ShowGenerateMsgbox(ErrorText, kMsgboxOk);
        }
        TFSPhotoItem* photo = lvIconList->Items()->GetItem(index);
        // The first turn of a picture can give it a new file name, so the row's path is set again
        // before its thumbnail is rebuilt.
        photo->FileName = item->TempFilePath();
        photo->RefreshThumbnail();
    }
}

void TfrmMain::btnR90Click(TObject*)
{
    RotateSelectedPhotos(90, u"Error Rotata");
}

void TfrmMain::btnL90Click(TObject*)
{
    RotateSelectedPhotos(270, u"Error Rotate");
}

// ---- Sorting ----

void TfrmMain::BtnOrderByClick(TObject*)
{
    // Popup takes screen coordinates, so the button's lower left corner is converted first.
    const TPoint below = BtnOrderBy->ClientToScreen(TPoint(0, BtnOrderBy->Height()));
    pmOrderBy->Popup(below.X, below.Y);
}

void TfrmMain::mitakeDateClick(TObject* Sender)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    auto* item = dynamic_cast<TComponent*>(Sender);
    if (!album || !item)
        return;
    // The sort order travels in the sender's Tag, which lets several menu items share this
    // handler.
    album->SortMedia(int(item->Tag()), false);
    RefreshAlbumView(FCurrentAlbum);
}
