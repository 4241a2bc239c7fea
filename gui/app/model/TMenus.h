// The DVD menus of a project in the project model: the menus part with its audio options, each menu with its
// body and buttons.
#pragma once

#include <gui/app/model/TMpeg.h>
#include <gui/app/model/TSetting.h>

#include <memory>

// Always owning.
class TDiskButton : public TRecordHolder<ButtonRec> {
public:
    TDiskButton() = default;

    // Copies the whole record; nothing for null.
    void Assign(const ButtonRec* source);
};

class TButtonList : public TPlainList<TDiskButton, ButtonRec, 16> {
public:
    // Over `record` (a menu's inline list), which must be empty: else raises "Button count should be zero...".
    static std::unique_ptr<TButtonList> CreateOn(ButtonList* record);

private:
    explicit TButtonList(ButtonList* record) : TPlainList(record, "No more disk Button can add.") {}
};

class TMenu {
public:
    // A zero-filled record whose body is a menu's (Kind 1), without buttons.
    TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    // Takes over the name, template, loop and copies of the body and buttons of `source`; nothing for null.
    void Assign(const MenuRec* source);
    // Empties the body and the buttons.
    void Clear();

    TMpeg* Mpeg() const { return m_mpeg.get(); }
    TButtonList* Buttons() const { return m_buttons.get(); }
    MenuRec* Rec() { return &m_rec; }

private:
    MenuRec m_rec{};
    std::unique_ptr<TMpeg> m_mpeg;
    std::unique_ptr<TButtonList> m_buttons;
};

class TMenuList : public TPlainList<TMenu, MenuRec, 16> {
public:
    TMenuList() : TPlainList("No more menu can add.") {}
};

class TMenus {
public:
    // A zero-filled record without a menu list.
    TMenus() : m_option(&m_rec.m_Option) {}
    TMenus(const TMenus&) = delete;
    TMenus& operator=(const TMenus&) = delete;

    // Takes over the audio options and a copy of the menu list of `source`; nothing for null.
    void Assign(const MenusRec* source);
    // Unlinks and frees the menu list.
    void RemoveMenus() { Unlink(m_menuList, m_rec.m_Menus); }

    TOption* Option() { return &m_option; }
    // Null when there is none.
    TMenuList* MenuList() const { return m_menuList.get(); }
    MenusRec* Rec() { return &m_rec; }

private:
    MenusRec m_rec{};
    TOption m_option;
    std::unique_ptr<TMenuList> m_menuList;
};
