// The common face of the controls that hold a list of items with a selection (combo boxes, list views): the
// selected index, adding, clearing, deleting and copying the selection to another list control. The classes
// below hold no items themselves; each list keeps them its own way.
#pragma once

#include <platform/vcl/TWinControl.h>

class TOVARI_EXPORT TCustomListControl : public TWinControl {
public:
    using TWinControl::TWinControl;

    // The selected item (the first one of several), -1 for none; -1 also clears the selection.
    int ItemIndex() { return GetItemIndex(); }
    virtual void SetItemIndex(int value) = 0;
    virtual int GetCount() = 0;

    virtual void AddItem(const String& Item, TObject* AObject) = 0;
    virtual void Clear() = 0;
    virtual void ClearSelection() = 0;
    // Adds the selected items to `Destination`, with their objects.
    virtual void CopySelection(TCustomListControl* Destination) = 0;
    virtual void DeleteSelected() = 0;
    virtual void SelectAll() = 0;
    // Copies the selected items to `Destination`, then deletes them here.
    virtual void MoveSelection(TCustomListControl* Destination);

protected:
    virtual int GetItemIndex() = 0;
};

// A list control where several items may be selected at once.
class TOVARI_EXPORT TCustomMultiSelectListControl : public TCustomListControl {
public:
    using TCustomListControl::TCustomListControl;

    bool MultiSelect() const { return m_multiSelect; }
    // Stores the flag in m_multiSelect, with what the list does when it changes.
    virtual void SetMultiSelect(bool value) = 0;
    int SelCount() { return GetSelCount(); }

protected:
    virtual int GetSelCount() = 0;

    bool m_multiSelect = false;
};
