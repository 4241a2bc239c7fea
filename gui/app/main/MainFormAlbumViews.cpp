// The thumbnail view of the current album, the switch between it and the storyboard, and the thumbnail view's
// events: its selection, its keys, its menu and the reordering of items by dragging them.
#include <gui/app/main/MainForm.h>

#include <gui/app/main/AlbumAccess.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <platform/vcl/TPopupMenu.h>

#include <vector>

namespace {

constexpr WORD kDeleteKey = 46;
constexpr int kChangeMarkerViews = 4;

} // namespace

void TfrmMain::FillThumbnailView(int Album)
{
    lvIconList->Items()->Clear();
    TSlide* album = AlbumAt(Album);
    const int count = album ? album->MediaCount() : 0;
    for (TRzBmpButton* button : {btnL90, btnR90, btnClipEdt1, BtnOrderBy, DelClip})
        button->SetEnabled(count > 0);
    lvIconList->Items()->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TMedia* item = album->Medias(i);
        lvIconList->Items()->Add(item->Caption(), ItemPicturePath(item));
    }
    lvIconList->Items()->EndUpdate();
    if (count > 0) {
        if (FSelectedClip < 0 || FSelectedClip >= count)
            FSelectedClip = 0;
        lvIconList->SetItemIndex(FSelectedClip);
    }
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}

void TfrmMain::btnIconViewClick(TObject*)
{
    pnlThumbnail->SetVisible(false);
    pnlBottom->SetVisible(false);
    pnlIconList->SetVisible(true);
    FStoryboardLive = 0;
    FillThumbnailView(FCurrentAlbum);
    tlSlideshow->ClearVideoClip();
    tlSlideshow->AudioTrackClearMusic(0);
    const int top = btnSlideshows->Top() + btnSlideshows->Height() + 4;
    pnlIconList->SetBounds(11, top, Width() - 20, Height() - top - 15);
    FViewMode = 1;
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    HidePlayBar();
}

void TfrmMain::btnStoryBoardViewClick(TObject*)
{
    pnlThumbnail->SetAlign(alClient);
    pnlThumbnail->SetVisible(true);
    pnlBottom->SetAlign(alBottom);
    pnlBottom->SetVisible(true);
    pnlIconList->SetVisible(false);
    FStoryboardLive = 1;
    lvIconList->Items()->Clear();
    FViewMode = 0;
    ChangeMarker = kChangeMarkerViews;
    ShowPlayBarAgain();
    RebuildStoryboard(FCurrentAlbum);
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}

void TfrmMain::lvIconListChange(TObject*, TFSListItem*, TItemChange)
{
    const bool has_index = lvIconList->ItemIndex() >= 0;
    for (TRzBmpButton* button : {btnClipEdt1, btnL90, btnR90, DelClip})
        button->SetEnabled(has_index);
}

void TfrmMain::lvIconListSelectItem(TObject*, TFSListItem* Item, bool Selected)
{
    if (!Selected || !Item)
        return;
    FSelectedClip = Item->Index();
    const int selected = lvIconList->SelCount();
    if (selected > 1) {
        btnL90->SetEnabled(true);
        btnR90->SetEnabled(true);
    } else if (selected == 1) {
        TSlide* album = AlbumAt(FCurrentAlbum);
        TMedia* media = album ? album->Medias(Item->Index()) : nullptr;
        const bool picture = media && media->MediaType() == kMediaPicture;
        btnL90->SetEnabled(picture);
        btnR90->SetEnabled(picture);
    }
}

void TfrmMain::lvIconListDblClick(TObject*)
{
    if (lvIconList->ItemIndex() >= 0)
        btnEditClipsClick(btnClipEdt1);
}

void TfrmMain::lvIconListKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key == kDeleteKey)
        DelClipClick(DelClip);
}

void TfrmMain::lvIconListDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept)
{
    MarkSelectedPhotos();
    Accept = true;
}

void TfrmMain::lvIconListDragDrop(TObject*, TObject* Source, int, int)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album || Source != lvIconList)
        return;
    // The view has moved its items already, by its own reading of the drop point (before or after the item
    // under it). The album does not read the point again: it takes the order the view now shows. Both keep the
    // one rule of a marked move (the others before the gap, the moved ones, the rest), so the gap is where the
    // moved run now starts, counted in the items that stayed.
    TFSListItems* photos = lvIconList->Items();
    int run_start = -1;
    int run_length = 0;
    for (int i = 0; i < photos->Count(); ++i) {
        if (!photos->Item(i)->Selected())
            continue;
        if (run_start < 0)
            run_start = i;
        if (i != run_start + run_length)
            return; // not one run: the view did not move them, so neither does the album
        ++run_length;
    }
    if (run_start < 0)
        return;
    int gap = album->MediaCount();
    for (int i = 0, stayed = 0; i < album->MediaCount(); ++i) {
        if (album->Medias(i)->Rec()->m_Flags == kMediaMarked)
            continue;
        if (stayed++ == run_start) {
            gap = i;
            break;
        }
    }
    album->MoveMarkedMedia(gap);
}

void TfrmMain::lvIconListOrderChange(TObject*) {}

void TfrmMain::pmIconListPopup(TObject*)
{
    const bool has_index = lvIconList->ItemIndex() >= 0;
    miAddMedia1->SetVisible(!has_index);
    miEditClip1->SetVisible(has_index);
    miDeleteClip1->SetVisible(has_index);
}

void TfrmMain::MarkSelectedPhotos()
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    album->ClearMarks();
    for (int i = 0; i < lvIconList->Items()->Count(); ++i) {
        if (!lvIconList->Items()->Item(i)->Selected())
            continue;
        if (TMedia* item = album->Medias(i))
            item->SetFlags(kMediaMarked);
    }
}
