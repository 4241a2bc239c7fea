// What the import shows: new items and music in the album view showing, the selection after an add, the random
// transition of a new item, and files dropped on the album views.
#include <gui/app/main/MainForm.h>

#include <engine/Pictrelle.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/MyRandom.h>
#include <platform/win32/Time.h>

namespace {

// A seed of its own for each choice, taken from the tick clock on its first use.
int Draw(uint32_t& seed, int range)
{
    if (seed == 0)
        seed = GetTickCount();
    return NextRandom(seed, range);
}

} // namespace

int TfrmMain::ImportTransitionID()
{
    // The last catalogue row is never drawn; row 0 is "None".
    return Draw(m_transitionSeed, GetTransitionCount() - 2) + 1;
}

int TfrmMain::ImportTransitionTile()
{
    static constexpr int kTiles[] = {1, 2, 4};
    return kTiles[Draw(m_tileSeed, 3)];
}

int TfrmMain::ImportTransitionRotation()
{
    return Draw(m_rotationSeed, 4);
}

void TfrmMain::ShowImportedItem(int Index, const std::u16string& Picture, const std::u16string& Caption, TMedia*, bool)
{
    if (FViewMode != 1)
        return;
    TFSPhotoItem* shown = Index != -1 ? static_cast<TFSPhotoItem*>(lvIconList->Items()->Insert(Index))
                                      : lvIconList->Items()->Add(Caption, Picture);
    shown->SetCaption(Caption);
    shown->FileName = Picture;
}

void TfrmMain::ShowImportedMusic(int, const std::u16string&, int64_t) {}

void TfrmMain::ShowMusicTimes() {}

void TfrmMain::SelectStoryboardClip(int) {}

void TfrmMain::DropMediaFiles(const std::vector<std::u16string>& Files, int Index)
{
    if (Files.empty())
        return;
    if (Index < 0)
        AddMediaFiles(Files);
    else
        InsertMediaFiles(Index, Files);
    ChangeMarker = 0;
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}
