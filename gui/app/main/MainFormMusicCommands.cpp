// The music commands of the current album's first track: edit, delete, move up and down, the music attached to a
// clip, and the album's automatic synchronisation of music and pictures.
#include <gui/app/main/MainForm.h>

#include <gui/app/main/AlbumAccess.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>

namespace {

// Carries out the commands on the first track of the current album, with FSelectedMusic telling
// which of its items is meant. Editing goes through EditMusic, deleting through DeleteMusic and
// both move commands through MoveSelectedMusic. In each case the project model is changed first
// and the storyboard control, tlSlideshow, is told afterwards by index, so both must keep the
// items in the same order. The clip's music and the synchronisation check box act on the album
// itself and don't use the track.
constexpr int kChangeMarkerMusic = 6;
constexpr int kNoMusic = 65535;
// The highest music index the edit button acts on.
constexpr int kLastEditableMusic = 10000;

// A fade keeps its length and its side of the item: a fade-in from the start, a fade-out up to the end.
void PlaceFades(TMusic* music)
{
    const INT64 duration = music->TimeStop() - music->TimeStart();
    if (TVolEffect* fade_in = music->VolEffects(0); fade_in && fade_in->Stop() - fade_in->Start() > 0) {
        // The stop is set first because it is worked out from the old start: a fade-in at 2 to 5
        // becomes 0 to 3, but with the start zeroed first it would keep its stop at 5.
        fade_in->SetStop(fade_in->Stop() - fade_in->Start());
        fade_in->SetStart(0);
    }
    if (TVolEffect* fade_out = music->VolEffects(1); fade_out && fade_out->Stop() - fade_out->Start() > 0) {
        // For an item 20 long, a fade-out at 12 to 15 moves to 17 to 20. The start comes first
        // here, as it needs the old stop.
        fade_out->SetStart(duration - (fade_out->Stop() - fade_out->Start()));
        fade_out->SetStop(duration);
    }
}

} // namespace

void TfrmMain::EditMusic(TMusic* Item, TTrack* Track)
{
    if (!Item || !Track)
        return;
    OpenMusicEditor(Item);
    PackMusic(Track);
    PushMusicTimes(Track);
}

void TfrmMain::btnEdtMusicClick(TObject*)
{
    TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum));
    // The storyboard's "no music" index, 65535, lies above kLastEditableMusic and is turned away
    // here together with -1.
    if (!track || FSelectedMusic == -1 || FSelectedMusic > kLastEditableMusic || FSelectedMusic >= track->MusicCount())
        return;
    HidePlayBar();
    EditMusic(track->Musics(FSelectedMusic), track);
    ShowPlayBarAgain();
}

void TfrmMain::miEditClick(TObject*)
{
    TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum));
    if (track)
        EditMusic(track->Musics(FSelectedMusic), track);
}

void TfrmMain::DeleteMusic(int Index)
{
    TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum));
    if (!track)
        return;
    track->DeleteMusic(Index);
    tlSlideshow->AudioTrackDeleteMusic(Index, 0);
    const bool left = track->MusicCount() > 0;
    btnEdtMusic->SetEnabled(left);
    cbLoopAudio->SetEnabled(left);
    // The last remaining item becomes the selected one; an emptied track gives -1, which the edit
    // button and the move commands refuse.
    FSelectedMusic = track->MusicCount() - 1;
    PackMusic(track);
}

void TfrmMain::miDeleteClick(TObject*)
{
    DeleteMusic(FSelectedMusic);
    ChangeMarker = kChangeMarkerMusic;
}

void TfrmMain::SwapMusicTimes(TMusic* First, TMusic* Second)
{
    if (!First || !Second)
        return;
    // The items have already changed places, so Second is the one that used to lead and still
    // holds the pair's start. With A at 0 to 10 and B at 10 to 14, B comes in as First and gets 0
    // to 4, then A gets 4 to 14.
    const INT64 start = Second->TimeStart();
    const INT64 first_duration = First->TimeStop() - First->TimeStart();
    const INT64 second_duration = Second->TimeStop() - Second->TimeStart();
    First->SetTimeStart(start);
    First->SetTimeStop(start + first_duration);
    Second->SetTimeStart(First->TimeStop());
    Second->SetTimeStop(First->TimeStop() + second_duration);
    PlaceFades(First);
    PlaceFades(Second);
}

void TfrmMain::MoveSelectedMusic(int Step)
{
    TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum));
    const int index = FSelectedMusic;
    const int to = index + Step;
    if (!track || index < 0 || index == kNoMusic || to < 0 || to >= track->MusicCount())
        return;
    track->MoveMusic(index, to);
    // The pair in its new order: the one now first takes the pair's start.
    const int first = std::min(index, to);
    SwapMusicTimes(track->Musics(first), track->Musics(first + 1));
    tlSlideshow->AudioTrackMoveMusic(index, to, 0);
    // The control has only reordered its items so far; the swapped times reach it here, by the new
    // indexes.
    PushMusicTimes(track);
    ChangeMarker = kChangeMarkerMusic;
}

void TfrmMain::miMoveUpClick(TObject*)
{
    if (FSelectedMusic >= 1)
        MoveSelectedMusic(-1);
}

void TfrmMain::miMoveDownClick(TObject*)
{
    MoveSelectedMusic(1);
}

void TfrmMain::miDeleteMusicClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    TMedia* item = album ? album->Medias(FSelectedClip) : nullptr;
    if (!item)
        return;
    item->RemoveMusic();
    RefreshClip(FSelectedClip, item);
    ChangeMarker = kChangeMarkerMusic;
}

void TfrmMain::cbLoopAudioClick(TObject*)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    const int checked = cbLoopAudio->Checked() ? 1 : 0;
    album->Option()->SetLoopAudio(checked);
    album->Option()->SetCutAudio(checked);
    ChangeMarker = kChangeMarkerMusic;
}
