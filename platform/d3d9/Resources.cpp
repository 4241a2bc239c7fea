// Buffers, textures and surfaces: memory handed out through Lock and LockRect.
#include <platform/d3d9/D3D9Internal.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace d3d9 {
namespace {

// The blocks of released buffers this large are kept for the next buffers, up to kRecycledBytes in all. A grid
// effect makes its buffers at the first frame of each transition and releases them at its last ("3D Warp" at 1280
// x 720: two vertex buffers of 613 KB). The process maps blocks above 512 KB afresh and unmaps them when freed
// (platform/win32/Memory.cpp), and on this machine the 300 first touches of those new pages took some 3.5 ms of
// the transition's first frame; a recycled block costs only its zeroing.
constexpr size_t kRecycledMinimum = 256 * 1024;
constexpr size_t kRecycledBytes = 4 * 1024 * 1024;

struct RecycledBlocks {
    std::mutex lock;
    std::vector<std::vector<uint8_t>> blocks; // oldest first
    size_t bytes = 0;
};

// Never destroyed: a buffer may be released while the process exits, after static destructors have run.
RecycledBlocks& Recycled()
{
    static auto* recycled = new RecycledBlocks();
    return *recycled;
}

// A kept block that holds `length` bytes and is at most twice that, taken out of the store; empty when none is.
std::vector<uint8_t> RecycledBufferBlock(size_t length)
{
    if (length < kRecycledMinimum)
        return {};
    RecycledBlocks& recycled = Recycled();
    const std::lock_guard guard(recycled.lock);
    auto best = recycled.blocks.end();
    for (auto it = recycled.blocks.begin(); it != recycled.blocks.end(); ++it) {
        if (it->capacity() >= length && it->capacity() / 2 <= length &&
            (best == recycled.blocks.end() || it->capacity() < best->capacity()))
            best = it;
    }
    if (best == recycled.blocks.end())
        return {};
    std::vector<uint8_t> block = std::move(*best);
    recycled.blocks.erase(best);
    recycled.bytes -= block.capacity();
    return block;
}

// Keeps a released buffer's block, dropping the oldest kept ones past kRecycledBytes.
void RecycleBufferBlock(std::vector<uint8_t>&& block)
{
    if (block.capacity() < kRecycledMinimum || block.capacity() > kRecycledBytes)
        return;
    std::vector<std::vector<uint8_t>> dropped;
    RecycledBlocks& recycled = Recycled();
    const std::lock_guard guard(recycled.lock);
    recycled.bytes += block.capacity();
    recycled.blocks.push_back(std::move(block));
    while (recycled.bytes > kRecycledBytes) {
        recycled.bytes -= recycled.blocks.front().capacity();
        dropped.push_back(std::move(recycled.blocks.front()));
        recycled.blocks.erase(recycled.blocks.begin());
    }
}

} // namespace

BufferMemory::BufferMemory(UINT length) : m_bytes(RecycledBufferBlock(length))
{
    // A recycled block holds its last buffer's bytes: a new buffer reads zeros.
    m_bytes.assign(length, 0);
}

BufferMemory::~BufferMemory()
{
    RecycleBufferBlock(std::move(m_bytes));
}

HRESULT BufferMemory::Lock(UINT offset, UINT size, void** data)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (offset > m_bytes.size() || size > m_bytes.size() - offset)
        return D3DERR_INVALIDCALL;
    *data = m_bytes.data() + offset;
    return D3D_OK;
}

void DescribePlane(const PixelPlane& plane, D3DPOOL pool, D3DSURFACE_DESC* description)
{
    *description = {};
    description->Format = D3DFMT_A8R8G8B8;
    description->Type = D3DRTYPE_SURFACE;
    description->Pool = pool;
    description->MultiSampleType = D3DMULTISAMPLE_NONE;
    description->Width = plane.width;
    description->Height = plane.height;
}

HRESULT LockPlane(PixelPlane& plane, D3DLOCKED_RECT* locked, const RECT* rect)
{
    if (!locked || rect)
        return D3DERR_INVALIDCALL;
    locked->Pitch = static_cast<INT>(plane.pitch * sizeof(uint32_t));
    locked->pBits = plane.values.data();
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    DescribePlane(*m_pixels, D3DPOOL_DEFAULT, pDesc);
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD /*Flags*/)
{
    return LockPlane(*m_pixels, pLockedRect, pRect);
}

HRESULT Surface::UnlockRect()
{
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level != 0 || !pDesc)
        return D3DERR_INVALIDCALL;
    DescribePlane(*m_texels, m_pool, pDesc);
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD /*Flags*/)
{
    if (Level != 0)
        return D3DERR_INVALIDCALL;
    return LockPlane(*m_texels, pLockedRect, pRect);
}

HRESULT Texture::UnlockRect(UINT Level)
{
    return Level == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

} // namespace d3d9
