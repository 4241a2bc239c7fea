// Combo boxes: the standard "combobox" window under a control. Items are the window's list (kept by the
// control while it has no window, and across a re-made window), ItemIndex its selection and Text its field;
// the window's notifications come back as CN_COMMAND, owner drawing as CN_DRAWITEM and CN_MEASUREITEM. The field
// shows Color and the Font's colour (CN_CTLCOLOREDIT).
//
// A choice the user makes in the list (a click, keys, the wheel) runs Click, then Select: OnSelect when it is
// assigned, else Change (OnChange). Typing in the field of a csDropDown box runs Change. Setting ItemIndex,
// Text or Items from code runs neither.
//
// GUI thread only.
#pragma once

#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TCustomListControl.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/ComboBox.h>

#include <memory>

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

enum TOwnerDrawStateItem {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit,
};
using TOwnerDrawState = Set<TOwnerDrawStateItem>;

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class TOVARI_EXPORT TCustomComboBox : public TCustomListControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    // Re-makes the window (the items stay).
    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle value);
    TStrings* Items();
    void SetItems(TStrings* value);
    // At most this many rows show in the dropped list.
    int DropDownCount() const { return m_dropDownCount; }
    void SetDropDownCount(int value) { m_dropDownCount = value; }
    // Owner-drawn styles use the height given (a change re-makes the window); the others the window's, after
    // its font.
    int ItemHeight();
    void SetItemHeight(int value);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    // The longest text the field takes from typing, 0 for no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    TEditCharCase CharCase() const { return m_charCase; }
    void SetCharCase(TEditCharCase value);
    bool DroppedDown();
    void SetDroppedDown(bool value);
    // The selection in the field of a csDropDown box (0 for the other styles).
    int SelStart();
    void SetSelStart(int value);
    int SelLength();
    void SetSelLength(int value);
    // Where OnDrawItem draws; it holds the item's DC during the call.
    TCanvas* Canvas() { return &m_canvas; }

    int GetCount() override;
    void SetItemIndex(int value) override;
    void AddItem(const String& Item, TObject* AObject) override;
    void Clear() override;
    void ClearSelection() override;
    void CopySelection(TCustomListControl* Destination) override;
    void DeleteSelected() override;
    void SelectAll() override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    int GetItemIndex() override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void BoundsChanged(const TRect& old_bounds) override;
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    // The base fills the rectangle and writes the item's text, unless OnDrawItem draws.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // Only for csOwnerDrawVariable; Height comes in as ItemHeight.
    virtual void MeasureItem(int Index, int& Height);

private:
    class ComboStrings;
    friend class ComboStrings;

    bool ownerDrawn() const { return m_style == csOwnerDrawFixed || m_style == csOwnerDrawVariable; }
    bool editable() const { return m_style == csDropDown || m_style == csSimple; }
    String windowText();
    // Text takes what the window shows (after a choice, typing, or a change of the list).
    void syncText();
    // The window shows Text: the field of an editable box, else the item with that text.
    void applyText();
    void command(WORD code);
    void drawItem(const DRAWITEMSTRUCT& draw);

    std::unique_ptr<ComboStrings> m_items;
    // The items, selection and text while there is no window.
    TStringList m_saved;
    int m_savedIndex = -1;
    TCanvas m_canvas;
    // The field's colour, answered to the window's WM_CTLCOLOREDIT; it lives as long as the control.
    TBrush m_brush;
    TComboBoxStyle m_style = csDropDown;
    int m_dropDownCount = 8;
    int m_itemHeight = 16;
    bool m_sorted = false;
    int m_maxLength = 0;
    TEditCharCase m_charCase = ecNormal;
};

class TOVARI_EXPORT TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};
