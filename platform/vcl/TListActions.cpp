/*
 * Passes a list action's images, selected index and new items on to the linked list controls. The
 * setters ignore an unchanged value, tell the links found by ListLinks, and only then store the
 * value and call Change.
 */
#include <platform/vcl/TListActions.h>

#include <platform/vcl/TCustomListControl.h>

void TCustomListAction::SetImages(TCustomImageList* value)
{
    if (value == m_images)
        return;
    for (TListActionLink* link : ListLinks())
        link->SetImages(value);
    m_images = value;
    Change();
}

void TCustomListAction::SetItemIndex(int value)
{
    if (value == m_itemIndex)
        return;
    for (TListActionLink* link : ListLinks())
        link->SetItemIndex(value);
    m_itemIndex = value;
    Change();
}

std::vector<TListActionLink*> TCustomListAction::ListLinks() const
{
    std::vector<TListActionLink*> result;
    for (TBasicActionLink* link : Clients()) {
        if (auto* list_link = dynamic_cast<TListActionLink*>(link))
            result.push_back(list_link);
    }
    return result;
}

void TStaticListAction::AddItem(const String& Caption, int ImageIndex, void* Data)
{
    m_items.push_back(TListControlItem{Caption, ImageIndex, Data});
    // Links get the stored item; the base link's overload splits it into caption, image index and
    // data.
    for (TListActionLink* link : ListLinks())
        link->AddItem(m_items.back());
    Change();
}

void TListActionLink::SetItemIndex(int value)
{
    // A client of another kind is left alone.
    if (auto* list = dynamic_cast<TCustomListControl*>(Client()))
        list->SetItemIndex(value);
}
