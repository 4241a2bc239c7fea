/*
 * Keeps a combo box window and the control's Text, items and selection in step, in both
 * directions. While there is no window, m_saved and m_savedIndex stand in for it; CreateWnd loads
 * the window from them and empties them, and DestroyWnd fills them again before the window goes.
 * Typing and choices arrive through Dispatch and command, which take the window's text with
 * syncText before the event runs. Text set from code goes the other way, through CM_TEXTCHANGED
 * and applyText, and comparing the two texts first is what ends the exchange.
 */
#include <platform/vcl/TCustomComboBox.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>

#include <algorithm>

// The items: the window's list once there is a window, the control's own list before.
class TCustomComboBox::ComboStrings : public TStrings {
public:
    explicit ComboStrings(TCustomComboBox& combo) : m_combo(combo) {}

    int Count() const override
    {
        if (!m_combo.HandleAllocated())
            return m_combo.m_saved.Count();
        return int(send(CB_GETCOUNT, 0, 0));
    }
    String Strings(int index) const override
    {
        if (!m_combo.HandleAllocated())
            return m_combo.m_saved.Strings(index);
        const LRESULT length = send(CB_GETLBTEXTLEN, WPARAM(index), 0);
        if (length == CB_ERR)
            IndexError(index);
        String text(size_t(length) + 1, u'\0');
        send(CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
        text.resize(size_t(length));
        return text;
    }
    // The window has no message that changes an item's text, so the item is taken out and put back
    // at the same place with its object. Deleting the selected item drops the selection, so it is
    // set again afterwards.
    void SetStrings(int index, const String& text) override
    {
        TObject* object = Objects(index);
        const bool selected = m_combo.ItemIndex() == index;
        Delete(index);
        InsertObject(index, text, object);
        if (selected)
            m_combo.SetItemIndex(index);
    }
    TObject* Objects(int index) const override
    {
        if (!m_combo.HandleAllocated())
            return m_combo.m_saved.Objects(index);
        const LRESULT data = send(CB_GETITEMDATA, WPARAM(index), 0);
        if (data == CB_ERR)
            IndexError(index);
        return reinterpret_cast<TObject*>(data);
    }
    void SetObjects(int index, TObject* object) override
    {
        if (!m_combo.HandleAllocated()) {
            m_combo.m_saved.SetObjects(index, object);
            return;
        }
        if (send(CB_SETITEMDATA, WPARAM(index), LPARAM(object)) == CB_ERR)
            IndexError(index);
    }
    int Add(const String& text) override
    {
        if (!m_combo.HandleAllocated()) {
            const int index = m_combo.m_saved.Add(text);
            // An item that lands at or before the selected one pushes it down: with item 2
            // selected, an item added at 1 makes the selection 3. With nothing selected the index
            // is -1 and the test fails.
            if (m_combo.m_savedIndex >= index)
                ++m_combo.m_savedIndex;
            return index;
        }
        const LRESULT index = send(CB_ADDSTRING, 0, LPARAM(text.c_str()));
        if (index < 0)
            throw EListError(u"Unable to insert a line");
        return int(index);
    }
    void Insert(int index, const String& text) override
    {
        if (!m_combo.HandleAllocated()) {
            m_combo.m_saved.Insert(index, text);
            if (m_combo.m_savedIndex >= index)
                ++m_combo.m_savedIndex;
            return;
        }
        // CB_INSERTSTRING takes index -1 as a request to append, so the range is checked here. An
        // index equal to Count is allowed and adds at the end.
        if (index < 0 || index > Count())
            IndexError(index);
        if (send(CB_INSERTSTRING, WPARAM(index), LPARAM(text.c_str())) < 0)
            throw EListError(u"Unable to insert a line");
    }
    void Delete(int index) override
    {
        if (!m_combo.HandleAllocated()) {
            m_combo.m_saved.Delete(index);
            // Deleting the selected item leaves nothing selected. An editable box keeps its text,
            // which need not come from the list; the other styles can only show an item, so theirs
            // is emptied.
            if (m_combo.m_savedIndex == index) {
                m_combo.m_savedIndex = -1;
                if (!m_combo.editable())
                    m_combo.SetText(u"");
            } else if (m_combo.m_savedIndex > index) {
                --m_combo.m_savedIndex;
            }
            return;
        }
        if (send(CB_DELETESTRING, WPARAM(index), 0) == CB_ERR)
            IndexError(index);
        m_combo.syncText();
    }
    void Clear() override
    {
        if (!m_combo.HandleAllocated()) {
            m_combo.m_saved.Clear();
            m_combo.m_savedIndex = -1;
            if (!m_combo.editable())
                m_combo.SetText(u"");
            return;
        }
        send(CB_RESETCONTENT, 0, 0);
        m_combo.syncText();
    }

private:
    LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam) const
    {
        return SendMessageW(m_combo.Handle(), msg, wParam, lParam);
    }

    TCustomComboBox& m_combo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomListControl(AOwner), m_items(std::make_unique<ComboStrings>(*this))
{
    // No csCaptureMouse: the window captures the mouse for its dropped list itself. No csClickEvents: a click
    // on the box is no choice.
    m_controlStyle = TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight, csReflector};
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox()
{
    // The window's last messages (deleted owner-drawn items) must find the items and the canvas still here.
    DestroyHandle();
}

TStrings* TCustomComboBox::Items()
{
    return m_items.get();
}

void TCustomComboBox::SetItems(TStrings* value)
{
    m_items->Assign(value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    // The style goes in when the window is made. Items and selection are carried over by
    // DestroyWnd and CreateWnd, and m_style is already the new one when CreateParams reads it.
    RecreateWnd();
}

int TCustomComboBox::ItemHeight()
{
    if (ownerDrawn() || !HandleAllocated())
        return m_itemHeight;
    return int(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(int value)
{
    if (value <= 0 || value == m_itemHeight)
        return;
    m_itemHeight = value;
    // An owner-drawn window asks for heights with CN_MEASUREITEM as it is set up, hence the new
    // window; for the other styles the value is just stored.
    if (ownerDrawn())
        RecreateWnd();
}

void TCustomComboBox::SetSorted(bool value)
{
    if (value == m_sorted)
        return;
    m_sorted = value;
    if (HandleAllocated()) {
        RecreateWnd();
        return;
    }
    m_saved.SetSorted(value);
    // Sorting moves the items, so the old index no longer holds: with items b, a and b selected at
    // 0, the sorted list has b at 1. The item is found again by its text; empty text selects
    // nothing.
    m_savedIndex = Text().empty() ? -1 : m_saved.IndexOf(Text());
}

void TCustomComboBox::SetMaxLength(int value)
{
    m_maxLength = std::max(value, 0);
    if (HandleAllocated())
        SendMessageW(Handle(), CB_LIMITTEXT, WPARAM(m_maxLength), 0);
}

void TCustomComboBox::SetCharCase(TEditCharCase value)
{
    if (value == m_charCase)
        return;
    m_charCase = value;
    RecreateWnd();
}

bool TCustomComboBox::DroppedDown()
{
    return HandleAllocated() && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

void TCustomComboBox::SetDroppedDown(bool value)
{
    SendMessageW(Handle(), CB_SHOWDROPDOWN, value ? TRUE : FALSE, 0);
}

int TCustomComboBox::SelStart()
{
    DWORD start = 0;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_GETEDITSEL, WPARAM(&start), 0);
    return int(start);
}

int TCustomComboBox::SelLength()
{
    DWORD start = 0;
    DWORD end = 0;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_GETEDITSEL, WPARAM(&start), LPARAM(&end));
    return int(end - start);
}

void TCustomComboBox::SetSelStart(int value)
{
    // CB_SETEDITSEL takes start and end as the two 16-bit halves of lParam. Equal halves place the
    // caret with nothing selected, so SelStart has to be set before SelLength.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(value, value));
}

void TCustomComboBox::SetSelLength(int value)
{
    const int start = SelStart();
    // With the start at 3 and a length of 4 this sends 3 and 7, the end being the position after
    // the last selected character.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(start, start + value));
}

int TCustomComboBox::GetCount()
{
    return m_items->Count();
}

int TCustomComboBox::GetItemIndex()
{
    if (!HandleAllocated())
        return m_savedIndex;
    return int(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int value)
{
    if (!HandleAllocated()) {
        m_savedIndex = value >= 0 && value < m_saved.Count() ? value : -1;
        SetText(m_savedIndex >= 0 ? m_saved.Strings(m_savedIndex) : String());
        return;
    }
    if (GetItemIndex() == value)
        return;
    SendMessageW(Handle(), CB_SETCURSEL, WPARAM(value), 0);
    // The window sends no CBN_SELCHANGE for a selection made by message, so Text is brought up to
    // date here, and neither Click nor Select runs.
    syncText();
}

void TCustomComboBox::AddItem(const String& Item, TObject* AObject)
{
    m_items->AddObject(Item, AObject);
}

void TCustomComboBox::Clear()
{
    SetText(u"");
    m_items->Clear();
}

void TCustomComboBox::ClearSelection()
{
    SetItemIndex(-1);
}

void TCustomComboBox::CopySelection(TCustomListControl* Destination)
{
    const int index = ItemIndex();
    if (index >= 0)
        Destination->AddItem(m_items->Strings(index), m_items->Objects(index));
}

void TCustomComboBox::DeleteSelected()
{
    const int index = ItemIndex();
    if (index >= 0)
        m_items->Delete(index);
}

void TCustomComboBox::SelectAll()
{
    // 0xFFFF is -1 in 16 bits, which as the end means through the end of the text.
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(0, 0xFFFF));
}

String TCustomComboBox::windowText()
{
    const LRESULT length = SendMessageW(Handle(), WM_GETTEXTLENGTH, 0, 0);
    // A negative answer counts as length 0. WM_GETTEXTLENGTH may also report more than the text
    // holds, so the string is cut at its first terminator after the copy.
    String text(size_t(std::max<LRESULT>(length, 0)) + 1, u'\0');
    SendMessageW(Handle(), WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

void TCustomComboBox::syncText()
{
    if (HandleAllocated())
        SetText(windowText());
}

void TCustomComboBox::applyText()
{
    const int index = Text().empty() ? -1 : m_items->IndexOf(Text());
    if (editable()) {
        // The item of just that text is selected; any other text selects none.
        if (index >= 0 && m_items->Strings(index) == Text()) {
            // Selecting an item copies its text into the field. A match that differs from Text
            // only in case, should IndexOf give one, must therefore not be selected: it would
            // replace what was set.
            SendMessageW(Handle(), CB_SETCURSEL, WPARAM(index), 0);
        } else {
            // The selection is cleared first because that empties the field; the other way round
            // the new text would be lost.
            SendMessageW(Handle(), CB_SETCURSEL, WPARAM(-1), 0);
            SendMessageW(Handle(), WM_SETTEXT, 0, LPARAM(Text().c_str()));
        }
        return;
    }
    SendMessageW(Handle(), CB_SETCURSEL, WPARAM(index), 0);
    // Such a box can show only an item. With items Red and Green, the Text Blue finds index -1,
    // the window shows nothing, and Text becomes empty here.
    syncText();
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TCustomListControl::CreateParams(Params);
    CreateSubClass(Params, u"combobox");
    // Indexed by TComboBoxStyle, so the order must be that of the enum: csDropDownList, for one,
    // is 2 and picks CBS_DROPDOWNLIST.
    static constexpr DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                        CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    static constexpr DWORD kCases[] = {0, CBS_UPPERCASE, CBS_LOWERCASE};
    // Without CBS_HASSTRINGS an owner-drawn box would keep only the item data and not the texts
    // that ComboStrings reads back.
    Params.Style |= kStyles[m_style] | kCases[m_charCase] | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
    if (m_sorted)
        Params.Style |= CBS_SORT;
    if (UseRightToLeftAlignment())
        Params.ExStyle |= WS_EX_LEFTSCROLLBAR;
}

void TCustomComboBox::CreateWnd()
{
    TCustomListControl::CreateWnd();
    const HWND hwnd = Handle();
    // The font goes in early, since the field's height follows it and is read back at the end.
    SendMessageW(hwnd, WM_SETFONT, WPARAM(Font()->Handle()), 0);
    if (m_maxLength > 0)
        SendMessageW(hwnd, CB_LIMITTEXT, WPARAM(m_maxLength), 0);
    // A sorted window may put the items in other places: the selection follows its item.
    LRESULT selected = -1;
    for (int i = 0; i < m_saved.Count(); ++i) {
        const LRESULT index = SendMessageW(hwnd, CB_ADDSTRING, 0, LPARAM(m_saved.Strings(i).c_str()));
        if (index < 0)
            continue;
        SendMessageW(hwnd, CB_SETITEMDATA, WPARAM(index), LPARAM(m_saved.Objects(i)));
        // Saved as b, a with b selected, a sorting window takes b at 0 and then a at 0, which
        // moves the selection to 1. A selection of -1 is below every index and stays.
        if (i == m_savedIndex)
            selected = index;
        else if (selected >= index)
            ++selected;
    }
    SendMessageW(hwnd, CB_SETCURSEL, WPARAM(selected), 0);
    m_saved.Clear();
    m_savedIndex = -1;
    // CB_SETCURSEL has set the field to the item's text or emptied it. Text may be something else,
    // such as typed words that match no item, and is then put back.
    if (windowText() != Text())
        applyText();
    // The box is as high as its field.
    RECT place{};
    GetWindowRect(hwnd, &place);
    if (place.bottom - place.top != Height())
        SetHeight(place.bottom - place.top);
}

void TCustomComboBox::DestroyWnd()
{
    // Copying is skipped while the control is being destroyed. Otherwise everything is read before
    // the base call, because the window's list goes with the window.
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        const int index = GetItemIndex();
        m_saved.SetSorted(false);
        m_saved.Clear();
        for (int i = 0; i < m_items->Count(); ++i)
            m_saved.AddObject(m_items->Strings(i), m_items->Objects(i));
        m_saved.SetSorted(m_sorted);
        m_savedIndex = index;
    }
    TCustomListControl::DestroyWnd();
}

void TCustomComboBox::BoundsChanged(const TRect& old_bounds)
{
    TCustomListControl::BoundsChanged(old_bounds);
    if (!HandleAllocated())
        return;
    RECT place{};
    GetWindowRect(Handle(), &place);
    // The window can keep a field height of its own: if 40 is asked for and the window stays 21
    // high, Height goes back to 21. Once the two agree, nothing more is set.
    if (place.bottom - place.top != Height())
        SetHeight(place.bottom - place.top);
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::MeasureItem(int Index, int& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    m_canvas.FillRect(Rect);
    if (Index >= 0)
        m_canvas.TextOut(Rect.Left + 2, Rect.Top, m_items->Strings(Index));
}

void TCustomComboBox::drawItem(const DRAWITEMSTRUCT& draw)
{
    TOwnerDrawState state;
    if (draw.itemState & ODS_SELECTED)
        state.Include(odSelected);
    if (draw.itemState & ODS_DISABLED)
        state.Include(odDisabled);
    if (draw.itemState & ODS_FOCUS)
        state.Include(odFocused);
    if (draw.itemState & ODS_COMBOBOXEDIT)
        state.Include(odComboBoxEdit);
    const TCanvasPaint paint(m_canvas, draw.hDC);
    m_canvas.Font()->Assign(Font());
    if (state.Contains(odSelected)) {
        m_canvas.Brush()->SetColor(clHighlight);
        m_canvas.Font()->SetColor(clHighlightText);
    } else {
        m_canvas.Brush()->SetColor(Color());
    }
    const TRect rect = draw.rcItem;
    // itemID is unsigned, and its value for no item turns into -1 here: only the background is
    // painted, and neither DrawItem nor its handler runs.
    const int index = int(draw.itemID);
    if (index >= 0)
        DrawItem(index, rect, state);
    else
        m_canvas.FillRect(rect);
    if (state.Contains(odFocused))
        m_canvas.DrawFocusRect(rect);
}

void TCustomComboBox::command(WORD code)
{
    switch (code) {
    case CBN_EDITCHANGE:
        syncText();
        Change();
        break;
    case CBN_SELCHANGE:
        syncText();
        Click();
        Select();
        break;
    case CBN_DROPDOWN: {
        // The window drops as many rows as the height it is given beyond its field holds.
        RECT place{};
        GetWindowRect(Handle(), &place);
        // At least one row, even for an empty list. DropDownCount is stored unchecked, and the
        // inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
        // With a field 21 high and ItemHeight 16, 3 items give 21 + 48 + 2 = 71; 20 items under
        // the default DropDownCount give 8 rows and 151.
        const int rows = std::clamp(GetCount(), 1, std::max(m_dropDownCount, 1));
        m_controlState.Include(csCreating);
        SetWindowPos(Handle(), nullptr, 0, 0, Width(), place.bottom - place.top + ItemHeight() * rows + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_controlState.Exclude(csCreating);
        DropDown();
        break;
    }
    case CBN_CLOSEUP:
        CloseUp();
        break;
    case CBN_SETFOCUS:
        // The focus may come straight to the box's edit, which is no control: the form learns it here.
        if (TCustomForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        break;
    default:
        break;
    }
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND:
        command(HIWORD(Message.WParam));
        return;
    case CN_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        int height = m_itemHeight;
        // The field (item -1) keeps ItemHeight: a handler asked about it would be asked about no item.
        if (m_style == csOwnerDrawVariable && int(measure->itemID) >= 0)
            MeasureItem(int(measure->itemID), height);
        measure->itemHeight = UINT(std::max(height, 1));
        Message.Result = TRUE;
        return;
    }
    case CN_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
        Message.Result = TRUE;
        return;
    case CN_CTLCOLOREDIT: {
        const auto dc = reinterpret_cast<HDC>(Message.WParam);
        m_brush.SetColor(Color());
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        // This colours the ground behind the characters and the brush the rest of the field, so
        // both take Color.
        SetBkColor(dc, ColorToRGB(Color()));
        Message.Result = reinterpret_cast<LRESULT>(m_brush.Handle());
        return;
    }
    case CM_COLORCHANGED:
        TCustomListControl::Dispatch(Message);
        // The field and the edit inside it.
        if (HandleAllocated())
            RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return;
    case WM_ERASEBKGND:
        // The window paints all of itself.
        DefaultHandler(Message);
        return;
    case WM_GETDLGCODE:
        TCustomListControl::Dispatch(Message);
        // Enter and Escape close an open list rather than reach the form's buttons.
        if (DroppedDown())
            Message.Result |= DLGC_WANTALLKEYS;
        return;
    case CM_TEXTCHANGED:
        // Text set from code reaches the window; Text taken from the window is already there.
        if (HandleAllocated() && windowText() != Text())
            applyText();
        // The window has its text by now, and the message goes straight to TControl, past the
        // classes between.
        TControl::Dispatch(Message);
        return;
    default:
        TCustomListControl::Dispatch(Message);
    }
}
