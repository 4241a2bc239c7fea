// Painting the tab control: the background, the tabs with their images, captions and hot bars, the cards
// with their frames and the shadow, all through one offscreen bitmap.
#include <gui/widgets/TRzCustomTabControl.h>

#include <gui/widgets/TRzCustomTabControlInternal.h>
#include <gui/widgets/TRzTabCloseButton.h>
#include <gui/widgets/TRzTabMenuButton.h>
#include <gui/widgets/TRzTabScroller.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/ParentImage.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/vcl/Exception.h>

#include <algorithm>
#include <cstdlib>

using tabcontrol::captionLines;
using tabcontrol::offset;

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
        // When this throws, the destructor does not run, so there is no restore without a save.
        if (SaveDC(dc) == 0)
            throw Exception(u"Error saving device context");
    }
    // -1 restores the latest saved state, so other saves made within the scope must be restored
    // before it ends.
    ~SavedDC() { RestoreDC(m_dc, -1); }
    // A copy would restore the same DC a second time.
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC m_dc;
};

// Rectangles that merely touch do not intersect: 0..10 and 10..20 give 10 < 10, which is false. An
// empty rectangle intersects nothing.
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

// Guards the outline code, which reads the shape's first point without asking whether there is
// one. Soft corners add points to the slanted styles: a double slant has 4 plain and 6 soft. The
// other two styles have a fixed count.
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
    // Back rows are set sideways, by 20 pixels for row 2 with an indent of 10. This happens in
    // layout coordinates, before the conversion, so one horizontal offset serves the four
    // orientations.
    offset(rect, m_tabSequence == tsStandard ? indent : -indent, 0);
    return LayoutRectToControl(rect);
}

// The area left for image and caption: the tab's rectangle less what the slants, corners and
// borders of its style take. Only the rectangle is worked out here; paintTabContents divides it
// between image and text.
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
            // The slanting end loses its room and the rest moves over by 3. With o = 4, a top tab
            // of 0..100 by 0..24 ends, after the last shrink below, as 5..91 by 4..22.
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
            // The three steps add up to o on the left and o - 2 on the right: with o = 4, 0..100
            // becomes 4..98.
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
                // The cut corners cost width for level text here, and height for turned text
                // below. With c = 5 a top tab of 0..100 by 0..24 ends as 9..91 by 5..22.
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
        // The wider inset of 4 lies at the ends of the text, the narrower one of 2 along its
        // sides.
        if (verticalText)
            shrink(r, 2, 4);
        else
            shrink(r, 4, 2);
        break;
    case tsBackSlant:
        shrink(r, 1, 1);
        if (horizontal) {
            // The slant is at the other end than in tsSingleSlant, so the room comes off the left,
            // and the shift goes the other way.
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
    // One more pixel on each side, for every style.
    shrink(r, 1, 1);
    return r;
}

void TRzCustomTabControl::Paint()
{
    m_painted = true;
    // The tab rectangles used from here on come from the layout, so this precedes the drawing.
    EnsureLayout();
    // The bitmap is kept between paints and resized only when the control's size has changed.
    if (m_offscreen.Width() != Width() || m_offscreen.Height() != Height())
        m_offscreen.SetSize(Width(), Height());
    TCanvas* canvas = m_offscreen.Canvas();
    const TRect client(0, 0, Width(), Height());
    // True means that the background has been painted already, and the control's own is left out.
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
    // The finished picture reaches the window in one copy, so the layers painted one over another
    // do not flicker.
    Canvas()->CopyRect(client, canvas, client);
}

void TRzCustomTabControl::placeButtons()
{
    // While the control is still being loaded its properties may be incomplete, so the buttons
    // wait for a later paint.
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
    // The scroller is created at the first need and then kept; when it is no longer needed it is
    // just hidden, at the end of this method.
    if (m_scrollerNeeded && !m_scroller) {
        m_scroller = New<TRzTabScroller>(this);
        // The buttons know only up/right and down/left. Which of them leads to higher indexes is
        // asked at each click, so a changed orientation or sequence needs no new handlers.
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
    // CanClose is asked only when a tab is selected, and may refuse.
    if (m_tabIndex >= 0 && CanClose())
        CloseActiveTab();
}

void TRzCustomTabControl::paintTabsAndCards(TCanvas* Canvas)
{
    const int count = m_tabs.Count();
    int start = 0;
    // Finds the first visible tab of the front row, the one nearest the viewer among the
    // unselected tabs. Without one, start stays 0.
    for (int i = 0; i < count; ++i) {
        if (m_tabs.Items(i)->Visible && m_tabs.Items(i)->Row == 0) {
            start = i;
            break;
        }
    }
    // Back rows first, each card after its row's tabs; within a row from the highest index down.
    int lastRow = -1;
    for (int k = 1; k <= count; ++k) {
        // Walks backwards round the list and ends at start: with 5 tabs and start 2 the order is
        // 1, 0, 4, 3, 2.
        const int index = ((start - k) % count + count) % count;
        const TRzTabData* tab = m_tabs.Items(index);
        if (!tab->Visible || !TabFullyVisible(index) || index < m_firstVisibleTab || index == m_tabIndex)
            continue;
        // A smaller row number means that the row behind is finished. Its card goes on now, so
        // that the tabs of the nearer row can cover it.
        if (lastRow != -1 && tab->Row < lastRow)
            paintCard(Canvas, lastRow);
        paintTab(Canvas, index);
        lastRow = tab->Row;
    }
    // The last tab painted may belong to a back row, for instance when the front row shows nothing
    // but the selected tab. That row still needs its card; row 0 gets its own below.
    if (lastRow >= 1)
        paintCard(Canvas, lastRow);
    // The selected tab comes after the others so that it lies over its neighbours, and before the
    // front card, whose frame leaves a gap for it.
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
    // A tab outside the area to be painted costs no region and no drawing.
    if (!intersects(rect, TRect(clip)))
        return;
    HRGN region = TabRegion(Index);
    {
        // The scope ends before the outline is drawn. The outline runs along the region's edge,
        // and the clipping would cut parts of it away.
        SavedDC saved(dc);
        // Without a region the tab is painted unclipped. SelectClipRgn works with a copy, so the
        // region itself stays usable.
        if (region)
            SelectClipRgn(dc, region);
        paintTabBackground(Canvas, Index, rect);
        paintTabContents(Canvas, Index);
    }
    paintTabOutline(Canvas, Index);
}

void TRzCustomTabControl::paintTabBackground(TCanvas* Canvas, int Index, const TRect& Rect)
{
    // True means that the background is done, and neither colour nor gradient is applied.
    if (DoPaintTabBackground(Canvas, Index, Rect))
        return;
    const TRzTabData* tab = m_tabs.Items(Index);
    TColor selected = Color();
    TColor outer = m_tabColors.Unselected();
    TColor inner = m_tabColors.Shadow();
    if (m_useColoredTabs) {
        selected = outer = tab->Color;
        // The gradient runs to a darker shade of the tab's own colour, and for pure white to the
        // button face colour.
        inner = ColorToRGB(tab->Color) == RGB(255, 255, 255) ? clBtnFace : DarkerColor(tab->Color, 30);
    }
    Canvas->Brush()->SetStyle(bsSolid);
    // The selected tab is filled flat with the colour paintCard uses, so that the two look like
    // one surface. The others are flat too without gradients or on a display with few colours.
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
        // The two colours change places against toTop, so that the gradient is mirrored with the
        // tab; toRight does the same against toLeft.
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
        // Text gives way only if this tab has an image. With content from 10, an image 16 wide and
        // a margin of 4, the image takes 10..26 and the text starts at 30.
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
    // Both areas stay the whole content, and the caption, painted last, lies over the image.
    case ipStretch:
        break;
    }
    // Painted between background and contents, while the tab's region still clips, so the bar
    // follows the tab's shape and stays under image and caption.
    if (m_hotTrack && m_hotTrackStyle == htsTab && (Index == m_hotTab || Index == m_tabIndex))
        paintHotBar(Canvas, Index, TabControlRect(Index));
    if (m_images) {
        int image = tab->ImageIndex;
        bool enabledLook = tab->Enabled;
        // A tab with its own disabled image shows that one in the normal look; otherwise the usual
        // image is drawn in the disabled look.
        if (tab->DisabledIndex != -1) {
            image = tab->Enabled ? tab->ImageIndex : tab->DisabledIndex;
            enabledLook = true;
        }
        if (image != -1) {
            int x = imageArea.Left;
            int y = imageArea.Top;
            if (m_imagePosition != ipStretch) {
                // Beside the text the image area is exactly as wide as the image, so horizontal
                // alignment has no effect there. Vertically, an image 16 high in an area of 24
                // moves down by 4.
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
    // Grown by a pixel so that the bar's outer edge falls outside the tab, where the clipping
    // takes it away. For a top tab starting at 10 the bar covers 9 to 15.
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
    // The hot colour wins when the selected tab is also the hot one.
    if (Index == m_hotTab)
        color = m_hotTrackColorType == htctActual ? m_hotTrackColor : ComplementaryColor(m_hotTrackColor, 140);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(color);
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Rectangle(bar);
    // The canvas is shared with the painting that follows, so the clear pen must not stay behind.
    Canvas->Pen()->SetStyle(psSolid);
}

// The handler works on a copy: what it puts there counts only if it also reports the colour as
// handled, otherwise the default stands.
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
    // Runs parallel to sizes: entry i of the one belongs to entry i of the other.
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
        // An empty line has no extent of its own and takes the height of a letter, so that blank
        // lines keep their space.
        SIZE size = line.empty() ? SIZE{0, lineHeight} : ScreenTextExtent(font, RemoveAccelerators(line));
        text.sizes.push_back(size);
        // The block is as wide as the longest line and as high as the lines together: 40 by 13 and
        // 60 by 13 give 60 by 26.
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
    // Both handles belong to paintCaption, which creates them and deletes them after writing.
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
    // A "&" at the end of the line or before another "&" marks nothing, and the line is written in
    // one piece. "Save &As" splits into "Save ", "A" and "s".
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
        // Measured with the unturned font, whose width is the distance along the text. The next
        // piece then starts that much further: upwards at 900, downwards at 2700, else to the
        // right.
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
        // dx and dy shift just the output, so the highlight and the text written over it share one
        // placement.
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
    // Text turned by 2700 spreads to the left of its starting point, so on the right side the
    // first line starts at the block's right edge and the next ones move left. With left = 10 and
    // two lines of 13 they start at 36 and 23.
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
    // Turned captions read downwards on the right side and upwards on the others.
    // writeTurnedCaption chooses its direction by the same orientation, so the two have to agree.
    const int escapement = !verticalText ? 0 : m_tabOrientation == toRight ? 2700 : 900;
    TFont font;
    // A working copy, so that bold and underline do not change the control's own font.
    font.Assign(&m_tabFont);
    if (m_boldCurrentTab && Index == m_tabIndex)
        font.SetStyle(font.Style() + TFontStyles{fsBold});
    TFont underlined;
    underlined.Assign(&font);
    underlined.SetStyle(font.Style() + TFontStyles{fsUnderline});
    // Measured after bold is set, because bold text is usually wider.
    const CaptionText text = measureCaption(&font, tab->Caption);

    HDC dc = Canvas->Handle();
    // Brings text colour, background mode and font selection back when the method ends, also on an
    // exception.
    SavedDC saved(dc);
    HFONT plain = CreateEscapedFont(&font, escapement);
    HFONT marked = CreateEscapedFont(&underlined, escapement);
    const CaptionPen pen{dc, &font, &underlined, plain, marked, escapement};
    const CaptionPlacement placement{m_tabOrientation, m_textAlignment, m_textAlignmentVertical};
    SetBkMode(dc, TRANSPARENT);
    if (!tab->Enabled) {
        // Disabled text looks engraved: the highlight is written first, one pixel right and down,
        // and the shadow colour over it.
        SetTextColor(dc, ColorToRGB(textColor(Index, tsDisabledHighlight, m_textColors.DisabledHighlight())));
        writeCaption(pen, text, placement, Area, 1, 1);
        SetTextColor(dc, ColorToRGB(textColor(Index, tsDisabledShadow, m_textColors.DisabledShadow())));
        writeCaption(pen, text, placement, Area, 0, 0);
    } else {
        SetTextColor(dc, ColorToRGB(enabledCaptionColor(Index)));
        writeCaption(pen, text, placement, Area, 0, 0);
    }
    // GDI does not delete a font while it is selected, so a stock font takes its place first.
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
    // Being hot outranks being selected. Unless the style is htsText, a hot caption takes the
    // selected colour, but the handler is still told that it is hot.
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
        // A block of 60 by 14 in an area of 0..100 by 0..20 gives 20..80 by 3..17; on horizontal
        // tabs the steps below widen this to 19..81 by 3..18.
        box = TRect(Area.Left + (Area.Width() - Block.cx) / 2, Area.Top + (Area.Height() - Block.cy) / 2, 0, 0);
        box.Right = box.Left + Block.cx;
        box.Bottom = box.Top + Block.cy;
    } else {
        // Turned text swaps the measures: the block's height becomes the box's width.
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
    // With round corners the box gives up a little on the side away from the card.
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
    // Must come before shape.front(), which needs at least one point.
    VerifyTabShape(m_tabStyle, m_softCorners, shape.size());
    // The command list is a member shared with paintCard, so whoever fills it empties it first and
    // runs it before the other starts.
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
    // An empty rectangle means that this row has no card.
    if (card == TRect())
        return;
    TRect fill = card;
    if (m_showCard) {
        // FillRect leaves out the right and bottom edges, but the frame is drawn on them. A card
        // ending at 200 is filled to 201, so that column 200 is covered.
        fill.Right += 1;
        fill.Bottom += 1;
    }
    if (!DoPaintCardBackground(Canvas, Row, fill)) {
        const bool colored = m_useColoredTabs && m_tabIndex >= 0 && m_tabIndex < m_tabs.Count();
        Canvas->Brush()->SetStyle(bsSolid);
        // With coloured tabs the card takes the selected tab's colour, which joins the two; this
        // applies to the cards of the back rows as well.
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
    // The frame makes room for two shadow lines inside the card's rectangle: with Right = 200 the
    // frame runs at 198, the inner shadow at 199 and the outer one at 200.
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
    // The same conditions under which paintTabsAndCards paints the selected tab. A gap without the
    // tab above it would be a hole in the frame.
    const bool open = Row == 0 && m_tabIndex >= 0 && m_tabIndex < m_tabs.Count() && m_tabIndex >= m_firstVisibleTab &&
                      TabFullyVisible(m_tabIndex);
    outline(OutlineKind::MoveTo, corners[0].X, corners[0].Y);
    if (open) {
        // The selected tab stays open to its card: the edge stops at its two base points.
        const std::vector<TPoint> shape = TabShape(m_tabIndex);
        TPoint a = LayoutToControl(shape.front());
        TPoint b = LayoutToControl(shape.back());
        auto along = [&](const TPoint& p) { return horizontalTabs() ? p.X : p.Y; };
        // Makes a the base point nearer to the first corner, whichever way the shape runs. With
        // the corner at 0 and base points at 40 and 90, the edge is drawn from 0 to 40 and from 90
        // on.
        if (std::abs(along(a) - along(corners[0])) > std::abs(along(b) - along(corners[0])))
            std::swap(a, b);
        const bool horizontal = horizontalTabs();
        outline(OutlineKind::LineTo, horizontal ? a.X : corners[0].X, horizontal ? corners[0].Y : a.Y);
        outline(OutlineKind::MoveTo, horizontal ? b.X : corners[0].X, horizontal ? corners[0].Y : b.Y);
    }
    outline(OutlineKind::LineTo, corners[1].X, corners[1].Y);
    // Without the full frame the edge next to the tabs is all there is, and the shadow goes with
    // the rest.
    if (!m_showFullFrame)
        return;
    outline(OutlineKind::LineTo, corners[2].X, corners[2].Y);
    outline(OutlineKind::LineTo, corners[3].X, corners[3].Y);
    outline(OutlineKind::LineTo, corners[0].X, corners[0].Y);
    if (shadow && !m_hotRepaint) {
        const int right = Card.Right;
        const int bottom = Card.Bottom;
        // The runs share their corner pixel. paintShadowRun starts from the parent's image, not
        // from the canvas, so the corner is not darkened twice.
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
    // Follows the canvas position, because a shadow run needs its starting point and the commands
    // hold only the end.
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
            // Painting the shadow leaves the canvas position where it was, so it is moved by hand
            // for the next command.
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
    // Both ends belong to the run: from 1 to 149 makes 149 pixels.
    const int width = std::abs(To.X - From.X) + 1;
    const int height = std::abs(To.Y - From.Y) + 1;
    TBitmap strip;
    strip.SetSize(width, height);
    const HDC dc = strip.Canvas()->Handle();
    const int saved = SaveDC(dc);
    // Shifts the parent's drawing so that the control's point (left, top) falls on the strip's
    // first pixel.
    OffsetViewportOrgEx(dc, -left, -top, nullptr);
    DrawParentImage(this, dc, false);
    // Takes the shift back, or the final copy would read from the wrong place in the strip.
    RestoreDC(dc, saved);
    DeviceSurface surface{};
    // Without access to the pixels there is no shadow, and the canvas stays as it is.
    if (!GetDeviceSurface(dc, &surface))
        return;
    // The parent is mostly one colour: blend each new colour once.
    uint32_t lastBehind = 0;
    uint32_t lastShadow = 0;
    // Needed because 0 is a real colour, black, and cannot stand for "nothing blended yet".
    bool known = false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.bits + size_t(y) * size_t(surface.stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t behind = row[x] & 0xFFFFFFu;
            if (!known || behind != lastBehind) {
                // The pixel has red in its third byte, a COLORREF has it in the lowest, so the
                // channels are taken apart: 0x112233 becomes RGB(0x11, 0x22, 0x33). The result is
                // put together the other way round, with the top byte full.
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
