/*
 * Reduces the colours of an image to a palette by sorting pixels into a tree of up to eight
 * children per node, one level per bit of the colour channels. All pixels are added first;
 * BuildPalette then merges leaves until few enough remain and numbers them, and GetPaletteIndex
 * relies on those numbers. Inner nodes join a list for their level when made, which lets merging
 * start at the deepest level.
 */
#include "Octree.h"

namespace {

constexpr std::array<uint32_t, 8> kLevelMask = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

// The level, 0 to 7, picks one bit of each channel, highest first: for 0xFF8040 level 0 gives 4 +
// 2 + 0 = 6 and level 1 gives 4 + 0 + 1 = 5.
int ChildIndex(uint32_t pixel, int level)
{
    const uint32_t mask = kLevelMask[static_cast<size_t>(level)];
    const int shift = 7 - level;
    const uint32_t red = (pixel >> 16) & 0xFF;
    const uint32_t green = (pixel >> 8) & 0xFF;
    const uint32_t blue = pixel & 0xFF;
    return static_cast<int>(((red & mask) >> shift) * 4 + ((green & mask) >> shift) * 2 + ((blue & mask) >> shift));
}

} // namespace

TOctreeNode::TOctreeNode(int level, TOctree& octree) : m_leaf(level == octree.m_maxColorBits)
{
    if (m_leaf) {
        ++octree.m_leafCount;
        return;
    }
    TOctreeNode*& head = octree.m_reducibleNodes[static_cast<size_t>(level)];
    m_nextReducible = head;
    head = this;
}

void TOctreeNode::Increment(uint32_t pixel)
{
    ++m_pixelCount;
    m_redSum += (pixel >> 16) & 0xFF;
    m_greenSum += (pixel >> 8) & 0xFF;
    m_blueSum += pixel & 0xFF;
}

void TOctreeNode::AddColor(uint32_t pixel, int level, TOctree& octree)
{
    if (m_leaf) {
        Increment(pixel);
        octree.m_previousNode = this;
        return;
    }
    auto& child = m_children[static_cast<size_t>(ChildIndex(pixel, level))];
    if (!child)
        child = std::make_unique<TOctreeNode>(level + 1, octree);
    child->AddColor(pixel, level + 1, octree);
}

int TOctreeNode::Reduce()
{
    // The children must be leaves: an inner child has no sums of its own and would still stand in
    // its level's list once freed. The pixel count needs no clearing, as only leaves count pixels.
    m_redSum = m_greenSum = m_blueSum = 0;
    int children = 0;
    for (auto& child : m_children) {
        if (!child)
            continue;
        m_redSum += child->m_redSum;
        m_greenSum += child->m_greenSum;
        m_blueSum += child->m_blueSum;
        m_pixelCount += child->m_pixelCount;
        child.reset();
        ++children;
    }
    m_leaf = true;
    return children;
}

uint32_t TOctreeNode::MeanColor() const
{
    if (m_pixelCount == 0)
        return 0xFF000000u;
    const auto red = static_cast<uint32_t>(m_redSum / m_pixelCount);
    const auto green = static_cast<uint32_t>(m_greenSum / m_pixelCount);
    const auto blue = static_cast<uint32_t>(m_blueSum / m_pixelCount);
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

void TOctreeNode::AddToPalette(std::vector<uint32_t>& palette, int& palette_index)
{
    if (m_leaf) {
        m_paletteIndex = palette_index++;
        palette.push_back(MeanColor());
        return;
    }
    for (auto& child : m_children) {
        if (child)
            child->AddToPalette(palette, palette_index);
    }
}

int TOctreeNode::GetPaletteIndex(uint32_t pixel, int level, uint32_t& color) const
{
    const TOctreeNode* node = this;
    while (!node->m_leaf) {
        const TOctreeNode* next = node->m_children[static_cast<size_t>(ChildIndex(pixel, level))].get();
        // Dithering makes colours the first pass never saw: take the highest child there is.
        for (size_t index = 8; !next && index > 0; --index)
            next = node->m_children[index - 1].get();
        // Reached by a node without children, such as the root of an empty tree; color is then
        // left untouched.
        if (!next)
            return node->m_paletteIndex;
        node = next;
        ++level;
    }
    color = node->MeanColor();
    return node->m_paletteIndex;
}

TOctree::TOctree(int max_color_bits) : m_maxColorBits(max_color_bits)
{
    m_root = std::make_unique<TOctreeNode>(0, *this);
}

TOctree::~TOctree() = default;

void TOctree::AddColor(uint32_t pixel)
{
    // Runs of one colour skip the walk down the tree; the node test covers the first pixel and the
    // time after a merge.
    if (pixel == m_previousColor && m_previousNode) {
        m_previousNode->Increment(pixel);
        return;
    }
    m_previousColor = pixel;
    m_root->AddColor(pixel, 0, *this);
}

bool TOctree::Reduce()
{
    int level = m_maxColorBits - 1;
    while (level > 0 && !m_reducibleNodes[static_cast<size_t>(level)])
        --level;
    TOctreeNode* node = m_reducibleNodes[static_cast<size_t>(level)];
    if (!node)
        return false;
    m_reducibleNodes[static_cast<size_t>(level)] = node->NextReducible();
    // Three merged children become one leaf, so the count drops by 2.
    m_leafCount -= node->Reduce() - 1;
    // The remembered leaf may be one of those just freed.
    m_previousNode = nullptr;
    return true;
}

std::vector<uint32_t> TOctree::BuildPalette(int max_leaves)
{
    // One merge can remove up to seven leaves, so the palette may end below the limit: 257 leaves
    // with a limit of 256 can become 250.
    while (m_leafCount > max_leaves && Reduce()) {
    }
    std::vector<uint32_t> palette;
    int palette_index = 0;
    m_root->AddToPalette(palette, palette_index);
    return palette;
}

int TOctree::GetPaletteIndex(uint32_t pixel, uint32_t& color) const
{
    return m_root->GetPaletteIndex(pixel, 0, color);
}
