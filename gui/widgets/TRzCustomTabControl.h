// The owner-drawn tab strip under the page control: a list of tabs laid out in one or more rows along one edge,
// in one of five shapes, a single row scrolling when it does not fit, and mouse points mapped to tabs through
// cached polygon regions. The layout is lazy: setters mark it dirty and the next paint (or whoever needs
// positions) runs EnsureLayout. GUI thread only.
//
// Layout coordinates: every orientation is laid out as if the tabs stood on top of the card, running along x
// from 0 (the standard sequence) with their rows stacked upwards along y, row 0 next to the card. TabRect
// holds these; LayoutToControl turns them into control coordinates.
#pragma once

#include <gui/widgets/TRzTabColors.h>
#include <gui/widgets/TRzTabData.h>
#include <gui/widgets/TRzTabRegionCache.h>
#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TCustomImageList.h>

#include <functional>
#include <memory>
#include <vector>

enum TRzTabStyle { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant };
enum TRzTabOrientation { toTop, toLeft, toBottom, toRight };
enum TRzTabSequence { tsStandard, tsReverse };
enum TRzTabHotTrackStyle { htsTab, htsText };
enum TRzImagePosition { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };
enum TRzHorizontalAlignment { haLeft, haCenter, haRight };
enum TRzVerticalAlignment { vaTop, vaCenter, vaBottom };
enum TRzTextStyle { tsHotTrack, tsSelected, tsUnselected, tsDisabledHighlight, tsDisabledShadow };

using TRzTabChangingEvent = std::function<void(TObject* Sender, int NewIndex, bool& AllowChange)>;
using TRzTabCloseEvent = std::function<void(TObject* Sender, bool& AllowClose)>;
using TRzGetTextColorEvent =
    std::function<void(TObject* Sender, int TabIndex, TRzTextStyle Style, TColor& Color, bool& Handled)>;
using TRzPaintBackgroundEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool& Handled)>;
using TRzPaintCardBackgroundEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, int Row, const TRect& Rect, bool& Handled)>;
using TRzPaintTabBackgroundEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, int TabIndex, const TRect& Rect, bool& Handled)>;
using TRzTabOrderChangeEvent = std::function<void(TObject* Sender, int OldIndex, int NewIndex)>;

class TTimer;
class TRzTabScroller;
class TRzTabCloseButton;
class TRzTabMenuButton;

class TRzCustomTabControl : public TCustomControl {
public:
    explicit TRzCustomTabControl(TComponent* AOwner);
    ~TRzCustomTabControl() override;

    bool AlignTabs() const { return m_alignTabs; }
    virtual void SetAlignTabs(bool Value) { layoutProperty(m_alignTabs, Value); }
    bool AllowTabDragging() const { return m_allowTabDragging; }
    virtual void SetAllowTabDragging(bool Value) { m_allowTabDragging = Value; }
    TColor BackgroundColor() const { return m_backgroundColor; }
    // Stops following the parent's colour.
    virtual void SetBackgroundColor(TColor Value);
    bool BoldCurrentTab() const { return m_boldCurrentTab; }
    virtual void SetBoldCurrentTab(bool Value) { layoutProperty(m_boldCurrentTab, Value); }
    bool UseColoredTabs() const { return m_useColoredTabs; }
    virtual void SetUseColoredTabs(bool Value) { repaintProperty(m_useColoredTabs, Value); }
    int CutCornerSize() const { return m_cutCornerSize; }
    virtual void SetCutCornerSize(int Value);
    TColor FlatColor() const { return m_flatColor; }
    virtual void SetFlatColor(TColor Value) { repaintProperty(m_flatColor, Value); }
    int FlatColorAdjustment() const { return m_flatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value) { repaintProperty(m_flatColorAdjustment, Value); }
    TRzHorizontalAlignment ImageAlignment() const { return m_imageAlignment; }
    virtual void SetImageAlignment(TRzHorizontalAlignment Value) { layoutProperty(m_imageAlignment, Value); }
    TRzVerticalAlignment ImageAlignmentVertical() const { return m_imageAlignmentVertical; }
    virtual void SetImageAlignmentVertical(TRzVerticalAlignment Value)
    {
        layoutProperty(m_imageAlignmentVertical, Value);
    }
    int ImageMargin() const { return m_imageMargin; }
    virtual void SetImageMargin(int Value) { layoutNonNegative(m_imageMargin, Value); }
    TRzImagePosition ImagePosition() const { return m_imagePosition; }
    virtual void SetImagePosition(TRzImagePosition Value) { layoutProperty(m_imagePosition, Value); }
    bool HotTrack() const { return m_hotTrack; }
    virtual void SetHotTrack(bool Value);
    TColor HotTrackColor() const { return m_hotTrackColor; }
    virtual void SetHotTrackColor(TColor Value) { repaintProperty(m_hotTrackColor, Value); }
    TRzHotTrackColorType HotTrackColorType() const { return m_hotTrackColorType; }
    virtual void SetHotTrackColorType(TRzHotTrackColorType Value) { repaintProperty(m_hotTrackColorType, Value); }
    TRzTabHotTrackStyle HotTrackStyle() const { return m_hotTrackStyle; }
    virtual void SetHotTrackStyle(TRzTabHotTrackStyle Value) { repaintProperty(m_hotTrackStyle, Value); }
    TCustomImageList* Images() const { return m_images; }
    // Follows the list's changes (repaint) and its end (the property empties).
    virtual void SetImages(TCustomImageList* Value);
    int Margin() const { return m_margin; }
    virtual void SetMargin(int Value) { layoutNonNegative(m_margin, Value); }
    bool MultiLine() const { return m_multiLine; }
    virtual void SetMultiLine(bool Value) { layoutProperty(m_multiLine, Value); }
    bool ParentBackgroundColor() const { return m_parentBackgroundColor; }
    // On: the parent's colour is fetched again.
    virtual void SetParentBackgroundColor(bool Value);
    int RowIndent() const { return m_rowIndent; }
    virtual void SetRowIndent(int Value) { layoutNonNegative(m_rowIndent, Value); }
    int RowOverlap() const { return m_rowOverlap; }
    virtual void SetRowOverlap(int Value) { layoutNonNegative(m_rowOverlap, Value); }
    bool ShowCardFrame() const { return m_showCardFrame; }
    virtual void SetShowCardFrame(bool Value) { layoutProperty(m_showCardFrame, Value); }
    bool ShowCloseButton() const { return m_showCloseButton; }
    // On makes the close button the first time; it shows while on.
    virtual void SetShowCloseButton(bool Value);
    bool ShowMenuButton() const { return m_showMenuButton; }
    // On makes the menu button the first time; it shows while on.
    virtual void SetShowMenuButton(bool Value);
    bool ShowFocusRect() const { return m_showFocusRect; }
    virtual void SetShowFocusRect(bool Value);
    bool ShowFullFrame() const { return m_showFullFrame; }
    // Off also turns the shadow off (the shadow needs the full frame).
    virtual void SetShowFullFrame(bool Value);
    bool ShowShadow() const { return m_showShadow; }
    // On also turns the full frame on.
    virtual void SetShowShadow(bool Value);
    bool SoftCorners() const { return m_softCorners; }
    virtual void SetSoftCorners(bool Value) { layoutProperty(m_softCorners, Value); }
    int TabOverlap() const { return m_tabOverlap; }
    virtual void SetTabOverlap(int Value) { layoutProperty(m_tabOverlap, Value); }
    TOrientation TextOrientation() const { return m_textOrientation; }
    // Outside loading, a font that cannot be rotated becomes "Verdana".
    virtual void SetTextOrientation(TOrientation Value);
    TRzTabColors* TabColors() { return &m_tabColors; }
    void SetTabColors(TRzTabColors* Value) { m_tabColors.Assign(Value); }
    TRzTextColors* TextColors() { return &m_textColors; }
    void SetTextColors(TRzTextColors* Value) { m_textColors.Assign(Value); }
    int TabHeight() const { return m_tabHeight; }
    virtual void SetTabHeight(int Value) { layoutNonNegative(m_tabHeight, Value); }
    bool TabHints() const { return m_tabHints; }
    virtual void SetTabHints(bool Value);
    int TabIndex() const { return m_tabIndex; }
    // Out of range becomes -1; OnChanging may veto (not while ChangingSilently); multi-line rows rotate so
    // the selected row stands in front.
    virtual void SetTabIndex(int Value);
    TRzTabOrientation TabOrientation() const { return m_tabOrientation; }
    virtual void SetTabOrientation(TRzTabOrientation Value) { layoutProperty(m_tabOrientation, Value); }
    TRzTabSequence TabSequence() const { return m_tabSequence; }
    virtual void SetTabSequence(TRzTabSequence Value) { layoutProperty(m_tabSequence, Value); }
    TRzTabStyle TabStyle() const { return m_tabStyle; }
    virtual void SetTabStyle(TRzTabStyle Value) { layoutProperty(m_tabStyle, Value); }
    int TabWidth() const { return m_tabWidth; }
    virtual void SetTabWidth(int Value) { layoutNonNegative(m_tabWidth, Value); }
    TRzHorizontalAlignment TextAlignment() const { return m_textAlignment; }
    virtual void SetTextAlignment(TRzHorizontalAlignment Value) { layoutProperty(m_textAlignment, Value); }
    TRzVerticalAlignment TextAlignmentVertical() const { return m_textAlignmentVertical; }
    virtual void SetTextAlignmentVertical(TRzVerticalAlignment Value)
    {
        layoutProperty(m_textAlignmentVertical, Value);
    }
    bool Transparent() const { return m_transparent; }
    virtual void SetTransparent(bool Value) { repaintProperty(m_transparent, Value); }
    bool UseGradients() const { return m_useGradients; }
    virtual void SetUseGradients(bool Value) { repaintProperty(m_useGradients, Value); }

    TRzTabDataList* Tabs() { return &m_tabs; }
    // Appends a visible, enabled tab and requests a layout.
    TRzTabData* AddTab(const String& Caption);

    // The layout, run now when it is out of date.
    void EnsureLayout();
    bool ShowCard() const { return m_showCard; }
    virtual void SetShowCard(bool Value) { layoutProperty(m_showCard, Value); }
    int FixedDimension() const { return m_fixedDimension; }
    int RowCount() const { return m_rowCount; }
    int FirstVisibleTab() const { return m_firstVisibleTab; }
    void SetFirstVisibleTab(int Value);
    bool ScrollerNeeded() const { return m_scrollerNeeded; }
    bool LayoutDirty() const { return m_layoutDirty; }
    int HotTab() const { return m_hotTab; }
    bool ChangingSilently() const { return m_changingSilently; }
    TRect DisplayRectCache() const { return m_displayRectCache; }
    TRzTabRegionCache* RegionCache() { return &m_regionCache; }

    // The geometry of the last layout (see the class comment for the two frames).
    // Content size of one tab before its shape is added.
    SIZE TabContentSize(int Index);
    // Size of one tab from its content size, the positive TabWidth and TabHeight winning.
    SIZE TabSizeFromContent(SIZE Content) const;
    // How far neighbouring tabs of thickness X overlap.
    int Overlap(int X) const;
    // The tab band's thickness along the card.
    int TabBandThickness();
    TRect BaseRect();
    TRect TabAreaRect();
    int TabAreaLength();
    TRect CardRect(int Row);
    TRect DisplayRect();
    int ScrollOffset() const;
    TPoint LayoutToControl(const TPoint& Point);
    TRect LayoutRectToControl(const TRect& Rect);
    bool TabFullyVisible(int Index);
    int ButtonSize();
    TRect CloseButtonRect();
    TRect MenuButtonRect();
    TRect ScrollerRect();
    // The outline of a tab in layout coordinates (see the table of shapes in the class file).
    std::vector<TPoint> TabShape(int Index);
    // The tab's hit region in control coordinates, cached; null when its shape has two points or fewer.
    HRGN TabRegion(int Index);
    // The tab's rectangle in control coordinates, row indent included.
    TRect TabControlRect(int Index);
    // Where a tab's image and caption go, in control coordinates.
    TRect ContentRect(int Index);
    // Throws when an outline of Style would not have Count points.
    static void VerifyTabShape(TRzTabStyle Style, bool Soft, size_t Count);

    // The tab under a client point (the selected tab tested first), or -1.
    int TabAtPos(int X, int Y);
    // Moves FirstVisibleTab by one tab's worth when the row scrolls.
    void ScrollTabs(bool Forward);
    // Whether ScrollTabs(Forward) would move the row.
    bool CanScrollTabs(bool Forward);
    // Whether the scroller's up/right half scrolls forward (towards the list's end).
    bool UpRightScrollsForward() const;
    // The companion buttons, null until first needed; the control owns them.
    TRzTabScroller* Scroller() const { return m_scroller; }
    TRzTabCloseButton* CloseButton() const { return m_closeButton; }
    TRzTabMenuButton* MenuButton() const { return m_menuButton; }
    // Where the drop marker goes for a tab dragged onto Target, in control coordinates.
    TRect DropMarkerRect(int Target);
    // Inverts the marker's pixels on the screen at Rect (control coordinates): drawn again, it is gone.
    void DrawDropMarker(const TRect& Rect);
    // The tab a dragged tab would be dropped on (-1: none), and whether its marker shows.
    int DropTarget() const { return m_dropTarget; }
    bool DropMarkerShown() const { return m_dropMarkerShown; }
    static constexpr UINT kFirstScrollDelay_ms = 400;
    static constexpr UINT kScrollDelay_ms = 300;

    // One step of an outline: the frame pen, a move, a line, or a shadow run from the current position, each
    // pixel the parent's image blended towards black (30 inner, 15 outer).
    enum class OutlineKind { Invalid, FramePen, MoveTo, LineTo, InnerShadowTo, OuterShadowTo };
    struct OutlineCommand {
        OutlineKind kind = OutlineKind::Invalid;
        TPoint at;
    };
    // The commands of the last outline drawn (a tab's or a card's).
    const std::vector<OutlineCommand>& OutlineCommands() const { return m_outline; }
    TColor FrameColor() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnPageChange;
    TNotifyEvent OnTabClick;
    TRzTabChangingEvent OnChanging;
    TRzTabCloseEvent OnClose;
    TRzGetTextColorEvent OnGetTextColor;
    TRzPaintBackgroundEvent OnPaintBackground;
    TRzPaintCardBackgroundEvent OnPaintCardBackground;
    TRzPaintTabBackgroundEvent OnPaintTabBackground;
    TRzTabOrderChangeEvent OnTabOrderChange;

    void Dispatch(TMessage& Message) override;
    // Clears HotRepaint, then repaints.
    virtual void InvalidateTabs();
    // What the close button, tab dragging and the page switches do; the base has no pages.
    virtual void CloseActiveTab() {}
    virtual void MoveTab(int /*NewIndex*/) {}
    virtual void HideAllTabs() {}
    virtual void ShowAllTabs() {}

protected:
    virtual void DoChanging(int NewIndex, bool& AllowChange);
    virtual void DoGetTextColor(int TabIndex, TRzTextStyle Style, TColor& Color, bool& Handled);
    virtual void RequestLayout() { SetLayoutDirty(true); }
    virtual void TabClick();
    virtual bool DoPaintBackground(TCanvas* Canvas, const TRect& Rect);
    virtual bool DoPaintCardBackground(TCanvas* Canvas, int Row, const TRect& Rect);
    virtual bool DoPaintTabBackground(TCanvas* Canvas, int TabIndex, const TRect& Rect);
    virtual void SetLayoutDirty(bool Flag);
    // -1 or at least 1 reach the cache; anything else is ignored.
    virtual void SetRegionCacheCapacity(int Value);
    virtual void Change();
    virtual void DoTabOrderChange(int OldIndex, int NewIndex);
    virtual void PageChange();
    // Without an OnClose handler nothing closes.
    virtual bool CanClose();
    virtual bool CanChange(int NewIndex);

    void Loaded() override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // A tab dragged within the control: the marker shows where it would go, and the row scrolls while the
    // mouse is beyond its ends.
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool m_hotRepaint = false;
    int m_hotTab = -1;

private:
    template<typename T>
    void layoutProperty(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        RequestLayout();
    }
    template<typename T>
    void repaintProperty(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        InvalidateTabs();
    }
    void layoutNonNegative(int& field, int value)
    {
        if (value >= 0)
            layoutProperty(field, value);
    }

    bool horizontalTabs() const { return m_tabOrientation == toTop || m_tabOrientation == toBottom; }
    bool selectable(int Index) const;
    int visibleCount() const;
    int firstVisible() const;
    int lastVisible() const;
    // The length along the row and the thickness of a tab size.
    int lengthOf(SIZE Size) const { return horizontalTabs() ? Size.cx : Size.cy; }
    SIZE captionExtent(const String& Caption);
    SIZE minimumExtent();
    void computeLayout();
    int countRows(const std::vector<int>& Lengths, int RowLength);
    void placeRows(const std::vector<int>& Lengths);
    void alignRows();
    void rotateRows();
    void fixFirstVisibleTab();
    void fixSelection();
    void useFontForCaptions();
    void fetchParentBackground();
    void imagesChanged();
    void paintTabsAndCards(TCanvas* Canvas);
    void paintTab(TCanvas* Canvas, int Index);
    void paintTabBackground(TCanvas* Canvas, int Index, const TRect& Rect);
    void paintTabContents(TCanvas* Canvas, int Index);
    void paintCaption(TCanvas* Canvas, int Index, const TRect& Area);
    TColor textColor(int Index, TRzTextStyle Style, TColor Color);
    // The colour of an enabled tab's caption: hot, selected or not, as the text colour event leaves it.
    TColor enabledCaptionColor(int Index);
    // The focus rectangle around a caption block of size Block (width along the text) in Area.
    TRect captionFocusRect(const TRect& Area, SIZE Block) const;
    void paintHotBar(TCanvas* Canvas, int Index, const TRect& Rect);
    void paintTabOutline(TCanvas* Canvas, int Index);
    void paintCard(TCanvas* Canvas, int Row);
    void addCardFrame(const TRect& Card, int Row);
    void runOutline(TCanvas* Canvas);
    // Darkens the straight run From..To (both ends in) by Amount towards black over what lies behind the control.
    void paintShadowRun(TCanvas* Canvas, TPoint From, TPoint To, BYTE Amount);
    int keySearch(WORD Key);
    bool selectAccelerator(WPARAM Key);
    void clearHotState();
    void stopHotTimer();
    // Sizes, shows or hides the companion buttons where the layout puts them.
    void placeButtons();
    void closeClicked();
    void eraseDropMarker();
    void autoScrollTick();
    void outline(OutlineKind Kind, int X = 0, int Y = 0) { m_outline.push_back({Kind, TPoint(X, Y)}); }

    TRzTabDataList m_tabs;
    TRzTabColors m_tabColors{this};
    TRzTextColors m_textColors{this};
    TRzTabRegionCache m_regionCache;
    TFont m_tabFont;
    TChangeLink m_imagesLink;
    TCustomImageList* m_images = nullptr;

    bool m_alignTabs = false;
    bool m_allowTabDragging = false;
    TColor m_backgroundColor = clBtnFace;
    bool m_boldCurrentTab = false;
    bool m_useColoredTabs = false;
    int m_cutCornerSize = 6;
    TColor m_flatColor = clBtnShadow;
    int m_flatColorAdjustment = 0;
    TRzHorizontalAlignment m_imageAlignment = haCenter;
    TRzVerticalAlignment m_imageAlignmentVertical = vaCenter;
    int m_imageMargin = 2;
    TRzImagePosition m_imagePosition = ipLeft;
    bool m_hotTrack = true;
    TColor m_hotTrackColor = TColor(0x00149BF0);
    TRzHotTrackColorType m_hotTrackColorType = htctActual;
    TRzTabHotTrackStyle m_hotTrackStyle = htsTab;
    int m_margin = 0;
    bool m_multiLine = false;
    bool m_parentBackgroundColor = true;
    int m_rowIndent = 5;
    int m_rowOverlap = 5;
    bool m_showCardFrame = true;
    bool m_showCloseButton = false;
    bool m_showMenuButton = false;
    bool m_showFocusRect = true;
    bool m_showFullFrame = true;
    bool m_showShadow = true;
    bool m_softCorners = false;
    int m_tabOverlap = -1;
    TOrientation m_textOrientation = orHorizontal;
    int m_tabHeight = 0;
    bool m_tabHints = false;
    int m_tabIndex = -1;
    TRzTabOrientation m_tabOrientation = toTop;
    TRzTabSequence m_tabSequence = tsStandard;
    TRzTabStyle m_tabStyle = tsSingleSlant;
    int m_tabWidth = 0;
    TRzHorizontalAlignment m_textAlignment = haCenter;
    TRzVerticalAlignment m_textAlignmentVertical = vaCenter;
    bool m_transparent = false;
    bool m_useGradients = true;

    bool m_showCard = true;
    int m_fixedDimension = 0;
    int m_rowCount = 1;
    int m_firstVisibleTab = 0;
    bool m_scrollerNeeded = false;
    bool m_layoutDirty = true;
    bool m_changingSilently = false;
    TRect m_displayRectCache;
    int m_regionCacheCapacity = 1;
    TBitmap m_offscreen;
    std::vector<OutlineCommand> m_outline;
    bool m_painted = false;
    bool m_hotTimer = false;
    TRzTabScroller* m_scroller = nullptr;
    TRzTabCloseButton* m_closeButton = nullptr;
    TRzTabMenuButton* m_menuButton = nullptr;
    int m_dropTarget = -1;
    TRect m_dropMarkerRect;
    bool m_dropMarkerShown = false;
    TTimer* m_scrollTimer = nullptr;
    int m_mouseDownTab = -1;
    // The design-time hint, restored when tab hints end.
    String m_designHint;
};
