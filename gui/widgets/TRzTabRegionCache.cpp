/*
 * Keeps GDI regions by rectangle in a vector whose front is the one last passed to Add. Find
 * leaves that order alone, while Add changes it and trims from the back.
 */
#include <gui/widgets/TRzTabRegionCache.h>

#include <platform/vcl/Exception.h>

#include <algorithm>

void TRzTabRegionCacheItem::SetRegion(HRGN Value)
{
    if (m_region == Value)
        return;
    // The item owns its handle, so the old region must be deleted before the handle is
    // overwritten.
    if (m_region)
        DeleteObject(m_region);
    m_region = Value;
}

HRGN TRzTabRegionCache::Find(const TRect& Rect) const
{
    for (const auto& item : m_items) {
        if (item->Rect == Rect)
            return item->Region();
    }
    return nullptr;
}

void TRzTabRegionCache::Add(const TRect& Rect, HRGN Region)
{
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item->Rect == Rect; });
    if (found != m_items.end()) {
        // The cache keeps the region it owns; a second one for the same rectangle would leak.
        if (Region && Region != (*found)->Region())
            DeleteObject(Region);
        // Rotating moves one item to the front and keeps the others in order: A B C with C found
        // becomes C A B.
        std::rotate(m_items.begin(), found, found + 1);
    } else {
        auto item = std::make_unique<TRzTabRegionCacheItem>();
        item->Rect = Rect;
        item->SetRegion(Region);
        m_items.insert(m_items.begin(), std::move(item));
    }
    trim();
}

void TRzTabRegionCache::SetCapacity(int Value)
{
    if (Value == 0 || Value < -1)
        throw Exception(u"Capacity must be -1 (to cache all regions) or > 0");
    m_capacity = Value;
    trim();
}

void TRzTabRegionCache::trim()
{
    if (m_capacity == -1)
        return;
    // Dropping an item deletes its region through the item's destructor.
    while (int(m_items.size()) > m_capacity)
        m_items.pop_back();
}
