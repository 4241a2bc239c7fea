// Buffers, textures and surfaces: memory handed out through Lock and LockRect.
#include <platform/d3d9/D3D9Internal.h>

namespace d3d9 {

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
