// What the import shows: new items and music in the album view showing, and the selection after an add.
#include <gui/app/main/AlbumAccess.h>
#include <gui/app/main/MainForm.h>

#include <engine/Pictrelle.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <platform/vcl/SysUtils.h>

// Puts imported media into the album view that is showing and takes in files dropped on the
// storyboard. FViewMode 1 sends a new item to the thumbnail list, any other mode to the
// storyboard, and an index of -1 appends in either. A drop arrives one file at a time: the files
// gather in m_droppedFiles, and one posted message later hands them over together, so
// DropMediaFiles runs once for the whole drop.
void TfrmMain::ShowImportedItem(int Index, const std::u16string& Picture, const std::u16string& Caption, TMedia* Item,
                                bool Clip)
{
    if (FViewMode == 1) {
        TFSPhotoItem* shown = Index != -1 ? static_cast<TFSPhotoItem*>(lvIconList->Items()->Insert(Index))
                                          : lvIconList->Items()->Add(Caption, Picture);
        // Insert takes only the index, so caption and picture are set here for both branches.
        shown->SetCaption(Caption);
        shown->FileName = Picture;
        return;
    }
    const int clip = Index != -1 ? tlSlideshow->InsertVideoClip(Index, Picture, Caption, 0)
                                 : tlSlideshow->AddVideoClip(Picture, Caption, 0);
    if (Clip)
        tlSlideshow->SetVideoImageDuration(clip, Item->Length());
    const int transition = Item->Transition()->ID();
    tlSlideshow->UpdateVideoTransition(clip, transition, TransitionThumbnailPath(transition));
    if (Clip)
        tlSlideshow->SetCanEditVideoImageTime(clip,
                                              LowerCase(ExtractFileExt(Item->VideoParameter()->File())) == u".gif");
}

void TfrmMain::ShowImportedMusic(int Index, const std::u16string& Path, int64_t Length)
{
    // Music goes to the storyboard's audio track whatever FViewMode says.
    if (Index != -1)
        tlSlideshow->AudioTrackInsertMusic(Path, Index, 0, Length);
    else
        tlSlideshow->AudioTrackAddMusic(Path, 0, Length);
}

void TfrmMain::ShowMusicTimes()
{
    PushMusicTimes(FirstTrack(AlbumAt(FCurrentAlbum)));
}

void TfrmMain::SelectStoryboardClip(int Index)
{
    SelectClip(Index);
    pnlPreviewWnd->Invalidate();
}

namespace {

// Posted to the window itself when the first file of a drop arrives; the drop's files are all delivered by then.
constexpr UINT kImportDropMessage = WM_APP + 20;

} // namespace

void TfrmMain::tlSlideshowDropFiles(TObject*, const String& filename, int index)
{
    // An empty list marks a drop's first file. Only its index is kept, and only it posts, so three
    // files cause one message.
    if (m_droppedFiles.empty()) {
        m_dropIndex = index;
        PostMessageW(Handle(), kImportDropMessage, 0, 0);
    }
    m_droppedFiles.push_back(filename);
}

bool TfrmMain::ImportMessage(TMessage& Message)
{
    if (Message.Msg != kImportDropMessage)
        return false;
    std::vector<std::u16string> files;
    // Swapping empties the member before the import runs, so the next file to arrive counts as the
    // first of a new drop.
    files.swap(m_droppedFiles);
    DropMediaFiles(files, m_dropIndex);
    return true;
}
