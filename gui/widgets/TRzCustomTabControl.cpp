#include <gui/widgets/TRzCustomTabControl.h>

#include <gui/widgets/TRzTabCloseButton.h>
#include <gui/widgets/TRzTabMenuButton.h>
#include <gui/widgets/TRzTabScroller.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/ParentImage.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT_PTR kHotTimer = 1;
constexpr UINT kHotInterval_ms = 60;

// The caption's lines, split at CR/LF (and a lone CR or LF).
std::vector<String> captionLines(const String& caption)
{
    std::vector<String> lines(1);
    for (size_t i = 0; i < caption.size(); ++i) {
        const char16_t ch = caption[i];
        if (ch == u'\r' || ch == u'\n') {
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
    m_imagesLink.OnChange = [this](TObject*) { imagesChanged(); };
}

TRzCustomTabControl::~TRzCustomTabControl()
{
    if (m_images)
        m_images->UnRegisterChanges(&m_imagesLink);
}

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
    m_parentBackgroundColor = false;
    repaintProperty(m_backgroundColor, Value);
}

void TRzCustomTabControl::SetCutCornerSize(int Value)
{
    if (Value < 0 || Value == m_cutCornerSize)
        return;
    m_cutCornerSize = Value;
    if (m_tabStyle == tsCutCorner)
        RequestLayout();
}

void TRzCustomTabControl::SetShowCloseButton(bool Value)
{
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

void TRzCustomTabControl::SetLayoutDirty(bool Flag)
{
    m_layoutDirty = Flag;
    if (Flag)
        InvalidateTabs();
}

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
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        m_tabIndex = Value;
        return;
    }
    if (Value < 0 || Value >= m_tabs.Count()) {
        if (m_tabIndex != -1) {
            m_tabIndex = -1;
            InvalidateTabs();
        }
        return;
    }
    const bool allowed = Value == m_tabIndex || m_changingSilently || CanChange(Value);
    if (!allowed)
        return;
    const bool changed = Value != m_tabIndex;
    const int firstBefore = m_firstVisibleTab;
    m_tabIndex = Value;
    if (!m_layoutDirty) {
        if (!m_scrollerNeeded) {
            rotateRows();
        } else if (Value < m_firstVisibleTab) {
            m_firstVisibleTab = Value;
        } else {
            while (m_firstVisibleTab < Value && !TabFullyVisible(Value))
                ++m_firstVisibleTab;
        }
        m_regionCache.Clear();
    }
    if (changed || m_firstVisibleTab != firstBefore) {
        InvalidateTabs();
        if (m_scroller)
            m_scroller->Invalidate();
    }
    if (changed) {
        Change();
        PageChange();
    }
    if (m_closeButton && m_showCloseButton)
        m_closeButton->Invalidate();
    if (m_menuButton && m_showMenuButton)
        m_menuButton->Invalidate();
}

bool TRzCustomTabControl::CanChange(int NewIndex)
{
    if (NewIndex < 0 || NewIndex >= m_tabs.Count() || !selectable(NewIndex))
        return false;
    bool allow = true;
    if (NewIndex != m_tabIndex)
        DoChanging(NewIndex, allow);
    return allow;
}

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
        Message.Result = 1;
        return;
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateTabs();
        TCustomControl::Dispatch(Message);
        return;
    case WM_TIMER:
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
        useFontForCaptions();
        RequestLayout();
        return;
    case CM_COLORCHANGED:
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
    TCustomControl::Loaded();
    m_designHint = Hint();
    RequestLayout();
    if (m_textOrientation == orVertical && !IsTrueTypeFont(Font()))
        Font()->SetName(u"Verdana");
    const int streamed = m_tabIndex;
    m_tabIndex = -1;
    SetTabIndex(streamed);
}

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
        const SIZE extent = line.empty() ? SIZE{0, lineHeight} : ScreenTextExtent(&font, line);
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
    }
    if (m_textOrientation == orVertical)
        std::swap(size.cx, size.cy);
    return size;
}

SIZE TRzCustomTabControl::minimumExtent()
{
    SIZE sample = ScreenTextExtent(&m_tabFont, m_tabStyle == tsRoundCorners ? u"AAA" : u"A");
    const int height = std::abs(m_tabFont.Height());
    if (m_textOrientation == orVertical)
        return SIZE{height, sample.cx};
    return SIZE{sample.cx, height};
}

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
    if (m_tabWidth == 0)
        content.cx = std::max(content.cx, minimum.cx);
    if (m_tabHeight == 0)
        content.cy = std::max(content.cy, minimum.cy);
    return content;
}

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
        if (!verticalText)
            size = horizontal ? SIZE{2 * c + w2 + 6, h2 + 5} : SIZE{w2 + c + 5, h2 + 8};
        else
            size = horizontal ? SIZE{w2 + 8, h2 + c + 5} : SIZE{w2 + 5, 2 * c + h2 + 6};
        break;
    case tsRoundCorners:
        size = verticalText ? SIZE{w2 + 4, h2 + 14} : SIZE{w2 + 14, h2 + 4};
        break;
    }
    if (m_tabWidth > 0)
        size.cx = m_tabWidth;
    if (m_tabHeight > 0)
        size.cy = m_tabHeight;
    return size;
}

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

void TRzCustomTabControl::EnsureLayout()
{
    if (!m_layoutDirty)
        return;
    SetLayoutDirty(false);
    computeLayout();
    m_regionCache.Clear();

    m_scrollerNeeded = false;
    if (!m_multiLine && visibleCount() > 0) {
        const int size = ButtonSize();
        int length = TabAreaLength() - 2 * m_margin;
        if (m_showCloseButton)
            length -= size + 2;
        if (m_showMenuButton)
            length -= size + 2;
        const int probe = m_tabSequence == tsStandard ? lastVisible() : firstVisible();
        m_scrollerNeeded = m_tabs.Items(probe)->TabRect.Right > length;
    }
    fixFirstVisibleTab();
    fixSelection();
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
    m_rowCount = m_multiLine ? countRows(lengths, TabAreaLength() - 2 * m_margin) : 1;
    placeRows(lengths);
    if (m_alignTabs && m_multiLine && (horizontalTabs() ? m_tabWidth == 0 : m_tabHeight == 0))
        alignRows();
    rotateRows();
}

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
            const int len = std::min(Lengths[size_t(i)], length - roundLess);
            if (x + len < length) {
                x += len - overlap + 1;
            } else if (current < assumed) {
                // A tab that was first in its row stays there; any other opens the next row.
                if (x == m_margin) {
                    if (i != last)
                        ++current;
                } else {
                    ++current;
                    x = m_margin + len - overlap + 1;
                }
            } else if ((x > m_margin || i != last) && assumed < most) {
                restart = true;
            }
        }
        if (!restart)
            return current;
    }
}

void TRzCustomTabControl::placeRows(const std::vector<int>& Lengths)
{
    const int roundLess = m_tabStyle == tsRoundCorners ? 4 : 0;
    const int overlap = Overlap(m_fixedDimension);
    const int step = m_fixedDimension - m_rowOverlap;
    int rowLength = TabAreaLength() - 2 * m_margin;
    if (m_multiLine) {
        rowLength -= (m_rowCount - 1) * m_rowIndent;
    } else {
        const int size = ButtonSize();
        if (m_showCloseButton)
            rowLength -= size + 2;
        if (m_showMenuButton)
            rowLength -= size + 2;
        if (m_scrollerNeeded)
            rowLength -= 2 * size + 2;
    }
    const bool standard = m_tabSequence == tsStandard;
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
        x += standard ? len - overlap + 1 : -(len - overlap + 1);
    }
    if (!standard) {
        const int shift = m_multiLine ? Width() : std::abs(x);
        for (int i = 0; i < m_tabs.Count(); ++i) {
            TRzTabData* tab = m_tabs.Items(i);
            if (tab->Visible)
                offset(tab->TabRect, shift, 0);
        }
    }
}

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
            const int growth = spare / n + (k < spare % n ? 1 : 0);
            TRect& rect = tabs[size_t(k)]->TabRect;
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
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const TRzTabData* tab = m_tabs.Items(i);
        if (tab->Visible && !places[size_t(tab->Row)])
            places[size_t(tab->Row)] = std::make_unique<TRectClass>(tab->TabRect);
    }
    for (int i = 0; i < m_tabs.Count(); ++i) {
        TRzTabData* tab = m_tabs.Items(i);
        if (!tab->Visible)
            continue;
        const int row = ((tab->Row - selectedRow) % rows + rows) % rows;
        tab->Row = row;
        if (places[size_t(row)]) {
            tab->TabRect.Top = places[size_t(row)]->Top;
            tab->TabRect.Bottom = places[size_t(row)]->Bottom;
        }
    }
}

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
    for (int i = std::min(old, m_tabs.Count()) - 1; i >= 0; --i) {
        if (TabFullyVisible(i)) {
            m_firstVisibleTab = i;
            return;
        }
    }
    m_firstVisibleTab = std::max(first, 0);
}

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
    if (m_firstVisibleTab < 0 || m_firstVisibleTab >= m_tabs.Count())
        return 0;
    const TRzTabData* tab = m_tabs.Items(m_firstVisibleTab);
    const int extra = m_tabStyle == tsRoundCorners ? 2 : 0;
    return m_tabSequence == tsStandard ? tab->TabRect.Left - (m_margin + extra) : tab->TabRect.Right + m_margin + extra;
}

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

TRect TRzCustomTabControl::LayoutRectToControl(const TRect& Rect)
{
    const TPoint a = LayoutToControl(TPoint(Rect.Left, Rect.Top));
    const TPoint b = LayoutToControl(TPoint(Rect.Right, Rect.Bottom));
    return TRect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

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

TRect TRzCustomTabControl::DisplayRect()
{
    if (!m_showCard)
        return TRect(-2, -2, -1, -1);
    TRect rect = CardRect(0);
    if (!m_showCardFrame) {
        rect.Right += 1;
        rect.Bottom += 1;
    } else if (!m_showFullFrame) {
        if (m_tabOrientation != toRight)
            rect.Top += 1;
        rect.Right += 1;
        rect.Bottom += 1;
    } else {
        rect.Left += 1;
        rect.Top += 1;
        if (m_tabOrientation == toTop && m_tabSequence == tsStandard && m_showShadow) {
            rect.Right -= 2;
            rect.Bottom -= 2;
        }
    }
    return emptyWhenInverted(rect);
}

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
    if (step.X < 0)
        offset(rect, -(along - s), 0);
    if (step.Y < 0)
        offset(rect, 0, -(along - s));
    const int shown = (m_showCloseButton ? 1 : 0) + (m_showMenuButton ? 1 : 0);
    offset(rect, step.X * (s + 2) * shown, step.Y * (s + 2) * shown);
    return rect;
}

// --- shapes and regions ------------------------------------------------------------------------------------

std::vector<TPoint> TRzCustomTabControl::TabShape(int Index)
{
    const TRzTabData* tab = m_tabs.Items(Index);
    TRect r = tab->TabRect;
    const int indent = tab->Row * m_rowIndent;
    offset(r, m_tabSequence == tsStandard ? indent : -indent, 0);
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
    HRGN region = CreatePolygonRgn(points.data(), int(points.size()), ALTERNATE);
    if (!region)
        throw Exception(u"Error creating region");
    m_regionCache.Add(bounds, region);
    return region;
}

// --- painting ----------------------------------------------------------------------------------------------

namespace {

// Shrinks each side by dx horizontally and dy vertically (a negative value grows).
void shrink(TRect& rect, int dx, int dy)
{
    rect.Left += dx;
    rect.Right -= dx;
    rect.Top += dy;
    rect.Bottom -= dy;
}

// Saves the DC for the caller's scope; the paint cannot go on without it.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : m_dc(dc)
    {
        if (SaveDC(dc) == 0)
            throw Exception(u"Error saving device context");
    }
    ~SavedDC() { RestoreDC(m_dc, -1); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC m_dc;
};

bool intersects(const TRect& a, const TRect& b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

} // namespace

TColor TRzCustomTabControl::FrameColor() const
{
    return AdjustColor(m_flatColor, m_flatColorAdjustment);
}

void TRzCustomTabControl::VerifyTabShape(TRzTabStyle Style, bool Soft, size_t Count)
{
    size_t expected = 0;
    switch (Style) {
    case tsSingleSlant:
    case tsBackSlant:
        expected = Soft ? 6 : 5;
        break;
    case tsDoubleSlant:
        expected = Soft ? 6 : 4;
        break;
    case tsCutCorner:
        expected = 5;
        break;
    case tsRoundCorners:
        expected = 6;
        break;
    }
    if (Count != expected)
        throw Exception(u"Incorrect number of points in tab shape");
}

TRect TRzCustomTabControl::TabControlRect(int Index)
{
    const TRzTabData* tab = m_tabs.Items(Index);
    TRect rect = tab->TabRect;
    const int indent = tab->Row * m_rowIndent;
    offset(rect, m_tabSequence == tsStandard ? indent : -indent, 0);
    return LayoutRectToControl(rect);
}

TRect TRzCustomTabControl::ContentRect(int Index)
{
    TRect r = TabControlRect(Index);
    const int o = Overlap(m_fixedDimension);
    const int c = m_cutCornerSize;
    const bool horizontal = horizontalTabs();
    const bool verticalText = m_textOrientation == orVertical;
    const TRzTabOrientation at = m_tabOrientation;
    // The side away from the card loses what the shape's top takes; toBottom and toRight move 1 to match.
    auto outerSide = [&](int amount) {
        switch (at) {
        case toTop:
            r.Top += amount;
            break;
        case toBottom:
            r.Bottom -= amount;
            offset(r, 0, 1);
            break;
        case toLeft:
            r.Left += amount;
            break;
        case toRight:
            r.Right -= amount;
            offset(r, 1, 0);
            break;
        }
    };
    switch (m_tabStyle) {
    case tsSingleSlant:
        shrink(r, 1, 1);
        if (horizontal) {
            r.Right -= 2 * o + 2;
            offset(r, 3, 0);
            outerSide(2);
        } else {
            if (at == toLeft) {
                r.Top += 2 * o + 2;
                offset(r, 0, -2);
            } else {
                r.Bottom -= 2 * o + 2;
                offset(r, 0, 2);
            }
            offset(r, 0, 1);
            outerSide(2);
        }
        break;
    case tsDoubleSlant:
        if (horizontal) {
            shrink(r, -1, 1);
            shrink(r, o, 0);
            offset(r, 1, 0);
        } else {
            shrink(r, 1, -1);
            shrink(r, 0, o);
            r.Bottom += 2;
            offset(r, 0, 1);
        }
        outerSide(2);
        break;
    case tsCutCorner:
        if (!verticalText) {
            if (horizontal) {
                shrink(r, c + 3, 1);
                outerSide(3);
            } else {
                shrink(r, 1, 4);
                outerSide(c + 5);
            }
        } else if (horizontal) {
            shrink(r, 4, 1);
            outerSide(c + 3);
        } else {
            shrink(r, 1, c + 3);
            outerSide(5);
        }
        break;
    case tsRoundCorners:
        if (verticalText)
            shrink(r, 2, 4);
        else
            shrink(r, 4, 2);
        break;
    case tsBackSlant:
        shrink(r, 1, 1);
        if (horizontal) {
            r.Left += 2 * o + 2;
            offset(r, -3, 0);
            if (at == toTop) {
                r.Top += 2;
            } else {
                r.Bottom -= 2;
                offset(r, 0, -1);
            }
        } else {
            if (at == toLeft) {
                r.Bottom -= 2 * o + 2;
                offset(r, 0, 2);
            } else {
                r.Top += 2 * o + 2;
                offset(r, 0, -2);
            }
            offset(r, 0, -1);
            outerSide(2);
        }
        break;
    }
    shrink(r, 1, 1);
    return r;
}

void TRzCustomTabControl::Paint()
{
    m_painted = true;
    EnsureLayout();
    if (m_offscreen.Width() != Width() || m_offscreen.Height() != Height())
        m_offscreen.SetSize(Width(), Height());
    TCanvas* canvas = m_offscreen.Canvas();
    const TRect client(0, 0, Width(), Height());
    if (!DoPaintBackground(canvas, client)) {
        if (m_transparent) {
            DrawParentImage(this, canvas->Handle(), false);
        } else {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(m_backgroundColor);
            canvas->FillRect(client);
        }
    }
    placeButtons();
    paintTabsAndCards(canvas);
    Canvas()->CopyRect(client, canvas, client);
}

void TRzCustomTabControl::placeButtons()
{
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading))
        return;
    const TColor frame = FrameColor();
    const auto place = [frame](TRzTabButton* button, const TRect& rect) {
        button->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
        button->SetFrameColor(frame);
        button->Invalidate();
    };
    if (m_closeButton && m_showCloseButton)
        place(m_closeButton, CloseButtonRect());
    if (m_menuButton && m_showMenuButton)
        place(m_menuButton, MenuButtonRect());
    if (m_scrollerNeeded && !m_scroller) {
        m_scroller = New<TRzTabScroller>(this);
        m_scroller->OnUpRightClick = [this](TObject*) { ScrollTabs(UpRightScrollsForward()); };
        m_scroller->OnDownLeftClick = [this](TObject*) { ScrollTabs(!UpRightScrollsForward()); };
    }
    if (!m_scroller)
        return;
    if (m_scrollerNeeded) {
        m_scroller->SetOrientation(horizontalTabs() ? orHorizontal : orVertical);
        place(m_scroller, ScrollerRect());
    }
    m_scroller->SetVisible(m_scrollerNeeded);
}

void TRzCustomTabControl::closeClicked()
{
    if (m_tabIndex >= 0 && CanClose())
        CloseActiveTab();
}

void TRzCustomTabControl::paintTabsAndCards(TCanvas* Canvas)
{
    const int count = m_tabs.Count();
    int start = 0;
    for (int i = 0; i < count; ++i) {
        if (m_tabs.Items(i)->Visible && m_tabs.Items(i)->Row == 0) {
            start = i;
            break;
        }
    }
    // Back rows first, each card after its row's tabs; within a row from the highest index down.
    int lastRow = -1;
    for (int k = 1; k <= count; ++k) {
        const int index = ((start - k) % count + count) % count;
        const TRzTabData* tab = m_tabs.Items(index);
        if (!tab->Visible || !TabFullyVisible(index) || index < m_firstVisibleTab || index == m_tabIndex)
            continue;
        if (lastRow != -1 && tab->Row < lastRow)
            paintCard(Canvas, lastRow);
        paintTab(Canvas, index);
        lastRow = tab->Row;
    }
    if (lastRow >= 1)
        paintCard(Canvas, lastRow);
    if (m_tabIndex >= 0 && m_tabIndex < count && m_tabIndex >= m_firstVisibleTab && TabFullyVisible(m_tabIndex))
        paintTab(Canvas, m_tabIndex);
    paintCard(Canvas, 0);
}

void TRzCustomTabControl::paintTab(TCanvas* Canvas, int Index)
{
    const TRect rect = TabControlRect(Index);
    HDC dc = Canvas->Handle();
    RECT clip{};
    GetClipBox(dc, &clip);
    if (!intersects(rect, TRect(clip)))
        return;
    HRGN region = TabRegion(Index);
    {
        SavedDC saved(dc);
        if (region)
            SelectClipRgn(dc, region);
        paintTabBackground(Canvas, Index, rect);
        paintTabContents(Canvas, Index);
    }
    paintTabOutline(Canvas, Index);
}

void TRzCustomTabControl::paintTabBackground(TCanvas* Canvas, int Index, const TRect& Rect)
{
    if (DoPaintTabBackground(Canvas, Index, Rect))
        return;
    const TRzTabData* tab = m_tabs.Items(Index);
    TColor selected = Color();
    TColor outer = m_tabColors.Unselected();
    TColor inner = m_tabColors.Shadow();
    if (m_useColoredTabs) {
        selected = outer = tab->Color;
        inner = ColorToRGB(tab->Color) == RGB(255, 255, 255) ? clBtnFace : DarkerColor(tab->Color, 30);
    }
    Canvas->Brush()->SetStyle(bsSolid);
    if (Index == m_tabIndex || !m_useGradients || !HighColorDisplay()) {
        Canvas->Brush()->SetColor(Index == m_tabIndex ? selected : outer);
        Canvas->FillRect(Rect);
        return;
    }
    switch (m_tabOrientation) {
    case toTop:
        PaintGradient(Canvas, Rect, gdHorizontalEnd, outer, inner);
        break;
    case toBottom:
        PaintGradient(Canvas, Rect, gdHorizontalEnd, inner, outer);
        break;
    case toLeft:
        PaintGradient(Canvas, Rect, gdVerticalEnd, outer, inner);
        break;
    case toRight:
        PaintGradient(Canvas, Rect, gdVerticalEnd, inner, outer);
        break;
    }
}

void TRzCustomTabControl::paintTabContents(TCanvas* Canvas, int Index)
{
    const TRzTabData* tab = m_tabs.Items(Index);
    const TRect content = ContentRect(Index);
    const bool hasImage = m_images && tab->ImageIndex != -1;
    const int imageWidth = m_images ? m_images->Width() : 0;
    const int imageHeight = m_images ? m_images->Height() : 0;
    TRect imageArea = content;
    TRect textArea = content;
    const int margin = hasImage ? m_imageMargin : 0;
    switch (m_imagePosition) {
    case ipLeft:
        imageArea.Right = imageArea.Left + imageWidth;
        textArea.Left += (hasImage ? imageWidth : 0) + margin;
        break;
    case ipRight:
        imageArea.Left = imageArea.Right - imageWidth;
        textArea.Right -= (hasImage ? imageWidth : 0) + margin;
        break;
    case ipTop:
        imageArea.Bottom = imageArea.Top + imageHeight;
        textArea.Top += (hasImage ? imageHeight : 0) + margin;
        break;
    case ipBottom:
        imageArea.Top = imageArea.Bottom - imageHeight;
        textArea.Bottom -= (hasImage ? imageHeight : 0) + margin;
        break;
    case ipBack:
    case ipStretch:
        break;
    }
    if (m_hotTrack && m_hotTrackStyle == htsTab && (Index == m_hotTab || Index == m_tabIndex))
        paintHotBar(Canvas, Index, TabControlRect(Index));
    if (m_images) {
        int image = tab->ImageIndex;
        bool enabledLook = tab->Enabled;
        if (tab->DisabledIndex != -1) {
            image = tab->Enabled ? tab->ImageIndex : tab->DisabledIndex;
            enabledLook = true;
        }
        if (image != -1) {
            int x = imageArea.Left;
            int y = imageArea.Top;
            if (m_imagePosition != ipStretch) {
                if (m_imageAlignment == haCenter)
                    x += (imageArea.Width() - imageWidth) / 2;
                else if (m_imageAlignment == haRight)
                    x = imageArea.Right - imageWidth;
                if (m_imageAlignmentVertical == vaCenter)
                    y += (imageArea.Height() - imageHeight) / 2;
                else if (m_imageAlignmentVertical == vaBottom)
                    y = imageArea.Bottom - imageHeight;
            }
            m_images->Draw(Canvas, x, y, image, enabledLook);
        }
    }
    paintCaption(Canvas, Index, textArea);
}

void TRzCustomTabControl::paintHotBar(TCanvas* Canvas, int Index, const TRect& Rect)
{
    TRect bar = Rect;
    shrink(bar, -1, -1);
    switch (m_tabOrientation) {
    case toTop:
        bar.Bottom = bar.Top + 6;
        break;
    case toLeft:
        bar.Right = bar.Left + 6;
        break;
    case toBottom:
        bar.Top = bar.Bottom - 4;
        break;
    case toRight:
        bar.Left = bar.Right - 4;
        break;
    }
    TColor color = m_tabColors.HighlightBar();
    if (Index == m_hotTab)
        color = m_hotTrackColorType == htctActual ? m_hotTrackColor : ComplementaryColor(m_hotTrackColor, 140);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(color);
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Rectangle(bar);
    Canvas->Pen()->SetStyle(psSolid);
}

TColor TRzCustomTabControl::textColor(int Index, TRzTextStyle Style, TColor Color)
{
    bool handled = false;
    TColor offered = Color;
    DoGetTextColor(Index, Style, offered, handled);
    return handled ? offered : Color;
}

namespace {

// A caption's lines, measured without their accelerator marks; for turned text, width runs along the text.
struct CaptionText {
    std::vector<String> lines;
    std::vector<SIZE> sizes;
    SIZE block{0, 0};
};

CaptionText measureCaption(TFont* font, const String& caption)
{
    CaptionText text;
    text.lines = captionLines(caption);
    const LONG lineHeight = ScreenTextExtent(font, u"A").cy;
    for (const String& line : text.lines) {
        SIZE size = line.empty() ? SIZE{0, lineHeight} : ScreenTextExtent(font, RemoveAccelerators(line));
        text.sizes.push_back(size);
        text.block.cx = std::max(text.block.cx, size.cx);
        text.block.cy += size.cy;
    }
    return text;
}

// What a caption is written with: its font, and the same underlined for the accelerator, both as measured and as
// created turned by `escapement` (tenths of a degree: 0, 900 or 2700).
struct CaptionPen {
    HDC dc;
    TFont* font;
    TFont* underlined;
    HFONT plain;
    HFONT marked;
    int escapement;
};

// One line in up to three pieces: before the first "&", the marked character, the rest.
void writeCaptionLine(const CaptionPen& pen, const String& line, int x, int y)
{
    String before = line;
    String mark;
    String after;
    const size_t amp = line.find(u'&');
    if (amp != String::npos && amp + 1 < line.size() && line[amp + 1] != u'&') {
        before = line.substr(0, amp);
        mark = line.substr(amp + 1, 1);
        after = line.substr(amp + 2);
    }
    before = RemoveAccelerators(before);
    after = RemoveAccelerators(after);
    auto write = [&](HFONT f, const String& text) {
        if (text.empty())
            return;
        SelectObject(pen.dc, f);
        TextOutW(pen.dc, x, y, text.c_str(), int(text.size()));
        const SIZE size = ScreenTextExtent(f == pen.marked ? pen.underlined : pen.font, text);
        if (pen.escapement == 900)
            y -= size.cx;
        else if (pen.escapement == 2700)
            y += size.cx;
        else
            x += size.cx;
    };
    write(pen.plain, before);
    write(pen.marked, mark);
    write(pen.plain, after);
}

// Where a caption's block sits in its area.
struct CaptionPlacement {
    TRzTabOrientation tabOrientation;
    TRzHorizontalAlignment horizontal;
    TRzVerticalAlignment vertical;
};

// Level text: the lines one under the other, each aligned on its own.
void writeLevelCaption(const CaptionPen& pen, const CaptionText& text, const CaptionPlacement& placement,
                       const TRect& area, int dx, int dy)
{
    int top = area.Top;
    if (placement.vertical == vaCenter)
        top += (area.Height() - text.block.cy) / 2;
    else if (placement.vertical == vaBottom)
        top = area.Bottom - text.block.cy;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        int x = area.Left;
        if (placement.horizontal == haCenter)
            x += (area.Width() - text.sizes[i].cx) / 2;
        else if (placement.horizontal == haRight)
            x = area.Right - text.sizes[i].cx;
        writeCaptionLine(pen, text.lines[i], x + dx, top + dy);
        top += text.sizes[i].cy;
    }
}

// Turned text: the block is as wide as the lines are high, and as high as the longest line.
void writeTurnedCaption(const CaptionPen& pen, const CaptionText& text, const CaptionPlacement& placement,
                        const TRect& area, int dx, int dy)
{
    int left = area.Left;
    if (placement.horizontal == haCenter)
        left += (area.Width() - text.block.cy) / 2;
    else if (placement.horizontal == haRight)
        left = area.Right - text.block.cy;
    int across = placement.tabOrientation == toRight ? left + text.block.cy : left;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const int along = text.sizes[i].cx;
        int y = 0;
        if (placement.tabOrientation == toRight) {
            y = placement.vertical == vaTop      ? area.Top
                : placement.vertical == vaCenter ? area.Top + (area.Height() - along) / 2
                                                 : area.Bottom - along;
            writeCaptionLine(pen, text.lines[i], across + dx, y + dy);
            across -= text.sizes[i].cy;
        } else {
            y = placement.vertical == vaBottom   ? area.Bottom
                : placement.vertical == vaCenter ? area.Bottom - (area.Height() - along) / 2
                                                 : area.Top + along;
            writeCaptionLine(pen, text.lines[i], across + dx, y + dy);
            across += text.sizes[i].cy;
        }
    }
}

void writeCaption(const CaptionPen& pen, const CaptionText& text, const CaptionPlacement& placement, const TRect& area,
                  int dx, int dy)
{
    if (pen.escapement == 0)
        writeLevelCaption(pen, text, placement, area, dx, dy);
    else
        writeTurnedCaption(pen, text, placement, area, dx, dy);
}

} // namespace

void TRzCustomTabControl::paintCaption(TCanvas* Canvas, int Index, const TRect& Area)
{
    const TRzTabData* tab = m_tabs.Items(Index);
    if (tab->Caption.empty())
        return;
    const bool verticalText = m_textOrientation == orVertical;
    const int escapement = !verticalText ? 0 : m_tabOrientation == toRight ? 2700 : 900;
    TFont font;
    font.Assign(&m_tabFont);
    if (m_boldCurrentTab && Index == m_tabIndex)
        font.SetStyle(font.Style() + TFontStyles{fsBold});
    TFont underlined;
    underlined.Assign(&font);
    underlined.SetStyle(font.Style() + TFontStyles{fsUnderline});
    const CaptionText text = measureCaption(&font, tab->Caption);

    HDC dc = Canvas->Handle();
    SavedDC saved(dc);
    HFONT plain = CreateEscapedFont(&font, escapement);
    HFONT marked = CreateEscapedFont(&underlined, escapement);
    const CaptionPen pen{dc, &font, &underlined, plain, marked, escapement};
    const CaptionPlacement placement{m_tabOrientation, m_textAlignment, m_textAlignmentVertical};
    SetBkMode(dc, TRANSPARENT);
    if (!tab->Enabled) {
        SetTextColor(dc, ColorToRGB(textColor(Index, tsDisabledHighlight, m_textColors.DisabledHighlight())));
        writeCaption(pen, text, placement, Area, 1, 1);
        SetTextColor(dc, ColorToRGB(textColor(Index, tsDisabledShadow, m_textColors.DisabledShadow())));
        writeCaption(pen, text, placement, Area, 0, 0);
    } else {
        SetTextColor(dc, ColorToRGB(enabledCaptionColor(Index)));
        writeCaption(pen, text, placement, Area, 0, 0);
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(plain);
    DeleteObject(marked);

    if (m_showFocusRect && Index == m_tabIndex && Focused())
        Canvas->DrawFocusRect(captionFocusRect(Area, text.block));
}

TColor TRzCustomTabControl::enabledCaptionColor(int Index)
{
    TColor color = m_textColors.Unselected();
    TRzTextStyle style = tsUnselected;
    if (m_hotTrack && Index == m_hotTab) {
        color = m_hotTrackStyle == htsText ? m_hotTrackColor : m_textColors.Selected();
        style = tsHotTrack;
    } else if (Index == m_tabIndex) {
        color = m_textColors.Selected();
        style = tsSelected;
    }
    return textColor(Index, style, color);
}

TRect TRzCustomTabControl::captionFocusRect(const TRect& Area, SIZE Block) const
{
    TRect box = Area;
    if (m_textOrientation != orVertical) {
        box = TRect(Area.Left + (Area.Width() - Block.cx) / 2, Area.Top + (Area.Height() - Block.cy) / 2, 0, 0);
        box.Right = box.Left + Block.cx;
        box.Bottom = box.Top + Block.cy;
    } else {
        box = TRect(Area.Left + (Area.Width() - Block.cy) / 2, Area.Top + (Area.Height() - Block.cx) / 2, 0, 0);
        box.Right = box.Left + Block.cy;
        box.Bottom = box.Top + Block.cx;
    }
    if (horizontalTabs()) {
        shrink(box, -1, 0);
        box.Bottom += 1;
    } else {
        shrink(box, 0, -1);
    }
    if (m_tabStyle == tsRoundCorners) {
        switch (m_tabOrientation) {
        case toTop:
            box.Top += 1;
            break;
        case toLeft:
            box.Left += 2;
            break;
        case toBottom:
            box.Bottom -= 1;
            break;
        case toRight:
            box.Right -= 2;
            break;
        }
    }
    return box;
}

void TRzCustomTabControl::paintTabOutline(TCanvas* Canvas, int Index)
{
    const std::vector<TPoint> shape = TabShape(Index);
    VerifyTabShape(m_tabStyle, m_softCorners, shape.size());
    m_outline.clear();
    outline(OutlineKind::FramePen);
    // The base line belongs to the card's frame.
    const TPoint first = LayoutToControl(shape.front());
    outline(OutlineKind::MoveTo, first.X, first.Y);
    for (size_t i = 1; i < shape.size(); ++i) {
        const TPoint p = LayoutToControl(shape[i]);
        outline(OutlineKind::LineTo, p.X, p.Y);
    }
    runOutline(Canvas);
}

void TRzCustomTabControl::paintCard(TCanvas* Canvas, int Row)
{
    const TRect card = CardRect(Row);
    if (card == TRect())
        return;
    TRect fill = card;
    if (m_showCard) {
        fill.Right += 1;
        fill.Bottom += 1;
    }
    if (!DoPaintCardBackground(Canvas, Row, fill)) {
        const bool colored = m_useColoredTabs && m_tabIndex >= 0 && m_tabIndex < m_tabs.Count();
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(colored ? m_tabs.Items(m_tabIndex)->Color : Color());
        Canvas->FillRect(fill);
    }
    if (!m_showCardFrame)
        return;
    m_outline.clear();
    addCardFrame(card, Row);
    runOutline(Canvas);
}

void TRzCustomTabControl::addCardFrame(const TRect& Card, int Row)
{
    const bool shadow = m_tabOrientation == toTop && m_tabSequence == tsStandard && m_showShadow;
    const int L = Card.Left;
    const int T = Card.Top;
    const int R = shadow ? Card.Right - 2 : Card.Right;
    const int B = shadow ? Card.Bottom - 2 : Card.Bottom;
    // The card's corners in order round the frame, starting with the edge next to the tabs.
    TPoint corners[4];
    switch (m_tabOrientation) {
    case toTop:
        corners[0] = TPoint(L, T), corners[1] = TPoint(R, T), corners[2] = TPoint(R, B), corners[3] = TPoint(L, B);
        break;
    case toBottom:
        corners[0] = TPoint(L, B), corners[1] = TPoint(R, B), corners[2] = TPoint(R, T), corners[3] = TPoint(L, T);
        break;
    case toLeft:
        corners[0] = TPoint(L, T), corners[1] = TPoint(L, B), corners[2] = TPoint(R, B), corners[3] = TPoint(R, T);
        break;
    case toRight:
        corners[0] = TPoint(R, T), corners[1] = TPoint(R, B), corners[2] = TPoint(L, B), corners[3] = TPoint(L, T);
        break;
    }
    outline(OutlineKind::FramePen);
    const bool open = Row == 0 && m_tabIndex >= 0 && m_tabIndex < m_tabs.Count() && m_tabIndex >= m_firstVisibleTab &&
                      TabFullyVisible(m_tabIndex);
    outline(OutlineKind::MoveTo, corners[0].X, corners[0].Y);
    if (open) {
        // The selected tab stays open to its card: the edge stops at its two base points.
        const std::vector<TPoint> shape = TabShape(m_tabIndex);
        TPoint a = LayoutToControl(shape.front());
        TPoint b = LayoutToControl(shape.back());
        auto along = [&](const TPoint& p) { return horizontalTabs() ? p.X : p.Y; };
        if (std::abs(along(a) - along(corners[0])) > std::abs(along(b) - along(corners[0])))
            std::swap(a, b);
        const bool horizontal = horizontalTabs();
        outline(OutlineKind::LineTo, horizontal ? a.X : corners[0].X, horizontal ? corners[0].Y : a.Y);
        outline(OutlineKind::MoveTo, horizontal ? b.X : corners[0].X, horizontal ? corners[0].Y : b.Y);
    }
    outline(OutlineKind::LineTo, corners[1].X, corners[1].Y);
    if (!m_showFullFrame)
        return;
    outline(OutlineKind::LineTo, corners[2].X, corners[2].Y);
    outline(OutlineKind::LineTo, corners[3].X, corners[3].Y);
    outline(OutlineKind::LineTo, corners[0].X, corners[0].Y);
    if (shadow && !m_hotRepaint) {
        const int right = Card.Right;
        const int bottom = Card.Bottom;
        outline(OutlineKind::MoveTo, right - 1, T + 1);
        outline(OutlineKind::InnerShadowTo, right - 1, bottom - 1);
        outline(OutlineKind::InnerShadowTo, L, bottom - 1);
        outline(OutlineKind::MoveTo, right, T);
        outline(OutlineKind::OuterShadowTo, right, bottom);
        outline(OutlineKind::OuterShadowTo, L, bottom);
    }
}

void TRzCustomTabControl::runOutline(TCanvas* Canvas)
{
    TPoint pen;
    for (const OutlineCommand& command : m_outline) {
        switch (command.kind) {
        case OutlineKind::FramePen:
            Canvas->Pen()->SetStyle(psSolid);
            Canvas->Pen()->SetWidth(1);
            Canvas->Pen()->SetColor(FrameColor());
            break;
        case OutlineKind::MoveTo:
            Canvas->MoveTo(command.at.X, command.at.Y);
            pen = command.at;
            break;
        case OutlineKind::LineTo:
            Canvas->LineTo(command.at.X, command.at.Y);
            pen = command.at;
            break;
        case OutlineKind::InnerShadowTo:
        case OutlineKind::OuterShadowTo:
            paintShadowRun(Canvas, pen, command.at, command.kind == OutlineKind::InnerShadowTo ? 30 : 15);
            Canvas->MoveTo(command.at.X, command.at.Y);
            pen = command.at;
            break;
        case OutlineKind::Invalid:
            break;
        }
    }
}

void TRzCustomTabControl::paintShadowRun(TCanvas* Canvas, TPoint From, TPoint To, BYTE Amount)
{
    // The shadow darkens what lies behind the control, whatever the control's own background is. A run is straight
    // (the card's right or bottom edge), so the parent is drawn only under the run, into a strip one pixel thick,
    // blended there in place and put on the canvas in one copy.
    const int left = std::min(From.X, To.X);
    const int top = std::min(From.Y, To.Y);
    const int width = std::abs(To.X - From.X) + 1;
    const int height = std::abs(To.Y - From.Y) + 1;
    TBitmap strip;
    strip.SetSize(width, height);
    const HDC dc = strip.Canvas()->Handle();
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, -left, -top, nullptr);
    DrawParentImage(this, dc, false);
    RestoreDC(dc, saved);
    DeviceSurface surface{};
    if (!GetDeviceSurface(dc, &surface))
        return;
    // The parent is mostly one colour: blend each new colour once.
    uint32_t lastBehind = 0;
    uint32_t lastShadow = 0;
    bool known = false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.bits + size_t(y) * size_t(surface.stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t behind = row[x] & 0xFFFFFFu;
            if (!known || behind != lastBehind) {
                const TColor shadow = BlendColors(
                    clBlack, TColor(RGB((behind >> 16) & 0xFF, (behind >> 8) & 0xFF, behind & 0xFF)), Amount);
                const COLORREF rgb = ColorToRGB(shadow);
                lastBehind = behind;
                lastShadow =
                    0xFF000000u | (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
                known = true;
            }
            row[x] = lastShadow;
        }
    }
    BitBlt(Canvas->Handle(), left, top, width, height, dc, 0, 0, SRCCOPY);
}

// --- input -------------------------------------------------------------------------------------------------

int TRzCustomTabControl::TabAtPos(int X, int Y)
{
    const int count = m_tabs.Count();
    if (count == 0)
        return -1;
    EnsureLayout();
    auto hit = [&](int index) {
        if (!TabFullyVisible(index))
            return false;
        if (!TabControlRect(index).Contains(TPoint(X, Y)))
            return false;
        HRGN region = TabRegion(index);
        return region && PtInRegion(region, X, Y);
    };
    if (m_tabIndex >= 0 && m_tabIndex < count && hit(m_tabIndex))
        return m_tabIndex;
    const int start = std::clamp(m_firstVisibleTab, 0, count - 1);
    for (int k = 0; k < count; ++k) {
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
    m_mouseDownTab = index;
    if (index == -1 || !m_tabs.Items(index)->Enabled)
        return;
    if (TabStop() && index == m_tabIndex && !ComponentState().Contains(csDesigning)) {
        if (CanFocus())
            SetFocus();
        if (!Focused())
            return;
    }
    SetTabIndex(index);
    if (m_tabIndex == index)
        TabClick();
}

int TRzCustomTabControl::keySearch(WORD Key)
{
    const int count = m_tabs.Count();
    const bool reverse = m_tabSequence == tsReverse;
    if (Key == VK_HOME || Key == VK_END) {
        // On the left in standard sequence, and elsewhere in reverse, the row's start is the list's end.
        const bool flipped = m_tabOrientation == toLeft ? !reverse : reverse;
        const bool fromStart = (Key == VK_HOME) != flipped;
        for (int i = fromStart ? 0 : count - 1; i >= 0 && i < count; i += fromStart ? 1 : -1) {
            if (i == m_tabIndex || CanChange(i))
                return i;
        }
        return m_tabIndex;
    }
    const bool backwardKeys = Key == VK_LEFT || Key == VK_UP;
    const bool forward = m_tabOrientation == toLeft ? backwardKeys != reverse : backwardKeys == reverse;
    const int step = forward ? 1 : -1;
    // One round at the most: from no selection the search would never meet the current index again.
    int i = m_tabIndex;
    for (int k = 0; k < count; ++k) {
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
    TCustomControl::KeyDown(Key, Shift);
    if (m_tabs.Count() == 0)
        return;
    if (Key != VK_HOME && Key != VK_END && Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN)
        return;
    const int found = keySearch(Key);
    if (found == m_tabIndex)
        return;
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
        clearHotState();
        if (inTabArea)
            SetHint(u"");
        return;
    }
    if (index == m_hotTab)
        return;
    m_hotTab = index;
    if (m_hotTrack) {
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
        return m_firstVisibleTab < m_tabs.Count() - 1 && last != -1 && !TabFullyVisible(last);
    }
    const int first = firstVisible();
    return m_firstVisibleTab > 0 && first != -1 && !TabFullyVisible(first);
}

bool TRzCustomTabControl::UpRightScrollsForward() const
{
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
            m_firstVisibleTab = i;
        } while (i < count && !TabFullyVisible(i));
    } else {
        do {
            --i;
            m_firstVisibleTab = i;
        } while (i >= 0 && !TabFullyVisible(i));
    }
    if (i < 0 || i >= count) {
        m_firstVisibleTab = old;
        return;
    }
    m_regionCache.Clear();
    InvalidateTabs();
}

TRect TRzCustomTabControl::DropMarkerRect(int Target)
{
    const TRect r = TabControlRect(Target);
    const int f = m_fixedDimension / 2;
    const bool standard = m_tabSequence == tsStandard;
    const bool backwards = standard ? Target < m_tabIndex : Target > m_tabIndex;
    const bool slantsBack = m_tabStyle == tsDoubleSlant || m_tabStyle == tsBackSlant;
    const bool slantsForward = m_tabStyle == tsSingleSlant || m_tabStyle == tsDoubleSlant;
    const bool square = m_tabStyle == tsCutCorner || m_tabStyle == tsRoundCorners;
    TRect marker;
    switch (m_tabOrientation) {
    case toTop:
    case toBottom:
        if (m_tabOrientation == toTop) {
            marker.Top = r.Top - 2;
            marker.Bottom = r.Top + 6;
        } else {
            marker.Top = r.Bottom - 6;
            marker.Bottom = r.Bottom + 2;
        }
        if (backwards) {
            marker.Left = r.Left - 8 + (slantsBack ? f : 0);
            marker.Right = r.Left + 7 + (slantsBack ? f : 0);
        } else {
            const int shift = slantsForward ? -f : square ? 1 : 0;
            marker.Left = r.Right - 7 + shift;
            marker.Right = r.Right + 8 + shift;
        }
        break;
    case toLeft:
        marker.Left = r.Left - 2;
        marker.Right = r.Left + 6;
        if (backwards) {
            const int shift = slantsBack ? -f : square ? 1 : 0;
            marker.Top = r.Bottom - 7 + shift;
            marker.Bottom = r.Bottom + 8 + shift;
        } else {
            marker.Top = r.Top - 8 + (slantsForward ? f : 0);
            marker.Bottom = r.Top + 7 + (slantsForward ? f : 0);
        }
        break;
    case toRight:
        marker.Left = r.Right - 5;
        marker.Right = r.Right + 3;
        if (backwards) {
            marker.Top = r.Top - 8 + (slantsBack ? f + 1 : 0);
            marker.Bottom = r.Top + 7 + (slantsBack ? f + 1 : 0);
        } else {
            const int shift = slantsForward ? -f : square ? 1 : 0;
            marker.Top = r.Bottom - 7 + shift;
            marker.Bottom = r.Bottom + 8 + shift;
        }
        break;
    }
    return marker;
}

// --- tab dragging ------------------------------------------------------------------------------------------

void TRzCustomTabControl::DrawDropMarker(const TRect& Rect)
{
    const int w = Rect.Width();
    const int h = Rect.Height();
    if (w <= 0 || h <= 0)
        return;
    TBitmap mark;
    mark.SetSize(w, h);
    TCanvas* canvas = mark.Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FillRect(TRect(0, 0, w, h));
    // Two black triangles cut the sides away; inverting with black changes nothing, so only the point shows.
    canvas->Brush()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psClear);
    switch (m_tabOrientation) {
    case toTop:
        canvas->Polygon({TPoint(0, 0), TPoint(8, 8), TPoint(0, 8)});
        canvas->Polygon({TPoint(7, 8), TPoint(15, 0), TPoint(15, 8)});
        break;
    case toLeft:
        canvas->Polygon({TPoint(1, 0), TPoint(8, 0), TPoint(8, 8)});
        canvas->Polygon({TPoint(-1, 15), TPoint(8, 7), TPoint(8, 15)});
        break;
    case toBottom:
        canvas->Polygon({TPoint(-1, 8), TPoint(-1, -1), TPoint(8, -1)});
        canvas->Polygon({TPoint(7, -1), TPoint(15, 0), TPoint(15, 8)});
        break;
    case toRight:
        canvas->Polygon({TPoint(0, 0), TPoint(7, 0), TPoint(0, 7)});
        canvas->Polygon({TPoint(0, 7), TPoint(8, 15), TPoint(0, 15)});
        break;
    }
    const TPoint at = ClientToScreen(TPoint(Rect.Left, Rect.Top));
    const HDC screen = GetDC(nullptr);
    BitBlt(screen, at.X, at.Y, w, h, canvas->Handle(), 0, 0, SRCINVERT);
    ReleaseDC(nullptr, screen);
}

void TRzCustomTabControl::eraseDropMarker()
{
    if (!m_dropMarkerShown)
        return;
    DrawDropMarker(m_dropMarkerRect);
    m_dropMarkerShown = false;
}

void TRzCustomTabControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    if (Source != this) {
        TCustomControl::DragOver(Source, X, Y, State, Accept);
        return;
    }
    if (State == dsDragLeave) {
        eraseDropMarker();
        m_dropTarget = -1;
        Accept = false;
        return;
    }
    const int target = TabAtPos(X, Y);
    if (target == -1) {
        if (!m_scrollTimer) {
            m_scrollTimer = New<TTimer>(this);
            m_scrollTimer->SetEnabled(false);
            m_scrollTimer->SetOnTimer([this](TObject*) { autoScrollTick(); });
        }
        if (!m_scrollTimer->Enabled()) {
            m_scrollTimer->SetInterval(kFirstScrollDelay_ms);
            m_scrollTimer->SetEnabled(true);
        }
    }
    Accept = target != -1 && target != m_tabIndex;
    if (target == m_dropTarget)
        return;
    eraseDropMarker();
    m_dropTarget = target;
    if (Accept) {
        m_dropMarkerRect = DropMarkerRect(target);
        DrawDropMarker(m_dropMarkerRect);
        m_dropMarkerShown = true;
    }
}

void TRzCustomTabControl::autoScrollTick()
{
    m_scrollTimer->SetInterval(kScrollDelay_ms);
    if (!Dragging()) {
        m_scrollTimer->SetEnabled(false);
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint at = ScreenToClient(TPoint(cursor.x, cursor.y));
    int direction = 0;
    switch (m_tabOrientation) {
    case toTop:
    case toBottom:
        direction = at.X < 0 ? -1 : at.X >= Width() ? 1 : 0;
        break;
    case toLeft:
        direction = at.Y < 0 ? 1 : at.Y >= Height() ? -1 : 0;
        break;
    case toRight:
        direction = at.Y < 0 ? -1 : at.Y >= Height() ? 1 : 0;
        break;
    }
    if (m_tabSequence == tsReverse)
        direction = -direction;
    if (direction != 0)
        ScrollTabs(direction > 0);
}

void TRzCustomTabControl::DragDrop(TObject* Source, int X, int Y)
{
    if (Source == this) {
        if (m_scrollTimer)
            m_scrollTimer->SetEnabled(false);
        eraseDropMarker();
        m_dropTarget = -1;
        const int target = TabAtPos(X, Y);
        if (target != -1)
            MoveTab(target);
    }
    TCustomControl::DragDrop(Source, X, Y);
}

void TRzCustomTabControl::DoEndDrag(TObject* Target, int X, int Y)
{
    // A drag that ends without a drop (cancelled, or dropped elsewhere) leaves no marker or timer behind.
    if (m_scrollTimer)
        m_scrollTimer->SetEnabled(false);
    eraseDropMarker();
    m_dropTarget = -1;
    TCustomControl::DoEndDrag(Target, X, Y);
}
