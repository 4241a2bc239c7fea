// The DVD menus of a project in the project model.
#include <gui/app/model/TMenus.h>

#include <algorithm>
#include <iterator>

void TDiskButton::Assign(const ButtonRec* source)
{
    if (source)
        *m_rec = *source;
}

std::unique_ptr<TButtonList> TButtonList::CreateOn(ButtonList* record)
{
    // No existing buttons are wrapped here, so a filled record would leave counted slots without
    // an item object.
    if (record->m_Count != 0)
        throw Exception(u"Button count should be zero...");
    return std::unique_ptr<TButtonList>(new TButtonList(record));
}

// Both wrappers work directly on parts of m_rec, so m_rec has to stay declared, and thus built,
// before them.
TMenu::TMenu() : m_mpeg(TMpeg::CreateOn(&m_rec.m_Body)), m_buttons(TButtonList::CreateOn(&m_rec.m_Buttons))
{
    m_rec.m_Body.m_Kind = 1;
}

void TMenu::Assign(const MenuRec* source)
{
    // Given the menu's own record, Clear would empty the source before it could be copied.
    if (!source || source == &m_rec)
        return;
    Clear();
    std::copy(std::begin(source->m_Name), std::end(source->m_Name), m_rec.m_Name);
    std::copy(std::begin(source->m_Template), std::end(source->m_Template), m_rec.m_Template);
    m_rec.m_Loop = source->m_Loop;
    m_mpeg->Assign(&source->m_Body);
    m_buttons->Assign(&source->m_Buttons);
}

void TMenu::Clear()
{
    m_mpeg->Clear();
    m_buttons->Clear();
}

void TMenus::Assign(const MenusRec* source)
{
    if (!source || source == &m_rec)
        return;
    RemoveMenus();
    m_rec.m_Option = source->m_Option;
    // A source without a menu list leaves this one without a list too.
    LinkCopy(m_menuList, m_rec.m_Menus, source->m_Menus);
}
