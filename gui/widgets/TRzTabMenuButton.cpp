/*
 * Draws the arrow button and, at a click, rebuilds its popup menu from the tab list and shows it
 * at the button. Click runs fillMenu first, then picks a corner and an alignment, converts the
 * corner to screen coordinates and pops the menu up. A chosen item hands its stored index back to
 * the control.
 */
#include <gui/widgets/TRzTabMenuButton.h>

#include <gui/widgets/TRzCustomTabControl.h>
#include <gui/widgets/drawing/Glyphs.h>

#include <platform/vcl/TPopupMenu.h>

TRzTabMenuButton::TRzTabMenuButton(TRzCustomTabControl* AOwner) : TRzTabButton(AOwner), m_menu(New<TPopupMenu>(this)) {}

void TRzTabMenuButton::Paint()
{
    const TRect rect(0, 0, Width(), Height());
    const bool held = m_pressed && m_down;
    PaintFace(rect, held);
    int direction = kArrowDown;
    switch (TabControl()->TabOrientation()) {
    case toTop:
        direction = kArrowDown;
        break;
    case toBottom:
        direction = kArrowUp;
        break;
    case toLeft:
        direction = kArrowRight;
        break;
    case toRight:
        direction = kArrowLeft;
        break;
    }
    DrawArrow(Canvas(), rect, kClassicLook, direction, held, true);
}

void TRzTabMenuButton::fillMenu()
{
    TRzCustomTabControl* tabs = TabControl();
    m_menu->Items()->Clear();
    m_menu->SetImages(tabs->Images());
    for (int i = 0; i < tabs->Tabs()->Count(); ++i) {
        const TRzTabData* tab = tabs->Tabs()->Items(i);
        if (!tab->Visible)
            continue;
        auto* item = New<TMenuItem>(tabs->Owner());
        item->SetCaption(tab->Caption);
        item->SetEnabled(tab->Enabled);
        item->SetChecked(i == tabs->TabIndex());
        item->SetImageIndex(!tab->Enabled && tab->DisabledIndex != -1 ? tab->DisabledIndex : tab->ImageIndex);
        // The tag is the index in the full tab list, not the menu position: with tab 1 of 0, 1, 2
        // hidden, the second menu item carries 2.
        item->SetTag(i);
        item->OnClick = [tabs](TObject* Sender) { tabs->SetTabIndex(int(static_cast<TMenuItem*>(Sender)->Tag())); };
        m_menu->Items()->Add(item);
    }
}

void TRzTabMenuButton::Click()
{
    fillMenu();
    TRzCustomTabControl* tabs = TabControl();
    const bool standard = tabs->TabSequence() == tsStandard;
    const int w = Width();
    const int h = Height();
    TPoint corner;
    TPopupAlignment alignment = paLeft;
    switch (tabs->TabOrientation()) {
    case toTop:
        // For a button 20 wide and 18 high in standard sequence the corner is (20, 18) with
        // paRight, so the menu's right edge meets the button's right edge. Otherwise it is (0, 18)
        // with paLeft.
        corner = standard ? TPoint(w, h) : TPoint(0, h);
        alignment = standard ? paRight : paLeft;
        break;
    case toLeft:
        corner = TPoint(w, 0);
        alignment = paLeft;
        break;
    case toBottom:
        corner = standard ? TPoint(w, 0) : TPoint(0, 0);
        alignment = standard ? paRight : paLeft;
        break;
    case toRight:
        corner = TPoint(0, 0);
        alignment = paRight;
        break;
    }
    m_menu->SetAlignment(alignment);
    const TPoint at = ClientToScreen(corner);
    m_menu->Popup(at.X, at.Y);
}
