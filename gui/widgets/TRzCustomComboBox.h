// The framed combo box: the framing family drawn inside the client area over the platform's painting, a flat drop
// button, a read-only mode that ignores the mouse, the keys and the wheel, type-ahead search in list-style boxes
// (the typed letters select the first item starting with them, until 1.5 s pass without typing), auto-completion
// in editable boxes, selection, match and not-in-list events, and (TRzComboBox) a second list of item values.
//
// Characters are UTF-16 units; a surrogate pair counts as one character.
//
// GUI thread only.
#pragma once

#include <gui/widgets/FramedEditFamily.h>

#include <platform/vcl/TCustomComboBox.h>
#include <platform/vcl/TTimer.h>

#include <memory>

using TRzDeleteComboItemEvent = std::function<void(TObject* Sender, void* Item)>;

class TRzCustomComboBox : public TCustomComboBox {
public:
    explicit TRzCustomComboBox(TComponent* AOwner);
    ~TRzCustomComboBox() override;

    virtual void ApplyStateColor();
    virtual void SetFrameHot(bool ByMouse, bool Hot);
    // Beeps when BeepOnInvalidKey.
    virtual void InvalidKey();
    // Selects the first item starting with Text (no case), or beeps; `Key` goes to the key-press event.
    virtual void SearchSelect(const String& Text, char16_t Key);
    // Completes the edit's text to the first item starting with Text; false when none does.
    virtual bool AutoCompleteMatch(const String& Text, char16_t Key);
    // The first item starting with Text, without regard to case; -1 for none.
    virtual int FindItem(const String& Text);
    virtual bool ThemedFraming() const { return false; }
    // Writes the text with AutoComplete off around the write.
    virtual void SetTextQuietly(const String& Text);
    int IndexOf(const String& S) { return Items()->IndexOf(S); }
    void Add(const String& S) { Items()->Add(S); }

    bool AutoComplete() const { return m_autoComplete; }
    void SetAutoComplete(bool Value) { m_autoComplete = Value; }
    bool AllowEdit() const { return m_allowEdit; }
    void SetAllowEdit(bool Value) { m_allowEdit = Value; }
    bool BeepOnInvalidKey() const { return m_beepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool Value) { m_beepOnInvalidKey = Value; }
    // Completion keeps the case of what was typed.
    bool KeepSearchCase() const { return m_keepSearchCase; }
    void SetKeepSearchCase(bool Value) { m_keepSearchCase = Value; }
    bool FlatButtons() const { return m_flatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor FlatButtonColor() const { return m_flatButtonColor; }
    virtual void SetFlatButtonColor(TColor Value);
    TColor DisabledColor() const { return m_colors.disabled; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return m_colors.focus; }
    virtual void SetFocusColor(TColor Value);
    TColor ReadOnlyColor() const { return m_colors.readOnly; }
    virtual void SetReadOnlyColor(TColor Value);
    bool ReadOnlyColorOnFocus() const { return m_colors.readOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool Value);
    TColor NormalColor() const { return m_colors.normal; }
    TColor FrameColor() const { return m_frameColor; }
    virtual void SetFrameColor(TColor Value);
    TRzFrameController* FrameController() const { return m_frameController; }
    virtual void SetFrameController(TRzFrameController* Value);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return m_notifications; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications Value) { m_notifications = Value; }
    TColor FrameHotColor() const { return m_frameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return m_frameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return m_frameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return m_frameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    // Also turns Ctl3D (and ParentCtl3D) the other way.
    bool FrameVisible() const { return m_frameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return m_framingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    int DropDownWidth() const { return m_dropDownWidth; }
    virtual void SetDropDownWidth(int Value);
    // Typing opens a closed list; Tab closes an open one.
    bool AutoDropDown() const { return m_autoDropDown; }
    void SetAutoDropDown(bool Value) { m_autoDropDown = Value; }
    bool TabOnEnter() const { return m_tabOnEnter; }
    void SetTabOnEnter(bool Value) { m_tabOnEnter = Value; }
    bool ReadOnly() const { return m_readOnly; }
    virtual void SetReadOnly(bool Value);
    // The focus sits in the edit of an editable box: the box keeps its own flag.
    bool IsFocused() const { return m_focused; }
    bool FrameHot() const { return m_hotByMouse || m_hotByFocus; }
    // The letters typed so far.
    const String& SearchText() const { return m_search; }

    void Dispatch(TMessage& Message) override;
    const TPropertyTable* PublishedProperties() const override;

    TRzDeleteComboItemEvent OnDeleteItem;
    TNotifyEvent OnMatch;
    TNotifyEvent OnNotInList;
    TNotifyEvent OnSelEndCancel;
    TNotifyEvent OnSelEndOk;

protected:
    virtual void DeleteItem(void* Item);
    void CreateWnd() override;
    void DestroyWnd() override;
    void KeyPress(char16_t& Key) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The key-press event alone, as the search reports a key it took.
    void KeyPressEvent(char16_t Key);

private:
    class EditHook;

    bool editable() const { return Style() == csDropDown || Style() == csSimple; }
    bool listStyle() const { return !editable(); }
    // Selects an item (or none) and runs Click and Change.
    void selectAndNotify(int index);
    void paintOver();
    void keyDown(TMessage& Message);
    void character(TMessage& Message);
    void searchTick();
    void invalidateFrame();
    // Whether the mouse is over the box (its edit included).
    bool cursorInside();
    // The edit window's messages of an editable box; true when taken.
    bool editMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void editCharacter(char16_t key, bool& taken);
    void editBackspace(bool& taken);
    template<typename T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }

    StateColors m_colors;
    bool m_autoComplete = true;
    bool m_allowEdit = true;
    bool m_beepOnInvalidKey = true;
    bool m_keepSearchCase = false;
    bool m_flatButtons = false;
    TColor m_flatButtonColor = clBtnFace;
    TColor m_frameColor = clBtnShadow;
    TFrameStyle m_frameStyle = fsFlat;
    TColor m_frameHotColor = clBtnShadow;
    TFrameStyle m_frameHotStyle = fsFlatBold;
    bool m_frameHotTrack = false;
    TSides m_frameSides = sdAllSides;
    bool m_frameVisible = false;
    TFramingPreference m_framingPreference = fpXPThemes;
    TRzFrameController* m_frameController = nullptr;
    TRzFrameControllerNotifications m_notifications = AllFrameControllerNotifications();
    int m_dropDownWidth = 0;
    bool m_tabOnEnter = false;
    bool m_autoDropDown = false;
    bool m_readOnly = false;
    String m_search;
    bool m_typing = false;
    std::unique_ptr<TTimer> m_searchTimer;
    bool m_updatingColor = false;
    bool m_hotByFocus = false;
    bool m_hotByMouse = false;
    bool m_focused = false;
    bool m_textSetInternally = false;
    bool m_escClosedList = false;
    bool m_enterPressed = false;
    std::unique_ptr<EditHook> m_editHook;
    TCanvas m_frameCanvas;
};

class TRzComboBox : public TRzCustomComboBox {
public:
    explicit TRzComboBox(TComponent* AOwner);
    ~TRzComboBox() override;

    // Values[I] when there is a non-empty one, else Items[I], else empty.
    virtual String ValueOfItem(int Index);
    virtual String SelectedValue();
    // Selects the first item whose value is exactly V (none when no item has it).
    virtual void SetSelectedValue(const String& V);
    TStrings* Values() { return m_values.get(); }
    // Copies the list; the selection follows the value it had.
    virtual void SetValues(TStrings* Value);

protected:
    void Change() override;
    void Click() override;

private:
    void refreshValue();

    std::unique_ptr<TStringList> m_values;
    String m_value;
    bool m_settingValue = false;
    bool m_refreshing = false;
};
