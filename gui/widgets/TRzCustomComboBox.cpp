/*
 * Puts a painting and input layer over the platform combo box. Messages arrive by two routes:
 * Dispatch takes those of the box's own window, and EditHook passes those of the inner edit to
 * editMessage, which decides whether the edit still sees them. Both routes share m_search, the
 * prefix typed so far, and end in FindItem, which looks up the item to select or complete. Several
 * flags mark changes the box makes itself, so that the color and text notifications they cause are
 * not taken for outside ones. Painting lets the platform draw first and then covers the border and
 * drop button. TRzComboBox adds a value per item and keeps it in step through its Click and Change
 * overrides.
 */
#include <gui/widgets/TRzCustomComboBox.h>

#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Glyphs.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TMouse.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <map>

namespace {

constexpr UINT kSearchInterval_ms = 1500;
constexpr char16_t kBackspace = 8;
constexpr char16_t kEscape = 27;
constexpr char16_t kCopy = 3; // Ctrl+C

// A character above U+FFFF takes two units, the high one first: U+1F600 is D83D followed by DE00.
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Takes the last character off, both units of a surrogate pair.
void DropLastCharacter(String& text)
{
    if (text.empty())
        return;
    // The size test comes first so that text[size - 2] exists. "a" plus a pair has three units and
    // shrinks to one; a low unit without its high partner goes alone.
    const bool pair = text.size() >= 2 && IsLowSurrogate(text.back()) && IsHighSurrogate(text[text.size() - 2]);
    text.resize(text.size() - (pair ? 2 : 1));
}

bool IsCursorKey(WPARAM key)
{
    // The virtual key codes from VK_PRIOR to VK_DOWN are contiguous: Page Up, Page Down, End,
    // Home, Left, Up, Right, Down.
    return key >= VK_PRIOR && key <= VK_DOWN;
}

} // namespace

// The edit window of an editable box, subclassed so the box sees its keys and characters first.
class TRzCustomComboBox::EditHook {
public:
    // The map entry is made before the window procedure is swapped, so Procedure finds its hook
    // from the first message on.
    EditHook(TRzCustomComboBox& combo, HWND edit) : m_combo(combo), m_edit(edit)
    {
        hooks()[edit] = this;
        m_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, LONG_PTR(&Procedure)));
    }
    ~EditHook()
    {
        // The window may already be gone when the hook dies. If it still exists, it gets its old
        // procedure back before the map entry goes, so no message reaches Procedure without an
        // entry.
        if (IsWindow(m_edit))
            SetWindowLongPtrW(m_edit, GWLP_WNDPROC, LONG_PTR(m_previous));
        hooks().erase(m_edit);
    }
    EditHook(const EditHook&) = delete;
    EditHook& operator=(const EditHook&) = delete;

    HWND edit() const { return m_edit; }
    LRESULT callPrevious(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The value got from SetWindowLongPtrW may be a special handle and not a plain function
        // address, so it must be called through CallWindowProcW.
        return CallWindowProcW(m_previous, m_edit, message, wParam, lParam);
    }

private:
    static std::map<HWND, EditHook*>& hooks()
    {
        // One map serves the hooks of all boxes, because a window procedure is a static function
        // and has just the window handle to find its object by. It has no lock and relies on the
        // GUI thread.
        static std::map<HWND, EditHook*> all;
        return all;
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto found = hooks().find(hwnd);
        if (found == hooks().end())
            return DefWindowProcW(hwnd, message, wParam, lParam);
        EditHook& hook = *found->second;
        LRESULT result = 0;
        // When the box takes the message, the edit's own procedure never runs and the result set
        // by editMessage is the answer.
        if (hook.m_combo.editMessage(hwnd, message, wParam, lParam, result))
            return result;
        return hook.callPrevious(message, wParam, lParam);
    }

    TRzCustomComboBox& m_combo;
    HWND m_edit;
    WNDPROC m_previous = nullptr;
};

TRzCustomComboBox::TRzCustomComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner), m_searchTimer(std::make_unique<TTimer>(nullptr))
{
    // With csSetCaption on, VCL would copy the component's name into the text of the box.
    m_controlStyle.Exclude(csSetCaption);
    m_searchTimer->SetEnabled(false);
    m_searchTimer->SetInterval(kSearchInterval_ms);
    m_searchTimer->SetOnTimer([this](TObject*) { searchTick(); });
}

TRzCustomComboBox::~TRzCustomComboBox()
{
    // The hook holds a reference to this box and calls into it, so it goes first, while the other
    // members are still alive.
    m_editHook.reset();
    if (m_frameController)
        m_frameController->RemoveControl(this);
}

const TPropertyTable* TRzCustomComboBox::PublishedProperties() const
{
    using Self = TRzCustomComboBox;
    // Builds an entry for a property that travels as int64_t. The setter's argument type is taken
    // from what the getter returns, so one helper serves flags, colors and enumerations alike;
    // getter and setter must therefore agree on the type.
    auto ordinal = [](const char16_t* name, auto get, auto set) {
        return TPropertyTable::Entry{
            name, [get](const TPersistent& o) -> TPropValue { return int64_t((static_cast<const Self&>(o).*get)()); },
            [set](TPersistent& o, const TPropValue& v) {
                using Arg = std::decay_t<decltype((static_cast<const Self&>(o).*get)())>;
                (static_cast<Self&>(o).*set)(Arg(std::get<int64_t>(v)));
            }};
    };
    static const TPropertyTable table(
        nullptr,
        {ordinal(u"Color", &TControl::Color, &TControl::SetColor),
         ordinal(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
         ordinal(u"DisabledColor", &Self::DisabledColor, &Self::SetDisabledColor),
         ordinal(u"FocusColor", &Self::FocusColor, &Self::SetFocusColor),
         ordinal(u"ReadOnlyColor", &Self::ReadOnlyColor, &Self::SetReadOnlyColor),
         ordinal(u"ReadOnlyColorOnFocus", &Self::ReadOnlyColorOnFocus, &Self::SetReadOnlyColorOnFocus),
         ordinal(u"FlatButtons", &Self::FlatButtons, &Self::SetFlatButtons),
         ordinal(u"FlatButtonColor", &Self::FlatButtonColor, &Self::SetFlatButtonColor),
         ordinal(u"FrameColor", &Self::FrameColor, &Self::SetFrameColor),
         ordinal(u"FrameHotColor", &Self::FrameHotColor, &Self::SetFrameHotColor),
         ordinal(u"FrameHotTrack", &Self::FrameHotTrack, &Self::SetFrameHotTrack),
         ordinal(u"FrameHotStyle", &Self::FrameHotStyle, &Self::SetFrameHotStyle),
         ordinal(u"FrameStyle", &Self::FrameStyle, &Self::SetFrameStyle),
         ordinal(u"FrameVisible", &Self::FrameVisible, &Self::SetFrameVisible),
         ordinal(u"FramingPreference", &Self::FramingPreference, &Self::SetFramingPreference),
         ordinal(u"ReadOnly", &Self::ReadOnly, &Self::SetReadOnly),
         {u"FrameSides",
          [](const TPersistent& o) -> TPropValue { return SidesToText(static_cast<const Self&>(o).FrameSides()); },
          [](TPersistent& o, const TPropValue& v) {
              // Sides travel as text, so this entry is written out and does not use the ordinal
              // helper.
              static_cast<Self&>(o).SetFrameSides(TextToSides(std::get<String>(v)));
          }},
         {u"FrameControllerNotifications",
          [](const TPersistent& o) -> TPropValue {
              return int64_t(static_cast<const Self&>(o).FrameControllerNotifications().Bits());
          },
          nullptr}});
    return &table;
}

// Picks the color for the current enabled, focused and read-only state and writes it to Color.
// While loading it does nothing; Loaded makes up for that.
void TRzCustomComboBox::ApplyStateColor()
{
    if (ComponentState().Contains(csLoading))
        return;
    const TColor color = m_colors.For(Enabled(), m_focused, m_readOnly);
    // SetColor brings CM_COLORCHANGED back into Dispatch. The flag tells that handler the color is
    // the box's own; without it the focus color, for instance, would be handed to m_colors as one
    // chosen from outside. It must be cleared on an exception too, or later outside colors would
    // be ignored.
    m_updatingColor = true;
    try {
        SetColor(color);
    } catch (...) {
        m_updatingColor = false;
        throw;
    }
    m_updatingColor = false;
}

// Mouse and focus have separate flags, so a focused box stays hot when the mouse leaves it.
// FrameHot is true while either is set.
void TRzCustomComboBox::SetFrameHot(bool ByMouse, bool Hot)
{
    (ByMouse ? m_hotByMouse : m_hotByFocus) = Hot;
    if ((m_flatButtons || m_frameHotTrack) && HandleAllocated() && !DroppedDown()) {
        // Starts with the whole box and narrows to the button column when the frame itself doesn't
        // change. With a width of 145 and a scroll bar width of 17, the left edge moves to 126;
        // the extra 2 is the border that paintOver leaves beside the button.
        RECT area{0, 0, Width(), Height()};
        // Without a hot frame only the button column changes.
        if (!m_frameHotTrack && UseRightToLeftAlignment())
            area.right = GetSystemMetrics(SM_CXVSCROLL) + 2;
        else if (!m_frameHotTrack)
            area.left = Width() - GetSystemMetrics(SM_CXVSCROLL) - 2;
        RedrawWindow(Handle(), &area, nullptr, RDW_INVALIDATE | RDW_NOERASE);
    }
    ApplyStateColor();
}

void TRzCustomComboBox::InvalidKey()
{
    if (m_beepOnInvalidKey)
        MessageBeep(0);
}

int TRzCustomComboBox::FindItem(const String& Text)
{
    if (!HandleAllocated())
        return -1;
    // A start index of -1 makes the search begin at the first item. A miss gives CB_ERR, which is
    // -1, the same answer as for a box without a window.
    return int(SendMessageW(Handle(), CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(Text.c_str())));
}

// Key is a copy here, so a handler that changes it has no effect on the caller.
void TRzCustomComboBox::KeyPressEvent(char16_t Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

// The index is set before the events, so their handlers see the new selection. In TRzComboBox the
// same two calls also bring the stored value up to date.
void TRzCustomComboBox::selectAndNotify(int index)
{
    SetItemIndex(index);
    Click();
    Change();
}

void TRzCustomComboBox::SearchSelect(const String& Text, char16_t Key)
{
    const int index = FindItem(Text);
    if (index < 0) {
        InvalidKey();
        return;
    }
    // Past this point there is a match. On a miss the selection stays as it was and no Click,
    // Change or key-press event is raised.
    SetItemIndex(index);
    m_search = Text;
    Click();
    Change();
    KeyPressEvent(Key);
}

bool TRzCustomComboBox::AutoCompleteMatch(const String& Text, char16_t Key)
{
    const int index = FindItem(Text);
    if (index < 0)
        return false;
    // Kept to tell at the end whether the match led to another item; OnMatch is not raised again
    // while further letters stay with the same one.
    const int before = ItemIndex();
    const String item = Items()->Strings(index);
    // Keeps the CM_TEXTCHANGED handler from starting a completion of its own on the text written
    // here.
    m_textSetInternally = true;
    try {
        if (m_keepSearchCase) {
            // Typed "ap" with the item "Apple" gives "apple": the typed part keeps its case and
            // the item supplies the rest. The min keeps substr within the item, since a start past
            // its end would throw.
            SetTextQuietly(Text + item.substr(std::min(Text.size(), item.size())));
        } else {
            // Going through -1 makes the next call a real change of index even when this item was
            // selected already.
            SetItemIndex(-1);
            SetItemIndex(index);
        }
    } catch (...) {
        m_textSetInternally = false;
        throw;
    }
    m_textSetInternally = false;
    Click();
    Change();
    KeyPressEvent(Key);
    // Selects from the end of the typed part to the end of the text (0xFFFF is -1 as a word).
    // After "ap" became "Apple" the selection starts at 2, so the next letter replaces "ple".
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(Text.size(), 0xFFFF));
    if (ItemIndex() != before && OnMatch)
        OnMatch(this);
    return true;
}

void TRzCustomComboBox::SetTextQuietly(const String& Text)
{
    // Equal text returns early, with neither a write nor a change of m_autoComplete.
    if (Text == this->Text())
        return;
    // The CM_TEXTCHANGED handler checks this flag and leaves the written text alone while it is
    // off.
    m_autoComplete = false;
    try {
        SetText(Text);
    } catch (...) {
        m_autoComplete = true;
        throw;
    }
    m_autoComplete = true;
}

void TRzCustomComboBox::DeleteItem(void* Item)
{
    if (OnDeleteItem)
        OnDeleteItem(this, Item);
}

void TRzCustomComboBox::SetFlatButtons(bool Value)
{
    change(m_flatButtons, Value);
}

void TRzCustomComboBox::SetFlatButtonColor(TColor Value)
{
    change(m_flatButtonColor, Value);
}

// The color is stored in any state, but the box is recolored just when it is in the state
// concerned. The setters for the focus and read-only colors work the same way.
void TRzCustomComboBox::SetDisabledColor(TColor Value)
{
    m_colors.disabled = Value;
    if (!Enabled())
        ApplyStateColor();
}

void TRzCustomComboBox::SetFocusColor(TColor Value)
{
    m_colors.focus = Value;
    if (m_focused)
        ApplyStateColor();
}

void TRzCustomComboBox::SetReadOnlyColor(TColor Value)
{
    m_colors.readOnly = Value;
    if (m_readOnly)
        ApplyStateColor();
}

void TRzCustomComboBox::SetReadOnlyColorOnFocus(bool Value)
{
    m_colors.readOnlyColorOnFocus = Value;
    if (m_focused)
        ApplyStateColor();
}

void TRzCustomComboBox::SetFrameColor(TColor Value)
{
    change(m_frameColor, Value);
}

void TRzCustomComboBox::SetFrameController(TRzFrameController* Value)
{
    ReferFrameController(this, m_frameController, Value);
}

void TRzCustomComboBox::SetFrameHotColor(TColor Value)
{
    change(m_frameHotColor, Value);
}

void TRzCustomComboBox::SetFrameHotTrack(bool Value)
{
    change(m_frameHotTrack, Value);
    if (Value) {
        // Tracking needs a visible frame, so turning it on shows the frame. Turning it off leaves
        // the frame as it is.
        SetFrameVisible(true);
        // During loading the sides are left alone, as setting them here could overwrite sides
        // already read from the stream.
        if (!ComponentState().Contains(csLoading))
            SetFrameSides(sdAllSides);
    }
}

void TRzCustomComboBox::SetFrameHotStyle(TFrameStyle Value)
{
    change(m_frameHotStyle, Value);
}

void TRzCustomComboBox::SetFrameSides(TSides Value)
{
    change(m_frameSides, Value);
}

void TRzCustomComboBox::SetFrameStyle(TFrameStyle Value)
{
    change(m_frameStyle, Value);
}

void TRzCustomComboBox::SetFrameVisible(bool Value)
{
    if (m_frameVisible == Value)
        return;
    m_frameVisible = Value;
    SetCtl3D(!Value);
    // In VCL, assigning Ctl3D turns ParentCtl3D off, so ParentCtl3D has to come second.
    SetParentCtl3D(!Value);
    Invalidate();
}

void TRzCustomComboBox::SetFramingPreference(TFramingPreference Value)
{
    m_framingPreference = Value;
    if (Value == fpCustomFraming)
        Invalidate();
}

// The width is remembered as well as sent, because it belongs to the window: CreateWnd sends it
// again to each new one. A stored 0 is not sent there.
void TRzCustomComboBox::SetDropDownWidth(int Value)
{
    m_dropDownWidth = Value;
    if (HandleAllocated())
        SendMessageW(Handle(), CB_SETDROPPEDWIDTH, WPARAM(Value), 0);
}

// An editable box passes the state on to its edit. A list-style box has none, and there the mode
// rests on the handlers that drop keys, clicks and the wheel.
void TRzCustomComboBox::SetReadOnly(bool Value)
{
    m_readOnly = Value;
    if (editable() && m_editHook)
        SendMessageW(m_editHook->edit(), EM_SETREADONLY, Value, 0);
    ApplyStateColor();
    // The button is painted over in read-only mode, so a repaint is due even if the color stays
    // the same.
    Invalidate();
}

void TRzCustomComboBox::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    if (m_dropDownWidth != 0)
        SendMessageW(Handle(), CB_SETDROPPEDWIDTH, WPARAM(m_dropDownWidth), 0);
    // A hook from an earlier window must be gone before the new edit gets its own.
    m_editHook.reset();
    if (editable()) {
        HWND edit = nullptr;
        EnumChildWindows(
            Handle(),
            [](HWND child, LPARAM found) {
                *reinterpret_cast<HWND*>(found) = child;
                // Ends the enumeration at the first child window, which is the one that gets
                // hooked.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&edit));
        if (edit) {
            m_editHook = std::make_unique<EditHook>(*this, edit);
            if (m_readOnly)
                SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
        }
    }
}

void TRzCustomComboBox::DestroyWnd()
{
    // Removed while the edit still exists, so that it gets its own procedure back before it is
    // destroyed.
    m_editHook.reset();
    TCustomComboBox::DestroyWnd();
}

void TRzCustomComboBox::Loaded()
{
    TCustomComboBox::Loaded();
    // Has to follow the inherited call, which ends the loading state; before it, ApplyStateColor
    // would return at once.
    ApplyStateColor();
}

void TRzCustomComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    // Forgetting a controller that is going away keeps the destructor from calling RemoveControl
    // on a dead object.
    if (Operation == opRemove && AComponent == m_frameController)
        m_frameController = nullptr;
}

// Handles Enter as Tab, the length limit and the automatic drop-down around the inherited
// handling. Setting Key to 0 marks the character as used up, which editCharacter checks.
void TRzCustomComboBox::KeyPress(char16_t& Key)
{
    if (m_tabOnEnter && Key == u'\r' && !DroppedDown()) {
        Key = 0;
        // Posted and not sent, so the Tab passes through the message loop like a real key press.
        // With the list open, Enter keeps its usual meaning.
        PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    // MaxLength 0 means no limit. With a limit of 5 and five units of text, a new character is
    // refused unless something is selected, since it would then replace the selection. Control
    // characters such as Backspace pass.
    if (Style() == csDropDown && Key >= 32 && MaxLength() >= 1 && int(Text().size()) >= MaxLength() &&
        SelLength() == 0) {
        MessageBeep(0);
        Key = 0;
        return;
    }
    TCustomComboBox::KeyPress(Key);
    // Key is tested after the inherited call, which may have set it to 0; a swallowed character
    // must not open the list.
    if (AutoDropDown() && Key != 0) {
        if (Key == u'\t')
            SetDroppedDown(false);
        else if (Key != kBackspace && Key != kEscape && !DroppedDown())
            SetDroppedDown(true);
    }
}

// Returning true reports the wheel as handled, also where nothing moves. An OnMouseWheel handler
// switches the box's own stepping off and leaves the matter to the inherited method.
bool TRzCustomComboBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (m_readOnly)
        return true;
    if (OnMouseWheel)
        return TCustomComboBox::DoMouseWheel(Shift, WheelDelta, MousePos);
    if (WheelDelta == 0)
        return true;
    const bool up = WheelDelta > 0;
    if (DroppedDown()) {
        const int lines = Mouse->WheelScrollLines();
        const int top = int(SendMessageW(Handle(), CB_GETTOPINDEX, 0, 0));
        // With the list open the wheel scrolls and leaves the selection alone. Scrolling up 3
        // lines from top index 2 gives -1, which is raised to 0.
        SendMessageW(Handle(), CB_SETTOPINDEX, WPARAM(std::max(0, top + (up ? -lines : lines))), 0);
        return true;
    }
    // With the list closed each call moves one item, whatever the size of WheelDelta. Having no
    // selection counts as -1: among three items, down tests -1 < 2 and selects item 0; in an empty
    // list -1 < -1 fails and nothing happens.
    const int index = ItemIndex();
    if (up) {
        if (index > 0)
            selectAndNotify(index - 1);
        else if (index < 0 && GetCount() > 0)
            SetItemIndex(0);
    } else if (index < GetCount() - 1) {
        selectAndNotify(index + 1);
    }
    return true;
}

void TRzCustomComboBox::searchTick()
{
    // An event handler called from character() may run a message loop and let the timer fire
    // there. The prefix is still in use then, so the timer keeps running and a later tick clears
    // it.
    if (m_typing)
        return;
    m_searchTimer->SetEnabled(false);
    m_search.clear();
}

void TRzCustomComboBox::keyDown(TMessage& Message)
{
    const WPARAM key = Message.WParam;
    // Must be noted before the inherited handling closes the list. The WM_CHAR for the same key
    // comes later, when DroppedDown can no longer tell the two uses of Escape apart.
    if (key == VK_ESCAPE && DroppedDown())
        m_escClosedList = true;
    if (m_readOnly)
        return;
    // These keys move the selection or give it up, so the next letter has to start a new prefix.
    if (key == VK_ESCAPE || IsCursorKey(key))
        m_search.clear();
    TCustomComboBox::Dispatch(Message);
}

// Type-ahead for boxes without an edit. Printable characters and Backspace are not passed to the
// inherited handling, so the platform's own letter search doesn't compete with this one.
void TRzCustomComboBox::character(TMessage& Message)
{
    if (m_readOnly)
        return;
    const auto key = char16_t(Message.WParam);
    if (key == kBackspace) {
        if (m_search.empty()) {
            InvalidKey();
            return;
        }
        // Going back from "ap" to "a" selects the first item starting with "a"; taking away the
        // last letter selects item 0.
        DropLastCharacter(m_search);
        if (m_search.empty()) {
            selectAndNotify(0);
            KeyPressEvent(key);
        } else {
            SearchSelect(m_search, key);
        }
        return;
    }
    if (key == kEscape) {
        // An Escape that closed the list ends there; any other one goes back to the first item.
        if (!m_escClosedList)
            selectAndNotify(0);
        m_escClosedList = false;
        return;
    }
    if (key < 32) {
        TCustomComboBox::Dispatch(Message);
        return;
    }
    m_typing = true;
    m_search += key;
    // The first half of a pair waits for the second before the search.
    if (!IsHighSurrogate(key))
        SearchSelect(m_search, key);
    // Switching the timer off and on starts its interval anew, so the time counts from the latest
    // character and not from the first.
    m_searchTimer->SetEnabled(false);
    m_searchTimer->SetEnabled(true);
    m_typing = false;
}

// Works out what the text would be with the character in it and tries to complete that. With
// `taken` left false the message goes on to the edit, which inserts the character itself.
void TRzCustomComboBox::editCharacter(char16_t key, bool& taken)
{
    if (!m_autoComplete)
        return;
    char16_t typed = key;
    KeyPress(typed);
    if (typed == 0) {
        taken = true;
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_editHook->edit(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    String text = Text();
    // Offsets from the edit are forced into the text's range, so that 0 <= start <= end <= size
    // holds for the substr calls.
    start = std::min<DWORD>(start, DWORD(text.size()));
    end = std::clamp<DWORD>(end, start, DWORD(text.size()));
    // The typed character replaces the selection. "apple" with "ple" selected has start 2 and end
    // 5, so "r" gives "apr", and that is the prefix looked up.
    text = text.substr(0, start) + typed + text.substr(end);
    const String typedSoFar = text.substr(0, start + 1);
    m_search = typedSoFar;
    // Half a pair can't be matched. The edit takes it as it is, and the low unit that follows
    // triggers the lookup.
    if (IsHighSurrogate(typed))
        return;
    if (AutoCompleteMatch(typedSoFar, typed)) {
        taken = true;
        return;
    }
    // Without free editing, a text that starts no item is refused; otherwise the edit gets the
    // character as usual.
    if (!m_allowEdit) {
        InvalidKey();
        taken = true;
    }
}

// Does the whole deletion itself, so the edit never sees this Backspace. It then completes again
// from the shorter prefix.
void TRzCustomComboBox::editBackspace(bool& taken)
{
    taken = true;
    if (m_search.empty()) {
        InvalidKey();
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(m_editHook->edit(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    String text = Text();
    start = std::min<DWORD>(start, DWORD(text.size()));
    end = std::clamp<DWORD>(end, start, DWORD(text.size()));
    if (m_allowEdit) {
        // A completion's selected remainder goes with the character before it; otherwise the same prefix would
        // complete again at once and Backspace could never shorten the text.
        String kept = text.substr(0, start);
        // "apple" with "ple" selected up to the end keeps "a". With "pp" selected in the middle
        // (start 1, end 3) just the selection goes, leaving "a" + "le" = "ale".
        if (start == end || end == text.size())
            DropLastCharacter(kept);
        text = kept + text.substr(end);
        m_search = kept;
    } else {
        // Without free editing the text is a completed item, so the typed prefix is shortened and
        // the selection in the edit plays no part.
        DropLastCharacter(m_search);
        text = m_search;
    }
    m_textSetInternally = true;
    SetTextQuietly(text);
    m_textSetInternally = false;
    // Equal start and end make a bare caret, placed right after the part that was kept.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(m_search.size(), m_search.size()));
    Change();
    // Nothing is left to complete: the selection is cleared, and the events are raised here
    // because AutoCompleteMatch, which raises them otherwise, is not reached.
    if (m_search.empty()) {
        SetItemIndex(-1);
        if (m_keepSearchCase)
            SetTextQuietly(u"");
        Click();
        Change();
        KeyPressEvent(kBackspace);
        return;
    }
    AutoCompleteMatch(m_search, kBackspace);
}

// True means the edit must not see the message, and `result` is then returned in its place.
bool TRzCustomComboBox::editMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_KEYDOWN:
        if (m_readOnly && (IsCursorKey(wParam) || wParam == VK_F4 || wParam == VK_DELETE))
            return true;
        // These four keys are also cursor keys, so they are tested first. Moving the caret accepts
        // the whole text as typed, which gives a later Backspace something to shorten; the
        // remaining cursor keys move through the items and drop the prefix.
        if (wParam == VK_HOME || wParam == VK_END || wParam == VK_LEFT || wParam == VK_RIGHT)
            m_search = Text();
        else if (IsCursorKey(wParam))
            m_search.clear();
        // Tells the CM_TEXTCHANGED handler to look up the typed prefix as it stands and not
        // replace it by the full text.
        if (wParam == VK_RETURN && DroppedDown())
            m_enterPressed = true;
        return false;
    case WM_CHAR: {
        const auto key = char16_t(wParam);
        // Ctrl+C arrives as a character too and is let through, so read-only text can still be
        // copied.
        if (m_readOnly)
            return key != kCopy;
        bool taken = false;
        if (key == kBackspace) {
            if (m_autoComplete)
                editBackspace(taken);
        } else if (key == kEscape) {
            // With the list open, Escape goes on to the edit and the selection stays. With it
            // closed, the selection is cleared and the key ends here.
            const bool dropped = DroppedDown();
            if (!dropped)
                SetItemIndex(-1);
            m_search.clear();
            Click();
            Change();
            KeyPressEvent(key);
            taken = !dropped;
        } else if (key >= 32) {
            editCharacter(key, taken);
        }
        return taken;
    }
    case WM_CUT:
    case WM_PASTE:
        return !m_allowEdit || m_readOnly;
    case WM_MOUSEMOVE:
        // The edit is a window of its own: the mouse over it is over the box.
        if (!m_hotByMouse)
            Perform(CM_MOUSEENTER, 0, 0);
        return false;
    case WM_MOUSELEAVE:
        if (!cursorInside())
            Perform(CM_MOUSELEAVE, 0, 0);
        return false;
    default:
        return false;
    }
}

bool TRzCustomComboBox::cursorInside()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint at = ScreenToClient(TPoint(cursor));
    return at.X >= 0 && at.Y >= 0 && at.X < Width() && at.Y < Height();
}

void TRzCustomComboBox::invalidateFrame()
{
    if (m_frameVisible && !ThemedFraming())
        Invalidate();
}

// Runs after the platform's WM_PAINT has finished, so it draws through GetDC. A button that is
// neither flat nor read-only keeps the platform's look.
void TRzCustomComboBox::paintOver()
{
    const HWND hwnd = Handle();
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    m_frameCanvas.SetHandle(dc);
    TCanvas* canvas = &m_frameCanvas;
    const int w = Width();
    const int h = Height();
    const int edge = 2;
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    const TRect client(0, 0, w, h);
    // At 145 by 21 with a button width of 17, the rectangle runs from (126, 2) to (143, 19); in
    // right-to-left layout it starts at the left border.
    const TRect buttonRect = UseRightToLeftAlignment() ? TRect(edge, edge, button + edge, h - edge)
                                                       : TRect(w - button - edge, edge, w - edge, h - edge);
    const bool hot = FrameHot();
    const bool dropped = DroppedDown();
    const bool framed = m_frameVisible && !ThemedFraming();
    // Overpaints the two-pixel border with the box's own color first, since a flat frame or one
    // without all sides would let the old border show.
    if (framed)
        DrawBevel(canvas, client, Color(), Color(), 2, sdAllSides);
    if (m_readOnly) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(buttonRect);
    } else if (m_flatButtons && hot) {
        canvas->Brush()->SetColor(m_flatButtonColor);
        TRect inner;
        if (m_flatButtonColor != clBtnFace)
            inner = DrawColorBorder(canvas, buttonRect, m_flatButtonColor, dropped ? fsStatus : fsPopup);
        else
            inner = dropped ? DrawBevel(canvas, buttonRect, clBtnShadow, clBtnHighlight, 1, sdAllSides)
                            : DrawBevel(canvas, buttonRect, clBtnHighlight, clBtnShadow, 1, sdAllSides);
        canvas->Brush()->SetColor(m_flatButtonColor);
        canvas->FillRect(inner);
        DrawDropDownArrow(canvas, inner, 0, dropped, Enabled());
    } else if (m_flatButtons) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(buttonRect);
        DrawDropDownArrow(canvas, buttonRect, 0, false, Enabled());
    }
    if (framed) {
        // A hot box shows the hot style and color just with FrameHotTrack on; flat buttons alone
        // may make it hot without touching the frame.
        const bool useHot = m_frameHotTrack && hot;
        const TFrameStyle style = useHot ? m_frameHotStyle : m_frameStyle;
        const TColor color = useHot ? m_frameHotColor : m_frameColor;
        if (style == fsFlat)
            DrawSides(canvas, client, color, color, m_frameSides);
        else if (style == fsFlatBold)
            DrawBevel(canvas, client, color, color, 2, m_frameSides);
        else if (Color() != clWindow)
            DrawColorBorder(canvas, client, Color(), style, m_frameSides);
        else
            DrawBorder(canvas, client, style, m_frameSides);
    }
    // The canvas outlives this call, so it lets go of the device context before that is released.
    m_frameCanvas.SetHandle(nullptr);
    ReleaseDC(hwnd, dc);
}

// Most cases run the inherited handling first and then add their own. Where a case returns without
// it, the box has handled or refused the message.
void TRzCustomComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT:
        TCustomComboBox::Dispatch(Message);
        paintOver();
        return;
    case WM_KEYDOWN:
        keyDown(Message);
        return;
    case WM_CHAR:
        if (listStyle()) {
            character(Message);
            return;
        }
        TCustomComboBox::Dispatch(Message);
        return;
    case WM_KILLFOCUS:
        m_search.clear();
        TCustomComboBox::Dispatch(Message);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (m_readOnly)
            return;
        TCustomComboBox::Dispatch(Message);
        return;
    case WM_CUT:
    case WM_PASTE:
        if (!m_allowEdit)
            return;
        TCustomComboBox::Dispatch(Message);
        return;
    case WM_SIZE:
        TCustomComboBox::Dispatch(Message);
        invalidateFrame();
        return;
    case CN_COMMAND:
        switch (HIWORD(Message.WParam)) {
        case CBN_SELENDOK:
            // Choosing from the list also changes the text. The flag stays up through the
            // inherited call below, so that change isn't completed as if it had been typed.
            m_textSetInternally = true;
            if (OnSelEndOk)
                OnSelEndOk(this);
            break;
        case CBN_SELENDCANCEL:
            if (OnSelEndCancel)
                OnSelEndCancel(this);
            break;
        case CBN_DROPDOWN:
            TCustomComboBox::Dispatch(Message);
            // The flat button is drawn differently while the list is open, so opening it needs a
            // repaint.
            Invalidate();
            return;
        default:
            break;
        }
        TCustomComboBox::Dispatch(Message);
        m_textSetInternally = false;
        return;
    case CN_DELETEITEM: {
        auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
        if (item->itemData) {
            DeleteItem(reinterpret_cast<void*>(item->itemData));
            // The data has been handed to DeleteItem, so the inherited handling must find none.
            item->itemData = 0;
        }
        TCustomComboBox::Dispatch(Message);
        return;
    }
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TCustomComboBox::Dispatch(Message);
        // A parent's color change matters just while the box follows its parent. Colors written by
        // ApplyStateColor are skipped, as they are not a new normal color.
        if (!m_updatingColor && (Message.Msg == CM_COLORCHANGED || ParentColor())) {
            m_colors.TakeOutsideColor(Color());
            ApplyStateColor();
        }
        return;
    case CM_ENABLEDCHANGED:
        TCustomComboBox::Dispatch(Message);
        ApplyStateColor();
        return;
    case CM_MOUSEENTER:
        TCustomComboBox::Dispatch(Message);
        if (!ComponentState().Contains(csDesigning))
            SetFrameHot(true, true);
        return;
    case CM_MOUSELEAVE:
        TCustomComboBox::Dispatch(Message);
        // Leaving the box's window for its edit is no leaving.
        if (!m_editHook || !cursorInside())
            SetFrameHot(true, false);
        return;
    case CM_ENTER:
        TCustomComboBox::Dispatch(Message);
        // Set before SetFrameHot, which ends in ApplyStateColor and reads this flag. CM_EXIT keeps
        // the same order.
        m_focused = true;
        SetFrameHot(false, true);
        return;
    case CM_EXIT:
        TCustomComboBox::Dispatch(Message);
        m_focused = false;
        SetFrameHot(false, false);
        if (Style() == csDropDown && !Text().empty() && IndexOf(Text()) < 0 && OnNotInList)
            OnNotInList(this);
        return;
    case CM_TEXTCHANGED:
        TCustomComboBox::Dispatch(Message);
        // Completes text that changed by a way other than the box's own writes, and not while the
        // list is open. Empty text is left alone, so clearing the edit doesn't bring an item back.
        if (!m_textSetInternally && m_autoComplete && Style() == csDropDown && !DroppedDown() &&
            !ComponentState().Contains(csDesigning) && HandleAllocated() && !Text().empty()) {
            if (!m_enterPressed)
                m_search = Text();
            m_enterPressed = false;
            const int index = FindItem(m_search);
            if (index >= 0 && !m_search.empty()) {
                // Selecting the item changes the text again; the flag keeps this handler from
                // answering its own change.
                m_textSetInternally = true;
                SetItemIndex(index);
                m_textSetInternally = false;
                SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELONG(m_search.size(), 0xFFFF));
            }
        }
        return;
    default:
        TCustomComboBox::Dispatch(Message);
    }
}

TRzComboBox::TRzComboBox(TComponent* AOwner) : TRzCustomComboBox(AOwner), m_values(std::make_unique<TStringList>())
{
    // Editing the value list in place also ends here, so the stored value follows it without a
    // call to SetValues.
    m_values->OnChange = [this](TObject*) { refreshValue(); };
}

TRzComboBox::~TRzComboBox() = default;

// With Items "Red", "Green" and Values "1", "", index 0 gives "1", index 1 falls back to "Green"
// and index 2 gives an empty string.
String TRzComboBox::ValueOfItem(int Index)
{
    if (Index >= 0 && Index < m_values->Count() && !m_values->Strings(Index).empty())
        return m_values->Strings(Index);
    if (Index >= 0 && Index < Items()->Count())
        return Items()->Strings(Index);
    return {};
}

String TRzComboBox::SelectedValue()
{
    int index = ItemIndex();
    // In an editable box the text decides, not the selected index. Text that matches no item
    // leaves -1 here and is returned as its own value.
    if (Style() == csDropDown || Style() == csSimple)
        index = Text().empty() ? -1 : IndexOf(Text());
    if (index >= 0 && index < m_values->Count() && !m_values->Strings(index).empty())
        return m_values->Strings(index);
    return Text();
}

void TRzComboBox::SetSelectedValue(const String& V)
{
    // A refresh must get past this test: the value may be the same while the item that carries it
    // has changed.
    if (V == m_value && !m_refreshing)
        return;
    // Keeps Click and Change from writing the value again while the index is being set.
    m_settingValue = true;
    try {
        int found = -1;
        for (int i = 0; i < Items()->Count() && found < 0; ++i) {
            if (ValueOfItem(i) == V)
                found = i;
        }
        SetItemIndex(found);
    } catch (...) {
        m_settingValue = false;
        throw;
    }
    m_settingValue = false;
    // Stored after the selection has succeeded, and also when no item has the value, in which case
    // the selection is empty.
    m_value = V;
}

void TRzComboBox::SetValues(TStrings* Value)
{
    m_values->Assign(Value);
}

// Reads the current selection's value from the changed list and selects by it again. If the value
// beside the selected item went from "b" to "x", the stored value becomes "x".
void TRzComboBox::refreshValue()
{
    m_refreshing = true;
    try {
        SetSelectedValue(SelectedValue());
    } catch (...) {
        m_refreshing = false;
        throw;
    }
    m_refreshing = false;
}

void TRzComboBox::Change()
{
    TRzCustomComboBox::Change();
    // The inherited Change runs first, then the value follows the selected item. With no selection
    // the stored value stays as it was.
    if (!m_settingValue && !m_refreshing && ItemIndex() >= 0)
        SetSelectedValue(ValueOfItem(ItemIndex()));
}

void TRzComboBox::Click()
{
    TRzCustomComboBox::Click();
    if (!m_settingValue && ItemIndex() >= 0)
        SetSelectedValue(ValueOfItem(ItemIndex()));
}
