// Menu items and popup menus. A popup menu shows its visible items through the desktop's menu (Qt's in the
// program, a script in tests); the chosen item's OnClick runs after Popup has returned, from the message loop,
// as a menu command does. A control's PopupMenu pops up on a right click unless OnContextPopup handles it.
#pragma once

#include <platform/vcl/TComponent.h>
#include <platform/vcl/TCustomImageList.h>

#include <vector>

class TOVARI_EXPORT TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // "&" marks the accelerator; "-" makes a separator.
    const String& Caption() const { return m_caption; }
    void SetCaption(const String& caption) { m_caption = caption; }
    bool Checked() const { return m_checked; }
    void SetChecked(bool value) { m_checked = value; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value) { m_enabled = value; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool value) { m_visible = value; }
    bool Default() const { return m_default; }
    void SetDefault(bool value) { m_default = value; }
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }

    // The item owns the items added to it. Out-of-range indexes raise EMenuError-like EListError.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Delete(int index);
    void Remove(TMenuItem* item);
    void Clear();
    int Count() const { return int(m_items.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* operator[](int index) const { return Items(index); }
    TMenuItem* Parent() const { return m_parent; }
    int MenuIndex() const;

    virtual void Click();
    TNotifyEvent OnClick;

private:
    TMenuItem* m_parent = nullptr;
    std::vector<TMenuItem*> m_items;
    String m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_default = false;
    int m_imageIndex = -1;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TOVARI_EXPORT TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);

    TMenuItem* Items() const { return m_items; }
    // The pictures of the items' ImageIndex, not owned.
    TCustomImageList* Images() const { return m_images; }
    void SetImages(TCustomImageList* images);
    TPopupAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TPopupAlignment alignment) { m_alignment = alignment; }
    TComponent* PopupComponent() const { return m_popupComponent; }
    void SetPopupComponent(TComponent* component);
    bool AutoPopup() const { return m_autoPopup; }
    void SetAutoPopup(bool value) { m_autoPopup = value; }

    // Fires OnPopup, then shows the menu at the screen point and returns once it is closed. Blocks; the
    // desktop's menu runs its own loop.
    virtual void Popup(int X, int Y);
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuItem* m_items;
    TCustomImageList* m_images = nullptr;
    TPopupAlignment m_alignment = paLeft;
    TComponent* m_popupComponent = nullptr;
    bool m_autoPopup = true;
};
