// The tab control's input: hit tests, clicks, keys and accelerators, hot tracking with its hints, and
// scrolling the row of tabs.
#include <gui/widgets/TRzCustomTabControl.h>

#include <gui/widgets/TRzCustomTabControlInternal.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/TApplication.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <algorithm>

using tabcontrol::kHotTimer;

namespace {

// About 16 timer messages a second, from the first hot tab until stopHotTimer.
constexpr UINT kHotInterval_ms = 60;

} // namespace

// --- input -------------------------------------------------------------------------------------------------

int TRzCustomTabControl::TabAtPos(int X, int Y)
{
    const int count = m_tabs.Count();
    if (count == 0)
        return -1;
    // The rectangles and regions tested below come from the layout, so it must be up to date
    // first.
    EnsureLayout();
    auto hit = [&](int index) {
        if (!TabFullyVisible(index))
            return false;
        if (!TabControlRect(index).Contains(TPoint(X, Y)))
            return false;
        // The rectangle is the cheap first test. The region then rejects points beside a slanted
        // or cut edge, and a tab without a region counts as missed.
        HRGN region = TabRegion(index);
        return region && PtInRegion(region, X, Y);
    };
    // Neighbouring tabs can overlap, and the selected one is painted over the others, so it gets
    // the first chance at a shared point.
    if (m_tabIndex >= 0 && m_tabIndex < count && hit(m_tabIndex))
        return m_tabIndex;
    const int start = std::clamp(m_firstVisibleTab, 0, count - 1);
    for (int k = 0; k < count; ++k) {
        // Starts at the first tab shown and wraps: with 5 tabs and start 3 the order is 3, 4, 0,
        // 1, 2. Painting goes from high indexes to low, so in a row the lower tab, lying on top,
        // is found first.
        const int index = (start + k) % count;
        if (index != m_tabIndex && hit(index))
            return index;
    }
    return -1;
}

void TRzCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !(Enabled() || ComponentState().Contains(csDesigning)))
        return;
    const int index = TabAtPos(X, Y);
    // Remembered even for a disabled tab or a miss (-1); MouseMove checks it before it starts a
    // drag.
    m_mouseDownTab = index;
    if (index == -1 || !m_tabs.Items(index)->Enabled)
        return;
    if (TabStop() && index == m_tabIndex && !ComponentState().Contains(csDesigning)) {
        if (CanFocus())
            SetFocus();
        // If the focus could not be taken, the click on the selected tab is not reported.
        if (!Focused())
            return;
    }
    SetTabIndex(index);
    // SetTabIndex may leave the selection as it was, and then there is no click. A click on the
    // tab already selected does count.
    if (m_tabIndex == index)
        TabClick();
}

// Returns the index the key leads to, or m_tabIndex when there is nowhere to go, which KeyDown
// takes as no change.
int TRzCustomTabControl::keySearch(WORD Key)
{
    const int count = m_tabs.Count();
    const bool reverse = m_tabSequence == tsReverse;
    if (Key == VK_HOME || Key == VK_END) {
        // On the left in standard sequence, and elsewhere in reverse, the row's start is the list's end.
        const bool flipped = m_tabOrientation == toLeft ? !reverse : reverse;
        const bool fromStart = (Key == VK_HOME) != flipped;
        for (int i = fromStart ? 0 : count - 1; i >= 0 && i < count; i += fromStart ? 1 : -1) {
            // The selected tab ends the search without being asked, so Home never passes it to
            // reach a tab on its far side.
            if (i == m_tabIndex || CanChange(i))
                return i;
        }
        return m_tabIndex;
    }
    const bool backwardKeys = Key == VK_LEFT || Key == VK_UP;
    // With tabs on top in standard sequence Right steps forward; on the left Up does, because that
    // row runs upwards.
    const bool forward = m_tabOrientation == toLeft ? backwardKeys != reverse : backwardKeys == reverse;
    const int step = forward ? 1 : -1;
    // One round at the most: from no selection the search would never meet the current index again.
    int i = m_tabIndex;
    for (int k = 0; k < count; ++k) {
        // The second modulo keeps the index from going negative: from 0 back by one with 5 tabs,
        // -1 becomes 4.
        i = ((i + step) % count + count) % count;
        if (i == m_tabIndex)
            break;
        if (CanChange(i))
            return i;
    }
    return m_tabIndex;
}

void TRzCustomTabControl::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base class gets Key by reference and may change it, so the tests below look at the
    // result.
    TCustomControl::KeyDown(Key, Shift);
    if (m_tabs.Count() == 0)
        return;
    if (Key != VK_HOME && Key != VK_END && Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN)
        return;
    const int found = keySearch(Key);
    if (found == m_tabIndex)
        return;
    // The flag covers just the SetTabIndex call and has to be cleared on the exception path too,
    // or later changes would still run under it.
    m_changingSilently = true;
    try {
        SetTabIndex(found);
    } catch (...) {
        m_changingSilently = false;
        throw;
    }
    m_changingSilently = false;
    TabClick();
}

// Returns true once a tab's accelerator matches, even if the focus or the change is refused. The
// first matching tab wins.
bool TRzCustomTabControl::selectAccelerator(WPARAM Key)
{
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const TRzTabData* tab = m_tabs.Items(i);
        if (!tab->Enabled || !tab->Visible || !IsAccel(Key, tab->Caption))
            continue;
        SetFocus();
        if (!Focused())
            return true;
        SetTabIndex(i);
        if (m_tabIndex == i)
            TabClick();
        return true;
    }
    return false;
}

void TRzCustomTabControl::SetHotTrack(bool Value)
{
    m_hotTrack = Value;
    // Hot tracking and tab hints share one timer, which stops when neither needs it.
    if (!m_hotTrack && !m_tabHints)
        stopHotTimer();
}

void TRzCustomTabControl::SetTabHints(bool Value)
{
    m_tabHints = Value;
    if (!m_tabHints && !m_hotTrack)
        stopHotTimer();
}

void TRzCustomTabControl::stopHotTimer()
{
    // Handle() would create a window that does not exist yet, so the handle is checked first.
    if (m_hotTimer && HandleAllocated())
        KillTimer(Handle(), kHotTimer);
    m_hotTimer = false;
}

void TRzCustomTabControl::clearHotState()
{
    stopHotTimer();
    m_hotTab = -1;
    if (HandleAllocated())
        InvalidateRect(Handle(), nullptr, FALSE);
    SetHint(m_designHint);
}

void TRzCustomTabControl::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // The drag itself waits for the mouse to pass the system's threshold.
    if (m_allowTabDragging && Shift.Contains(ssLeft) && m_mouseDownTab != -1 && !Dragging() &&
        m_mouseDownTab < m_tabs.Count() && m_tabs.Items(m_mouseDownTab)->Enabled) {
        // Cleared so that one press starts one drag at the most.
        m_mouseDownTab = -1;
        BeginDrag(false);
        return;
    }
    if (ComponentState().Contains(csDesigning) || !(m_hotTrack || m_tabHints))
        return;
    const int index = TabAtPos(X, Y);
    const bool inTabArea = TabAreaRect().Contains(TPoint(X, Y));
    if (index == -1) {
        if (m_tabHints && (m_hotTab != -1 || inTabArea))
            Application->CancelHint();
        // Puts the design hint back, so the hint for the empty tab area has to be set after it.
        clearHotState();
        if (inTabArea)
            SetHint(u"");
        return;
    }
    if (index == m_hotTab)
        return;
    m_hotTab = index;
    if (m_hotTrack) {
        // While this is set, addCardFrame leaves out the card's shadow.
        m_hotRepaint = true;
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    if (m_tabHints) {
        Application->CancelHint();
        if (!m_tabs.Items(index)->Hint.empty())
            SetHint(m_tabs.Items(index)->Hint);
    }
    if (!m_hotTimer) {
        SetTimer(Handle(), kHotTimer, kHotInterval_ms, nullptr);
        m_hotTimer = true;
    }
}

bool TRzCustomTabControl::CanScrollTabs(bool Forward)
{
    if (Forward) {
        const int last = lastVisible();
        // There is more to show forwards while the last visible tab does not fit completely.
        return m_firstVisibleTab < m_tabs.Count() - 1 && last != -1 && !TabFullyVisible(last);
    }
    const int first = firstVisible();
    return m_firstVisibleTab > 0 && first != -1 && !TabFullyVisible(first);
}

bool TRzCustomTabControl::UpRightScrollsForward() const
{
    // In standard sequence right or up leads forwards, except with tabs on the right, where up
    // leads back. Reverse sequence turns both round.
    return (m_tabOrientation == toRight) == (m_tabSequence == tsReverse);
}

void TRzCustomTabControl::ScrollTabs(bool Forward)
{
    const int count = m_tabs.Count();
    const int old = m_firstVisibleTab;
    int i = old;
    if (!CanScrollTabs(Forward))
        return;
    if (Forward) {
        do {
            ++i;
            // The start moves before each test, because whether a tab fits depends on it. Tabs
            // that fail the test are passed over.
            m_firstVisibleTab = i;
        } while (i < count && !TabFullyVisible(i));
    } else {
        do {
            --i;
            m_firstVisibleTab = i;
        } while (i >= 0 && !TabFullyVisible(i));
    }
    if (i < 0 || i >= count) {
        // The search ran off the list, so the old start comes back and nothing is repainted.
        m_firstVisibleTab = old;
        return;
    }
    // The cached regions belong to the old scroll position.
    m_regionCache.Clear();
    InvalidateTabs();
}
