// The colour octree of the GIF quantizer: every pixel of the first pass lands in a leaf at the depth of the
// colour bits; reduction folds the deepest, most recently made node into a leaf until the palette fits.
// Plain CPU work on one thread.
#pragma once

#include <platform/win32/Types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TOctree;

class TOVARI_EXPORT TOctreeNode {
public:
    TOctreeNode(int level, TOctree& octree);

    void AddColor(uint32_t pixel, int level, TOctree& octree);
    // Adds the pixel to this leaf's sums.
    void Increment(uint32_t pixel);
    // Folds the children into this node, which becomes a leaf; returns the number of children it had.
    int Reduce();
    void AddToPalette(std::vector<uint32_t>& palette, int& palette_index);
    // The palette index of the leaf the pixel belongs to (or the nearest one the tree has), with its opaque
    // mean colour in `color` when a leaf was reached.
    int GetPaletteIndex(uint32_t pixel, int level, uint32_t& color) const;

    bool IsLeaf() const { return m_leaf; }
    TOctreeNode* NextReducible() const { return m_nextReducible; }

private:
    std::array<std::unique_ptr<TOctreeNode>, 8> m_children;
    // 64-bit: a leaf of a large flat picture gathers more than 2^32 / 255 pixels.
    uint64_t m_redSum = 0;
    uint64_t m_greenSum = 0;
    uint64_t m_blueSum = 0;
    bool m_leaf = false;
    TOctreeNode* m_nextReducible = nullptr;
    int m_paletteIndex = 0;
    uint64_t m_pixelCount = 0;

    uint32_t MeanColor() const;
};

class TOVARI_EXPORT TOctree {
public:
    explicit TOctree(int max_color_bits);
    ~TOctree();
    TOctree(const TOctree&) = delete;
    TOctree& operator=(const TOctree&) = delete;

    void AddColor(uint32_t pixel);
    // Reduces the tree to at most `max_leaves` leaves (fewer only when nothing is left to reduce) and lists the
    // leaves' mean colours in tree order, each leaf taking its place in the list as its palette index.
    std::vector<uint32_t> BuildPalette(int max_leaves);
    int GetPaletteIndex(uint32_t pixel, uint32_t& color) const;

    int LeafCount() const { return m_leafCount; }
    int MaxColorBits() const { return m_maxColorBits; }

private:
    friend class TOctreeNode;

    // False when no reducible node is left (the root is already a leaf).
    bool Reduce();

    int m_leafCount = 0;
    int m_maxColorBits;
    uint32_t m_previousColor = 0;
    std::array<TOctreeNode*, 8> m_reducibleNodes{};
    TOctreeNode* m_previousNode = nullptr;
    std::unique_ptr<TOctreeNode> m_root;
};
