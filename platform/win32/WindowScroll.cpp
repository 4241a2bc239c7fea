// Window scroll bars (see ScrollBars.h).
#include <platform/win32/Errors.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/WindowInternal.h>

#include <algorithm>

namespace win32 {
namespace {

DWORD StyleOf(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// The page's last line may rest on the maximum, so range 0..99 with page 10 stops at 90. Pages 0
// and 1 both stop at the maximum, and the result is never below the minimum.
int MaximumPosition(const WindowObject::ScrollBar& state)
{
    return std::max(state.minimum, state.maximum - std::max<int>(static_cast<int>(state.page) - 1, 0));
}

// A page that holds the whole range leaves nothing to scroll: for 0..99, page 99 still scrolls and
// page 100 does not. With page 0, a range longer than one value is enough. The 64-bit difference
// cannot overflow, even from INT_MIN to INT_MAX.
bool NeedsScrolling(const WindowObject::ScrollBar& state)
{
    return state.maximum > state.minimum &&
           (state.page == 0 || static_cast<int64_t>(state.page) <= int64_t(state.maximum) - state.minimum);
}

std::shared_ptr<WindowObject> FindBar(HWND hwnd, int bar)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    // `bar` becomes an index into the window's `scroll`, so SB_BOTH and other values must not
    // pass.
    if (window && bar != SB_HORZ && bar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return window;
}

// Shows or hides the bars named by `styles`: the client area changes, the frame is drawn again.
void SetBarsShown(HWND hwnd, DWORD styles, bool show)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return;
    bool changed = false;
    {
        std::lock_guard guard(Table().lock);
        const DWORD before = window->style;
        window->style = show ? (window->style | styles) : (window->style & ~styles);
        changed = before != window->style;
    }
    // Comes after the lock is released and only for a real change, so repeated calls do not redraw
    // the frame.
    if (changed)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Announce(const std::shared_ptr<WindowObject>& window)
{
    std::shared_ptr<WindowSurface> surface;
    {
        std::lock_guard guard(Table().lock);
        // The copied pointer keeps the surface alive for the call made outside the lock.
        surface = window->surface;
    }
    if (surface)
        surface->scrollBarsChanged();
}

} // namespace
} // namespace win32

using namespace win32;

// Returns the position after clamping, or 0 when the bar or `info` is refused. The last parameter
// is ignored: the surface is told in either case.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL)
{
    std::shared_ptr<WindowObject> window = FindBar(hwnd, bar);
    if (!window)
        return 0;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool needs = false;
    bool shown = false;
    int position = 0;
    {
        std::lock_guard guard(Table().lock);
        WindowObject::ScrollBar& state = window->scroll[bar];
        // Range, page and position are taken in this order because each is limited by the ones
        // before it.
        if (info->fMask & SIF_RANGE) {
            state.minimum = info->nMin;
            // A maximum below the minimum collapses the range to the minimum alone.
            state.maximum = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE)
            state.page = std::min<UINT>(info->nPage, static_cast<UINT>(int64_t(state.maximum) - state.minimum + 1));
        if (info->fMask & SIF_POS)
            state.position = info->nPos;
        // Runs even when no position was passed: at position 90 in 0..99, raising the page from 10
        // to 30 moves it to 70.
        state.position = std::clamp(state.position, state.minimum, MaximumPosition(state));
        needs = NeedsScrolling(state);
        shown = (window->style & StyleOf(bar)) != 0;
        position = state.position;
        if (info->fMask & SIF_DISABLENOSCROLL)
            state.disabled = needs ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    }
    // Only a new range or page may show or hide the bar; a plain move does not. With
    // SIF_DISABLENOSCROLL a bar with nothing to scroll stays shown and is marked disabled.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (needs && !shown)
            SetBarsShown(hwnd, StyleOf(bar), true);
        else if (!needs && shown && !(info->fMask & SIF_DISABLENOSCROLL))
            SetBarsShown(hwnd, StyleOf(bar), false);
    }
    Announce(window);
    return position;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    std::shared_ptr<WindowObject> window = FindBar(hwnd, bar);
    if (!window)
        return FALSE;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(Table().lock);
    const WindowObject::ScrollBar& state = window->scroll[bar];
    // Fields not named in fMask keep what the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.minimum;
        info->nMax = state.maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state.page;
    if (info->fMask & SIF_POS)
        info->nPos = state.position;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state.track;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw)
{
    // Read first, because SetScrollInfo answers with the new position, not the old one.
    const int previous = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw)
{
    SCROLLINFO info{sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
    // SetScrollInfo's answer is a position and may be 0 on success, so the comma drops it and
    // FindBar alone decides the result.
    return FindBar(hwnd, bar) && (SetScrollInfo(hwnd, bar, &info, redraw), true) ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minimum, LPINT maximum)
{
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    if (minimum)
        *minimum = info.nMin;
    if (maximum)
        *maximum = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    // Find and not FindBar, since SB_BOTH is allowed here.
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    const DWORD styles = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    SetBarsShown(hwnd, styles, show != FALSE);
    Announce(window);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard guard(Table().lock);
        // `arrows` holds what to disable, so 0 enables both arrows again.
        if (bar == SB_HORZ || bar == SB_BOTH)
            window->scroll[SB_HORZ].disabled = arrows & ESB_DISABLE_BOTH;
        if (bar == SB_VERT || bar == SB_BOTH)
            window->scroll[SB_VERT].disabled = arrows & ESB_DISABLE_BOTH;
    }
    Announce(window);
    return TRUE;
}

bool GetScrollBarState(HWND hwnd, int bar, ScrollBarState* state)
{
    std::shared_ptr<WindowObject> window = FindBar(hwnd, bar);
    if (!window || !state)
        return false;
    // One hold of the lock, so style, values and colors belong to the same moment.
    std::lock_guard guard(Table().lock);
    const WindowObject::ScrollBar& scroll = window->scroll[bar];
    state->shown = (window->style & StyleOf(bar)) != 0;
    state->disabled = scroll.disabled;
    state->info = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL,         scroll.minimum, scroll.maximum,
                             scroll.page,        scroll.position, scroll.track};
    state->colors = window->scrollColors;
    return true;
}

BOOL SetScrollBarColors(HWND hwnd, const ScrollBarColors* colors)
{
    std::shared_ptr<WindowObject> window = Find(hwnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard guard(Table().lock);
        window->scrollColors = colors ? std::optional<ScrollBarColors>(*colors) : std::nullopt;
    }
    // The corner between the bars is the frame's.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Announce(window);
    return TRUE;
}

void SetScrollTrackPosition(HWND hwnd, int bar, int position)
{
    std::shared_ptr<WindowObject> window = FindBar(hwnd, bar);
    if (!window)
        return;
    // Only the tracking value changes: the position stays and the surface is not told.
    std::lock_guard guard(Table().lock);
    window->scroll[bar].track = position;
}
