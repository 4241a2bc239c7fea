// The D3DX helpers. Sines, cosines and tangents are taken in double precision and rounded once to single,
// so each matrix entry is the float nearest the exact value of its formula.
#include <platform/d3d9/D3DX9.h>

#include <platform/d3d9/Device.h>

#include <algorithm>
#include <cmath>

namespace {

D3DXMATRIX Identity()
{
    D3DXMATRIX matrix;
    static_cast<D3DMATRIX&>(matrix) = d3d9::IdentityMatrix();
    return matrix;
}

// A zero vector comes back as zero instead of being divided by its zero length.
D3DXVECTOR3 Normalized(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    D3DXVECTOR3 result = {};
    if (length > 0) {
        result.x = x / length;
        result.y = y / length;
        result.z = z / length;
    }
    return result;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 result;
    result.x = a.y * b.z - a.z * b.y;
    result.y = a.z * b.x - a.x * b.z;
    result.z = a.x * b.y - a.y * b.x;
    return result;
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Sine(float angle)
{
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

float Cosine(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

// Rounds up, so 5 gives 8 and 8 stays 8. Growth stops at 16384, the first power above kMaxSide,
// which keeps the shift from overflowing to 0 and looping forever on huge values.
UINT NextPowerOfTwo(UINT value)
{
    UINT result = 1;
    while (result < value && result <= d3d9::kMaxSide)
        result <<= 1;
    return result;
}

} // namespace

extern "C" {

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    // The view direction becomes the z axis. pUp must not be parallel to it, or the cross product
    // is zero and the x and y axes vanish.
    const D3DXVECTOR3 z_axis = Normalized(pAt->x - pEye->x, pAt->y - pEye->y, pAt->z - pEye->z);
    // Operand order sets the handedness: up (0, 1, 0) crossed with z (0, 0, 1) gives x (1, 0, 0).
    const D3DXVECTOR3 side = Cross(*pUp, z_axis);
    const D3DXVECTOR3 x_axis = Normalized(side.x, side.y, side.z);
    const D3DXVECTOR3 y_axis = Cross(z_axis, x_axis);
    D3DXMATRIX result = Identity();
    const D3DXVECTOR3* axes[3] = {&x_axis, &y_axis, &z_axis};
    for (int column = 0; column < 3; ++column) {
        result.m[0][column] = axes[column]->x;
        result.m[1][column] = axes[column]->y;
        result.m[2][column] = axes[column]->z;
        // Moves the eye to the origin. With the eye at (0, 0, -5) looking at the origin, this
        // entry is 5 for the z axis, and -5 + 5 = 0.
        result.m[3][column] = -Dot(*axes[column], *pEye);
    }
    *pOut = result;
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf)
{
    const float y_scale = static_cast<float>(1.0 / std::tan(static_cast<double>(fovy) / 2.0));
    // zn and zf must differ. With zn = 1 and zf = 101 the scale is 1.01: z = 1 gives (1.01 - 1.01)
    // / 1 = 0, and z = 101 gives (102.01 - 1.01) / 101 = 1.
    const float depth_scale = zf / (zf - zn);
    D3DXMATRIX result = {};
    result.m[0][0] = y_scale / Aspect;
    result.m[1][1] = y_scale;
    result.m[2][2] = depth_scale;
    // Copies the view-space z into w, so the later division by w makes distant things smaller.
    result.m[2][3] = 1.0f;
    result.m[3][2] = -zn * depth_scale;
    *pOut = result;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float Angle)
{
    const float sine = Sine(Angle);
    const float cosine = Cosine(Angle);
    *pOut = Identity();
    // With row vectors, a quarter turn takes (0, 1, 0) to row 1, which is (0, 0, 1).
    pOut->m[1][1] = cosine;
    pOut->m[1][2] = sine;
    pOut->m[2][1] = -sine;
    pOut->m[2][2] = cosine;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float Angle)
{
    const float sine = Sine(Angle);
    const float cosine = Cosine(Angle);
    *pOut = Identity();
    // The sine signs are mirrored compared with the X rotation: a quarter turn takes (0, 0, 1) to
    // (1, 0, 0).
    pOut->m[0][0] = cosine;
    pOut->m[0][2] = -sine;
    pOut->m[2][0] = sine;
    pOut->m[2][2] = cosine;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z)
{
    *pOut = Identity();
    // The offsets sit in the last row, where a point's w of 1 picks them up.
    pOut->m[3][0] = x;
    pOut->m[3][1] = y;
    pOut->m[3][2] = z;
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    // Built in a local because pOut may be pM1 or pM2, whose entries are still being read.
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.m[row][column] = pM1->m[row][0] * pM2->m[0][column] + pM1->m[row][1] * pM2->m[1][column] +
                                    pM1->m[row][2] * pM2->m[2][column] + pM1->m[row][3] * pM2->m[3][column];
        }
    }
    *pOut = result;
    return pOut;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture)
{
    // Gives null for a null pointer or another implementation of the interface; both are refused
    // below, after the output has been cleared.
    auto* device = dynamic_cast<d3d9::Device*>(pDevice);
    if (!ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!device || MipLevels != 1 || Usage != 0 || Format != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    UINT width = Width == 0 ? 1 : Width;
    UINT height = Height == 0 ? 1 : Height;
    const DWORD caps = d3d9::DeviceCaps().TextureCaps;
    // Rounding comes before squaring, so the larger side is already a power of two. With POW2 and
    // SQUAREONLY, 300 x 200 becomes 512 x 256 and then 512 x 512; with NONPOW2CONDITIONAL and no
    // SQUAREONLY it stays 300 x 200.
    if ((caps & D3DPTEXTURECAPS_POW2) && !(caps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) {
        width = NextPowerOfTwo(width);
        height = NextPowerOfTwo(height);
    }
    if (caps & D3DPTEXTURECAPS_SQUAREONLY)
        width = height = std::max(width, height);
    return device->CreateTexture(width, height, Pool, ppTexture);
}
}
