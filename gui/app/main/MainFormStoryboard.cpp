// The storyboard of the current album: its rebuild from the project model, the refresh of one clip, the
// selection, the music times in both directions, and the handlers of the storyboard's events. The model is the
// truth: every edit the user makes in the storyboard is written back into it at once.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/main/AlbumAccess.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <algorithm>

namespace {

// Keeps the storyboard control and the project model in step. RebuildStoryboard and RefreshClip
// carry the model into the control by index, while the event handlers take the user's edits back,
// reading new values from the control and storing them in the album's items. FMusicShown stops
// that return path while a rebuild adds music, and FStoryboardLive ends a rebuild whose view has
// gone. FSelectedClip and FSelectedMusic hold the selection that the menus and buttons act on.
// Times are whole numbers with 10,000,000 to the second.
constexpr INT64 kSecond = 10'000'000;
// The fades a music item gets when it is longer than twice their length.
constexpr INT64 kFadeLength = 3 * kSecond;
// Has to stay at least twice kFadeLength, or the fade-in and the fade-out of a short item would
// overlap.
constexpr INT64 kShortestFadedSpan = 6 * kSecond;
constexpr int kChangeMarkerStoryboard = 3;
constexpr WORD kDeleteKey = 46;
constexpr int kNoMusic = 65535;
constexpr int kStretchQuestion = 3106;
// How many clips a rebuild adds between two yields to the message loop.
constexpr int kClipsPerYield = 25;

// Pictures and colour items may be stretched in the storyboard; of the clips only animated pictures, whose time
// is the user's to choose.
bool CanEditTime(TMedia* item)
{
    // Decides both what the control lets the user stretch and what ClipTimeStretched accepts, so
    // the two can't disagree. The extension is lowered first, so .GIF counts as well; a video
    // without parameters can't be stretched.
    if (item->MediaType() != kMediaVideo)
        return true;
    const TVideoParameter* video = item->VideoParameter();
    return video && LowerCase(ExtractFileExt(video->File())) == u".gif";
}

INT64 MusicSpan(const TMusic* music)
{
    return music->TimeStop() - music->TimeStart();
}

} // namespace

void TfrmMain::RebuildStoryboard(int Album)
{
    TSlide* album = AlbumAt(Album);
    if (!album)
        return;
    // The strip is emptied at once and filled again in order, so each clip added below gets the
    // index i that the following calls use.
    tlSlideshow->ClearVideoClip();
    for (int i = 0; i < album->MediaCount(); ++i) {
        // The user may switch to the thumbnail view meanwhile; then the storyboard is no longer wanted. The
        // window answers between every few clips: a yield per clip repainted the strip once per clip, which made
        // a long album's rebuild a hundred times slower than its own work.
        if (i % kClipsPerYield == 0)
            Application->ProcessMessages();
        // Tested right after the yield, as that is where a view switch can be handled. Returning
        // leaves the strip partly filled.
        if (FStoryboardLive == 0)
            return;
        TMedia* item = album->Medias(i);
        if (!item)
            return;
        tlSlideshow->AddVideoClip(ItemPicturePath(item), item->Caption(), 0);
        tlSlideshow->SetCanEditVideoImageTime(i, CanEditTime(item));
        tlSlideshow->SetVideoImageDuration(i, item->Length());
        // A clip just added has no motion yet, so zero needs no call here; RefreshClip has to pass
        // -1 to take an old one away.
        if (item->Motion() != 0)
            tlSlideshow->SetVideoClipMotionID(i, item->Motion());
        TTransition* transition = item->Transition();
        tlSlideshow->UpdateVideoTransition(i, transition->ID(), TransitionThumbnailPath(transition->ID()));
        tlSlideshow->SetVideoTransitionDuration(i, transition->Time());
        if (TMusic* music = item->Music())
            tlSlideshow->SetVideoClipMusic(i, MusicSpan(music));
    }
    // Adding music can raise the control's change event. With the flag at 0,
    // tlSlideshowMusicChanged ignores it and half-set times aren't written over the model.
    FMusicShown = 0;
    tlSlideshow->AudioTrackClearMusic(0);
    if (TTrack* track = FirstTrack(album)) {
        for (int j = 0; j < track->MusicCount(); ++j) {
            if (FStoryboardLive == 0)
                return;
            TMusic* music = track->Musics(j);
            // The last two values are positions in the music file, not on the timeline. An item at
            // 5 to 15 s whose MediaStart is 2 s is passed with start 5, trim start 2 and trim stop
            // 12 s.
            tlSlideshow->AudioTrackAddMusic(music->File(), 0, music->Length(), music->TimeStart(), music->MediaStart(),
                                            MusicSpan(music) + music->MediaStart());
        }
    }
    FMusicShown = 1;
    // A selection that no longer fits falls back to the first clip. In an empty album 0 is out of
    // range too, and SelectClip then disables the buttons.
    if (FSelectedClip == -1 || FSelectedClip >= album->MediaCount())
        FSelectedClip = 0;
    SelectClip(FSelectedClip);
    cbLoopAudio->SetChecked(album->Option()->LoopAudio() != 0);
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    pnlPreviewWnd->Invalidate();
}

void TfrmMain::RefreshAlbumView(int Album)
{
    if (FViewMode == 1)
        FillThumbnailView(Album);
    else
        RebuildStoryboard(Album);
}

void TfrmMain::RefreshClip(int Index, TMedia* Item)
{
    if (!Item)
        return;
    tlSlideshow->SetCanEditVideoImageTime(Index, CanEditTime(Item));
    tlSlideshow->UpdateVideoImage(Index, ItemPicturePath(Item), 0);
    TTransition* transition = Item->Transition();
    tlSlideshow->UpdateVideoTransition(Index, transition->ID(), TransitionThumbnailPath(transition->ID()));
    // The model's 0 for no motion becomes -1 for the control, which clears a motion shown before.
    tlSlideshow->SetVideoClipMotionID(Index, Item->Motion() != 0 ? Item->Motion() : -1);
    if (TMusic* music = Item->Music()) {
        const INT64 span = MusicSpan(music);
        tlSlideshow->SetVideoClipMusic(Index, span);
        // A clip with its own music is drawn as long as the music plays, but at least 2 units; the
        // item's own Length isn't changed.
        tlSlideshow->SetVideoImageDuration(Index, std::max<INT64>(span, 2));
    } else {
        tlSlideshow->SetVideoClipMusic(Index, 0);
        tlSlideshow->SetVideoImageDuration(Index, Item->Length());
    }
}

void TfrmMain::UpdateStoryboardPicture(int Index, const std::u16string& Path)
{
    tlSlideshow->UpdateVideoImage(Index, Path, 0);
}

void TfrmMain::ClearStoryboard()
{
    tlSlideshow->ClearVideoClip();
    tlSlideshow->AudioTrackClearMusic(0);
}

void TfrmMain::SetStoryboardLanguage(int Language)
{
    tlSlideshow->SetVistrandLanguageName(Language);
}

void TfrmMain::SelectClip(int Index)
{
    // Moves the view and sets the buttons, but doesn't store the index: callers keep FSelectedClip
    // themselves.
    tlSlideshow->GotoVideoClip(Index);
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (!album)
        return;
    // An index outside the album, including -1, turns the clip buttons off.
    const bool has_item = Index >= 0 && Index < album->MediaCount();
    for (TRzBmpButton* button : {Apply, BtnRandomize, btnBatch, btnL90, btnR90, DelClip, BtnOrderBy})
        button->SetEnabled(has_item);
}

void TfrmMain::SetItemLength(TMedia* Item, int Index, INT64 Length)
{
    if (!Item)
        return;
    // The model and the control are set together; changing only one would leave the strip showing
    // a length the project doesn't have.
    Item->SetLength(Length);
    tlSlideshow->SetVideoImageDuration(Index, Length);
}

void TfrmMain::SetItemMotion(TMedia* Item, int Index, int Motion)
{
    if (!Item)
        return;
    Item->SetMotion(Motion);
    tlSlideshow->SetVideoClipMotionID(Index, Motion != 0 ? Motion : -1);
}

void TfrmMain::ResetAlbumThumbnail(int Album)
{
    if (TSlide* album = AlbumAt(Album))
        album->SetThumbnail(ExtractFileName(String(kResAlbumPicture)));
}

void TfrmMain::PushMusicTimes(TTrack* Track)
{
    if (!Track)
        return;
    // Relies on the control holding the track's items in the model's order, as the index is the
    // only link between them. The trim stop is MediaStart plus the time the item plays.
    for (int i = 0; i < Track->MusicCount(); ++i) {
        TMusic* music = Track->Musics(i);
        tlSlideshow->AudioTrackSetMusicStartTime(music->TimeStart(), i, 0);
        tlSlideshow->AudioTrackSetMusicTrimStart(music->MediaStart(), i, 0);
        tlSlideshow->AudioTrackSetMusicTrimStop(music->MediaStart() + MusicSpan(music), i, 0);
    }
}

void TfrmMain::ReadMusicTrim(int Index)
{
    TMusic* music = FirstTrack(AlbumAt(FCurrentAlbum)) ? FirstTrack(AlbumAt(FCurrentAlbum))->Musics(Index) : nullptr;
    if (!music)
        return;
    INT64 start = tlSlideshow->AudioTrackGetMusicStartTime(Index, 0);
    // The control's -1 is taken as the start of the timeline.
    if (start == -1)
        start = 0;
    const INT64 trim_start = tlSlideshow->AudioTrackGetMusicTrimStart(Index, 0);
    const INT64 trim_stop = tlSlideshow->AudioTrackGetMusicTrimStop(Index, 0);
    const INT64 span = trim_stop - trim_start;
    music->SetMediaStart(trim_start);
    music->SetTimeStart(start);
    // The time an item plays equals the length of its trim. Trimmed from 2 to 9 s and starting at
    // 1 s, it gets TimeStart 1 and TimeStop 8 s.
    music->SetTimeStop(start + span);
    TVolEffect* fade_in = music->VolEffects(0);
    TVolEffect* fade_out = music->VolEffects(1);
    // At exactly 6 s there are still no fades. At 7 s the fade-in takes 0 to 3 and the fade-out 4
    // to 7 s, counted from the item's own start.
    if (span <= kShortestFadedSpan) {
        for (TVolEffect* fade : {fade_in, fade_out}) {
            if (fade) {
                fade->SetStart(0);
                fade->SetStop(0);
            }
        }
        return;
    }
    // A fade of no length was switched off by the user: it stays off.
    if (fade_in && fade_in->Start() != fade_in->Stop()) {
        fade_in->SetStart(0);
        fade_in->SetStop(kFadeLength);
    }
    if (fade_out && fade_out->Start() != fade_out->Stop()) {
        fade_out->SetStart(span - kFadeLength);
        fade_out->SetStop(span);
    }
}

bool TfrmMain::ReadMusicStart(int Index)
{
    TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum));
    if (!track)
        return false;
    INT64 start = tlSlideshow->AudioTrackGetMusicStartTime(Index, 0);
    if (start == -1)
        start = 0;
    if (TMusic* music = track->Musics(Index)) {
        // The stop must be set while TimeStart still holds the old value. An item at 10 to 25
        // moved to 40 gets 40 + 25 - 10 = 55; with the start changed first the stop would stay at
        // 25.
        music->SetTimeStop(start + music->TimeStop() - music->TimeStart());
        music->SetTimeStart(start);
    }
    // False means there is no track; an index without music still gives true.
    return true;
}

// ---- The storyboard's events ----

void TfrmMain::tlSlideshowClipSelected(TObject*, int Index, TClipType bsType)
{
    // Stored even when negative, so that the commands and the preview know that no clip is
    // selected.
    FSelectedClip = Index;
    // Withdrawn for every selection and given back below only for an image, so the bar can't come
    // up over the transition window.
    FPlayBarAllowed = 0;
    if (Index < 0)
        return;
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (bsType == TClipType::ctTransition) {
        HidePlayBar();
        ShowTransitionWindow(Index);
    } else if (bsType == TClipType::ctImage) {
        TMedia* item = album ? album->Medias(Index) : nullptr;
        if (item && item->Motion() != 0) {
            // Motion numbers start at 1 and the list's entries at 0, with motion 0 meaning none.
            lvMotion->SetItemIndex(item->Motion() - 1);
            if (TFSListItem* entry = lvMotion->Selected())
                entry->MakeVisible(false);
        }
        for (TRzBmpButton* button : {Apply, BtnRandomize, btnBatch})
            button->SetEnabled(true);
        FPlayBarAllowed = 1;
    }
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    pnlPreviewWnd->Invalidate();
}

void TfrmMain::tlSlideshowClipMoving(TObject*, LongBool& AllowMoved)
{
    AllowMoved = -1;
}

void TfrmMain::tlSlideshowClipMoved(TObject*, int, int DesIndex)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    const int selected = tlSlideshow->GetSelectedVideoImageCount();
    if (!album || DesIndex == -1 || selected == 0)
        return;
    const int first = tlSlideshow->GetSelectedVideoImageIndex(0);
    const int last = tlSlideshow->GetSelectedVideoImageIndex(selected - 1);
    if (selected == 1 && first == DesIndex)
        return;
    // Marks from an earlier command would be moved along with the selection, so they are cleared
    // first. Marking the items themselves lets the whole group move in one call, with no indexes
    // shifting in between.
    album->ClearMarks();
    for (int k = 0; k < selected; ++k) {
        if (TMedia* item = album->Medias(tlSlideshow->GetSelectedVideoImageIndex(k)))
            item->SetFlags(kMediaMarked);
    }
    album->MoveMarkedMedia(DesIndex);
    // Only the clips between the old and the new place are refreshed: with clips 2 and 3 moved to
    // 6, that is 2 to 6. The upper end is kept inside the album, as the target may lie past the
    // last clip.
    const int to = std::min(std::max(last, DesIndex), album->MediaCount() - 1);
    for (int i = std::min(first, DesIndex); i <= to; ++i)
        RefreshClip(i, album->Medias(i));
    SelectClip(DesIndex);
    FSelectedClip = DesIndex;
}

void TfrmMain::tlSlideshowClipDBClk(TObject*, int index, TClipType bsType)
{
    if (index < 0)
        RunImportCommand(ImportCommand::Media);
    else if (bsType == TClipType::ctImage)
        btnEditClipsClick(btnClipEdt);
}

void TfrmMain::tlSlideshowClipChanged(TObject*, int, TClipChangedTypes cctTypes)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    TMedia* item = album ? album->Medias(FSelectedClip) : nullptr;
    if (!item)
        return;
    // The change is applied to the selected clip; the index that comes with the event isn't used.
    const int index = FSelectedClip;
    if (cctTypes.Contains(cctImageTime))
        ClipTimeStretched(item, index);
    if (cctTypes.Contains(cctTransitionTime))
        item->Transition()->SetTime(tlSlideshow->GetVideoTransitionDuration(index));
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}

void TfrmMain::ClipTimeStretched(TMedia* Item, int Index)
{
    // The control already shows the new length while the model holds the old one, so each refusal
    // below undoes the edit by sending Item->Length() back.
    const INT64 duration = tlSlideshow->GetVideoImageDuration(Index);
    if (!CanEditTime(Item)) {
        tlSlideshow->SetVideoImageDuration(Index, Item->Length());
        return;
    }
    // Shortening a clip below the length of its own music needs the user's consent; stretching it
    // beyond the music doesn't.
    if (TMusic* music = Item->Music(); music && MusicSpan(music) > duration) {
        if (ShowGenerateMsgbox(GetHintStringW(kStretchQuestion), kMsgboxYesNo) == IDNO) {
            tlSlideshow->SetVideoImageDuration(Index, Item->Length());
            return;
        }
    }
    // A length of 0 or 1 unit is refused and the strip goes back to the model's value.
    if (duration > 1)
        Item->SetLength(duration);
    else
        tlSlideshow->SetVideoImageDuration(Index, Item->Length());
}

void TfrmMain::tlSlideshowClipRBtnClick(TObject*, int index, const TPoint& pt)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    const int count = album ? album->MediaCount() : 0;
    // A negative index passes: it is a click beside the clips, which gets the menu with the add
    // command instead of the clip commands.
    if (index >= count)
        return;
    const bool clip = index >= 0;
    // The menu's commands act on the selected clip: the one clicked becomes it in the model as in the view.
    if (clip) {
        FSelectedClip = index;
        SelectClip(index);
    }
    for (TMenuItem* item : {miInsertMedia, miDelClip, miDeleteAllClip, N10})
        item->SetVisible(clip);
    miAddMedia->SetVisible(!clip);
    const bool timeline = clip && !tlSlideshow->GetStoryBoardViewMode();
    for (TMenuItem* item : {miDeleteMotion, miDeleteMusic, miDeleteAllMotion})
        item->SetVisible(timeline);
    if (timeline) {
        // The album can't be null here: without one the count is 0, and an index of 0 or more has
        // already returned.
        TMedia* item = album->Medias(index);
        miDeleteMotion->SetEnabled(item && item->Motion() != 0);
        miDeleteMusic->SetEnabled(item && item->Music() != nullptr);
    }
    // The click's height is relative to the storyboard, so the storyboard's top is added before
    // the panel converts the point to the screen.
    const TPoint screen = pnlBottom->ClientToScreen(TPoint(pt.X, pt.Y + tlSlideshow->Top()));
    pmTimeLineClip->Popup(screen.X, screen.Y);
}

void TfrmMain::tlSlideshowClipMotionClk(TObject*, int index)
{
    if (btnMotion->Tag() == 1) {
        btnMotion->Click();
        btnMotion->SetDown(true);
    }
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (TMedia* item = album ? album->Medias(index) : nullptr)
        lvMotion->SetItemIndex(item->Motion() - 1);
}

void TfrmMain::tlSlideshowClipKeyDown(TObject*, unsigned Key, TShiftState)
{
    TSlide* album = AlbumAt(FCurrentAlbum);
    if (Key != kDeleteKey || !album)
        return;
    // The selection is read from the control, so the items have to be marked before
    // DeleteSelectedVideoClip takes it away. DeleteMarkedMedia then removes the same items from
    // the model.
    album->ClearMarks();
    for (int k = 0; k < tlSlideshow->GetSelectedVideoImageCount(); ++k) {
        if (TMedia* item = album->Medias(tlSlideshow->GetSelectedVideoImageIndex(k)))
            item->SetFlags(kMediaMarked);
    }
    tlSlideshow->DeleteSelectedVideoClip();
    album->DeleteMarkedMedia();
    if (FSelectedClip >= 1) {
        // Counted after the deletion. With five clips and clip 4 deleted, the last is 3 and
        // becomes selected; with clip 2 deleted, the selection goes to 1. An emptied album gives
        // -1, while a selection of 0 stays as it is.
        const int last = album->MediaCount() - 1;
        FSelectedClip = FSelectedClip >= last ? last : FSelectedClip - 1;
    }
    SelectClip(FSelectedClip);
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
    ChangeMarker = kChangeMarkerStoryboard;
}

void TfrmMain::tlSlideshowMusicSelected(TObject*, int index, int)
{
    FSelectedMusic = index;
    // Both -1 and 65535 mean no music. The index is stored unchanged, so commands that use
    // FSelectedMusic have to expect either.
    const bool music = index != -1 && index != kNoMusic;
    btnEdtMusic->SetEnabled(music);
    cbLoopAudio->SetEnabled(music);
}

void TfrmMain::tlSlideshowMusicChanged(TObject*, int index, TMusicChangedTypes mctTypes, int)
{
    // Set to 0 while RebuildStoryboard fills the audio track; changes reported then come from the
    // program, not the user.
    if (FMusicShown == 0)
        return;
    // One call reads both ends of the trim, so either crop event leads to the same function. A
    // moved start goes to ReadMusicStart, which keeps the item's length and leaves its fades
    // alone.
    if (mctTypes.Contains(mctCropBegin))
        ReadMusicTrim(index);
    if (mctTypes.Contains(mctCropEnd))
        ReadMusicTrim(index);
    if (mctTypes.Contains(mctStartTime))
        ReadMusicStart(index);
}

void TfrmMain::tlSlideshowMusicDBClk(TObject*, int index, int)
{
    if (index < 0) {
        RunImportCommand(ImportCommand::Music);
        return;
    }
    // The bar floats over the preview, where the editor opens; it stays on top and would cover the editor's buttons.
    if (TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum))) {
        HidePlayBar();
        EditMusic(track->Musics(index), track);
        ShowPlayBarAgain();
    }
    ChangeMarker = kChangeMarkerStoryboard;
}

void TfrmMain::tlSlideshowMusicRBtnClk(TObject*, int index, const TPoint& pt, int)
{
    if (tlSlideshow->GetStoryBoardViewMode()) {
        for (TMenuItem* item : {miMoveUp, miMoveDown, N6})
            item->SetVisible(false);
    } else {
        // The commands of this menu work on FSelectedMusic, so the item clicked becomes the
        // selected one before the menu opens.
        FSelectedMusic = index;
        for (TMenuItem* item : {miMoveUp, miMoveDown, miInsertMusic, N6})
            item->SetVisible(true);
        if (TTrack* track = FirstTrack(AlbumAt(FCurrentAlbum))) {
            const int last = track->MusicCount() - 1;
            for (TMenuItem* item : {miEdit, miDelete, N6, N7})
                item->SetVisible(true);
            miAddMusic->SetVisible(false);
            // The first item can't move up and the last can't move down. The index 65535 needs no
            // test of its own in the next two lines, as it lies above last and disables both; it
            // is tested here because it would pass as 1 or more.
            miMoveUp->SetEnabled(index >= 1 && index != kNoMusic);
            miMoveDown->SetEnabled(index < last);
            miInsertMusic->SetEnabled(index <= last);
            miEdit->SetEnabled(index != kNoMusic);
            miDelete->SetEnabled(index != kNoMusic);
        } else {
            // Without a track there is nothing to edit, move or insert before, so of these entries
            // only the one that adds music stays.
            miAddMusic->SetVisible(true);
            for (TMenuItem* item : {miInsertMusic, N7, miEdit, miDelete, N6, miMoveUp, miMoveDown})
                item->SetVisible(false);
        }
    }
    const TPoint screen = pnlBottom->ClientToScreen(TPoint(pt.X, pt.Y + tlSlideshow->Top()));
    pmTimeLineMusic->Popup(screen.X, screen.Y);
    ChangeMarker = kChangeMarkerStoryboard;
}
