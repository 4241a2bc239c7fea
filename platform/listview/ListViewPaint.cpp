// Painting the list view in the classic look, with the parent's custom draw at every stage.
#include <platform/listview/ListViewInternal.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>

#include <algorithm>

namespace listview {

namespace {

// Paints the view in one pass and lets the parent step in before and after the control, each drawn
// item and, on request, its sub-items. Paint erases the background, then draws group bands,
// visible items and the insertion mark; DrawItem hands owner-drawn rows to the parent and
// otherwise draws images, label and sub-items itself. AskCustomDraw carries the questions to the
// parent, and the CDRF_ flags in its answer decide which default steps and later notices follow.
// One DC is shared throughout, so its state is saved and restored around parent calls for items.
struct DrawContext {
    HDC hdc = nullptr;
    // Also true while the label edit has the focus, so the selection does not turn grey when a
    // rename starts.
    bool focused = false;
    // Selected again for each item whose custom draw answer does not announce a new font.
    HGDIOBJ baseFont = nullptr;
};

LRESULT AskCustomDraw(ListView& view, HDC hdc, DWORD stage, const RECT& rect, int item, int sub_item, UINT state,
                      NMLVCUSTOMDRAW* record)
{
    *record = NMLVCUSTOMDRAW{};
    record->nmcd.dwDrawStage = stage;
    record->nmcd.hdc = hdc;
    record->nmcd.rc = rect;
    // A whole-control stage passes item -1, which is sent as 0 because the field is unsigned.
    record->nmcd.dwItemSpec = static_cast<DWORD_PTR>(std::max(item, 0));
    record->nmcd.uItemState = state;
    record->nmcd.lItemlParam = view.valid(item) ? view.items[size_t(item)].param : 0;
    // The view's own colours are filled in beforehand, so a parent that answers CDRF_NEWFONT after
    // changing one colour keeps the default for the other.
    record->clrText = view.textColor;
    record->clrTextBk = view.textBackground;
    record->iSubItem = sub_item;
    return Notify(view, &record->nmcd.hdr, NM_CUSTOMDRAW);
}

UINT DrawState(const ListView& view, int index, bool focused)
{
    const UINT state = view.items[size_t(index)].state;
    UINT result = 0;
    if (state & LVIS_SELECTED)
        result |= CDIS_SELECTED;
    // The focus is reported only while the view itself is focused, whereas selection is reported
    // regardless.
    if ((state & LVIS_FOCUSED) && focused)
        result |= CDIS_FOCUS;
    // Bits 12 to 15 hold the state image, counted from 1; the second one is the ticked box. A
    // state of 0x2000 gives 2, thus checked, and 0x1000 gives 1, thus unchecked.
    if (((state >> 12) & 0xF) == 2)
        result |= CDIS_CHECKED;
    return result;
}

void DrawCheck(ListView& view, HDC hdc, RECT box, int state_image)
{
    // State image 0 means none, so nothing is drawn for it.
    if (IsRectEmpty(&box) || state_image <= 0)
        return;
    if (view.stateImages) {
        // State images count from 1 while image lists count from 0.
        ImageList_Draw(view.stateImages, state_image - 1, hdc, box.left, box.top, ILD_TRANSPARENT);
        return;
    }
    InflateRect(&box, -1, -1);
    // Without a list of its own the view uses the system check box, where 2 is ticked and other
    // values are not.
    DrawFrameControl(hdc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (state_image == 2 ? DFCS_CHECKED : 0u));
}

void DrawLabel(ListView& view, HDC hdc, const std::u16string& text, RECT label, bool highlight, bool centre,
               COLORREF text_color, COLORREF text_back, bool focus_rect)
{
    if (IsRectEmpty(&label))
        return;
    UINT format = DT_NOPREFIX | DT_END_ELLIPSIS;
    // Only centred labels may wrap, since those are the captions under large icons. DT_VCENTER
    // works on single lines only, so it is left to the other branch.
    if (centre && !(view.style() & LVS_NOLABELWRAP))
        format |= DT_CENTER | DT_WORDBREAK;
    else
        format |= DT_SINGLELINE | DT_VCENTER | (centre ? DT_CENTER : DT_LEFT);
    RECT measure = label;
    // DT_CALCRECT measures without drawing and changes the rectangle, hence the copy.
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
    RECT back = label;
    if (centre) {
        // The highlight hugs the text instead of filling the label: text 40 wide in a label of 71
        // gives a band of 44 that starts 13 from the left. Long text is capped at the label.
        const int width = std::min<int>(measure.right - measure.left + 4, label.right - label.left);
        back.left = label.left + (label.right - label.left - width) / 2;
        back.right = back.left + width;
        back.bottom = std::min<int>(label.top + measure.bottom - measure.top + 2, label.bottom);
    }
    // Without a highlight no band is filled and the background painted earlier shows through
    // behind the text.
    if (highlight) {
        const HBRUSH brush = CreateSolidBrush(text_back);
        FillRect(hdc, &back, brush);
        DeleteObject(brush);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text_color);
    RECT inner = back;
    InflateRect(&inner, centre ? -1 : -2, 0);
    if (!centre)
        inner.right = label.right - 2;
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &inner, format);
    // The focus frame follows the highlight band, so on a centred caption it fits the text and not
    // the whole label.
    if (focus_rect)
        DrawFocusRect(hdc, &back);
}

void DrawImage(HIMAGELIST list, int image, HDC hdc, const RECT& where, bool selected_blend)
{
    // An index outside the list, such as -1 for no image, draws nothing. Only the left and top of
    // `where` are used, so callers may leave the other two at 0.
    if (!list || image < 0 || image >= ImageList_GetImageCount(list))
        return;
    ImageList_Draw(list, image, hdc, where.left, where.top, ILD_TRANSPARENT);
    (void)selected_blend;
}

void DrawSubItems(ListView& view, const DrawContext& context, int index, LRESULT item_answer, UINT draw_state,
                  COLORREF text_color, COLORREF text_back, bool highlight)
{
    RECT row{};
    ItemRect(view, index, LVIR_BOUNDS, &row);
    // Cells are placed in the order the header shows, while `column` stays an index into
    // view.columns.
    const std::vector<int> order = ColumnOrder(view);
    int x = row.left;
    for (int column : order) {
        const Column& info = view.columns[size_t(column)];
        const RECT cell{x, row.top, x + info.width, row.bottom};
        // Advanced before the test below, so that the skipped column still takes up its width.
        // DrawItem has already drawn the item's own text there.
        x += info.width;
        if (column == 0 || info.subItem == 0)
            continue;
        NMLVCUSTOMDRAW record{};
        LRESULT answer = CDRF_DODEFAULT;
        // Fonts and colours that the parent selects for one sub-item are undone before the next.
        const int saved = SaveDC(context.hdc);
        // The parent gets sub-item notices only if its answer for the item asked for them;
        // otherwise the default answer 0 leads to plain drawing.
        if (item_answer & CDRF_NOTIFYSUBITEMDRAW)
            answer = AskCustomDraw(view, context.hdc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, cell, index, info.subItem,
                                   draw_state, &record);
        if (!(answer & CDRF_SKIPDEFAULT)) {
            const bool row_highlight = highlight && (view.exStyle & LVS_EX_FULLROWSELECT);
            // The parent's colour comes first, then the highlight colour, then the view's own.
            // Without full row select the sub-items of a selected item keep the normal colour.
            const COLORREF color = (answer & CDRF_NEWFONT) ? record.clrText
                                   : row_highlight         ? text_color
                                                           : view.textColor;
            const COLORREF back = (answer & CDRF_NEWFONT) ? record.clrTextBk : text_back;
            RECT text = cell;
            // The image is asked for only under LVS_EX_SUBITEMIMAGES, so without that style the
            // parent is spared the callback.
            const int image = (view.exStyle & LVS_EX_SUBITEMIMAGES) ? DisplayImage(view, index, info.subItem) : -1;
            if (image >= 0 && view.smallImages) {
                int w = 0;
                int h = 0;
                ImageList_GetIconSize(view.smallImages, &w, &h);
                DrawImage(view.smallImages, image, context.hdc,
                          RECT{text.left + 2, text.top + (text.bottom - text.top - h) / 2, 0, 0}, false);
                // Moves the text past the picture, which begins 2 pixels into the cell; a 16 wide
                // image shifts it by 18.
                text.left += w + 2;
            }
            UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
            format |= (info.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                      : (info.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                         : DT_LEFT;
            // A plain cell is not filled, which leaves the erased background visible. The fill
            // covers the full cell, including the space behind the image, although it comes after
            // the image is drawn.
            if (row_highlight || (answer & CDRF_NEWFONT)) {
                const HBRUSH brush = CreateSolidBrush(back);
                FillRect(context.hdc, &cell, brush);
                DeleteObject(brush);
            }
            SetBkMode(context.hdc, TRANSPARENT);
            SetTextColor(context.hdc, color);
            // The margin of 6 pixels on each side applies to all three alignments.
            InflateRect(&text, -6, 0);
            const std::u16string value = DisplayText(view, index, info.subItem);
            DrawTextW(context.hdc, value.c_str(), static_cast<int>(value.size()), &text, format);
        }
        RestoreDC(context.hdc, saved);
        // Sent after the DC is restored. The post-erase notice is dropped when the parent skipped
        // the default drawing, but the post-paint notice below is sent even then if requested.
        if ((answer & CDRF_NOTIFYPOSTERASE) && !(answer & CDRF_SKIPDEFAULT))
            AskCustomDraw(view, context.hdc, CDDS_ITEMPOSTERASE | CDDS_SUBITEM, cell, index, info.subItem, draw_state,
                          &record);
        if (answer & CDRF_NOTIFYPOSTPAINT)
            AskCustomDraw(view, context.hdc, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, cell, index, info.subItem, draw_state,
                          &record);
    }
}

// The parent draws the whole row.
void DrawOwnerItem(ListView& view, const DrawContext& context, int index, const RECT& bounds)
{
    const Item& item = view.items[size_t(index)];
    UINT state = 0;
    if (item.state & LVIS_SELECTED)
        state |= ODS_SELECTED;
    if ((item.state & LVIS_FOCUSED) && context.focused)
        state |= ODS_FOCUS;
    const UINT id = static_cast<UINT>(GetWindowLongPtrW(view.hwnd, GWLP_ID));
    DRAWITEMSTRUCT draw{ODT_LISTVIEW, id,     static_cast<UINT>(index),          ODA_DRAWENTIRE, state, view.hwnd,
                        context.hdc,  bounds, static_cast<ULONG_PTR>(item.param)};
    // Whatever the parent selects into the DC is undone, so it cannot affect the next row.
    const int saved = SaveDC(context.hdc);
    // The message must be sent and not posted: the structure is local and the DC is valid only
    // until EndPaint.
    SendMessageW(GetParent(view.hwnd), WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(context.hdc, saved);
}

void DrawItem(ListView& view, const DrawContext& context, int index, LRESULT control_answer)
{
    RECT bounds{};
    // A hidden item has no rectangle and ends here, before the parent is asked anything.
    if (!ItemRect(view, index, LVIR_BOUNDS, &bounds))
        return;
    // Owner drawing replaces item custom draw completely; the parent gets WM_DRAWITEM and no item
    // notices.
    if (view.ownerDrawn()) {
        DrawOwnerItem(view, context, index, bounds);
        return;
    }
    const Item& item = view.items[size_t(index)];
    const UINT draw_state = DrawState(view, index, context.focused);
    NMLVCUSTOMDRAW record{};
    LRESULT answer = CDRF_DODEFAULT;
    const int saved = SaveDC(context.hdc);
    if (control_answer & CDRF_NOTIFYITEMDRAW)
        answer = AskCustomDraw(view, context.hdc, CDDS_ITEMPREPAINT, bounds, index, 0, draw_state, &record);
    // The parent's handler runs inside the notice and may delete items, so the index is checked
    // again. An early exit must restore the DC first to keep saves and restores paired.
    if (!view.valid(index)) {
        RestoreDC(context.hdc, saved);
        return;
    }
    if (!(answer & CDRF_SKIPDEFAULT)) {
        // CDRF_NEWFONT says the parent has selected its own font into the DC, so it must not be
        // replaced here.
        if (!(answer & CDRF_NEWFONT))
            SelectObject(context.hdc, context.baseFont);
        RECT icon{};
        RECT label{};
        RECT state{};
        RECT select{};
        ItemRect(view, index, LVIR_ICON, &icon);
        ItemRect(view, index, LVIR_LABEL, &label);
        ItemRect(view, index, LVIR_SELECTBOUNDS, &select);
        const bool selected = (item.state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
        // Without the focus a selection is visible only under LVS_SHOWSELALWAYS, but a drop target
        // is marked in either case.
        const bool shown_selected =
            selected && (context.focused || (view.style() & LVS_SHOWSELALWAYS) || (item.state & LVIS_DROPHILITED));
        // Border select applies to large icons only; it replaces the coloured band behind the
        // label with a frame around the picture.
        const bool border_select = (view.exStyle & LVS_EX_BORDERSELECT) && view.view() == LVS_ICON;
        COLORREF text_color = (answer & CDRF_NEWFONT) ? record.clrText : view.textColor;
        COLORREF text_back = (answer & CDRF_NEWFONT) ? record.clrTextBk : view.textBackground;
        // The highlight replaces colours set by the parent. It is the full system highlight for a
        // focused view or a drop target, and the button colour for a selection kept visible
        // without focus.
        if (shown_selected && !border_select) {
            text_color = GetSysColor(context.focused || (item.state & LVIS_DROPHILITED) ? COLOR_HIGHLIGHTTEXT
                                                                                        : COLOR_WINDOWTEXT);
            text_back =
                GetSysColor(context.focused || (item.state & LVIS_DROPHILITED) ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        }
        const bool focus_rect = (item.state & LVIS_FOCUSED) && context.focused;
        const HIMAGELIST images = view.view() == LVS_ICON ? view.normalImages : view.smallImages;
        const int image = DisplayImage(view, index, 0);
        // Fetching the image may have called the parent as well, so the index is checked once more
        // before drawing goes on.
        if (!view.valid(index)) {
            RestoreDC(context.hdc, saved);
            return;
        }
        // Filled before the check box, image and texts, which would otherwise be covered.
        if (view.view() == LVS_REPORT && shown_selected && (view.exStyle & LVS_EX_FULLROWSELECT)) {
            const HBRUSH brush = CreateSolidBrush(text_back);
            FillRect(context.hdc, &bounds, brush);
            DeleteObject(brush);
        }
        if (view.stateImages || (view.exStyle & LVS_EX_CHECKBOXES)) {
            SIZE size{16, 16};
            if (view.stateImages) {
                int w = 16;
                int h = 16;
                ImageList_GetIconSize(view.stateImages, &w, &h);
                size = SIZE{w, h};
            }
            // The box sits directly left of the icon, level with its bottom in the icon view and
            // centred on it elsewhere. An icon starting at 18 with a 16 wide box puts the box at 2
            // to 18.
            const RECT box = view.view() == LVS_ICON
                                 ? RECT{icon.left - size.cx, icon.bottom - size.cy, icon.left, icon.bottom}
                                 : RECT{icon.left - size.cx, icon.top + (icon.bottom - icon.top - size.cy) / 2,
                                        icon.left, icon.top + (icon.bottom - icon.top + size.cy) / 2};
            DrawCheck(view, context.hdc, box, static_cast<int>((item.state >> 12) & 0xF));
        }
        DrawImage(images, image, context.hdc, icon, shown_selected);
        if (border_select && shown_selected) {
            // The selection is a frame around the picture in the outline colour.
            RECT frame = icon;
            // FrameRect draws one pixel, so two nested rings give a 2 pixel border. They lie 2 and
            // 1 pixels outside the picture and do not cover it.
            InflateRect(&frame, 2, 2);
            const HBRUSH brush = CreateSolidBrush(view.outlineColor);
            for (int ring = 0; ring < 2; ++ring) {
                FrameRect(context.hdc, &frame, brush);
                InflateRect(&frame, -1, -1);
            }
            DeleteObject(brush);
        }
        // Labels can be hidden in the icon view only; other layouts draw them whatever the style
        // says.
        if (!(view.exStyle & LVS_EX_HIDELABELS) || view.view() != LVS_ICON) {
            const std::u16string text = DisplayText(view, index, 0);
            if (!view.valid(index)) {
                RestoreDC(context.hdc, saved);
                return;
            }
            if (view.view() == LVS_REPORT && !view.columns.empty()) {
                RECT cell = label;
                cell.right = std::min<int>(cell.right, label.right);
                // With full row select the focus frame is left off the label, because it goes
                // around the whole row further down.
                DrawLabel(view, context.hdc, text, cell, shown_selected && !border_select, false, text_color, text_back,
                          focus_rect && !(view.exStyle & LVS_EX_FULLROWSELECT));
            } else {
                // A colour answer from the parent also fills the band behind the label, even on an
                // unselected item; without this its background colour would not show.
                DrawLabel(view, context.hdc, text, label, (shown_selected && !border_select) || (answer & CDRF_NEWFONT),
                          view.view() == LVS_ICON, text_color, text_back, focus_rect);
            }
        }
        if (view.view() == LVS_REPORT)
            DrawSubItems(view, context, index, answer, draw_state, text_color, text_back, shown_selected);
        // Drawn after the sub-items, whose cell fills would otherwise cover the frame.
        if (focus_rect && view.view() == LVS_REPORT && (view.exStyle & LVS_EX_FULLROWSELECT))
            DrawFocusRect(context.hdc, &bounds);
        if (view.view() == LVS_REPORT && (view.exStyle & LVS_EX_GRIDLINES)) {
            // A system colour brush belongs to the system, so unlike the other brushes here it is
            // not deleted.
            const HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
            // The line takes the last pixel row inside the item, so row heights and hit testing
            // are the same with and without it.
            const RECT line{bounds.left, bounds.bottom - 1, bounds.right, bounds.bottom};
            FillRect(context.hdc, &line, brush);
        }
        (void)select;
        (void)state;
    }
    RestoreDC(context.hdc, saved);
    // The closing notices follow the restore, so the parent sees the DC as it was before the item.
    // Post-paint goes out even after CDRF_SKIPDEFAULT.
    if ((answer & CDRF_NOTIFYPOSTERASE) && !(answer & CDRF_SKIPDEFAULT))
        AskCustomDraw(view, context.hdc, CDDS_ITEMPOSTERASE, bounds, index, 0, draw_state, &record);
    if (answer & CDRF_NOTIFYPOSTPAINT)
        AskCustomDraw(view, context.hdc, CDDS_ITEMPOSTPAINT, bounds, index, 0, draw_state, &record);
}

void DrawGroupBands(ListView& view, HDC hdc)
{
    const Layout& layout = CurrentLayout(view);
    const RECT area = ClientArea(view);
    for (const auto& [group, band] : layout.groupBands) {
        RECT rect = band;
        // Bands are stored in view coordinates like the cells, so they take the same shift and
        // scroll along with the items.
        OffsetRect(&rect, area.left - view.origin.x, area.top - view.origin.y);
        const std::u16string& text = view.groups[size_t(group)].header;
        RECT text_rect{rect.left + 6, rect.top + 2, rect.right - 6, rect.bottom - 4};
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
        // Centre is tested before right, and left serves as the default when neither flag is set.
        const UINT align = view.groups[size_t(group)].align;
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &text_rect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                      ((align & LVGA_HEADER_CENTER)  ? DT_CENTER
                       : (align & LVGA_HEADER_RIGHT) ? DT_RIGHT
                                                     : DT_LEFT));
        // A line of 1 pixel just below the text, which ends 4 above the bottom of the band.
        const RECT line{rect.left + 6, rect.bottom - 3, rect.right - 6, rect.bottom - 2};
        const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(hdc, &line, brush);
        DeleteObject(brush);
    }
}

void DrawInsertMark(ListView& view, HDC hdc)
{
    if (!view.valid(view.insertMark.iItem))
        return;
    const RECT mark = InsertMarkRect(view);
    const HBRUSH brush = CreateSolidBrush(view.insertMarkColor);
    FillRect(hdc, &mark, brush);
    // Short bars across both ends make it an I-beam.
    const bool vertical = mark.bottom - mark.top > mark.right - mark.left;
    // Each bar is 2 pixels thick and reaches 2 beyond the mark on both sides: a vertical mark at x
    // 99 to 101 gets bars from 97 to 103. The bars stay within the length of the mark.
    const RECT ends[2] = {vertical ? RECT{mark.left - 2, mark.top, mark.right + 2, mark.top + 2}
                                   : RECT{mark.left, mark.top - 2, mark.left + 2, mark.bottom + 2},
                          vertical ? RECT{mark.left - 2, mark.bottom - 2, mark.right + 2, mark.bottom}
                                   : RECT{mark.right - 2, mark.top - 2, mark.right, mark.bottom + 2}};
    for (const RECT& end : ends)
        FillRect(hdc, &end, brush);
    DeleteObject(brush);
}

} // namespace

void Paint(ListView& view)
{
    PAINTSTRUCT paint{};
    // Called even with redraw switched off, because the BeginPaint and EndPaint pair clears the
    // update region; otherwise WM_PAINT would keep coming back.
    const HDC hdc = BeginPaint(view.hwnd, &paint);
    if (!view.redraw) {
        EndPaint(view.hwnd, &paint);
        return;
    }
    RECT client{};
    GetClientRect(view.hwnd, &client);
    DrawContext context;
    context.hdc = hdc;
    context.focused = GetFocus() == view.hwnd || (view.edit && GetFocus() == view.edit);
    context.baseFont = view.font ? static_cast<HGDIOBJ>(view.font) : GetStockObject(DEFAULT_GUI_FONT);
    SelectObject(hdc, context.baseFont);

    NMLVCUSTOMDRAW record{};
    // The parent may paint its own background here and answer CDRF_SKIPDEFAULT to keep the fill
    // below from covering it.
    const LRESULT erase = AskCustomDraw(view, hdc, CDDS_PREERASE, client, -1, 0, 0, &record);
    if (!(erase & CDRF_SKIPDEFAULT)) {
        const HBRUSH brush = CreateSolidBrush(view.background);
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
    }
    if (erase & CDRF_NOTIFYPOSTERASE)
        AskCustomDraw(view, hdc, CDDS_POSTERASE, client, -1, 0, 0, &record);

    // This answer is handed on to DrawItem, where CDRF_NOTIFYITEMDRAW turns on the notices for
    // single items.
    const LRESULT answer = AskCustomDraw(view, hdc, CDDS_PREPAINT, client, -1, 0, 0, &record);
    if (!(answer & CDRF_SKIPDEFAULT)) {
        // Selected again because the parent had the DC during the notices above and may have left
        // another font in it.
        SelectObject(hdc, context.baseFont);
        const RECT area = ClientArea(view);
        const int saved = SaveDC(hdc);
        // Keeps rows that are scrolled partly out of view from being drawn over the header. The
        // clip ends with the RestoreDC below.
        IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
        DrawGroupBands(view, hdc);
        // Only the items on screen are drawn, so only they are asked for callback texts and images.
        for (int i = 0; i < view.count(); ++i) {
            // An item must overlap both the items' area and the part of the window that needs
            // repainting; `seen` only receives the overlap and is not used further.
            RECT bounds{};
            RECT seen{};
            if (ItemRect(view, i, LVIR_BOUNDS, &bounds) && IntersectRect(&seen, &bounds, &area) &&
                IntersectRect(&seen, &bounds, &paint.rcPaint))
                DrawItem(view, context, i, answer);
        }
        // Comes after the items so that it lies on top of them, and inside the clip so that it
        // stays off the header.
        DrawInsertMark(view, hdc);
        RestoreDC(hdc, saved);
    }
    // Sent after the clip is lifted, so the parent can draw over the whole client.
    if (answer & CDRF_NOTIFYPOSTPAINT)
        AskCustomDraw(view, hdc, CDDS_POSTPAINT, client, -1, 0, 0, &record);
    EndPaint(view.hwnd, &paint);
}

} // namespace listview
