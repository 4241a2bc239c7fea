/*
 * Keeps a tree of menu items, shows the visible children of the root as a popup menu and turns the
 * choice into a later click. Popup copies the items into records numbered from 1, lets
 * ChoosePopupMenuItem pick one and posts that item's Click. Items enter the live set when
 * constructed and leave it when destroyed, which is how the posted call learns whether its item
 * still exists. The image list and popup component are only borrowed, and Notification drops them
 * when they are freed.
 */
#include <platform/vcl/TPopupMenu.h>

#include <platform/gdi/DeviceContext.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/UtilityWindow.h>
#include <platform/win32/Desktop.h>

#include <algorithm>
#include <set>

namespace {

// The items alive now: a click posted for an item freed meanwhile finds it gone.
std::set<TMenuItem*>& LiveItems()
{
    static std::set<TMenuItem*> items;
    return items;
}

// One image of the list as the desktop's menu takes it: its colours, with alpha 0 where its mask is set.
std::vector<uint32_t> ImagePixels(const TCustomImageList& images, int index)
{
    const int width = images.Width();
    const int height = images.Height();
    auto draw = [&](UINT style) {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        // Each pixel takes four bytes, so a row of a 16-pixel image is 64 bytes long.
        const HDC dc = CreateSurfaceDC(DeviceSurface{reinterpret_cast<BYTE*>(pixels.data()), width, height, width * 4});
        ImageList_Draw(images.Handle(), index, dc, 0, 0, style);
        DeleteDC(dc);
        return pixels;
    };
    std::vector<uint32_t> pixels = draw(ILD_IMAGE);
    const std::vector<uint32_t> mask = draw(ILD_MASK);
    // The mask is black where the image shows. The top byte is left out of the test: over black,
    // 0x00336699 becomes 0xFF336699; over white the pixel becomes 0.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (mask[i] & 0xFFFFFFu) == 0 ? (pixels[i] | 0xFF000000u) : 0;
    return pixels;
}

} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner)
{
    LiveItems().insert(this);
}

TMenuItem::~TMenuItem()
{
    LiveItems().erase(this);
    while (!m_items.empty()) {
        TMenuItem* item = m_items.back();
        m_items.pop_back();
        // Unhooked before Free, or the child's destructor would call Remove on this half-destroyed
        // parent.
        item->m_parent = nullptr;
        item->Free();
    }
    // An item freed on its own takes itself out of its parent, which would otherwise keep a
    // dangling pointer.
    if (m_parent)
        m_parent->Remove(this);
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (index < 0 || index > Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
    if (item->m_parent)
        item->m_parent->Remove(item);
    item->m_parent = this;
    m_items.insert(m_items.begin() + index, item);
}

void TMenuItem::Delete(int index)
{
    // Items checks the index and throws before anything changes. The item is only unlinked, not
    // freed, unlike in Clear.
    TMenuItem* item = Items(index);
    m_items.erase(m_items.begin() + index);
    item->m_parent = nullptr;
}

void TMenuItem::Remove(TMenuItem* item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    item->m_parent = nullptr;
}

void TMenuItem::Clear()
{
    // The loop ends because each freed item's destructor removes it from this list.
    while (!m_items.empty())
        m_items.back()->Free();
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
    return m_items[size_t(index)];
}

int TMenuItem::MenuIndex() const
{
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_items;
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TMenuItem::Click()
{
    // Tested again at the click, since the item may have been disabled after it was chosen.
    if (m_enabled && OnClick)
        OnClick(this);
}

// The root item belongs to the menu and is never shown itself; it only holds the entries.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), m_items(new TMenuItem(this)) {}

void TPopupMenu::SetImages(TCustomImageList* images)
{
    m_images = images;
    // Asks to be told when the list is freed, so that Notification can clear the pointer.
    if (images)
        images->FreeNotification(this);
}

void TPopupMenu::SetPopupComponent(TComponent* component)
{
    m_popupComponent = component;
    if (component)
        component->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Compared with the current pointer because an object replaced since then may still report its
    // end here.
    if (AComponent == m_images)
        m_images = nullptr;
    if (AComponent == m_popupComponent)
        m_popupComponent = nullptr;
}

void TPopupMenu::Popup(int X, int Y)
{
    // Runs before the items are read, so a handler can still add, hide or change them for this
    // showing.
    if (OnPopup)
        OnPopup(this);
    std::vector<PopupMenuItem> shown;
    std::vector<TMenuItem*> chosen_by_id;
    for (int i = 0; i < m_items->Count(); ++i) {
        TMenuItem* item = m_items->Items(i);
        if (!item->Visible())
            continue;
        chosen_by_id.push_back(item);
        PopupMenuItem record;
        // Taken after the push, so ids start at 1 and hidden items use none: with A, hidden B and
        // C, C gets id 2 and is found again at index 1.
        record.id = int(chosen_by_id.size());
        record.caption = item->Caption();
        record.enabled = item->Enabled();
        record.checked = item->Checked();
        if (m_images && item->ImageIndex() >= 0 && item->ImageIndex() < m_images->Count()) {
            record.image = ImagePixels(*m_images, item->ImageIndex());
            record.imageWidth = m_images->Width();
        }
        shown.push_back(std::move(record));
    }
    if (shown.empty())
        return;
    // Indexed by m_alignment, so the order must match its values: 0 left, 1 right, 2 centre.
    const UINT aligns[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
    const int id = ChoosePopupMenuItem(nullptr, shown, POINT{X, Y}, aligns[m_alignment]);
    // An id outside the numbered range means that nothing was chosen.
    if (id <= 0 || id > int(chosen_by_id.size()))
        return;
    TMenuItem* item = chosen_by_id[size_t(id - 1)];
    // A caption of "-" marks a separator, which is never clicked.
    if (!item->Enabled() || item->Caption() == u"-")
        return;
    // The command comes after the menu has closed and Popup has returned, from the message loop.
    PostCall([item] {
        if (LiveItems().count(item))
            item->Click();
    });
}
