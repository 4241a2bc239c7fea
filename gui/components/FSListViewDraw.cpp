// Drawing the list view's items by the program: custom draw at every stage on the control's canvas, and owner
// draw of report rows.
#include <gui/components/FSComCtrls.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/Colors.h>

namespace {

// Lets event handlers take part in painting, through the control's custom draw notifications or as
// owner draw of whole rows. For custom draw, the answer given before the control paints decides
// which item notifications follow, and the answer for an item decides about its sub-items and
// later stages. Handlers draw on the shared m_canvas, which is lent the notification's device
// context before painting and taken back afterwards. A font or colour change on that canvas is
// noticed through its change hooks and passed to the control, with a font copy that lives until it
// is given back.
TCustomDrawState DrawStateOf(UINT state)
{
    TCustomDrawState result;
    if (state & CDIS_SELECTED)
        result.Include(cdsSelected);
    if (state & CDIS_GRAYED)
        result.Include(cdsGrayed);
    if (state & CDIS_DISABLED)
        result.Include(cdsDisabled);
    if (state & CDIS_CHECKED)
        result.Include(cdsChecked);
    if (state & CDIS_FOCUS)
        result.Include(cdsFocused);
    if (state & CDIS_HOT)
        result.Include(cdsHot);
    return result;
}

TCustomDrawStage StageOf(DWORD stage)
{
    // The low word holds the bare stage; the item and sub-item flags lie above it. So 0x10002, an
    // item's CDDS_POSTPAINT, is compared as 2.
    switch (stage & 0xFFFF) {
    case CDDS_POSTPAINT:
        return cdPostPaint;
    case CDDS_PREERASE:
        return cdPreErase;
    case CDDS_POSTERASE:
        return cdPostErase;
    default:
        return cdPrePaint;
    }
}

TOwnerDrawState OwnerDrawStateOf(UINT state)
{
    // The ODS_ bits stand in the order of the state's members.
    TOwnerDrawState result;
    // Each enum value doubles as a bit number: a state of 0x11 includes the members numbered 0 and
    // 4.
    for (int bit = odSelected; bit <= odComboBoxEdit; ++bit) {
        if (state & (1u << bit))
            result.Include(TOwnerDrawStateItem(bit));
    }
    return result;
}

} // namespace

// Tells whether a notification is worth asking for. The control must be asked about its items
// before it reports them, and items before their sub-items, so a handler for a deeper level also
// counts for the levels above it at cdPrePaint.
bool TFSCustomListView::IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage) const
{
    switch (Target) {
    case dtControl:
        if (Stage == cdPrePaint)
            return OnCustomDraw || OnCustomDrawItem || OnCustomDrawSubItem || OnAdvancedCustomDraw ||
                   OnAdvancedCustomDrawItem || OnAdvancedCustomDrawSubItem;
        return OnAdvancedCustomDraw || OnAdvancedCustomDrawItem || OnAdvancedCustomDrawSubItem;
    case dtItem:
        if (Stage == cdPrePaint)
            return OnCustomDrawItem || OnCustomDrawSubItem || OnAdvancedCustomDrawItem || OnAdvancedCustomDrawSubItem;
        // OnCustomDrawItem counts here although it is called only at cdPrePaint. The post-paint
        // notification this brings is where customDraw gives back the font such a handler chose.
        return OnCustomDrawItem || OnAdvancedCustomDrawItem;
    default:
        return OnCustomDrawSubItem || OnAdvancedCustomDrawSubItem;
    }
}

// The result starts as true, meaning that the control goes on with its own painting. Both handlers
// get the same variable, so the advanced one runs last and has the final word.
bool TFSCustomListView::CustomDraw(const TRect& ARect, TCustomDrawStage Stage)
{
    bool result = true;
    if (Stage == cdPrePaint && OnCustomDraw)
        OnCustomDraw(this, ARect, result);
    if (OnAdvancedCustomDraw)
        OnAdvancedCustomDraw(this, ARect, Stage, result);
    return result;
}

bool TFSCustomListView::CustomDrawItem(TFSListItem* Item, TCustomDrawState State, TCustomDrawStage Stage)
{
    bool result = true;
    if (Stage == cdPrePaint && OnCustomDrawItem)
        OnCustomDrawItem(this, Item, State, result);
    if (OnAdvancedCustomDrawItem)
        OnAdvancedCustomDrawItem(this, Item, State, Stage, result);
    return result;
}

bool TFSCustomListView::CustomDrawSubItem(TFSListItem* Item, int SubItem, TCustomDrawState State,
                                          TCustomDrawStage Stage)
{
    bool result = true;
    if (Stage == cdPrePaint && OnCustomDrawSubItem)
        OnCustomDrawSubItem(this, Item, SubItem, State, result);
    if (OnAdvancedCustomDrawSubItem)
        OnAdvancedCustomDrawSubItem(this, Item, SubItem, State, Stage, result);
    return result;
}

// Font and brush go back to the view's own values on every loan, so one item's changes do not
// carry over to the next.
void TFSCustomListView::lendCanvas(HDC dc)
{
    m_canvas.SetHandle(dc);
    m_canvas.Font()->Assign(Font());
    m_canvas.Brush()->SetColor(Color());
}

void TFSCustomListView::watchCanvas(bool watch)
{
    if (!watch) {
        m_canvas.Font()->OnChange = m_canvasFontHook;
        m_canvas.Brush()->OnChange = m_canvasBrushHook;
        return;
    }
    // The canvas keeps its own hooks on the two; ours comes after them.
    m_canvasChanged = false;
    m_canvasFontHook = m_canvas.Font()->OnChange;
    m_canvasBrushHook = m_canvas.Brush()->OnChange;
    // The former hook is captured by value and called first, since the canvas still depends on it
    // while ours is installed.
    const auto chain = [this](const TNotifyEvent& own) {
        return [this, own](TObject* sender) {
            if (own)
                own(sender);
            m_canvasChanged = true;
        };
    };
    m_canvas.Font()->OnChange = chain(m_canvasFontHook);
    m_canvas.Brush()->OnChange = chain(m_canvasBrushHook);
}

void TFSCustomListView::giveBackItemFont(HDC dc)
{
    if (!m_itemFont)
        return;
    // A font must not be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(dc, m_replacedFont);
    DeleteObject(m_itemFont);
    m_itemFont = nullptr;
    m_replacedFont = nullptr;
}

LRESULT TFSCustomListView::customDraw(NMLVCUSTOMDRAW& draw)
{
    const DWORD stage = draw.nmcd.dwDrawStage;
    const TCustomDrawStage which = StageOf(stage);
    const TRect rect(draw.nmcd.rc.left, draw.nmcd.rc.top, draw.nmcd.rc.right, draw.nmcd.rc.bottom);
    const HDC dc = draw.nmcd.hdc;
    // Without CDDS_ITEM the notification concerns the whole control, and the answer at cdPrePaint
    // settles which item notifications come.
    if (!(stage & CDDS_ITEM)) {
        if (which != cdPrePaint) {
            if (IsCustomDrawn(dtControl, which))
                CustomDraw(rect, which);
            return CDRF_DODEFAULT;
        }
        if (IsCustomDrawn(dtControl, cdPrePaint)) {
            m_canvas.Lock();
            lendCanvas(dc);
            const bool go_on = CustomDraw(rect, cdPrePaint);
            m_canvas.SetHandle(nullptr);
            m_canvas.Unlock();
            if (!go_on)
                return CDRF_SKIPDEFAULT;
        }
        LRESULT answer = CDRF_DODEFAULT;
        if (IsCustomDrawn(dtItem, cdPrePaint) || IsCustomDrawn(dtItem, cdPreErase))
            answer |= CDRF_NOTIFYITEMDRAW;
        if (IsCustomDrawn(dtItem, cdPostPaint))
            answer |= CDRF_NOTIFYPOSTPAINT;
        if (IsCustomDrawn(dtItem, cdPostErase))
            answer |= CDRF_NOTIFYPOSTERASE;
        // With only a sub-item handler present the items must still be reported, as sub-item
        // notifications are requested from there.
        if (IsCustomDrawn(dtSubItem, cdPrePaint) || IsCustomDrawn(dtSubItem, cdPostPaint))
            answer |= CDRF_NOTIFYITEMDRAW;
        return answer;
    }
    const bool sub_item = (stage & CDDS_SUBITEM) != 0;
    // Column 0 has already been handled by the item's own notification.
    if (sub_item && draw.iSubItem == 0)
        return CDRF_DODEFAULT;
    TFSListItem* item = TFSListItem::FromParam(draw.nmcd.lItemlParam);
    const TCustomDrawState state = DrawStateOf(draw.nmcd.uItemState);
    const auto run = [&] {
        return sub_item ? CustomDrawSubItem(item, draw.iSubItem, state, which) : CustomDrawItem(item, state, which);
    };
    if (which == cdPreErase || which == cdPostErase) {
        run();
        return CDRF_DODEFAULT;
    }
    m_canvas.Lock();
    lendCanvas(dc);
    if (which == cdPostPaint) {
        run();
        m_canvas.SetHandle(nullptr);
        m_canvas.Unlock();
        giveBackItemFont(dc);
        return CDRF_DODEFAULT;
    }
    // Watching starts after lendCanvas, whose own changes to font and brush would otherwise count
    // as the handler's.
    watchCanvas(true);
    const bool go_on = run();
    watchCanvas(false);
    const bool changed = m_canvasChanged;
    LOGFONTW font{};
    // The font's description is read while the canvas still holds the device context; the copy
    // below is built from it.
    if (changed)
        GetObjectW(m_canvas.Font()->Handle(), sizeof(font), &font);
    m_canvas.SetHandle(nullptr);
    m_canvas.Unlock();
    if (!go_on)
        return CDRF_SKIPDEFAULT;
    LRESULT answer = CDRF_DODEFAULT;
    if (changed) {
        // The control draws the item's text with a copy of the font the handler chose, in its colours.
        draw.clrText = ColorToRGB(m_canvas.Font()->Color());
        draw.clrTextBk = ColorToRGB(m_canvas.Brush()->Color());
        // A sub-item may follow an item or sub-item whose font is still selected. That one is
        // released first, or its handle would be overwritten.
        if (sub_item)
            giveBackItemFont(dc);
        m_itemFont = CreateFontIndirectW(&font);
        m_replacedFont = SelectObject(dc, m_itemFont);
        // CDRF_NEWFONT tells the control that another font now stands in the device context, so
        // that it measures and draws with it.
        answer |= CDRF_NEWFONT;
    }
    const TCustomDrawTarget target = sub_item ? dtSubItem : dtItem;
    if (!sub_item && IsCustomDrawn(dtSubItem, cdPrePaint))
        answer |= CDRF_NOTIFYSUBITEMDRAW;
    if (IsCustomDrawn(target, cdPostPaint))
        answer |= CDRF_NOTIFYPOSTPAINT;
    if (IsCustomDrawn(target, cdPostErase))
        answer |= CDRF_NOTIFYPOSTERASE;
    return answer;
}

void TFSCustomListView::DrawItem(TFSListItem* Item, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Item, Rect, State);
        return;
    }
    m_canvas.FillRect(Rect);
    m_canvas.TextOut(Rect.Left + 2, Rect.Top, Item->Caption());
}

void TFSCustomListView::drawItemMessage(const DRAWITEMSTRUCT& draw)
{
    // The inner block ends the canvas's use of the device context before RestoreDC undoes the
    // changes made to it.
    const int saved = SaveDC(draw.hDC);
    {
        const TCanvasPaint paint(m_canvas, draw.hDC);
        m_canvas.Font()->Assign(Font());
        m_canvas.Brush()->SetColor(Color());
        const TRect rect(draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom);
        const int index = int(draw.itemID);
        // An itemID of -1, which stands for no item, becomes a negative index and gets only the
        // background.
        if (index >= 0 && index < m_items->Count())
            DrawItem(m_items->Item(index), rect, OwnerDrawStateOf(draw.itemState));
        else
            m_canvas.FillRect(rect);
    }
    RestoreDC(draw.hDC, saved);
}
