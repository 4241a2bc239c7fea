// The missing media check: the list of files the open project lost, the dialog that asks to repair it, and the
// main window's check, which shows the album again after a repair.
#include <gui/app/main/MainForm.h>
#include <gui/app/main/MissingMedia.h>

#include <gui/app/dialogs/LoseDlg.h>
#include <gui/app/model/ProjectModel.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Files.h>

namespace {

// A regular file (or anything but a folder) at `path`.
bool FileIsThere(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string WorkingCopy(const TMedia* item)
{
    return ProjectTempPath + item->File();
}

// The picture's or the clip's source file; empty for other types.
std::u16string SourceFile(const TMedia* item)
{
    if (item->MediaType() == kMediaPicture && item->PictureParameter()) {
        // A picture made without a file of its own to come from (by the demo maker, or written by hand) has its
        // working copy as its source: counting it lost would remove a picture the movie can show.
        const std::u16string old = item->PictureParameter()->OldFile();
        if (Trim(old).empty() && !Trim(item->File()).empty())
            return WorkingCopy(item);
        return old;
    }
    if (item->MediaType() == kMediaVideo && item->VideoParameter())
        return item->VideoParameter()->File();
    return {};
}

void CollectItem(const TMedia* item, std::vector<std::u16string>& list)
{
    if (item->Music() && !FileIsThere(item->Music()->File()))
        list.push_back(item->Music()->File());
    switch (item->MediaType()) {
    case kMediaPicture:
    case kMediaVideo: {
        const std::u16string source = SourceFile(item);
        if (!FileIsThere(source))
            list.push_back(source);
        else if (!Trim(item->File()).empty() && !FileIsThere(WorkingCopy(item)))
            list.push_back(WorkingCopy(item));
        break;
    }
    case kMediaColor:
    case kMediaGradient2:
    case kMediaGradient3:
        if (!Trim(item->File()).empty() && !FileIsThere(WorkingCopy(item)))
            list.push_back(WorkingCopy(item));
        break;
    default:
        break;
    }
}

void CollectTracks(const TSlide* album, std::vector<std::u16string>& list)
{
    for (int t = 0; t < album->Mpeg()->TrackCount(); ++t) {
        const TTrack* track = album->Mpeg()->Tracks(t);
        for (int m = 0; m < track->MusicCount(); ++m) {
            if (!FileIsThere(track->Musics(m)->File()))
                list.push_back(track->Musics(m)->File());
        }
    }
}

// True when the item leaves its album.
bool RepairItem(TMedia* item)
{
    if (item->Music() && !FileIsThere(item->Music()->File()))
        item->RemoveMusic();
    switch (item->MediaType()) {
    case kMediaPicture:
        if (!FileIsThere(SourceFile(item)))
            return true;
        if (!FileIsThere(WorkingCopy(item)))
            item->SetFile(u"");
        return false;
    case kMediaVideo:
        return !FileIsThere(SourceFile(item));
    default:
        return false;
    }
}

void RepairTracks(TSlide* album)
{
    for (int t = 0; t < album->Mpeg()->TrackCount(); ++t) {
        TTrack* track = album->Mpeg()->Tracks(t);
        for (int m = 0; m < track->MusicCount();) {
            if (FileIsThere(track->Musics(m)->File()))
                ++m;
            else
                track->DeleteMusic(m);
        }
    }
}

} // namespace

bool CollectMissingFiles(std::vector<std::u16string>& List)
{
    List.clear();
    if (!CurrentDisk)
        return true;
    for (int a = 0; a < CurrentDisk->SlideCount(); ++a) {
        const TSlide* album = CurrentDisk->Slides(a);
        for (int i = 0; i < album->MediaCount(); ++i)
            CollectItem(album->Medias(i), List);
        CollectTracks(album, List);
    }
    return List.empty();
}

void RepairMissingMedia()
{
    if (!CurrentDisk)
        return;
    for (int a = 0; a < CurrentDisk->SlideCount(); ++a) {
        TSlide* album = CurrentDisk->Slides(a);
        // The index stays on a removed item, so the one that moves up is looked at next.
        for (int i = 0; i < album->MediaCount();) {
            if (RepairItem(album->Medias(i)))
                album->DeleteMedia(i);
            else
                ++i;
        }
        RepairTracks(album);
    }
}

bool ShowMissingFiles(const std::vector<std::u16string>& List, bool AbortOnCancel)
{
    if (List.empty())
        return false;
    if (ShowLoseDlg(List)) {
        RepairMissingMedia();
        return true;
    }
    if (AbortOnCancel)
        Abort();
    return false;
}

void TfrmMain::CheckMissingMedia()
{
    std::vector<std::u16string> missing;
    if (CollectMissingFiles(missing))
        return;
    if (!ShowMissingFiles(missing, true))
        return;
    ShowRepairedAlbum();
}

void TfrmMain::ShowRepairedAlbum()
{
    if (!CurrentDisk || FCurrentAlbum < 0 || FCurrentAlbum >= CurrentDisk->SlideCount())
        return;
    // Items may have left the album: a selection past its end would make index-based commands act on nothing,
    // or on another item.
    const int count = CurrentDisk->Slides(FCurrentAlbum)->MediaCount();
    if (FSelectedClip >= count)
        FSelectedClip = count - 1;
    const TSlide* album = CurrentDisk->Slides(FCurrentAlbum);
    const int tracks = album->Mpeg()->TrackCount();
    const int music = tracks > 0 ? album->Mpeg()->Tracks(0)->MusicCount() : 0;
    if (FSelectedMusic >= music)
        FSelectedMusic = music - 1;
    RefreshAlbumView(FCurrentAlbum);
    if (HandleAllocated())
        PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}
