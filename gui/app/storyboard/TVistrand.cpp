/*
 * Hosts the storyboard view in a control's window and translates in both directions between the
 * two. Calls go down through thin wrappers, which pack text and times into zero-filled records or
 * pass plain values to the library's exports. Notifications come up as window messages: Dispatch
 * offers each message to notification, which picks a handler that unpacks WParam and LParam and
 * fires the matching event. CreateWnd and DestroyWnd tie the view's life to the window, so the
 * wrappers have something to act on only between those two calls.
 */
#include <gui/app/storyboard/TVistrand.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstring>

namespace {

// The text track's notifications: the view of this program has no text track, but a view that has one sends
// these, and the control answers them as its users expect.
constexpr UINT VM_TEXTTRACKNOTIFY = 1187;
constexpr UINT VM_TEXTRBTNCLICK = 1188;

// With the terminator this fills a 260-unit text field exactly.
constexpr size_t kRecordTextUnits = 259;
// Ten million units make one second, so a new picture starts with 3 seconds and a transition with
// 2.
constexpr int64_t kDefaultImageDuration = 30000000;
constexpr int64_t kDefaultTransitionDuration = 20000000;

// Copies at most 259 units and the terminator; a surrogate pair that would be cut in two is left out whole, so
// the view never shows half a character.
void CopyRecordText(WCHAR (&field)[260], const String& text)
{
    size_t units = std::min(text.size(), kRecordTextUnits);
    // A high surrogate in the last kept place means that the cut falls inside a pair. With 258
    // plain units followed by an emoji, units starts at 259, text[258] is the high half, and 258
    // units are copied. Text that fits is copied unchanged, because the check needs units to be
    // below the text's size.
    if (units > 0 && units < text.size() && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF)
        --units;
    std::copy_n(text.data(), units, field);
    // The index is at most 259, the last element of the field; for empty text it is 0 and the
    // field becomes an empty string.
    field[units] = 0;
}

// The low word is X and the next word is Y: 0x00500120 gives X 0x120 = 288 and Y 0x50 = 80.
TPoint PointOf(LPARAM packed)
{
    return TPoint(int(packed & 0xFFFF), int((packed >> 16) & 0xFFFF));
}

// Part 0 and any unknown number become ctNone. The callers differ on that: clipSelected drops such
// a message, while clipDoubleClicked still reports it.
TClipType ClipPartOf(WPARAM part)
{
    switch (part) {
    case 1:
        return TClipType::ctImage;
    case 2:
        return TClipType::ctTransition;
    default:
        return TClipType::ctNone;
    }
}

} // namespace

void BuildClipRecord(VistrandClipRec& record, const String& path, const String& name, int kind)
{
    // The wrappers pass an uninitialised local, so this clears what the assignments below don't
    // reach, such as Reserved1 and the rest of each text field behind its terminator.
    std::memset(&record, 0, sizeof record);
    CopyRecordText(record.Path, path);
    CopyRecordText(record.Name, name);
    record.Kind = kind;
    // These two fields carry -1 and Unused3 carries 0; the tests hold all three to these values.
    record.Unused1 = -1;
    record.Unused2 = -1;
    record.ImageDuration = kDefaultImageDuration;
    record.TransitionDuration = kDefaultTransitionDuration;
    record.Unused3 = 0;
}

// A start_time of -1 leaves the placing to the view. The four times share one type, so a swapped
// pair of arguments compiles without complaint; note that start_time comes before the trim values
// here.
void BuildMusicRecord(VistrandMusicRec& record, const String& path, int64_t length, int64_t start_time,
                      int64_t trim_start, int64_t trim_stop)
{
    std::memset(&record, 0, sizeof record);
    CopyRecordText(record.Path, path);
    record.Length = length;
    record.TrimStart = trim_start;
    record.TrimStop = trim_stop;
    record.StartTime = start_time;
}

// The masks overlap, so one bit can add several members: 0x10 passes the first three tests and
// yields ssCtrl, ssShift and ssAlt, while 0x01 yields ssCtrl and ssLeft. State 0 gives the empty
// set.
TShiftState ClipKeyShiftState(LPARAM state)
{
    TShiftState shift;
    if (state & 0x11)
        shift.Include(ssCtrl);
    if (state & 0x10)
        shift.Include(ssShift);
    if (state & 0x12)
        shift.Include(ssAlt);
    if (state & 0x01)
        shift.Include(ssLeft);
    if (state & 0x02)
        shift.Include(ssRight);
    if (state & 0x04)
        shift.Include(ssMiddle);
    return shift;
}

int VistrandLanguage(int language_index)
{
    return language_index >= 0 && language_index <= 2 ? language_index : 0;
}

TVistrand::TVistrand(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    // Only the size is set; the position stays what the base constructor gave it.
    SetBounds(Left(), Top(), 400, 200);
}

TVistrand::~TVistrand() = default;

// The view is a window of its own, so it has to be told separately after the control's own state
// has changed.
void TVistrand::SetEnabled(bool value)
{
    TCustomControl::SetEnabled(value);
    EnabledStoryBoardView(value ? -1 : 0);
}

void TVistrand::CreateWnd()
{
    // The base call comes first because it makes the window whose handle becomes the view's
    // parent.
    TCustomControl::CreateWnd();
    // A control in a form designer gets no view; DestroyWnd repeats the test so that creation and
    // destruction stay paired.
    if (!ComponentState().Contains(csDesigning))
        CreateStoryBoardView(Handle(), 0, 0, Width(), Height());
}

void TVistrand::DestroyWnd()
{
    // The view goes before the window that contains it, the reverse of the order in CreateWnd.
    if (!ComponentState().Contains(csDesigning))
        DestroyStoryBoardView();
    TCustomControl::DestroyWnd();
}

void TVistrand::Resize()
{
    TCustomControl::Resize();
    // No size is passed along, so this follows the base call, when the control already has its new
    // size.
    ResizeStoryBoardView();
}

// ---- Wrappers ----

void TVistrand::CreateStoryBoardView(HWND parent, int x, int y, int width, int height)
{
    ::CreateStoryBoardView(parent, x, y, width, height);
}

// The leading :: selects the library's export. The wrappers share the exports' names, so a bare
// name would find the member itself and recurse without end.
void TVistrand::DestroyStoryBoardView()
{
    ::DestroyStoryBoardView();
}

void TVistrand::ResizeStoryBoardView()
{
    ::ResizeStoryBoardView();
}

void TVistrand::EnabledStoryBoardView(BOOL enabled)
{
    ::EnabledStoryBoardView(enabled);
}

int TVistrand::AddVideoClip(const String& path, const String& name, int kind)
{
    VistrandClipRec record;
    BuildClipRecord(record, path, name, kind);
    // The record is a local, so the pointer handed over is good only until this call returns.
    return ::AddVideoClip(&record);
}

int TVistrand::InsertVideoClip(int index, const String& path, const String& name, int kind)
{
    VistrandClipRec record;
    BuildClipRecord(record, path, name, kind);
    return ::InsertVideoClip(index, &record);
}

void TVistrand::DeleteVideoClip(int index)
{
    ::DeleteVideoClip(index);
}

void TVistrand::DeleteSelectedVideoClip()
{
    ::DeleteSelectedVideoClip();
}

void TVistrand::ClearVideoClip()
{
    ::ClearVideoClip();
}

int TVistrand::GetVideoClipCount()
{
    return ::GetVideoClipCount();
}

void TVistrand::GotoVideoClip(int index)
{
    // This wrapper checks its index itself, while the others pass theirs on as given. With three
    // clips, -1 and 3 do nothing and the selection stays.
    if (index >= 0 && index < GetVideoClipCount())
        ::GotoVideoClip(index);
}

int TVistrand::GetSelectedVideoImageCount()
{
    return ::GetSelectedVideoImageCount();
}

// The argument counts within the selection, from 0 to GetSelectedVideoImageCount() - 1, and the
// result is the clip's index among all clips. With only clip 1 selected, 0 gives 1.
int TVistrand::GetSelectedVideoImageIndex(int i)
{
    return ::GetSelectedVideoImageIndex(i);
}

int64_t TVistrand::GetVideoImageDuration(int index)
{
    return ::GetVideoImageDuration(index);
}

void TVistrand::SetVideoImageDuration(int index, int64_t duration)
{
    ::SetVideoImageDuration(index, duration);
}

int64_t TVistrand::GetVideoTransitionDuration(int index)
{
    return ::GetVideoTransitionDuration(index);
}

void TVistrand::SetVideoTransitionDuration(int index, int64_t duration)
{
    ::SetVideoTransitionDuration(index, duration);
}

// c_str() points into the caller's string, so the view gets a pointer that holds for the duration
// of the call; the same goes for the thumbnail below.
void TVistrand::UpdateVideoImage(int index, const String& path, int reserved)
{
    ::UpdateVideoImage(index, path.c_str(), reserved);
}

void TVistrand::UpdateVideoTransition(int index, int transition_id, const String& thumbnail)
{
    ::UpdateVideoTransition(index, transition_id, thumbnail.c_str());
}

void TVistrand::SetVideoClipMotionID(int index, int motion_id)
{
    ::SetVideoClipMotionID(index, motion_id);
}

void TVistrand::SetVideoClipMusic(int index, int64_t span)
{
    ::SetVideoClipMusic(index, span);
}

void TVistrand::SetCanEditVideoImageTime(int index, bool can_edit)
{
    ::SetCanEditVideoImageTime(index, can_edit ? -1 : 0);
}

bool TVistrand::GetStoryBoardViewMode()
{
    return ::GetStoryBoardViewMode() != 0;
}

// One export serves both directions: -1 zooms in and 0 zooms out.
void TVistrand::ZoomIn()
{
    ::ZoomInOrZoomOut(-1);
}

void TVistrand::ZoomOut()
{
    ::ZoomInOrZoomOut(0);
}

void TVistrand::AudioTrackAddMusic(const String& path, int track, int64_t length)
{
    VistrandMusicRec record;
    // The whole piece is used: a 9 second file gets trim 0 to 90000000, and the first item on an
    // empty track then starts at 0.
    BuildMusicRecord(record, path, length, -1, 0, length);
    ::AudioTrackAddMusic(&record, track);
}

void TVistrand::AudioTrackAddMusic(const String& path, int track, int64_t length, int64_t start_time,
                                   int64_t trim_start, int64_t trim_stop)
{
    VistrandMusicRec record;
    BuildMusicRecord(record, path, length, start_time, trim_start, trim_stop);
    ::AudioTrackAddMusic(&record, track);
}

void TVistrand::AudioTrackInsertMusic(const String& path, int index, int track, int64_t length)
{
    VistrandMusicRec record;
    BuildMusicRecord(record, path, length, -1, 0, length);
    ::AudioTrackInsertMusic(&record, index, track);
}

void TVistrand::AudioTrackDeleteMusic(int index, int track)
{
    ::AudioTrackDeleteMusic(index, track);
}

void TVistrand::AudioTrackClearMusic(int track)
{
    ::AudioTrackClearMusic(track);
}

void TVistrand::AudioTrackMoveMusic(int index, int new_index, int track)
{
    ::AudioTrackMoveMusic(index, new_index, track);
}

int64_t TVistrand::AudioTrackGetMusicStartTime(int index, int track)
{
    return ::AudioTrackGetMusicStartTime(index, track);
}

int64_t TVistrand::AudioTrackGetMusicTrimStart(int index, int track)
{
    return ::AudioTrackGetMusicTrimStart(index, track);
}

int64_t TVistrand::AudioTrackGetMusicTrimStop(int index, int track)
{
    return ::AudioTrackGetMusicTrimStop(index, track);
}

// The setters take the time first and the getters have none, so index and track sit one place
// further right here.
void TVistrand::AudioTrackSetMusicStartTime(int64_t time, int index, int track)
{
    ::AudioTrackSetMusicStartTime(time, index, track);
}

void TVistrand::AudioTrackSetMusicTrimStart(int64_t time, int index, int track)
{
    ::AudioTrackSetMusicTrimStart(time, index, track);
}

void TVistrand::AudioTrackSetMusicTrimStop(int64_t time, int index, int track)
{
    ::AudioTrackSetMusicTrimStop(time, index, track);
}

void TVistrand::SetVistrandLanguageName(int language_index)
{
    ::SetVistrandLanguageName(VistrandLanguage(language_index));
}

// ---- Notifications ----

void TVistrand::Dispatch(TMessage& Message)
{
    // A message that notification claims never reaches the base class, even when no event handler
    // is set for it.
    if (!notification(Message))
        TCustomControl::Dispatch(Message);
}

bool TVistrand::notification(TMessage& Message)
{
    switch (Message.Msg) {
    case VM_CLIPSELECTED:
        clipSelected(Message);
        return true;
    case VM_CLIPMOVING:
        clipMoving(Message);
        return true;
    case VM_CLIPMOVED:
        clipMoved(Message);
        return true;
    case VM_CLIPDBLCLK:
        clipDoubleClicked(Message);
        return true;
    case VM_CLIPRBTNCLICK:
        clipRightClicked(Message);
        return true;
    case VM_CLIPCHANGED:
        clipChanged(Message);
        return true;
    case VM_VIDEOHEADERCLICK:
        videoHeaderClicked(Message);
        return true;
    case VM_CLIPMOTIONCLICK:
        clipMotionClicked(Message);
        return true;
    case VM_MUSICSELECTED:
        musicSelected(Message);
        return true;
    case VM_MUSICDBLCLK:
        musicDoubleClicked(Message);
        return true;
    case VM_MUSICRBTNCLICK:
        musicRightClicked(Message);
        return true;
    case VM_MUSICCHANGED:
        musicChanged(Message);
        return true;
    case VM_MUSICHEADERCLICK:
        musicHeaderClicked(Message);
        return true;
    // Claimed without firing an event, which keeps it from the base class.
    case VM_TEXTTRACKNOTIFY:
        return true;
    case VM_TEXTRBTNCLICK:
        textRightClicked(Message);
        return true;
    case VM_DROPFILES:
        filesDropped(Message);
        return true;
    case VM_CLIPKEYDOWN:
        clipKeyDown(Message);
        return true;
    default:
        return false;
    }
}

void TVistrand::clipSelected(TMessage& Message)
{
    const TClipType part = ClipPartOf(Message.WParam);
    if (part != TClipType::ctNone && OnClipSelected)
        OnClipSelected(this, int(Message.LParam), part);
}

void TVistrand::clipMoving(TMessage& Message)
{
    // Starts as true, so a move goes ahead when there is no handler or the handler leaves the
    // value alone.
    LongBool allow = -1;
    if (OnClipMoving)
        OnClipMoving(this, allow);
    // The view reads this as the result of its send; any non-zero value from a handler becomes 1.
    Message.Result = allow ? 1 : 0;
}

void TVistrand::clipMoved(TMessage& Message)
{
    if (OnClipMoved)
        OnClipMoved(this, int(Message.WParam), int(Message.LParam));
}

// Empty space is reported too: part 0 with index -1 reaches the handler as ctNone and -1.
void TVistrand::clipDoubleClicked(TMessage& Message)
{
    if (OnClipDBClk)
        OnClipDBClk(this, int(Message.LParam), ClipPartOf(Message.WParam));
}

void TVistrand::clipRightClicked(TMessage& Message)
{
    if (OnClipRBtnClick)
        OnClipRBtnClick(this, int(Message.WParam), PointOf(Message.LParam));
}

void TVistrand::clipChanged(TMessage& Message)
{
    if (!OnClipChanged)
        return;
    // cctNone is always a member, even next to real changes, so a handler must test for the change
    // it wants. Bits 5 (0x1 and 0x4) give cctNone, cctImageTime and cctTransitionTime; the bit
    // order is not the enum's order.
    TClipChangedTypes changes{cctNone};
    if (Message.WParam & 0x1)
        changes.Include(cctImageTime);
    if (Message.WParam & 0x2)
        changes.Include(cctImage);
    if (Message.WParam & 0x4)
        changes.Include(cctTransitionTime);
    if (Message.WParam & 0x8)
        changes.Include(cctTransitionID);
    OnClipChanged(this, int(Message.LParam), changes);
}

void TVistrand::videoHeaderClicked(TMessage&)
{
    if (OnVideoHeaderClick)
        OnVideoHeaderClick(this);
}

void TVistrand::clipMotionClicked(TMessage& Message)
{
    if (OnClipMotionClk)
        OnClipMotionClk(this, int(Message.LParam));
}

// The event takes the item index first, although the message carries the track in WParam and the
// index in LParam.
void TVistrand::musicSelected(TMessage& Message)
{
    if (OnMusicSelected)
        OnMusicSelected(this, int(Message.LParam), int(Message.WParam));
}

void TVistrand::musicDoubleClicked(TMessage& Message)
{
    if (OnMusicDBClk)
        OnMusicDBClk(this, int(Message.LParam), int(Message.WParam));
}

void TVistrand::musicRightClicked(TMessage& Message)
{
    // The index comes as an unsigned word: "none" reaches the handler as 65535, which it tests for.
    if (OnMusicRBtnClk)
        OnMusicRBtnClk(this, int((Message.WParam >> 16) & 0xFFFF), PointOf(Message.LParam),
                       int(Message.WParam & 0xFFFF));
}

void TVistrand::musicChanged(TMessage& Message)
{
    if (!OnMusicChanged)
        return;
    TMusicChangedTypes changes{mctNone};
    if (Message.WParam & 0x1)
        changes.Include(mctCropBegin);
    if (Message.WParam & 0x2)
        changes.Include(mctCropEnd);
    if (Message.WParam & 0x4)
        changes.Include(mctStartTime);
    // Both numbers share LParam, the item in the high word and the track in the low one: 2 << 16
    // means item 2 on track 0. WParam is taken up by the change bits.
    OnMusicChanged(this, int((Message.LParam >> 16) & 0xFFFF), changes, int(Message.LParam & 0xFFFF));
}

void TVistrand::musicHeaderClicked(TMessage& Message)
{
    if (OnMusicHeaderClick)
        OnMusicHeaderClick(this, int(Message.LParam));
}

void TVistrand::textRightClicked(TMessage& Message)
{
    // The message has no room left for a track, so the handler gets 0.
    if (OnTextRBtnClk)
        OnTextRBtnClk(this, int(Message.WParam), PointOf(Message.LParam), 0);
}

void TVistrand::filesDropped(TMessage& Message)
{
    // The name belongs to the view and lives only for the call: the event gets its own copy.
    const auto* name = reinterpret_cast<const char*>(Message.WParam);
    // The null test comes before the conversion, which reads the characters; a message without a
    // name fires nothing.
    if (OnDropFiles && name)
        OnDropFiles(this, ToUtf16(name), int(Message.LParam));
}

void TVistrand::clipKeyDown(TMessage& Message)
{
    if (OnClipKeyDown)
        OnClipKeyDown(this, unsigned(Message.WParam), ClipKeyShiftState(Message.LParam));
}
