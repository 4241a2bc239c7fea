// The button that drops down a menu of the visible tabs: the selected one checked, disabled ones disabled with
// their disabled image, and choosing an item selects its tab. The menu is made again at each click.
#pragma once

#include <gui/widgets/TRzTabButton.h>

class TPopupMenu;

class TRzTabMenuButton : public TRzTabButton {
public:
    explicit TRzTabMenuButton(TRzCustomTabControl* AOwner);

    // The button's own menu, owned by it.
    TPopupMenu* Menu() const { return m_menu; }
    // Kept for the forms that assign it; the button itself never calls it.
    TNotifyEvent OnDisplayMenu;

protected:
    void Paint() override;
    // Fills the menu and pops it up at a corner of the button, the one the tabs' orientation and sequence give.
    void Click() override;

private:
    void fillMenu();

    TPopupMenu* m_menu;
};
