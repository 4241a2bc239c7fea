/*
 * Runs the child window in which the user selects, moves, stretches and trims clips and music, and
 * reports each such action to the host window. Messages enter through procedure, which finds the
 * object behind the window and keeps it alive while handle passes them on. A press goes through
 * hitTest and may start a drag in m_drag. Mouse moves then edit the model directly, and the
 * release reports the result, or cancelDrag puts the old values back. Host calls go through
 * notify, after which the window, clips and music items may be gone and must be looked up again.
 * Model edits end in changed or invalidate, which bring the scroll range and the picture up to
 * date.
 */
#include <outside/vistrand/StoryboardColors.h>
#include <outside/vistrand/StoryboardViewInternal.h>
#include <outside/vistrand/Vistrand.h>

#include <platform/win32/DragDrop.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstdlib>

using namespace storyboard;

namespace {

constexpr const char16_t* kClassName = u"VistrandStoryboard";
// Posted by the picture workers: finished pictures wait to be collected and shown.
constexpr UINT kPicturesReady = WM_APP + 0x121;
// How far a press must move before it becomes a drag.
constexpr int kDragThreshold = 5;
// One wheel notch scrolls three of the 40-pixel steps that the scroll bar's arrows use.
constexpr int kWheelStep = 3 * 40;
// The floor for a picture's duration while its edge is stretched; a transition may go down to 0
// instead.
constexpr int64_t kShortestPicture = kSecond / 10;
// The least distance kept between an item's trimStart and trimStop while either is dragged.
constexpr int64_t kShortestMusic = kSecond / 10;

// Packs a client point the way mouse messages do, x in the low word and y in the high word. Going
// through WORD keeps a negative x from spilling its sign bits into y.
LPARAM pointParam(int x, int y)
{
    return LPARAM(DWORD(WORD(x)) | DWORD(WORD(y)) << 16);
}

// Track 0 in the low word, the index in the high word (-1 becomes 0xFFFF).
LPARAM trackAndIndex(int index)
{
    return LPARAM(DWORD(WORD(index)) << 16);
}

// The static local makes registration run once per process, at the first create. A failure is
// remembered too, so later calls return false without trying again.
bool registerClass()
{
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        // Without this style Windows sends a second plain press instead of WM_LBUTTONDBLCLK, and
        // onDoubleClick would not run.
        window_class.style = CS_DBLCLKS;
        window_class.lpfnWndProc = StoryboardView::procedure;
        window_class.lpszClassName = kClassName;
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        return RegisterClassExW(&window_class) != 0;
    }();
    return registered;
}

// GetKeyState returns a negative value while a key is down. It reflects the keyboard as of the
// message being handled, so the modifiers match the key press they are sent with.
LPARAM keyState()
{
    LPARAM state = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= kKeyStateCtrl;
    if (GetKeyState(VK_MENU) < 0)
        state |= kKeyStateAlt;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= kKeyStateShift;
    return state;
}

} // namespace

// The object is owned by a shared_ptr before the window is made, because CreateWindowExW already
// sends messages to procedure, which calls weak_from_this. The window holds just a raw pointer to
// the view, so the caller's shared_ptr is what keeps the view and its window alive.
std::shared_ptr<StoryboardView> StoryboardView::create(HWND parent, int x, int y, int width, int height)
{
    if (!registerClass())
        return nullptr;
    std::shared_ptr<StoryboardView> view(new StoryboardView);
    view->m_host = parent;
    view->m_left = x;
    view->m_top = y;
    HWND hwnd = CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_CLIPSIBLINGS, x, y,
                                std::max(width, 0), std::max(height, 0), parent, nullptr, nullptr, view.get());
    if (!hwnd)
        return nullptr;
    DragAcceptFiles(hwnd, TRUE);
    // Turns 0xAARRGGBB into a COLORREF, which stores red in the lowest byte, and drops the alpha:
    // 0xFF102030 becomes 0x00302010.
    const auto window_color = [](uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); };
    const ScrollBarColors bar{window_color(kScrollTrack), window_color(kScrollThumb), window_color(kScrollArrow)};
    SetScrollBarColors(hwnd, &bar);
    view->updateScrollBar();
    return view;
}

StoryboardView::~StoryboardView()
{
    destroy();
}

// May be called again after the window is gone. The handle is copied first because WM_NCDESTROY
// sets m_hwnd to null while DestroyWindow is still running.
void StoryboardView::destroy()
{
    if (HWND hwnd = m_hwnd) {
        // Giving up the capture sends WM_CAPTURECHANGED, so a running drag is undone while the
        // window still exists.
        if (GetCapture() == hwnd)
            ReleaseCapture();
        DestroyWindow(hwnd);
    }
    m_hwnd = nullptr;
}

// Ties the window to its object through GWLP_USERDATA. Messages that arrive before WM_NCCREATE or
// after WM_NCDESTROY find no pointer there and get the default handling.
LRESULT StoryboardView::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer given to CreateWindowExW arrives here. The message then goes on to handle and
    // from there to DefWindowProcW, whose nonzero answer lets the creation continue.
    if (message == WM_NCCREATE) {
        auto* view = static_cast<StoryboardView*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        view->m_hwnd = hwnd;
        // The picture workers read this atomic copy, since m_hwnd belongs to the GUI thread.
        view->m_pictureTarget.store(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    auto* view = reinterpret_cast<StoryboardView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!view)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Both handles and the window's pointer are cleared here however the window dies, also when
    // the parent's destruction takes it along. Code that tests m_hwnd after a host call relies on
    // this.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        view->m_hwnd = nullptr;
        view->m_pictureTarget.store(nullptr);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // The host may drop the view from inside a notification sent while handling this message.
    std::shared_ptr<StoryboardView> keep = view->weak_from_this().lock();
    return view->handle(hwnd, message, wParam, lParam);
}

LRESULT StoryboardView::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Claims that the background is already erased, so Windows does not clear it before painting
    // and cause flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_SIZE:
        updateScrollBar();
        invalidate();
        return 0;
    // Inside a dialog this makes arrow keys and characters come here instead of moving the focus
    // between controls.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        // The signed macros matter: while the mouse is captured, the pointer can be left of or
        // above the window and its coordinates negative.
        onLeftDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        onLeftUp();
        return 0;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        onRightDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    // Losing the capture to another window, or to none, undoes the drag. A normal release is not
    // undone, because onLeftUp empties m_drag before it releases the capture.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_hwnd)
            cancelDrag();
        return 0;
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return 0;
    case WM_DROPFILES:
        onDrop(wParam);
        return 0;
    case WM_HSCROLL:
        onScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Turning the wheel away from the user gives a positive delta and scrolls left. One notch
        // of 120 moves 120 pixels, and a fine wheel's delta of 30 moves 30.
        setScroll(m_scroll - GET_WHEEL_DELTA_WPARAM(wParam) * kWheelStep / 120);
        return 0;
    case kPicturesReady:
        // Cleared before collecting, so a picture that finishes during collect posts a new
        // message. Clearing it afterwards could leave that picture waiting with no message on its
        // way.
        m_picturesPosted.store(false);
        if (m_pictures.collect())
            invalidate();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Synchronous: the host's handler has finished when this returns. The result 0 can also mean that
// nothing was sent, which finishClipMove treats like a refusal. Pointers into the model must not
// be kept across this call.
LRESULT StoryboardView::notify(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hwnd || !IsWindowEnabled(m_hwnd) || !IsWindow(m_host))
        return 0;
    const LRESULT result = SendMessageW(m_host, message, wParam, lParam);
    if (m_hwnd)
        changed(); // the handler may have edited the view
    return result;
}

// Called on the workers' threads, so it touches nothing but the two atomics. The exchange lets one
// message stand for a whole burst of finished pictures until the GUI thread clears the flag.
void StoryboardView::picturesReady()
{
    if (!m_picturesPosted.exchange(true)) {
        if (HWND hwnd = m_pictureTarget.load())
            PostMessageW(hwnd, kPicturesReady, 0, 0);
    }
}

// The selected music item is held by index, so it is dropped here once the model no longer has
// that index.
void StoryboardView::changed()
{
    m_prefetchDue = true;
    m_selectedMusic = m_model.validMusic(m_selectedMusic) ? m_selectedMusic : -1;
    updateScrollBar();
    invalidate();
}

void StoryboardView::invalidate()
{
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, FALSE);
}

void StoryboardView::setLanguage(int language)
{
    m_language = language;
    invalidate();
}

int StoryboardView::clientWidth() const
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return client.right;
}

int StoryboardView::clientHeight() const
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return client.bottom;
}

// Measured in pixels as if unscrolled. Music is laid out by time in storyboard mode too, so a long
// item can make the content wider than the row of clips.
int StoryboardView::contentWidth() const
{
    const int music = timeToX(m_model.musicEnd(), pixelsPerSecond(), 0) + kLaneLeft;
    if (m_storyboardMode)
        return std::max(storyboardContentWidth(m_model.clipCount()), music);
    return std::max(timeToX(m_model.totalDuration(), pixelsPerSecond(), 0) + kLaneLeft, music);
}

void StoryboardView::updateScrollBar()
{
    if (!m_hwnd)
        return;
    const int page = std::max(clientWidth(), 1);
    // Pulls the position back when the content has shrunk or the window has grown. Code that sets
    // m_scroll directly, such as gotoClip, depends on this clamp.
    m_scroll = std::clamp(m_scroll, 0, std::max(contentWidth() - page, 0));
    // A scroll bar's maximum is inclusive and its last position is maximum - page + 1. With 1000
    // pixels of content and a page of 400 the range is 0 to 999 and the last position 600, the
    // same limit as the clamp above.
    SCROLLINFO info{
        sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(contentWidth() - 1, 0), UINT(page), m_scroll, 0};
    SetScrollInfo(m_hwnd, SB_HORZ, &info, TRUE);
}

// Accepts any value and limits it, so callers can pass a position past either end.
void StoryboardView::setScroll(int scroll)
{
    const int limited = std::clamp(scroll, 0, std::max(contentWidth() - clientWidth(), 0));
    if (limited == m_scroll)
        return;
    m_scroll = limited;
    updateScrollBar();
    invalidate();
}

void StoryboardView::onScroll(WORD code)
{
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(m_hwnd, SB_HORZ, &info);
    const int page = int(info.nPage);
    switch (code) {
    case SB_LINELEFT:
        setScroll(m_scroll - 40);
        break;
    case SB_LINERIGHT:
        setScroll(m_scroll + 40);
        break;
    case SB_PAGELEFT:
        setScroll(m_scroll - page);
        break;
    case SB_PAGERIGHT:
        setScroll(m_scroll + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position is read from GetScrollInfo because the message itself carries just 16
        // bits of it, too few for long content.
        setScroll(info.nTrackPos);
        break;
    case SB_LEFT:
        setScroll(0);
        break;
    case SB_RIGHT:
        setScroll(contentWidth());
        break;
    default:
        break;
    }
}

// Keeps the top left corner given to create and stretches the window to the parent's right and
// bottom edges, with a size of 0 when the parent is smaller than that corner.
void StoryboardView::resizeToParent()
{
    RECT parent{};
    if (!m_hwnd || !GetClientRect(m_host, &parent))
        return;
    MoveWindow(m_hwnd, m_left, m_top, std::max(int(parent.right) - m_left, 0), std::max(int(parent.bottom) - m_top, 0),
               TRUE);
}

void StoryboardView::setEnabled(bool enabled)
{
    if (!m_hwnd)
        return;
    // A disabled window gets no mouse input, so the release that would end a running drag might
    // not arrive. The drag is undone while the window is still enabled.
    if (!enabled)
        cancelDrag();
    EnableWindow(m_hwnd, enabled ? TRUE : FALSE);
    invalidate();
}

void StoryboardView::zoom(bool zoom_in)
{
    m_zoomStep = std::clamp(m_zoomStep + (zoom_in ? 1 : -1), 0, kZoomStepCount - 1);
    changed();
}

// An invalid index changes nothing. The clip's extent is worked out in unscrolled pixels for the
// current mode.
void StoryboardView::gotoClip(int index)
{
    if (!m_model.validClip(index))
        return;
    m_model.select(index, StoryboardModel::Pick::Alone);
    int left = 0;
    int right = 0;
    if (m_storyboardMode) {
        left = slotLeft(index, 0);
        right = left + kSlotPitch;
    } else {
        left = timeToX(m_model.clipStart(index), pixelsPerSecond(), 0);
        // The right end is where the next clip starts, so for the last clip clipStart is asked for
        // the index equal to the clip count.
        right = timeToX(m_model.clipStart(index + 1), pixelsPerSecond(), 0);
    }
    // Scrolls just when part of the clip is outside the window. The new position leaves a margin
    // of kStripLeft and may be out of range until changed clamps it.
    if (m_hwnd && (left < m_scroll || right > m_scroll + clientWidth()))
        m_scroll = left - kStripLeft;
    changed();
}

std::vector<int> StoryboardView::answeredSelection() const
{
    return m_frozenSelection ? *m_frozenSelection : m_model.selection();
}

// Ids stay with a clip when clips move, indexes do not. Returns -1 when the clip is gone; callers
// pass that on to the model and test the pointer they get back.
int StoryboardView::clipIndexOf(uint64_t id) const
{
    const std::vector<StoryboardClip>& clips = m_model.clips();
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].id == id)
            return int(i);
    }
    return -1;
}

// Takes client coordinates and tests the header first, then the music lane, then the clips of the
// current mode. The index is -1 for parts that are neither a clip nor a music item.
StoryboardView::Hit StoryboardView::hitTest(int x, int y) const
{
    if (y < kHeaderHeight) {
        if (kStoryboardButton.contains(x, y))
            return {Part::StoryboardButton, -1};
        if (kTimelineButton.contains(x, y))
            return {Part::TimelineButton, -1};
        return {Part::Header, -1};
    }
    const int height = clientHeight();
    if (y >= musicLaneTop(height)) {
        if (musicHeaderBox(height).contains(x, y))
            return {Part::MusicHeader, -1};
        const int pps = pixelsPerSecond();
        // The last item drawn is on top: search from the end.
        for (int j = m_model.musicCount() - 1; j >= 0; --j) {
            const StoryboardMusic& item = m_model.music()[size_t(j)];
            const int left = timeToX(item.start, pps, m_scroll);
            // An item is at least 2 pixels wide here, so a very short one at a small zoom can
            // still be hit.
            const int right = std::max(timeToX(item.start + item.span(), pps, m_scroll), left + 2);
            // The grips reach half of kEdgeGrip outside the item and a full kEdgeGrip inside it.
            // The start edge is tested first and wins where the two grips overlap on a short item.
            if (x < left - kEdgeGrip / 2 || x >= right + kEdgeGrip / 2)
                continue;
            if (std::abs(x - left) <= kEdgeGrip)
                return {Part::MusicStartEdge, j};
            if (std::abs(x - right) <= kEdgeGrip)
                return {Part::MusicStopEdge, j};
            return {Part::Music, j};
        }
        return {Part::MusicLane, -1};
    }
    const int count = m_model.clipCount();
    if (m_storyboardMode) {
        // Looks at the slot under x and one neighbour on each side, since a mark may lie outside
        // its own clip's slot. If the division gives 5, clips 4, 5 and 6 are tested; at 0 the
        // search starts with clip 0.
        const int first = std::max((x + m_scroll - kStripLeft) / kSlotPitch - 1, 0);
        for (int i = first; i < std::min(first + 3, count); ++i) {
            const Box picture = pictureBox(i, m_scroll);
            // Tested before the picture, which would otherwise take the clicks on a mark that lies
            // over it.
            if (m_model.clips()[size_t(i)].motionId > 0 && motionMarkBox(picture).contains(x, y))
                return {Part::Motion, i};
            if (picture.contains(x, y))
                return {Part::Picture, i};
            if (transitionMarkBox(i, m_scroll).contains(x, y))
                return {Part::Transition, i};
        }
        return {};
    }
    const int pps = pixelsPerSecond();
    for (int i = 0; i < count; ++i) {
        const StoryboardClip& clip = m_model.clips()[size_t(i)];
        const int left = timeToX(m_model.clipStart(i), pps, m_scroll);
        const int right = timeToX(m_model.clipStart(i) + clip.imageDuration, pps, m_scroll);
        if (y >= kTransitionRowTop && y < kTransitionRowTop + kTransitionRowHeight) {
            // The transition's band ends at the clip's start and extends to the left. At 100
            // pixels per second half a second gives 50 pixels; at least 6 are kept so that a
            // transition of length 0 can still be grabbed.
            const int band = std::max(int(clip.transitionDuration * pps / kSecond), 6);
            if (x >= left - band - kEdgeGrip && x < left) {
                if (std::abs(x - (left - band)) <= kEdgeGrip)
                    return {Part::TransitionEdge, i};
                return {Part::Transition, i};
            }
        } else if (y >= kClipLaneTop && y < kMusicSpanTop + kMusicSpanHeight) {
            // The grip extends to both sides of the picture's end. Clips are tested in order, so
            // this edge wins over the first pixels of a following clip.
            if (clip.canEditTime && std::abs(x - right) <= kEdgeGrip && y < kClipLaneTop + kClipLaneHeight)
                return {Part::ImageEdge, i};
            if (x >= left && x < right) {
                const Box block{left, kClipLaneTop, right - left, kClipLaneHeight};
                if (clip.motionId > 0 &&
                    motionMarkBox({block.x, block.y, std::min(block.width, 84), 62}).contains(x, y))
                    return {Part::Motion, i};
                return {Part::Picture, i};
            }
        }
    }
    return {};
}

void StoryboardView::onLeftDown(int x, int y, WPARAM keys)
{
    SetFocus(m_hwnd);
    // A drag left unfinished is undone before the hit test, because restoring its old values can
    // shift the layout that the test reads.
    cancelDrag();
    const Hit hit = hitTest(x, y);
    m_drag = Drag{};
    m_drag.pressX = x;
    m_drag.pressY = y;
    switch (hit.part) {
    case Part::StoryboardButton:
    case Part::TimelineButton: {
        const bool storyboard = hit.part == Part::StoryboardButton;
        // The scroll position means different things in the two modes, so a real switch starts
        // again at the left. The host is told of the click either way.
        if (storyboard != m_storyboardMode) {
            m_storyboardMode = storyboard;
            m_scroll = 0;
            changed();
        }
        notify(VM_VIDEOHEADERCLICK, 0, 0);
        return;
    }
    case Part::Header:
        notify(VM_VIDEOHEADERCLICK, 0, 0);
        return;
    case Part::MusicHeader:
        notify(VM_MUSICHEADERCLICK, 0, 0);
        return;
    case Part::MusicLane:
        m_selectedMusic = -1;
        invalidate();
        notify(VM_MUSICSELECTED, 0, -1);
        return;
    case Part::Music:
    case Part::MusicStartEdge:
    case Part::MusicStopEdge: {
        m_selectedMusic = hit.index;
        invalidate();
        notify(VM_MUSICSELECTED, 0, hit.index);
        // Looked up after the notification, since the host may have removed items or destroyed the
        // view in its handler.
        const StoryboardMusic* item = m_model.musicItem(hit.index);
        if (!m_hwnd || !item)
            return;
        m_drag.musicIndex = hit.index;
        if (hit.part == Part::Music) {
            m_drag.kind = DragKind::PressedMusic;
            m_drag.original = item->start;
        } else if (hit.part == Part::MusicStartEdge) {
            m_drag.kind = DragKind::TrimMusicStart;
            m_drag.original = item->trimStart;
            // Trimming the start moves the item as well, so both old values are needed to undo it.
            m_drag.originalOther = item->start;
        } else {
            m_drag.kind = DragKind::TrimMusicStop;
            m_drag.original = item->trimStop;
        }
        // With the capture, moves and the release still arrive when the pointer leaves the window.
        SetCapture(m_hwnd);
        return;
    }
    case Part::Nothing:
        m_model.selectNone();
        invalidate();
        return;
    default:
        break;
    }

    // A clip: its picture, its transition mark, its motion mark or one of the stretchable edges.
    const uint64_t id = m_model.clips()[size_t(hit.index)].id;
    // Read before the selection changes below, since keep_group needs the state from before the
    // press.
    const bool was_selected = m_model.clips()[size_t(hit.index)].selected;
    // Ctrl wins when Shift is held as well.
    const StoryboardModel::Pick pick = (keys & MK_CONTROL) ? StoryboardModel::Pick::Toggle
                                       : (keys & MK_SHIFT) ? StoryboardModel::Pick::Range
                                                           : StoryboardModel::Pick::Alone;
    // A plain press on one of several selected pictures leaves the group selected, so that the
    // whole group can be dragged. Selecting the clip alone waits for onLeftUp, which does it if no
    // drag followed.
    const bool keep_group = hit.part == Part::Picture && pick == StoryboardModel::Pick::Alone && was_selected &&
                            m_model.selection().size() > 1;
    if (!keep_group)
        m_model.select(hit.index, hit.part == Part::Picture ? pick : StoryboardModel::Pick::Alone);
    invalidate();
    if (hit.part == Part::Motion) {
        notify(VM_CLIPMOTIONCLICK, 0, hit.index);
        return;
    }
    notify(VM_CLIPSELECTED, hit.part == Part::Transition ? 2 : 1, hit.index);
    // The host may have added, removed or moved clips during the notification, so the index from
    // the hit test is stale and the clip is found again by its id.
    const int index = clipIndexOf(id);
    if (!m_hwnd || index < 0)
        return; // the host took the clip (or the view) away
    m_drag.clipId = id;
    if (hit.part == Part::ImageEdge && m_model.clips()[size_t(index)].canEditTime) {
        m_drag.kind = DragKind::StretchImage;
        m_drag.original = m_model.clips()[size_t(index)].imageDuration;
        SetCapture(m_hwnd);
    } else if (hit.part == Part::TransitionEdge) {
        m_drag.kind = DragKind::StretchTransition;
        m_drag.original = m_model.clips()[size_t(index)].transitionDuration;
        SetCapture(m_hwnd);
    } else if (hit.part == Part::Picture && pick != StoryboardModel::Pick::Toggle &&
               m_model.clips()[size_t(index)].selected) {
        // Not yet a move: the pointer must first travel kDragThreshold pixels. A press with Ctrl
        // does not get here, nor does a clip that the host has deselected meanwhile.
        m_drag.kind = DragKind::PressedClip;
        m_drag.alone = keep_group;
        SetCapture(m_hwnd);
    }
}

// Stretches and trims are worked out from the press position and the original value, not from the
// previous move, so rounding errors do not add up.
void StoryboardView::onMouseMove(int x, int y)
{
    const int pps = pixelsPerSecond();
    // The larger of the two distances counts: a move by 3 and 4 pixels is still a click, one by 5
    // and 0 is a drag.
    const int moved = std::max(std::abs(x - m_drag.pressX), std::abs(y - m_drag.pressY));
    switch (m_drag.kind) {
    case DragKind::PressedClip:
        if (moved < kDragThreshold)
            return;
        m_drag.kind = DragKind::MoveClips;
        [[fallthrough]];
    case DragKind::MoveClips: {
        int gap = 0;
        if (m_storyboardMode) {
            gap = storyboardGapAt(x, m_scroll, m_model.clipCount());
        } else {
            // The gap is the number of leading clips whose picture's middle lies before the
            // pointer. With 4-second pictures starting at 0 s and 4 s, a pointer at 5 s is past
            // the middle at 2 s but not the one at 6 s, so the gap is 1.
            const int64_t time = pixelsToTime(x + m_scroll - kLaneLeft, pps);
            while (gap < m_model.clipCount() &&
                   m_model.clipStart(gap) + m_model.clips()[size_t(gap)].imageDuration / 2 < time)
                ++gap;
        }
        if (gap != m_drag.gap) {
            m_drag.gap = gap;
            invalidate();
        }
        return;
    }
    case DragKind::StretchImage:
    case DragKind::StretchTransition: {
        // Found by id on each move, because the host can change the clips between two mouse
        // messages.
        StoryboardClip* clip = m_model.clip(clipIndexOf(m_drag.clipId));
        if (!clip)
            return;
        const int64_t delta = pixelsToTime(x - m_drag.pressX, pps);
        // A transition is pulled by its left edge, so its delta counts the other way: from 1 s,
        // dragging half a second to the left gives 1.5 s.
        if (m_drag.kind == DragKind::StretchImage)
            clip->imageDuration = std::max(m_drag.original + delta, kShortestPicture);
        else
            clip->transitionDuration = std::max(m_drag.original - delta, int64_t(0));
        changed();
        return;
    }
    case DragKind::PressedMusic:
        if (moved < kDragThreshold)
            return;
        m_drag.kind = DragKind::MoveMusic;
        [[fallthrough]];
    case DragKind::MoveMusic:
    case DragKind::TrimMusicStart:
    case DragKind::TrimMusicStop: {
        StoryboardMusic* item = m_model.musicItem(m_drag.musicIndex);
        if (!item)
            return;
        const int64_t delta = pixelsToTime(x - m_drag.pressX, pps);
        if (m_drag.kind == DragKind::MoveMusic) {
            item->start = std::max(m_drag.original + delta, int64_t(0));
        } else if (m_drag.kind == DragKind::TrimMusicStop) {
            item->trimStop = std::clamp(m_drag.original + delta, item->trimStart + kShortestMusic, item->length);
        } else {
            // The item's end stays where it is: its start moves with the trim.
            const int64_t lowest = std::max(-m_drag.original, -m_drag.originalOther);
            // Neither the trim nor the start may fall below 0, and kShortestMusic must remain
            // before trimStop. With a trim of 2 s, a start of 5 s and a stop at 10 s, the shift
            // stays between -2 s and 7.9 s.
            const int64_t shift = std::clamp(delta, lowest, item->trimStop - kShortestMusic - m_drag.original);
            item->trimStart = m_drag.original + shift;
            item->start = m_drag.originalOther + shift;
        }
        changed();
        return;
    }
    case DragKind::None:
        return;
    }
}

void StoryboardView::onLeftUp()
{
    // The drag is copied and cleared before the capture is released. ReleaseCapture sends
    // WM_CAPTURECHANGED at once, and cancelDrag would otherwise undo the edit that is being
    // finished.
    const Drag drag = m_drag;
    m_drag = Drag{};
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    switch (drag.kind) {
    case DragKind::PressedClip:
        // The press was on a selected group and did not become a drag, so it now selects that clip
        // alone.
        if (drag.alone) {
            m_model.select(clipIndexOf(drag.clipId), StoryboardModel::Pick::Alone);
            invalidate();
        }
        return;
    case DragKind::MoveClips:
        // finishClipMove reads the gap from m_drag, so the drag is put back for that call; the
        // capture is already released.
        m_drag = drag;
        finishClipMove();
        m_drag = Drag{};
        invalidate();
        return;
    case DragKind::StretchImage:
    case DragKind::StretchTransition: {
        const int index = clipIndexOf(drag.clipId);
        const StoryboardClip* clip = m_model.clip(index);
        if (!clip)
            return;
        const bool image = drag.kind == DragKind::StretchImage;
        // The moves edited the model without telling the host, which gets one message at release,
        // and none if the value ended where it began.
        if ((image ? clip->imageDuration : clip->transitionDuration) != drag.original)
            notify(VM_CLIPCHANGED, image ? kClipChangedImageTime : kClipChangedTransitionTime, index);
        return;
    }
    case DragKind::MoveMusic:
    case DragKind::TrimMusicStart:
    case DragKind::TrimMusicStop: {
        const StoryboardMusic* item = m_model.musicItem(drag.musicIndex);
        if (!item)
            return;
        WPARAM bits = 0;
        if (drag.kind == DragKind::MoveMusic && item->start != drag.original)
            bits = kMusicChangedStartTime;
        else if (drag.kind == DragKind::TrimMusicStop && item->trimStop != drag.original)
            bits = kMusicChangedTrimStop;
        else if (drag.kind == DragKind::TrimMusicStart && item->trimStart != drag.original)
            bits = kMusicChangedTrimStart | kMusicChangedStartTime;
        // Trimming the start reports two changes, since the item's start moved along with it.
        if (bits)
            notify(VM_MUSICCHANGED, bits, trackAndIndex(drag.musicIndex));
        return;
    }
    default:
        return;
    }
}

// The order is offered, then changed, then reported: VM_CLIPMOVING lets the host refuse with 0,
// and VM_CLIPMOVED follows the move. The gap is still -1 if no drop position was found.
void StoryboardView::finishClipMove()
{
    const int destination = m_drag.gap;
    if (destination < 0)
        return;
    // Only a move that changes the order is offered to the host.
    StoryboardModel trial = m_model;
    // Tried on a copy, so the real model stays untouched until the host has agreed.
    if (!trial.moveSelected(destination))
        return;
    if (notify(VM_CLIPMOVING, 0, 0) == 0 || !m_hwnd)
        return;
    // Read after the host has answered, because its handler may have changed the clips or the
    // selection. For the same reason the destination is checked against the count again.
    const std::vector<int> before = m_model.selection();
    if (before.empty() || destination > m_model.clipCount() || !m_model.moveSelected(destination))
        return; // the host changed the clips meanwhile
    // While the host handles VM_CLIPMOVED, answeredSelection returns these old indexes, although
    // the model already holds the new order.
    m_frozenSelection = before;
    notify(VM_CLIPMOVED, WPARAM(before.size()), destination);
    m_frozenSelection.reset();
}

// Restores the values from before the press. Drags that just move clips have not changed the model
// yet, so there is nothing to restore for them. Without a drag this does nothing, so it can be
// called at any time.
void StoryboardView::cancelDrag()
{
    const Drag drag = m_drag;
    // Cleared first, because releasing the capture below calls back into this method, which must
    // then find no drag.
    m_drag = Drag{};
    if (StoryboardClip* clip = m_model.clip(clipIndexOf(drag.clipId))) {
        if (drag.kind == DragKind::StretchImage)
            clip->imageDuration = drag.original;
        else if (drag.kind == DragKind::StretchTransition)
            clip->transitionDuration = drag.original;
    }
    if (StoryboardMusic* item = m_model.musicItem(drag.musicIndex)) {
        if (drag.kind == DragKind::MoveMusic)
            item->start = drag.original;
        else if (drag.kind == DragKind::TrimMusicStop)
            item->trimStop = drag.original;
        else if (drag.kind == DragKind::TrimMusicStart) {
            item->trimStart = drag.original;
            item->start = drag.originalOther;
        }
    }
    if (drag.kind != DragKind::None && m_hwnd) {
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
        changed();
    }
}

// Windows sends this in place of the second press, so the first press has already made the
// selection. The host gets 1 for a picture, 2 for a transition and 0 for empty space.
void StoryboardView::onDoubleClick(int x, int y)
{
    const Hit hit = hitTest(x, y);
    switch (hit.part) {
    case Part::Picture:
    case Part::ImageEdge:
    case Part::Motion:
        notify(VM_CLIPDBLCLK, 1, hit.index);
        return;
    case Part::Transition:
    case Part::TransitionEdge:
        notify(VM_CLIPDBLCLK, 2, hit.index);
        return;
    case Part::Nothing:
        notify(VM_CLIPDBLCLK, 0, -1);
        return;
    case Part::Music:
    case Part::MusicStartEdge:
    case Part::MusicStopEdge:
    case Part::MusicLane:
        notify(VM_MUSICDBLCLK, 0, hit.index);
        return;
    default:
        return;
    }
}

void StoryboardView::onRightDown(int x, int y)
{
    SetFocus(m_hwnd);
    cancelDrag();
    const Hit hit = hitTest(x, y);
    switch (hit.part) {
    case Part::Music:
    case Part::MusicStartEdge:
    case Part::MusicStopEdge:
    case Part::MusicLane:
        // On the empty lane the index is -1, which clears the music selection. The host learns of
        // it through the click message alone.
        m_selectedMusic = hit.index;
        invalidate();
        notify(VM_MUSICRBTNCLICK, trackAndIndex(hit.index), pointParam(x, y));
        return;
    case Part::Picture:
    case Part::ImageEdge:
    case Part::Motion:
    case Part::Transition:
    case Part::TransitionEdge:
        // A right click on a selected clip keeps the whole group, so that a command can apply to
        // all of it.
        if (!m_model.clips()[size_t(hit.index)].selected)
            m_model.select(hit.index, StoryboardModel::Pick::Alone);
        invalidate();
        notify(VM_CLIPRBTNCLICK, WPARAM(hit.index), pointParam(x, y));
        return;
    case Part::Nothing:
        notify(VM_CLIPRBTNCLICK, WPARAM(-1), pointParam(x, y));
        return;
    default:
        return;
    }
}

// No key edits anything here: the host gets the key with its modifiers and decides what to do.
void StoryboardView::onKeyDown(WPARAM key)
{
    notify(VM_CLIPKEYDOWN, key, keyState());
}

void StoryboardView::onDrop(WPARAM wParam)
{
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    POINT point{};
    DragQueryPoint(drop, &point);
    std::vector<std::string> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The first call returns the length without the terminator. The second passes one unit
        // more, and the terminator lands on the null that the string keeps after its last
        // character.
        std::u16string name(DragQueryFileW(drop, i, nullptr, 0), u'\0');
        DragQueryFileW(drop, i, name.data(), UINT(name.size() + 1));
        files.push_back(ToUtf8(name));
    }
    // The names are copied by now, so the drop handle is freed before any host code runs.
    DragFinish(drop);

    int index = m_model.clipCount();
    if (m_storyboardMode) {
        index = storyboardGapAt(point.x, m_scroll, m_model.clipCount());
    } else {
        // The same midpoint rule as for dragged clips in onMouseMove, so a drop and a move at the
        // same place give the same gap.
        const int64_t time = pixelsToTime(point.x + m_scroll - kLaneLeft, pixelsPerSecond());
        index = 0;
        while (index < m_model.clipCount() &&
               m_model.clipStart(index) + m_model.clips()[size_t(index)].imageDuration / 2 < time)
            ++index;
    }
    // Each file goes before the same clip, after the files before it: the drop keeps its order.
    for (const std::string& file : files) {
        if (!m_hwnd)
            return;
        // The UTF-8 path is valid just during this call, so a host that needs it longer must copy
        // it. Two files dropped at gap 3 are sent with the indexes 3 and 4.
        notify(VM_DROPFILES, reinterpret_cast<WPARAM>(file.c_str()), index++);
    }
}
