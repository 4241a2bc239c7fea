/*
 * Offers a C interface to the one storyboard view, held in s_view. Calls look the view up anew
 * through view(), and with none alive the queries answer 0, -1, FALSE or null. Changes to the
 * model mostly pass through edit(), which alters the model first and then calls changed() once so
 * the view follows. s_view is read and replaced without a lock, so callers must keep to one
 * thread.
 */
#include <outside/vistrand/StoryboardRecords.h>
#include <outside/vistrand/StoryboardViewInternal.h>
#include <outside/vistrand/Vistrand.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

std::shared_ptr<StoryboardView> s_view;

// The view while its window lives; a window destroyed with its parent leaves no view.
StoryboardView* view()
{
    // Dropping the dead view here makes later calls take the same path as before any view was
    // created.
    if (s_view && !s_view->alive())
        s_view.reset();
    return s_view.get();
}

// No exception leaves the library; one that escapes an edit leaves the view as it was at that point.
template<typename Body>
auto guarded(Body body, decltype(body()) failed = {}) -> decltype(body())
{
    // Without a second argument the failure value is the zero of the body's return type. That
    // parameter cannot be void, which is why bodies with nothing to report return 0.
    try {
        return body();
    } catch (const std::exception&) {
        return failed;
    }
}

// Runs an edit of the model and lets the view follow it.
template<typename Edit>
void edit(Edit change)
{
    // With no view the change is never called. If it throws, changed() is skipped, and what it had
    // altered by then stays in the model.
    guarded([&] {
        if (StoryboardView* current = view()) {
            change(*current);
            current->changed();
        }
        return 0;
    });
}

// Track 0 is the only one there is; any other track gives null, as a missing view does, and the
// callers treat both like a missing item.
StoryboardMusic* musicItem(int index, int track)
{
    StoryboardView* current = view();
    return current && track == 0 ? current->model().musicItem(index) : nullptr;
}

} // namespace

extern "C" {

void CreateStoryBoardView(HWND parent, int x, int y, int width, int height)
{
    guarded([&] {
        // The old view goes first, so two never exist side by side; if create() then throws, no
        // view is left.
        DestroyStoryBoardView();
        s_view = StoryboardView::create(parent, x, y, width, height);
        return 0;
    });
}

void DestroyStoryBoardView()
{
    // s_view is emptied before destroy() runs, so a call that comes back in meanwhile finds no
    // view. The local pointer keeps the object alive until destroy() has returned.
    std::shared_ptr<StoryboardView> leaving = std::move(s_view);
    if (leaving)
        leaving->destroy();
}

void ResizeStoryBoardView()
{
    if (StoryboardView* current = view())
        current->resizeToParent();
}

void EnabledStoryBoardView(BOOL enabled)
{
    if (StoryboardView* current = view())
        current->setEnabled(enabled != 0);
}

int AddVideoClip(const VistrandClipRec* record)
{
    StoryboardView* current = view();
    if (!current || !record)
        return -1;
    // An exception answers -1 like a missing view or record, because 0 would look like a valid
    // index.
    return guarded(
        [&] {
            // The current count as index puts the clip at the end: with three clips it goes in at
            // 3.
            const int index = current->model().insertClip(current->model().clipCount(), ClipFromRecord(*record));
            current->changed();
            return index;
        },
        -1);
}

int InsertVideoClip(int index, const VistrandClipRec* record)
{
    StoryboardView* current = view();
    if (!current || !record)
        return -1;
    return guarded(
        [&] {
            // Callers get the index insertClip() reports, which they should use rather than the
            // one they passed.
            const int inserted = current->model().insertClip(index, ClipFromRecord(*record));
            current->changed();
            return inserted;
        },
        -1);
}

void DeleteVideoClip(int index)
{
    edit([&](StoryboardView& current) { current.model().deleteClip(index); });
}

void DeleteSelectedVideoClip()
{
    edit([](StoryboardView& current) { current.model().deleteSelectedClips(); });
}

void ClearVideoClip()
{
    edit([](StoryboardView& current) { current.model().clearClips(); });
}

int GetVideoClipCount()
{
    StoryboardView* current = view();
    return current ? current->model().clipCount() : 0;
}

void GotoVideoClip(int index)
{
    guarded([&] {
        // Moves the view without altering clips, so it uses guarded() directly and changed() is
        // not called from here.
        if (StoryboardView* current = view())
            current->gotoClip(index);
        return 0;
    });
}

int GetSelectedVideoImageCount()
{
    StoryboardView* current = view();
    return current ? int(current->answeredSelection().size()) : 0;
}

int GetSelectedVideoImageIndex(int k)
{
    StoryboardView* current = view();
    if (!current)
        return -1;
    // The selection is fetched anew on each call. If it shrinks after the caller asked for the
    // count, a k now past the end gives -1.
    const std::vector<int> selection = current->answeredSelection();
    return k >= 0 && k < int(selection.size()) ? selection[size_t(k)] : -1;
}

int64_t GetVideoImageDuration(int index)
{
    StoryboardView* current = view();
    const StoryboardClip* clip = current ? current->model().clip(index) : nullptr;
    // 0 stands for a missing clip as well as for a duration of zero, so callers cannot tell the
    // two apart.
    return clip ? clip->imageDuration : 0;
}

void SetVideoImageDuration(int index, int64_t duration)
{
    edit([&](StoryboardView& current) {
        // An index without a clip alters nothing, though changed() still runs. Negative durations
        // are stored as 0.
        if (StoryboardClip* clip = current.model().clip(index))
            clip->imageDuration = std::max<int64_t>(duration, 0);
    });
}

int64_t GetVideoTransitionDuration(int index)
{
    StoryboardView* current = view();
    const StoryboardClip* clip = current ? current->model().clip(index) : nullptr;
    return clip ? clip->transitionDuration : 0;
}

void SetVideoTransitionDuration(int index, int64_t duration)
{
    edit([&](StoryboardView& current) {
        if (StoryboardClip* clip = current.model().clip(index))
            clip->transitionDuration = std::max<int64_t>(duration, 0);
    });
}

// The last argument is ignored.
void UpdateVideoImage(int index, const WCHAR* path, int)
{
    edit([&](StoryboardView& current) {
        if (StoryboardClip* clip = current.model().clip(index))
            clip->picture = TextArgument(path);
    });
}

void UpdateVideoTransition(int index, int transition_id, const WCHAR* thumbnail)
{
    // Id and thumbnail change in one edit, so the view follows once and does not show the new id
    // with the old thumbnail in between.
    edit([&](StoryboardView& current) {
        if (StoryboardClip* clip = current.model().clip(index)) {
            clip->transitionId = transition_id;
            clip->transitionThumbnail = TextArgument(thumbnail);
        }
    });
}

void SetVideoClipMotionID(int index, int motion_id)
{
    edit([&](StoryboardView& current) {
        if (StoryboardClip* clip = current.model().clip(index))
            clip->motionId = std::max(motion_id, 0);
    });
}

void SetVideoClipMusic(int index, int64_t span)
{
    edit([&](StoryboardView& current) {
        if (StoryboardClip* clip = current.model().clip(index))
            clip->musicSpan = std::max<int64_t>(span, 0);
    });
}

void SetCanEditVideoImageTime(int index, BOOL can_edit)
{
    edit([&](StoryboardView& current) {
        if (StoryboardClip* clip = current.model().clip(index))
            clip->canEditTime = can_edit != 0;
    });
}

BOOL GetStoryBoardViewMode()
{
    StoryboardView* current = view();
    // FALSE also answers when there is no view.
    return current && current->storyboardMode() ? TRUE : FALSE;
}

void ZoomInOrZoomOut(BOOL zoom_in)
{
    if (StoryboardView* current = view())
        current->zoom(zoom_in != 0);
}

void AudioTrackAddMusic(const VistrandMusicRec* record, int track)
{
    // Checked before edit(), so a null record or another track does not even reach changed().
    if (!record || track != 0)
        return;
    edit([&](StoryboardView& current) {
        current.model().insertMusic(current.model().musicCount(), MusicFromRecord(*record));
    });
}

void AudioTrackInsertMusic(const VistrandMusicRec* record, int index, int track)
{
    if (!record || track != 0)
        return;
    edit([&](StoryboardView& current) { current.model().insertMusic(index, MusicFromRecord(*record)); });
}

void AudioTrackDeleteMusic(int index, int track)
{
    if (track == 0)
        edit([&](StoryboardView& current) { current.model().deleteMusic(index); });
}

void AudioTrackClearMusic(int track)
{
    if (track == 0)
        edit([](StoryboardView& current) { current.model().clearMusic(); });
}

void AudioTrackMoveMusic(int index, int new_index, int track)
{
    if (track == 0)
        edit([&](StoryboardView& current) { current.model().moveMusic(index, new_index); });
}

int64_t AudioTrackGetMusicStartTime(int index, int track)
{
    const StoryboardMusic* item = musicItem(index, track);
    return item ? item->start : 0;
}

int64_t AudioTrackGetMusicTrimStart(int index, int track)
{
    const StoryboardMusic* item = musicItem(index, track);
    return item ? item->trimStart : 0;
}

int64_t AudioTrackGetMusicTrimStop(int index, int track)
{
    const StoryboardMusic* item = musicItem(index, track);
    return item ? item->trimStop : 0;
}

void AudioTrackSetMusicStartTime(int64_t time, int index, int track)
{
    // The view passed in goes unused because musicItem() finds the same one and checks the track
    // too.
    edit([&](StoryboardView&) {
        if (StoryboardMusic* item = musicItem(index, track))
            item->start = std::max<int64_t>(time, 0);
    });
}

void AudioTrackSetMusicTrimStart(int64_t time, int index, int track)
{
    edit([&](StoryboardView&) {
        // The start stays within 0 and the stop: with trimStop at 50, a time of 80 is stored as 50
        // and -5 as 0.
        if (StoryboardMusic* item = musicItem(index, track))
            item->trimStart = std::clamp<int64_t>(time, 0, item->trimStop);
    });
}

void AudioTrackSetMusicTrimStop(int64_t time, int index, int track)
{
    edit([&](StoryboardView&) {
        // A stop past the length is kept as given: with trimStart 20 and length 100, 130 stays
        // 130, while 10 is raised to 20.
        if (StoryboardMusic* item = musicItem(index, track))
            item->trimStop = std::clamp<int64_t>(time, item->trimStart, std::max(item->length, time));
    });
}

void SetVistrandLanguageName(int language)
{
    // Languages run from 0 to 2; any other number, such as 7 or -1, selects 0.
    if (StoryboardView* current = view())
        current->setLanguage(language >= 0 && language <= 2 ? language : 0);
}

int VistrandPendingPictureCount()
{
    StoryboardView* current = view();
    // A caller that waits for 0 also stops waiting once the view is gone.
    return current ? current->pendingPictures() : 0;
}

HWND VistrandViewWindow()
{
    StoryboardView* current = view();
    return current ? current->hwnd() : nullptr;
}
}
