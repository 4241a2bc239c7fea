// The tab control: its properties, selection and events, its window, and the layout of its tabs in rows, with
// the coordinates, cards, buttons and shapes that follow from it. Painting, input and tab dragging are in the
// files beside this one.
#include <gui/widgets/TRzCustomTabControl.h>

#include <gui/widgets/TRzCustomTabControlInternal.h>
#include <gui/widgets/TRzTabCloseButton.h>
#include <gui/widgets/TRzTabMenuButton.h>
#include <gui/widgets/TRzTabScroller.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <cstdlib>

namespace tabcontrol {

// Splits a caption at its line breaks, taking CR, LF or the pair CR LF as one break each. The
// result has at least one element: an empty caption gives one empty line, and "a\r\nb" gives "a"
// and "b". A break at the end adds an empty last line, so captionExtent still counts its height.
std::vector<String> captionLines(const String& caption)
{
    std::vector<String> lines(1);
    for (size_t i = 0; i < caption.size(); ++i) {
        const char16_t ch = caption[i];
        if (ch == u'\r' || ch == u'\n') {
            // Step over the LF of a pair, or it would open a second, empty line.
            if (ch == u'\r' && i + 1 < caption.size() && caption[i + 1] == u'\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

void offset(TRect& rect, int dx, int dy)
{
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
}

} // namespace tabcontrol

using tabcontrol::captionLines;
using tabcontrol::kHotTimer;
using tabcontrol::offset;

namespace {

// Turns a rectangle whose edges have crossed, as happens when the control is smaller than its tab
// band, into the empty one. A rectangle of zero width or height passes unchanged.
TRect emptyWhenInverted(const TRect& rect)
{
    return rect.Left > rect.Right || rect.Top > rect.Bottom ? TRect() : rect;
}

} // namespace

TRzCustomTabControl::TRzCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    m_controlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    SetTabStop(true);
    SetBounds(Left(), Top(), 300, 100);
    m_tabFont.Assign(Font());
    // The image list calls back through this link, which is a member and captures this, so the
    // destructor has to unregister it while the list may still live on.
    m_imagesLink.OnChange = [this](TObject*) { imagesChanged(); };
}

TRzCustomTabControl::~TRzCustomTabControl()
{
    if (m_images)
        m_images->UnRegisterChanges(&m_imagesLink);
}

// The tab list owns the new tab; the returned pointer is for filling in its other properties and
// is good only while the tab stays in the list.
TRzTabData* TRzCustomTabControl::AddTab(const String& Caption)
{
    auto tab = std::make_unique<TRzTabData>();
    tab->Caption = Caption;
    TRzTabData* added = tab.get();
    m_tabs.Add(std::move(tab));
    RequestLayout();
    return added;
}

// --- properties --------------------------------------------------------------------------------------------

void TRzCustomTabControl::SetBackgroundColor(TColor Value)
{
    // A colour set by hand ends the following of the parent. With the flag left on, the next
    // CM_PARENTCOLORCHANGED would overwrite the colour in fetchParentBackground.
    m_parentBackgroundColor = false;
    repaintProperty(m_backgroundColor, Value);
}

void TRzCustomTabControl::SetCutCornerSize(int Value)
{
    if (Value < 0 || Value == m_cutCornerSize)
        return;
    m_cutCornerSize = Value;
    // The corner size enters the sizes and shapes of the cut-corner style alone, so the other
    // styles just store it.
    if (m_tabStyle == tsCutCorner)
        RequestLayout();
}

void TRzCustomTabControl::SetShowCloseButton(bool Value)
{
    // The button is made the first time it is wanted; hiding it later keeps the object and just
    // makes it invisible. Hence m_closeButton may be set while m_showCloseButton is false, and
    // code that uses the button tests both.
    if (Value && !m_closeButton) {
        m_closeButton = New<TRzTabCloseButton>(this);
        m_closeButton->SetFrameColor(FrameColor());
        m_closeButton->OnClose = [this](TObject*) { closeClicked(); };
    }
    if (m_closeButton)
        m_closeButton->SetVisible(Value);
    layoutProperty(m_showCloseButton, Value);
    Invalidate();
}

void TRzCustomTabControl::SetShowMenuButton(bool Value)
{
    if (Value && !m_menuButton) {
        m_menuButton = New<TRzTabMenuButton>(this);
        m_menuButton->SetFrameColor(FrameColor());
    }
    if (m_menuButton)
        m_menuButton->SetVisible(Value);
    layoutProperty(m_showMenuButton, Value);
    Invalidate();
}

void TRzCustomTabControl::SetImages(TCustomImageList* Value)
{
    if (m_images == Value)
        return;
    // Leave the old list before taking the new one, so that one list at most calls back through
    // the link. FreeNotification below makes the new list's destruction arrive in Notification,
    // which drops the pointer before it dangles.
    if (m_images)
        m_images->UnRegisterChanges(&m_imagesLink);
    m_images = Value;
    if (m_images) {
        m_images->RegisterChanges(&m_imagesLink);
        m_images->FreeNotification(this);
    }
    RequestLayout();
}

void TRzCustomTabControl::imagesChanged()
{
    InvalidateTabs();
}

void TRzCustomTabControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_images) {
        m_images = nullptr;
        RequestLayout();
    }
}

void TRzCustomTabControl::SetParentBackgroundColor(bool Value)
{
    if (m_parentBackgroundColor == Value)
        return;
    m_parentBackgroundColor = Value;
    // Sent to itself, this message ends in fetchParentBackground and takes over the parent's
    // colour at once, rather than at the parent's next colour change.
    if (Value && Parent())
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TRzCustomTabControl::fetchParentBackground()
{
    if (!m_parentBackgroundColor || !Parent())
        return;
    if (m_backgroundColor != Parent()->Color()) {
        m_backgroundColor = Parent()->Color();
        InvalidateTabs();
    }
}

void TRzCustomTabControl::SetShowFocusRect(bool Value)
{
    if (m_showFocusRect == Value)
        return;
    m_showFocusRect = Value;
    Invalidate();
}

void TRzCustomTabControl::SetShowFullFrame(bool Value)
{
    if (m_showFullFrame == Value)
        return;
    m_showFullFrame = Value;
    // A shadow needs the full frame: switching the frame off drops the shadow too, and
    // SetShowShadow switches the frame on. Code that sets either field directly has to keep this
    // pair in step.
    if (!Value)
        m_showShadow = false;
    RequestLayout();
}

void TRzCustomTabControl::SetShowShadow(bool Value)
{
    if (m_showShadow == Value)
        return;
    m_showShadow = Value;
    if (Value)
        m_showFullFrame = true;
    RequestLayout();
    InvalidateTabs();
}

void TRzCustomTabControl::SetTextOrientation(TOrientation Value)
{
    if (m_textOrientation == Value)
        return;
    // While loading, the font test below is left out, as the font may not have been read yet;
    // Loaded makes the same test once everything is in.
    m_textOrientation = Value;
    // A raster font cannot be turned.
    if (!ComponentState().Contains(csLoading) && !IsTrueTypeFont(Font()))
        Font()->SetName(u"Verdana");
    RequestLayout();
}

void TRzCustomTabControl::SetFirstVisibleTab(int Value)
{
    if (m_firstVisibleTab == Value)
        return;
    m_firstVisibleTab = Value;
    InvalidateTabs();
}

// Raising the flag computes nothing; it marks the layout and asks for a repaint. The work is done
// in EnsureLayout, so many property changes in a row cost one layout.
void TRzCustomTabControl::SetLayoutDirty(bool Flag)
{
    m_layoutDirty = Flag;
    if (Flag)
        InvalidateTabs();
}

// Accepts -1 or a count from 1 up; 0 and the other negative values are ignored and the old
// capacity stays.
void TRzCustomTabControl::SetRegionCacheCapacity(int Value)
{
    if (Value != -1 && Value < 1)
        return;
    m_regionCacheCapacity = Value;
    m_regionCache.SetCapacity(Value);
}

void TRzCustomTabControl::InvalidateTabs()
{
    m_hotRepaint = false;
    Invalidate();
}

// --- selection (the layout's part of it; the user's changes come through here too) -----------------------

void TRzCustomTabControl::SetTabIndex(int Value)
{
    // While loading, the tabs may not exist yet, so the index is stored unchecked and without
    // events. Loaded sends it through this method again.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        m_tabIndex = Value;
        return;
    }
    // An index outside the tabs means no selection. It is stored as -1, and neither the OnChanging
    // question nor the change events take place on this path.
    if (Value < 0 || Value >= m_tabs.Count()) {
        if (m_tabIndex != -1) {
            m_tabIndex = -1;
            InvalidateTabs();
        }
        return;
    }
    // Selecting the current tab again is let through without a question, as it may still need
    // scrolling into view. fixSelection sets m_changingSilently to skip the question; the events
    // after the change are still raised then.
    const bool allowed = Value == m_tabIndex || m_changingSilently || CanChange(Value);
    if (!allowed)
        return;
    const bool changed = Value != m_tabIndex;
    const int firstBefore = m_firstVisibleTab;
    m_tabIndex = Value;
    // With a dirty layout the rectangles are out of date, so rows and scrolling are left alone
    // here; computeLayout turns the rows itself when it runs.
    if (!m_layoutDirty) {
        if (!m_scrollerNeeded) {
            rotateRows();
        } else if (Value < m_firstVisibleTab) {
            m_firstVisibleTab = Value;
        } else {
            // Scrolls one tab at a time. TabFullyVisible measures from m_firstVisibleTab, so its
            // answer changes with each step. The first test ends the loop at the selected tab
            // itself, even when that tab is longer than the space there is.
            while (m_firstVisibleTab < Value && !TabFullyVisible(Value))
                ++m_firstVisibleTab;
        }
        // Regions are kept in control coordinates, and turning the rows or scrolling has just
        // moved the tabs.
        m_regionCache.Clear();
    }
    if (changed || m_firstVisibleTab != firstBefore) {
        InvalidateTabs();
        if (m_scroller)
            m_scroller->Invalidate();
    }
    // The events come after the index, rows and scroll position are updated, so a handler reads
    // the new state. They are raised for a real change only, not for a repeated selection.
    if (changed) {
        Change();
        PageChange();
    }
    if (m_closeButton && m_showCloseButton)
        m_closeButton->Invalidate();
    if (m_menuButton && m_showMenuButton)
        m_menuButton->Invalidate();
}

// A hidden or disabled tab, or an index out of range, is refused before the handler is asked. The
// current tab is allowed without asking, and with no OnChanging handler the answer is yes.
bool TRzCustomTabControl::CanChange(int NewIndex)
{
    if (NewIndex < 0 || NewIndex >= m_tabs.Count() || !selectable(NewIndex))
        return false;
    bool allow = true;
    if (NewIndex != m_tabIndex)
        DoChanging(NewIndex, allow);
    return allow;
}

// Index must be valid, as it is not checked here. A hidden tab cannot be selected at all; a
// disabled one can be in the designer, so that it can still be edited there.
bool TRzCustomTabControl::selectable(int Index) const
{
    const TRzTabData* tab = m_tabs.Items(Index);
    return tab->Visible && (tab->Enabled || ComponentState().Contains(csDesigning));
}

// --- hooks -------------------------------------------------------------------------------------------------

void TRzCustomTabControl::DoChanging(int NewIndex, bool& AllowChange)
{
    if (OnChanging)
        OnChanging(this, NewIndex, AllowChange);
}

void TRzCustomTabControl::DoGetTextColor(int Index, TRzTextStyle Style, TColor& Color, bool& Handled)
{
    if (OnGetTextColor)
        OnGetTextColor(this, Index, Style, Color, Handled);
}

void TRzCustomTabControl::TabClick()
{
    if (OnTabClick)
        OnTabClick(this);
}

// Returns whether a handler has declared the painting done. Without a handler the answer is false,
// as it is in the two methods for cards and tabs below.
bool TRzCustomTabControl::DoPaintBackground(TCanvas* Canvas, const TRect& Rect)
{
    bool handled = false;
    if (OnPaintBackground)
        OnPaintBackground(this, Canvas, Rect, handled);
    return handled;
}

bool TRzCustomTabControl::DoPaintCardBackground(TCanvas* Canvas, int Row, const TRect& Rect)
{
    bool handled = false;
    if (OnPaintCardBackground)
        OnPaintCardBackground(this, Canvas, Row, Rect, handled);
    return handled;
}

bool TRzCustomTabControl::DoPaintTabBackground(TCanvas* Canvas, int Index, const TRect& Rect)
{
    bool handled = false;
    if (OnPaintTabBackground)
        OnPaintTabBackground(this, Canvas, Index, Rect, handled);
    return handled;
}

void TRzCustomTabControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TRzCustomTabControl::DoTabOrderChange(int OldIndex, int NewIndex)
{
    if (OnTabOrderChange)
        OnTabOrderChange(this, OldIndex, NewIndex);
}

void TRzCustomTabControl::PageChange()
{
    if (OnPageChange)
        OnPageChange(this);
}

// Starts from a refusal, unlike CanChange: a tab may close only if an OnClose handler is present
// and sets the flag.
bool TRzCustomTabControl::CanClose()
{
    bool allow = false;
    if (OnClose)
        OnClose(this, allow);
    return allow;
}

// --- window ------------------------------------------------------------------------------------------------

void TRzCustomTabControl::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // The paint covers everything; a resize lays out again instead of redrawing the whole window.
    Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TRzCustomTabControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // A non-zero result tells Windows that the background is taken care of; erasing it first
        // would make the tabs flicker.
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        // Without this answer a dialog would keep the arrow keys for moving between its controls.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateTabs();
        TCustomControl::Dispatch(Message);
        return;
    case WM_TIMER:
        // The hot timer polls the cursor, since no mouse move arrives here once the pointer is
        // over another window. When no tab lies under the pointer, the hot state is cleared. Other
        // timers go to the base class.
        if (Message.WParam == kHotTimer && m_hotTimer) {
            POINT cursor{};
            GetCursorPos(&cursor);
            const TPoint at = ScreenToClient(TPoint(cursor.x, cursor.y));
            if (TabAtPos(at.X, at.Y) == -1)
                clearHotState();
            return;
        }
        TCustomControl::Dispatch(Message);
        return;
    case CM_DIALOGCHAR:
        if (CanFocus() && selectAccelerator(Message.WParam)) {
            // A result of 1 reports the key as used, so the search for a matching accelerator
            // stops here.
            Message.Result = 1;
            return;
        }
        TCustomControl::Dispatch(Message);
        return;
    case WM_SIZE:
        TCustomControl::Dispatch(Message);
        RequestLayout();
        return;
    case CM_FONTCHANGED:
        TCustomControl::Dispatch(Message);
        // m_tabFont is a copy of the control's font and is what the captions are measured with, so
        // it has to be refreshed before the new layout.
        useFontForCaptions();
        RequestLayout();
        return;
    case CM_COLORCHANGED:
        // With coloured tabs the children are told that their parent's colour changed, and the
        // message ends here without going to the base class.
        if (m_useColoredTabs) {
            TMessage notice{CM_PARENTCOLORCHANGED, 0, 0, 0};
            Broadcast(notice);
            return;
        }
        TCustomControl::Dispatch(Message);
        InvalidateTabs();
        return;
    case CM_PARENTCOLORCHANGED:
        TCustomControl::Dispatch(Message);
        fetchParentBackground();
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

void TRzCustomTabControl::useFontForCaptions()
{
    m_tabFont.Assign(Font());
}

void TRzCustomTabControl::Loaded()
{
    // The base call comes first because it ends the loading state; before that, SetTabIndex below
    // would just store its value and return.
    TCustomControl::Loaded();
    m_designHint = Hint();
    RequestLayout();
    if (m_textOrientation == orVertical && !IsTrueTypeFont(Font()))
        Font()->SetName(u"Verdana");
    // The streamed index is taken out and set again from -1, so that it counts as a change: it is
    // checked, OnChanging is asked and the change events follow. If it is refused or out of range,
    // no tab is selected.
    const int streamed = m_tabIndex;
    m_tabIndex = -1;
    SetTabIndex(streamed);
}

// Children are aligned within the display rectangle, not the whole client area. The rectangle used
// is remembered, and EnsureLayout compares against it to see whether the children must be aligned
// again.
void TRzCustomTabControl::AlignControls(TControl* AControl, TRect& Rect)
{
    placeButtons();
    Rect = DisplayRect();
    m_displayRectCache = Rect;
    TCustomControl::AlignControls(AControl, Rect);
}

// --- layout ------------------------------------------------------------------------------------------------

int TRzCustomTabControl::visibleCount() const
{
    int count = 0;
    for (int i = 0; i < m_tabs.Count(); ++i)
        count += m_tabs.Items(i)->Visible ? 1 : 0;
    return count;
}

int TRzCustomTabControl::firstVisible() const
{
    for (int i = 0; i < m_tabs.Count(); ++i) {
        if (m_tabs.Items(i)->Visible)
            return i;
    }
    return -1;
}

int TRzCustomTabControl::lastVisible() const
{
    for (int i = m_tabs.Count() - 1; i >= 0; --i) {
        if (m_tabs.Items(i)->Visible)
            return i;
    }
    return -1;
}

SIZE TRzCustomTabControl::captionExtent(const String& Caption)
{
    if (Caption.empty())
        return SIZE{0, 0};
    // Bold for every tab, so that selecting one does not change the sizes.
    TFont font;
    font.Assign(&m_tabFont);
    if (m_boldCurrentTab)
        font.SetStyle(font.Style() + TFontStyles{fsBold});
    SIZE size{0, 0};
    const LONG lineHeight = ScreenTextExtent(&font, u"A").cy;
    for (const String& line : captionLines(Caption)) {
        // A blank line has no text to measure, so it is given the height of an ordinary one.
        const SIZE extent = line.empty() ? SIZE{0, lineHeight} : ScreenTextExtent(&font, line);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
    }
    if (m_textOrientation == orVertical)
        std::swap(size.cx, size.cy);
    return size;
}

// The least content of a tab whose size is automatic, so that one without caption or image can
// still be seen and clicked. The font height is made positive because a negative value is the
// usual way to give a character height.
SIZE TRzCustomTabControl::minimumExtent()
{
    SIZE sample = ScreenTextExtent(&m_tabFont, m_tabStyle == tsRoundCorners ? u"AAA" : u"A");
    const int height = std::abs(m_tabFont.Height());
    if (m_textOrientation == orVertical)
        return SIZE{height, sample.cx};
    return SIZE{sample.cx, height};
}

// Combines image and caption according to the image position. With ipLeft, a margin of 2, a 16 by
// 16 image and a 40 by 13 caption, the result is 58 by 16. The margin is added beside or above the
// text even for a tab with no image, while ipStretch leaves the image out of the size.
SIZE TRzCustomTabControl::TabContentSize(int Index)
{
    const TRzTabData* tab = m_tabs.Items(Index);
    SIZE image{0, 0};
    if (m_images && tab->ImageIndex != -1)
        image = SIZE{m_images->Width(), m_images->Height()};
    const SIZE text = captionExtent(tab->Caption);
    SIZE content{0, 0};
    switch (m_imagePosition) {
    case ipLeft:
    case ipRight:
        content = SIZE{m_imageMargin + image.cx + text.cx, std::max(image.cy, text.cy)};
        break;
    case ipTop:
    case ipBottom:
        content = SIZE{std::max(image.cx, text.cx), m_imageMargin + image.cy + text.cy};
        break;
    case ipBack:
        content = SIZE{std::max(image.cx, text.cx), std::max(image.cy, text.cy)};
        break;
    case ipStretch:
        content = text;
        break;
    }
    const SIZE minimum = minimumExtent();
    // The minimum applies to an automatic dimension only; a fixed width or height replaces the
    // computed one in TabSizeFromContent anyway.
    if (m_tabWidth == 0)
        content.cx = std::max(content.cx, minimum.cx);
    if (m_tabHeight == 0)
        content.cy = std::max(content.cy, minimum.cy);
    return content;
}

// How far neighbouring tabs run into each other for a tab of thickness X. At 20, the single and
// back slants give 10 and the double slant 20; the other styles use the property.
// TabSizeFromContent uses the same figure to make slanted tabs long enough that the caption clears
// the slopes.
int TRzCustomTabControl::Overlap(int X) const
{
    switch (m_tabStyle) {
    case tsSingleSlant:
    case tsBackSlant:
        return X / 2;
    case tsDoubleSlant:
        return X;
    case tsCutCorner:
    case tsRoundCorners:
        break;
    }
    return m_tabOverlap;
}

// Adds the style's edges and slopes to the content, which first gets 2 pixels each way. Content of
// 40 by 13 becomes 42 by 15, then 56 by 19 with round corners and horizontal text. For a single
// slant on horizontal tabs of automatic height, Overlap(19) is 9, so the size is 18 + 42 + 4 = 64
// by 19.
SIZE TRzCustomTabControl::TabSizeFromContent(SIZE Content) const
{
    const int w2 = Content.cx + 2;
    const int h2 = Content.cy + 2;
    const int c = m_cutCornerSize;
    const bool horizontal = horizontalTabs();
    const bool verticalText = m_textOrientation == orVertical;
    SIZE size{0, 0};
    switch (m_tabStyle) {
    case tsSingleSlant:
    case tsBackSlant:
        size = horizontal ? SIZE{2 * Overlap(h2 + 4) + w2 + 4 + m_tabHeight / 2, h2 + 4}
                          : SIZE{w2 + 4, 2 * Overlap(w2 + 4) + h2 + 4 + m_tabHeight / 2};
        break;
    case tsDoubleSlant:
        size = horizontal ? SIZE{2 * Overlap(h2) + w2 + 4 + m_tabHeight, h2 + 4}
                          : SIZE{w2 + 4, 2 * Overlap(w2) + h2 + 4 + m_tabHeight};
        break;
    case tsCutCorner:
        // Where the room for the cut goes depends on both the text direction and the side the tabs
        // are on, hence four cases.
        if (!verticalText)
            size = horizontal ? SIZE{2 * c + w2 + 6, h2 + 5} : SIZE{w2 + c + 5, h2 + 8};
        else
            size = horizontal ? SIZE{w2 + 8, h2 + c + 5} : SIZE{w2 + 5, 2 * c + h2 + 6};
        break;
    case tsRoundCorners:
        size = verticalText ? SIZE{w2 + 4, h2 + 14} : SIZE{w2 + 14, h2 + 4};
        break;
    }
    // A fixed width or height overrides whatever the style computed, even if the caption no longer
    // fits.
    if (m_tabWidth > 0)
        size.cx = m_tabWidth;
    if (m_tabHeight > 0)
        size.cy = m_tabHeight;
    return size;
}

// The depth taken by all rows together. The first row counts in full and each further one adds its
// thickness less the row overlap: three rows of 20 with an overlap of 2 take 20 + 18 + 18 = 56.
// Round corners add 3, as the selected tab grows beyond its row. Without a card the band fills the
// control. m_fixedDimension and m_rowCount must be set first.
int TRzCustomTabControl::TabBandThickness()
{
    if (m_showCard) {
        const int extra = m_tabStyle == tsRoundCorners ? 3 : 0;
        return extra + m_fixedDimension + (m_fixedDimension - m_rowOverlap) * (m_rowCount - 1);
    }
    int thickness = (horizontalTabs() ? Height() : Width()) - 1;
    if (m_tabStyle == tsRoundCorners && (m_tabOrientation == toBottom || m_tabOrientation == toRight))
        --thickness;
    return thickness;
}

// The right and bottom edges are the last pixels inside, not one past them; CardRect and
// DisplayRect build on that. Before the window exists the size comes from the control's own
// bounds, as there is no client area to ask for.
TRect TRzCustomTabControl::BaseRect()
{
    const TRect client = HandleAllocated() ? ClientRect() : TRect(0, 0, Width(), Height());
    return TRect(0, 0, client.Right - 1, client.Bottom - 1);
}

TRect TRzCustomTabControl::TabAreaRect()
{
    const int w = Width() - 1;
    const int h = Height() - 1;
    const int t = TabBandThickness();
    TRect area;
    switch (m_tabOrientation) {
    case toTop:
        area = TRect(0, 0, w, t);
        // The shadow is drawn for tabs on top in standard sequence, and takes these 2 pixels at
        // the right; DisplayRect tests the same combination.
        if (m_tabSequence == tsStandard && m_showShadow)
            area.Right -= 2;
        break;
    case toLeft:
        area = TRect(0, 0, t, h);
        break;
    case toBottom:
        area = TRect(0, h - t, w, h);
        break;
    case toRight:
        area = TRect(w - t, 0, w, h);
        break;
    }
    return area;
}

int TRzCustomTabControl::TabAreaLength()
{
    const TRect area = TabAreaRect();
    return horizontalTabs() ? area.Width() : area.Height();
}

// The side of the square close and menu buttons, measured from the text height. Text 13 high gives
// 17 when horizontal. With an automatic thickness the button may not exceed the thickness less 2;
// with a fixed one it grows to fill it, so a tab height of 30 gives 28. It relies on
// m_fixedDimension and is 0 without tabs.
int TRzCustomTabControl::ButtonSize()
{
    if (m_tabs.Count() == 0)
        return 0;
    const bool verticalText = m_textOrientation == orVertical;
    int size = ScreenTextExtent(&m_tabFont, u"A").cy + (verticalText ? 2 : 4);
    const int limit = m_fixedDimension - 2;
    const bool fixedThickness = horizontalTabs() ? !verticalText && m_tabHeight > 0 : verticalText && m_tabWidth > 0;
    return fixedThickness ? std::max(size, limit) : std::min(size, limit);
}

// Brings the tab rectangles, the scroller, the scroll position, the selection and the child
// alignment up to date, in that order, and does nothing when the layout is clean. Code that reads
// TabRect needs this to have run since the last change.
void TRzCustomTabControl::EnsureLayout()
{
    if (!m_layoutDirty)
        return;
    // Cleared before the work rather than after: SetTabIndex, called by fixSelection, turns rows
    // and scrolls only with a clean layout, and a nested call must not start over.
    SetLayoutDirty(false);
    computeLayout();
    m_regionCache.Clear();

    m_scrollerNeeded = false;
    // A multi-line control wraps instead of scrolling. The count test also guarantees that the
    // probe below finds a tab.
    if (!m_multiLine && visibleCount() > 0) {
        const int size = ButtonSize();
        int length = TabAreaLength() - 2 * m_margin;
        if (m_showCloseButton)
            length -= size + 2;
        if (m_showMenuButton)
            length -= size + 2;
        // The tab with the greatest right edge is the last one in standard sequence and the first
        // in reverse. With an area 299 long, a margin of 2 and two buttons of 17, the limit is 295
        // - 19 - 19 = 257, so an edge at 260 calls for the scroller.
        const int probe = m_tabSequence == tsStandard ? lastVisible() : firstVisible();
        m_scrollerNeeded = m_tabs.Items(probe)->TabRect.Right > length;
    }
    // The scroll position comes first, because moving the selection scrolls on from it.
    fixFirstVisibleTab();
    fixSelection();
    // Children are aligned again only when their area has really changed. AlignControls stores the
    // new rectangle, so the next pass finds them equal.
    if (DisplayRect() != m_displayRectCache)
        Realign();
}

void TRzCustomTabControl::computeLayout()
{
    // Sizes first: the row thickness is the thickest tab's.
    std::vector<int> lengths(size_t(m_tabs.Count()), 0);
    int thickest = 0;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        TRzTabData* tab = m_tabs.Items(i);
        // Hidden tabs are left with an empty rectangle in row 0; the steps that follow skip them
        // by their Visible flag.
        tab->TabRect = TRect();
        tab->Row = 0;
        if (!tab->Visible)
            continue;
        const SIZE size = TabSizeFromContent(TabContentSize(i));
        lengths[size_t(i)] = lengthOf(size);
        thickest = std::max<int>(thickest, horizontalTabs() ? size.cy : size.cx);
    }
    const int fixedThickness = horizontalTabs() ? m_tabHeight : m_tabWidth;
    m_fixedDimension = fixedThickness > 0 ? fixedThickness : thickest;
    // The order matters: countRows takes the overlap from m_fixedDimension, and placeRows needs
    // the row count for the band's depth and the indents.
    m_rowCount = m_multiLine ? countRows(lengths, TabAreaLength() - 2 * m_margin) : 1;
    placeRows(lengths);
    // Stretching applies only when the length of the tabs is automatic; a fixed width or height is
    // kept.
    if (m_alignTabs && m_multiLine && (horizontalTabs() ? m_tabWidth == 0 : m_tabHeight == 0))
        alignRows();
    rotateRows();
}

// The number of rows depends on the row length, which shrinks by m_rowIndent for every further
// row. So a count is assumed, the tabs are dealt out, and the count is raised if they do not fit.
// With length 200, indent 5, no margin, overlap 1 and three tabs of 80, one row fails at 240; two
// rows of 195 hold two tabs and one, so the result is 2.
int TRzCustomTabControl::countRows(const std::vector<int>& Lengths, int RowLength)
{
    const int roundLess = m_tabStyle == tsRoundCorners ? 4 : 0;
    const int overlap = Overlap(m_fixedDimension);
    const int last = lastVisible();
    // Every restart adds a row; a row per visible tab is the most there can be.
    const int most = std::max(1, visibleCount());
    for (int assumed = 1;; ++assumed) {
        const int length = RowLength - (assumed - 1) * m_rowIndent;
        int x = m_margin;
        int current = 1;
        bool restart = false;
        for (int i = 0; i < m_tabs.Count() && !restart; ++i) {
            if (!m_tabs.Items(i)->Visible)
                continue;
            // A tab longer than the row is cut down to it. Without round corners it then still
            // fails the strict comparison below and takes a row to itself.
            const int len = std::min(Lengths[size_t(i)], length - roundLess);
            if (x + len < length) {
                x += len - overlap + 1;
            } else if (current < assumed) {
                // A tab that was first in its row stays there; any other opens the next row.
                if (x == m_margin) {
                    // The next row is opened for the tabs that follow, so not after the last tab,
                    // which would leave an empty row.
                    if (i != last)
                        ++current;
                } else {
                    ++current;
                    x = m_margin + len - overlap + 1;
                }
            } else if ((x > m_margin || i != last) && assumed < most) {
                // More rows are needed than assumed. Once the assumption reaches the limit this is
                // no longer taken, which ends the outer loop.
                restart = true;
            }
        }
        if (!restart)
            return current;
    }
}

// Gives every visible tab its row and rectangle. These are layout coordinates, with x along the
// row and y across it, whichever side the tabs are on; LayoutToControl turns them later. Row 0 has
// the largest y and lies next to the card.
void TRzCustomTabControl::placeRows(const std::vector<int>& Lengths)
{
    const int roundLess = m_tabStyle == tsRoundCorners ? 4 : 0;
    const int overlap = Overlap(m_fixedDimension);
    const int step = m_fixedDimension - m_rowOverlap;
    int rowLength = TabAreaLength() - 2 * m_margin;
    if (m_multiLine) {
        rowLength -= (m_rowCount - 1) * m_rowIndent;
    } else {
        // A single row gives up room for the buttons and the scroller; the rows of a multi-line
        // control do not.
        const int size = ButtonSize();
        if (m_showCloseButton)
            rowLength -= size + 2;
        if (m_showMenuButton)
            rowLength -= size + 2;
        if (m_scrollerNeeded)
            rowLength -= 2 * size + 2;
    }
    const bool standard = m_tabSequence == tsStandard;
    // Filling starts at the row by the card and moves away from it. With a band of 56, a thickness
    // of 20 and a step of 18, the rows start at 36, 18 and 0.
    int y = TabBandThickness() - m_fixedDimension;
    int row = 0;
    int x = standard ? m_margin : -m_margin;
    bool breakBefore = false;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        TRzTabData* tab = m_tabs.Items(i);
        if (!tab->Visible)
            continue;
        const int len = std::min(Lengths[size_t(i)], rowLength - roundLess);
        const int atStart = standard ? m_margin : -m_margin;
        if (m_multiLine) {
            // In reverse sequence the row is built leftwards from zero, so the same test is made
            // with negative positions.
            const bool fits = standard ? x + len < rowLength : -rowLength < x - len;
            const bool firstInRow = x == atStart;
            if (breakBefore || (!fits && !firstInRow)) {
                y -= step;
                ++row;
                x = atStart;
            }
            // A tab too long even for an empty row keeps its row to itself.
            breakBefore = !fits && firstInRow;
        }
        tab->TabRect =
            standard ? TRect(x, y, x + len, y + m_fixedDimension) : TRect(x - len, y, x, y + m_fixedDimension);
        tab->Row = row;
        // The right edge belongs to the tab, so an overlap of 0 puts the next tab one pixel
        // further on, and an overlap of 1 makes the two share an edge.
        x += standard ? len - overlap + 1 : -(len - overlap + 1);
    }
    if (!standard) {
        // Reverse rows were built at negative positions and are moved back here: by the control's
        // width when multi-line, by the length used when single.
        const int shift = m_multiLine ? Width() : std::abs(x);
        for (int i = 0; i < m_tabs.Count(); ++i) {
            TRzTabData* tab = m_tabs.Items(i);
            if (tab->Visible)
                offset(tab->TabRect, shift, 0);
        }
    }
}

// Stretches the tabs of each row that is too short until it fills the row length. The length is
// computed as in countRows, now with the final number of rows. Rows already full are left alone.
void TRzCustomTabControl::alignRows()
{
    const int roundLess = m_tabStyle == tsRoundCorners ? 4 : 0;
    const int rowLength = TabAreaLength() - 2 * m_margin - (m_rowCount - 1) * m_rowIndent - roundLess;
    const bool standard = m_tabSequence == tsStandard;
    for (int row = 0; row < m_rowCount; ++row) {
        std::vector<TRzTabData*> tabs;
        for (int i = 0; i < m_tabs.Count(); ++i) {
            TRzTabData* tab = m_tabs.Items(i);
            if (tab->Visible && tab->Row == row)
                tabs.push_back(tab);
        }
        if (tabs.empty())
            continue;
        // The row's extent: in reverse sequence the first tab is the rightmost one.
        LONG left = tabs.front()->TabRect.Left;
        LONG right = tabs.front()->TabRect.Right;
        for (const TRzTabData* tab : tabs) {
            left = std::min(left, tab->TabRect.Left);
            right = std::max(right, tab->TabRect.Right);
        }
        const int spare = rowLength - int(right - left);
        if (spare <= 0)
            continue;
        const int n = int(tabs.size());
        int moved = 0;
        for (int k = 0; k < n; ++k) {
            // The remainder goes to the first tabs one pixel each, so nothing is lost to rounding:
            // 7 spare pixels over three tabs become 3, 2 and 2.
            const int growth = spare / n + (k < spare % n ? 1 : 0);
            TRect& rect = tabs[size_t(k)]->TabRect;
            // Each tab is moved by the growth of those before it and then widened, which keeps the
            // overlaps as they were. In reverse the first tab's right edge stays put and the
            // growth goes left.
            if (standard) {
                rect.Left += moved;
                rect.Right += moved + growth;
            } else {
                rect.Right -= moved;
                rect.Left -= moved + growth;
            }
            moved += growth;
        }
    }
}

// Brings the selected tab's row next to the card by turning the rows in a circle, so their order
// is kept. With three rows and the selection in row 2, rows 0, 1 and 2 become 1, 2 and 0. Just the
// row number, top and bottom change. Calling it again does nothing, as the row is then 0.
void TRzCustomTabControl::rotateRows()
{
    if (!m_multiLine || m_tabIndex < 0 || m_tabIndex >= m_tabs.Count() || !m_tabs.Items(m_tabIndex)->Visible)
        return;
    int rows = 0;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        if (m_tabs.Items(i)->Visible)
            rows = std::max(rows, m_tabs.Items(i)->Row + 1);
    }
    const int selectedRow = m_tabs.Items(m_tabIndex)->Row;
    if (selectedRow == 0)
        return;
    // Where each row stood before: the rectangle of its first tab.
    std::vector<std::unique_ptr<TRectClass>> places;
    places.resize(size_t(rows));
    // The old places must be collected before the loop below starts to overwrite the rectangles
    // they are read from.
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const TRzTabData* tab = m_tabs.Items(i);
        if (tab->Visible && !places[size_t(tab->Row)])
            places[size_t(tab->Row)] = std::make_unique<TRectClass>(tab->TabRect);
    }
    for (int i = 0; i < m_tabs.Count(); ++i) {
        TRzTabData* tab = m_tabs.Items(i);
        if (!tab->Visible)
            continue;
        // The remainder of a negative number is negative in C++, so the row count is added and the
        // remainder taken again: (0 - 2) % 3 is -2, which becomes 1.
        const int row = ((tab->Row - selectedRow) % rows + rows) % rows;
        tab->Row = row;
        if (places[size_t(row)]) {
            tab->TabRect.Top = places[size_t(row)]->Top;
            tab->TabRect.Bottom = places[size_t(row)]->Bottom;
        }
    }
}

// Keeps the scroll position on a tab that can be seen whole. Without a scroller it is the first
// visible tab, or 0 if there is none. With one, the search goes from the present position to the
// end and then back to the start, so a position that still works is kept.
void TRzCustomTabControl::fixFirstVisibleTab()
{
    const int first = firstVisible();
    if (!m_scrollerNeeded) {
        m_firstVisibleTab = std::max(first, 0);
        return;
    }
    const int old = m_firstVisibleTab;
    for (int i = std::max(old, 0); i < m_tabs.Count(); ++i) {
        if (TabFullyVisible(i)) {
            m_firstVisibleTab = i;
            return;
        }
    }
    // The old position may lie past the end after tabs were removed, hence the lower of it and the
    // count.
    for (int i = std::min(old, m_tabs.Count()) - 1; i >= 0; --i) {
        if (TabFullyVisible(i)) {
            m_firstVisibleTab = i;
            return;
        }
    }
    m_firstVisibleTab = std::max(first, 0);
}

// Moves the selection off a tab that is gone, hidden or disabled: to the next selectable tab, or
// failing that the nearest one before. With five tabs, the selection on 2, and 2 to 4 hidden, it
// goes to 1. No selection stays none, and if no tab qualifies the index is left as it is.
void TRzCustomTabControl::fixSelection()
{
    const int count = m_tabs.Count();
    int wanted = -1;
    if (visibleCount() > 0 && m_tabIndex != -1) {
        int i = std::max(m_tabIndex, 0);
        while (i < count && !selectable(i))
            ++i;
        if (i >= count) {
            i = std::min(m_tabIndex, count - 1);
            while (i >= 0 && !selectable(i))
                --i;
        }
        wanted = i;
    }
    if (wanted == m_tabIndex || wanted == -1)
        return;
    // The old tab can no longer stay selected, so no handler is asked for permission. The flag is
    // lowered on an exception as well, since event handlers run inside the call; left set, it
    // would let every later change through unasked.
    m_changingSilently = true;
    try {
        SetTabIndex(wanted);
    } catch (...) {
        m_changingSilently = false;
        throw;
    }
    m_changingSilently = false;
}

// --- coordinates, cards, buttons ---------------------------------------------------------------------------

int TRzCustomTabControl::ScrollOffset() const
{
    // Gives the layout position that falls on the start of the tab area, worked out from the first
    // visible tab. With a margin of 2 and round corners, a left edge of 62 gives 58, so the tab
    // starts 4 pixels in: 2 for the margin and 2 for the growth when it is selected. An index out
    // of range gives 0.
    if (m_firstVisibleTab < 0 || m_firstVisibleTab >= m_tabs.Count())
        return 0;
    const TRzTabData* tab = m_tabs.Items(m_firstVisibleTab);
    const int extra = m_tabStyle == tsRoundCorners ? 2 : 0;
    return m_tabSequence == tsStandard ? tab->TabRect.Left - (m_margin + extra) : tab->TabRect.Right + m_margin + extra;
}

// Turns or mirrors a layout point to the side the tabs are on, less the scroll offset. A large y
// ends up next to the card on each side. On the left in standard sequence the row climbs from the
// bottom: with an area 20 by 99 and no scrolling, (10, 0) lands on (0, 89).
TPoint TRzCustomTabControl::LayoutToControl(const TPoint& Point)
{
    const TRect a = TabAreaRect();
    const int s = ScrollOffset();
    const int x = Point.X;
    const int y = Point.Y;
    const bool standard = m_tabSequence == tsStandard;
    switch (m_tabOrientation) {
    case toTop:
        return standard ? TPoint(x - s + a.Left, y + a.Top) : TPoint(a.Right - (s - x), y + a.Top);
    case toLeft:
        return standard ? TPoint(y + a.Left, a.Bottom - (x - s)) : TPoint(y + a.Left, (s - x) + a.Top);
    case toBottom:
        return standard ? TPoint(x - s + a.Left, a.Bottom - y) : TPoint(a.Right - (s - x), a.Bottom - y);
    case toRight:
        break;
    }
    return standard ? TPoint(a.Right - y, (x - s) + a.Top) : TPoint(a.Right - y, a.Bottom - (s - x));
}

// Mirroring can swap the corners, so the edges are sorted again; otherwise the rectangle could
// come out inverted.
TRect TRzCustomTabControl::LayoutRectToControl(const TRect& Rect)
{
    const TPoint a = LayoutToControl(TPoint(Rect.Left, Rect.Top));
    const TPoint b = LayoutToControl(TPoint(Rect.Right, Rect.Bottom));
    return TRect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

// Row 0's card starts at the inner edge of the band; each further one is set a step towards the
// tabs and indented. With tabs on top, a base of 299 by 199, a band of 56, a step of 18, an indent
// of 5 and three rows, row 0 gives (0, 56, 289, 199) and row 1 gives (5, 38, 294, 181).
TRect TRzCustomTabControl::CardRect(int Row)
{
    const TRect base = BaseRect();
    if (m_tabs.Count() == 0 && m_showCard)
        return base;
    const int t = TabBandThickness();
    const int step = m_fixedDimension - m_rowOverlap;
    const int a = t - step * Row;
    const int b = step * Row;
    const int c = m_rowIndent * Row;
    const int d = m_rowIndent * (m_rowCount - Row - 1);
    const bool standard = m_tabSequence == tsStandard;
    TRect card = base;
    switch (m_tabOrientation) {
    case toTop:
        card = TRect(base.Left + (standard ? c : d), base.Top + a, base.Right - (standard ? d : c), base.Bottom - b);
        break;
    case toLeft:
        card = TRect(base.Left + a, base.Top + (standard ? d : c), base.Right - b, base.Bottom - (standard ? c : d));
        break;
    case toBottom:
        card = TRect(base.Left + (standard ? c : d), base.Top + b, base.Right - (standard ? d : c), base.Bottom - a);
        break;
    case toRight:
        card = TRect(base.Left + b, base.Top + (standard ? c : d), base.Right - a, base.Bottom - (standard ? d : c));
        break;
    }
    card = emptyWhenInverted(card);
    if (!m_showCard && card != TRect()) {
        // Without a card its frame lies outside the control, on the three sides away from the tabs.
        if (m_tabOrientation != toRight)
            card.Right += 3;
        if (m_tabOrientation != toLeft)
            card.Left -= 3;
        if (m_tabOrientation != toTop)
            card.Top -= 3;
        if (m_tabOrientation != toBottom)
            card.Bottom += 3;
    }
    return card;
}

// The area left for child controls. Without a card it is a single pixel outside the control's top
// left corner, so aligned children do not cover the tabs.
TRect TRzCustomTabControl::DisplayRect()
{
    if (!m_showCard)
        return TRect(-2, -2, -1, -1);
    TRect rect = CardRect(0);
    if (!m_showCardFrame) {
        // The card's edges are its last pixels, while a rectangle for children ends one past them.
        rect.Right += 1;
        rect.Bottom += 1;
    } else if (!m_showFullFrame) {
        if (m_tabOrientation != toRight)
            rect.Top += 1;
        rect.Right += 1;
        rect.Bottom += 1;
    } else {
        // Left and top step over the frame line. Right and bottom stay, as they already exclude
        // the last pixel, where the frame is: (0, 20, 299, 199) becomes (1, 21, 299, 199).
        rect.Left += 1;
        rect.Top += 1;
        if (m_tabOrientation == toTop && m_tabSequence == tsStandard && m_showShadow) {
            rect.Right -= 2;
            rect.Bottom -= 2;
        }
    }
    return emptyWhenInverted(rect);
}

// Tells whether a tab lies whole between the scroll offset and the buttons. Without a scroller
// each visible tab does. With an area of 299, buttons of 17, a margin of 2 and a close button, 299
// - 34 - 4 - 19 = 242 is left; at offset 100 a tab ending at 330 needs 230 and passes. In reverse
// the distance is taken from the right end.
bool TRzCustomTabControl::TabFullyVisible(int Index)
{
    if (Index < 0 || Index >= m_tabs.Count() || !m_tabs.Items(Index)->Visible)
        return false;
    if (!m_scrollerNeeded)
        return true;
    const int size = ButtonSize();
    int visibleLength = TabAreaLength() - 2 * size - 2 * m_margin;
    if (m_showCloseButton)
        visibleLength -= size + 2;
    if (m_showMenuButton)
        visibleLength -= size + 2;
    const TRect& rect = m_tabs.Items(Index)->TabRect;
    const int s = ScrollOffset();
    if (m_tabSequence == tsStandard)
        return s <= rect.Left && rect.Right - s <= visibleLength;
    return rect.Right <= s && s - rect.Left <= visibleLength;
}

namespace {

// The unit step along the row towards the tabs, from the row's end where the buttons sit.
TPoint towardsTabs(TRzTabOrientation orientation, TRzTabSequence sequence)
{
    // Standard rows start at the left, or at the bottom for tabs on the left side, and the buttons
    // sit at the other end; reverse sequence swaps the ends.
    const int sign = sequence == tsStandard ? 1 : -1;
    switch (orientation) {
    case toTop:
    case toBottom:
        return TPoint(-sign, 0);
    case toLeft:
        return TPoint(0, sign);
    case toRight:
        break;
    }
    return TPoint(0, -sign);
}

} // namespace

// The place at the far end of the row, 2 pixels from the card's edge of the band. It is computed
// even when the button is not shown, because MenuButtonRect and ScrollerRect start from it.
TRect TRzCustomTabControl::CloseButtonRect()
{
    const TRect a = TabAreaRect();
    const int s = ButtonSize();
    const bool standard = m_tabSequence == tsStandard;
    int x = 0;
    int y = 0;
    switch (m_tabOrientation) {
    case toTop:
        x = standard ? a.Right - s - m_margin + (m_showShadow ? -1 : 1) : a.Left + m_margin;
        y = a.Bottom - s - 2;
        break;
    case toLeft:
        x = a.Right - s - 2;
        y = standard ? a.Top + m_margin : a.Bottom - s - m_margin + 1;
        break;
    case toBottom:
        x = standard ? a.Right - s - m_margin + 1 : a.Left + m_margin;
        y = a.Top + 2;
        break;
    case toRight:
        x = a.Left + 2;
        y = standard ? a.Bottom - s - m_margin + 1 : a.Top + m_margin;
        break;
    }
    return TRect(x, y, x + s, y + s);
}

TRect TRzCustomTabControl::MenuButtonRect()
{
    TRect rect = CloseButtonRect();
    // Without a close button the menu button takes its place at the end. The step of size plus 2
    // is what the layout sets aside for each button.
    if (m_showCloseButton) {
        const TPoint step = towardsTabs(m_tabOrientation, m_tabSequence);
        const int by = ButtonSize() + 2;
        offset(rect, step.X * by, step.Y * by);
    }
    return rect;
}

TRect TRzCustomTabControl::ScrollerRect()
{
    const TRect close = CloseButtonRect();
    const int s = ButtonSize();
    const TPoint step = towardsTabs(m_tabOrientation, m_tabSequence);
    const int along = 2 * s - 1;
    // The scroller is longer than a button: its far end lines up with the buttons' far end.
    TRect rect = horizontalTabs() ? TRect(close.Left, close.Top, close.Left + along, close.Top + s)
                                  : TRect(close.Left, close.Top, close.Left + s, close.Top + along);
    // Where the tabs lie to the left or above, the extra length has to grow that way. For buttons
    // of 17 the scroller is 33 long and moves back 16, so its outer end stays level with the close
    // button's.
    if (step.X < 0)
        offset(rect, -(along - s), 0);
    if (step.Y < 0)
        offset(rect, 0, -(along - s));
    // Then move past each button that is shown: 19 pixels apiece at a size of 17.
    const int shown = (m_showCloseButton ? 1 : 0) + (m_showMenuButton ? 1 : 0);
    offset(rect, step.X * (s + 2) * shown, step.Y * (s + 2) * shown);
    return rect;
}

// --- shapes and regions ------------------------------------------------------------------------------------

std::vector<TPoint> TRzCustomTabControl::TabShape(int Index)
{
    const TRzTabData* tab = m_tabs.Items(Index);
    TRect r = tab->TabRect;
    // Rows further from the card are indented to match their cards; in reverse sequence the indent
    // runs the other way.
    const int indent = tab->Row * m_rowIndent;
    offset(r, m_tabSequence == tsStandard ? indent : -indent, 0);
    // The selected round tab is drawn larger than its place, over its neighbours. ScrollOffset and
    // TabBandThickness leave room for this, so the figures have to change together.
    if (m_tabStyle == tsRoundCorners && Index == m_tabIndex) {
        r.Left -= 2;
        r.Right += 2;
        r.Top -= 2;
    }
    const int L = r.Left;
    const int T = r.Top;
    const int R = r.Right;
    const int B = r.Bottom;
    const int h = B - T;
    const int c = m_cutCornerSize;
    // Each outline runs from the bottom left corner over the top to the bottom right one, and the
    // base is left open. A slant covers as much length as the tab is thick: a plain single slant
    // on (0, 0, 64, 19) has its top edge end at 45 and falls to 64. Soft corners break the sharp
    // bend with an extra point.
    switch (m_tabStyle) {
    case tsSingleSlant:
        if (m_softCorners)
            return {{L, B}, {L, T + 2}, {L + 2, T}, {R - h - 4, T}, {R - h + 2, T + 2}, {R, B}};
        return {{L, B}, {L, T + 2}, {L + 2, T}, {R - h, T}, {R, B}};
    case tsDoubleSlant:
        if (m_softCorners)
            return {{L, B}, {L + h - 2, T + 2}, {L + h + 4, T}, {R - h - 4, T}, {R - h + 2, T + 2}, {R, B}};
        return {{L, B}, {L + h, T}, {R - h, T}, {R, B}};
    case tsCutCorner:
        return {{L, B}, {L, T}, {R - c, T}, {R, T + c}, {R, B}};
    case tsRoundCorners:
        return {{L, B}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}};
    case tsBackSlant:
        break;
    }
    if (m_softCorners)
        return {{L, B}, {L + h - 2, T + 2}, {L + h + 4, T}, {R - 2, T}, {R, T + 2}, {R, B}};
    return {{L, B}, {L + h, T}, {R - 2, T}, {R, T + 2}, {R, B}};
}

// The tab's outline as a region in control coordinates, taken from the cache when there is one.
// The cache keeps the handle and hands it out again, so the caller must not delete it.
HRGN TRzCustomTabControl::TabRegion(int Index)
{
    const std::vector<TPoint> shape = TabShape(Index);
    std::vector<POINT> points;
    points.reserve(shape.size());
    TRect bounds;
    for (const TPoint& p : shape) {
        const TPoint at = LayoutToControl(p);
        points.push_back(POINT{at.X, at.Y});
    }
    if (points.size() <= 2)
        return nullptr;
    // Keyed by the rectangle the shape was built from, so the larger selected tab gets its own region.
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](auto p, auto q) { return p.x < q.x; });
    auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](auto p, auto q) { return p.y < q.y; });
    bounds = TRect(minX->x, minY->y, maxX->x, maxY->y);
    if (HRGN cached = m_regionCache.Find(bounds))
        return cached;
    // Windows closes the polygon from the last point to the first, which supplies the base that
    // TabShape leaves open. A failure throws before anything is added to the cache.
    HRGN region = CreatePolygonRgn(points.data(), int(points.size()), ALTERNATE);
    if (!region)
        throw Exception(u"Error creating region");
    m_regionCache.Add(bounds, region);
    return region;
}
