// What the Direct3D layer's objects share: reference counting, the live-object count, the test switches and
// the resource classes the device and D3DX make. Internal to the layer.
#pragma once

#include <platform/d3d9/D3D9.h>
#include <platform/d3d9/D3D9Testing.h>
#include <platform/d3d9/Rasterizer.h>

#include <atomic>
#include <memory>
#include <vector>

namespace d3d9 {

// The largest side of a back buffer or texture.
constexpr UINT kMaxSide = 8192;

inline D3DMATRIX IdentityMatrix()
{
    D3DMATRIX matrix = {};
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 1.0f;
    return matrix;
}

std::atomic<int>& LiveObjects();
d3d9_testing::TextureCaps CurrentTextureCaps();
d3d9_testing::DeviceCreation CurrentDeviceCreation();
D3DCAPS9 DeviceCaps();

// IUnknown for one interface: the count starts at 1 for the creator, the last Release deletes the object.
template<typename Interface>
class RefCounted : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUnknown*>(this);
        this->AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    RefCounted() { ++LiveObjects(); }
    ~RefCounted() override { --LiveObjects(); }

private:
    std::atomic<ULONG> m_references{1};
};

// The memory of a vertex or index buffer, zeros when made. A large block goes back to a small store of the process
// when its buffer is released, for the next buffer of about its size (RecycledBufferBlock in Resources.cpp).
// Throws std::bad_alloc when memory runs out.
class BufferMemory {
public:
    explicit BufferMemory(UINT length);
    ~BufferMemory();
    BufferMemory(const BufferMemory&) = delete;
    BufferMemory& operator=(const BufferMemory&) = delete;
    HRESULT Lock(UINT offset, UINT size, void** data);
    UINT Length() const { return static_cast<UINT>(m_bytes.size()); }
    const uint8_t* Data() const { return m_bytes.data(); }

private:
    std::vector<uint8_t> m_bytes;
};

// A vertex or index buffer: its memory, handed out whole or in part by Lock.
template<typename Interface>
class Buffer final : public RefCounted<Interface> {
public:
    explicit Buffer(UINT length) : m_memory(length) {}
    STDMETHODIMP Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD /*Flags*/) override
    {
        return m_memory.Lock(OffsetToLock, SizeToLock, ppbData);
    }
    STDMETHODIMP Unlock() override { return D3D_OK; }
    const BufferMemory& Memory() const { return m_memory; }

private:
    BufferMemory m_memory;
};
using VertexBuffer = Buffer<IDirect3DVertexBuffer9>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer9>;

// A surface over pixels it shares with its owner (the device's back buffer).
class Surface final : public RefCounted<IDirect3DSurface9> {
public:
    explicit Surface(std::shared_ptr<PixelPlane> pixels) : m_pixels(std::move(pixels)) {}
    STDMETHODIMP GetDesc(D3DSURFACE_DESC* pDesc) override;
    STDMETHODIMP LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    STDMETHODIMP UnlockRect() override;

private:
    std::shared_ptr<PixelPlane> m_pixels;
};

class Texture final : public RefCounted<IDirect3DTexture9> {
public:
    Texture(std::shared_ptr<PixelPlane> texels, D3DPOOL pool) : m_texels(std::move(texels)), m_pool(pool) {}
    STDMETHODIMP GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
    STDMETHODIMP LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
    STDMETHODIMP UnlockRect(UINT Level) override;
    const PixelPlane& Texels() const { return *m_texels; }

private:
    std::shared_ptr<PixelPlane> m_texels;
    D3DPOOL m_pool;
};

// Fills a surface description of an A8R8G8B8 plane.
void DescribePlane(const PixelPlane& plane, D3DPOOL pool, D3DSURFACE_DESC* description);
// Locks a whole plane (rect must be null).
HRESULT LockPlane(PixelPlane& plane, D3DLOCKED_RECT* locked, const RECT* rect);

} // namespace d3d9
