// The hit regions of the tabs, cached by the tab's rectangle in control coordinates, most recently used first.
// An item owns its region; the cache owns its items.
#pragma once

#include <platform/gdi/Gdi.h>
#include <platform/vcl/VclTypes.h>

#include <memory>
#include <vector>

// One row's rectangle remembered across the row rotation.
class TRectClass {
public:
    TRectClass() = default;
    explicit TRectClass(const TRect& Rect) : Left(Rect.Left), Top(Rect.Top), Right(Rect.Right), Bottom(Rect.Bottom) {}
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TRzTabRegionCacheItem {
public:
    TRzTabRegionCacheItem() = default;
    ~TRzTabRegionCacheItem() { SetRegion(nullptr); }
    TRzTabRegionCacheItem(const TRzTabRegionCacheItem&) = delete;
    TRzTabRegionCacheItem& operator=(const TRzTabRegionCacheItem&) = delete;

    TRect Rect{-1, -1, -1, -1};
    HRGN Region() const { return m_region; }
    // Deletes the region held before, when it is another one.
    void SetRegion(HRGN Value);

private:
    HRGN m_region = nullptr;
};

class TRzTabRegionCache {
public:
    // The region of the first item with an equal rectangle, or null; the order stays.
    HRGN Find(const TRect& Rect) const;
    // An equal rectangle moves its item to the front (the region passed in is then deleted, the cached one
    // stays); otherwise a new item takes the region at the front. The oldest item beyond Capacity goes.
    void Add(const TRect& Rect, HRGN Region);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }

    int Capacity() const { return m_capacity; }
    // -1 caches every region; 0 or below -1 throws and keeps the old capacity.
    void SetCapacity(int Value);

private:
    void trim();

    std::vector<std::unique_ptr<TRzTabRegionCacheItem>> m_items;
    int m_capacity = 1;
};
