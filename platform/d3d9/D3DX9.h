// D3DX 9: the matrix helpers and the texture maker the transitions use.
//
// The matrices follow the documented formulas in single precision, for row vectors (a point is multiplied
// from the left, so in A * B the transform A acts first). Each returns pOut, which may be one of the inputs.
// Pure functions; any thread.
#pragma once

#include <platform/d3d9/D3D9.h>

struct D3DXVECTOR3 : D3DVECTOR {};
struct D3DXMATRIX : D3DMATRIX {};

extern "C" {
// Left-handed view: the eye at pEye looking at pAt, pUp giving the upward direction.
TOVARI_EXPORT D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                                             const D3DXVECTOR3* pUp);
// Left-handed perspective: vertical field of view fovy (radians), aspect = width / height, depth 0 at the near
// plane zn and 1 at the far plane zf.
TOVARI_EXPORT D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf);
// (x, y, z) to (x, y cos a - z sin a, y sin a + z cos a).
TOVARI_EXPORT D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float Angle);
// (x, y, z) to (x cos a + z sin a, y, -x sin a + z cos a).
TOVARI_EXPORT D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float Angle);
TOVARI_EXPORT D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z);
// pM1 * pM2.
TOVARI_EXPORT D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);

// A texture of one level, usage 0, D3DFMT_A8R8G8B8, in any pool. The size follows the device's capabilities:
// a side of 0 counts as 1; a device that takes only powers of two gets the next power of two, and one that
// takes only squares the larger side for both. D3DERR_INVALIDCALL for other levels, usages or formats, or a
// side above the device's maximum.
TOVARI_EXPORT HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                        D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture);
}
