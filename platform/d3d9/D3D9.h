// Direct3D 9: the fixed-function subset the three-dimensional transitions draw with, as a software rasteriser.
//
// There is no display: a device renders into a lockable A8R8G8B8 back buffer in memory, with a depth buffer, and
// the caller reads the picture back through GetBackBuffer and LockRect (Present does not exist). The pipeline:
// row vectors through world, view and projection; clipping at the near and far planes and at the sides of the
// frustum; perspective-correct texture coordinates and colours; a top-left fill rule with pixel centres at
// +0.5, so a full-frame quad copies its texture texel for texel; texture stage 0 only, with point sampling and
// wrapped addressing; depth test and alpha blending as the render states say. Lighting, materials, fog,
// mip-maps and shaders are not modelled: a vertex has its own diffuse colour, or opaque white when its format
// has none. A triangle with a non-finite coordinate is dropped. The same calls give the same bytes.
//
// Objects are reference-counted as COM objects are (the last Release frees them) and answer QueryInterface
// for IID_IUnknown only. A resource keeps what it needs of its device, so objects may be released in any
// order. No object is tied to a thread: one object is used by one thread at a time, and separate devices
// may render on separate threads at once.
//
// Failures return D3DERR_INVALIDCALL for calls the layer does not take (arguments outside the subset, ranges
// beyond a buffer, a draw outside BeginScene/EndScene), D3DERR_NOTAVAILABLE for a device it cannot make and
// E_OUTOFMEMORY when memory runs out.
#pragma once

#include <platform/com/Unknown.h>
#include <platform/win32/Types.h>

#include <cstdint>

typedef DWORD D3DCOLOR;

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

constexpr HRESULT D3D_OK = S_OK;
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

enum D3DDEVTYPE : uint32_t {
    D3DDEVTYPE_HAL = 1,
};

enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101,
};

enum D3DPOOL : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DRESOURCETYPE : uint32_t {
    D3DRTYPE_SURFACE = 1,
};

enum D3DMULTISAMPLE_TYPE : uint32_t {
    D3DMULTISAMPLE_NONE = 0,
};

enum D3DSWAPEFFECT : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
};

enum D3DBACKBUFFER_TYPE : uint32_t {
    D3DBACKBUFFER_TYPE_MONO = 0,
};

enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_TRIANGLELIST = 4,
};

enum D3DTRANSFORMSTATETYPE : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_LIGHTING = 137,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
};

enum D3DZBUFFERTYPE : uint32_t {
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
};

enum D3DCULL : uint32_t {
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
};

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
};

enum D3DTEXTUREOP : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
};

// Texture stage arguments.
constexpr DWORD D3DTA_DIFFUSE = 0x00000000;
constexpr DWORD D3DTA_CURRENT = 0x00000001;
constexpr DWORD D3DTA_TEXTURE = 0x00000002;

// Flexible vertex format bits: position, normal, diffuse colour and one pair of texture coordinates.
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;

constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x00000001;
constexpr DWORD D3DPRESENTFLAG_VIDEO = 0x00000010;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
constexpr DWORD D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;

struct D3DVECTOR {
    float x;
    float y;
    float z;
};

// Row-major: a row vector (x, y, z, 1) is multiplied from the left.
struct D3DMATRIX {
    float m[4][4];
};

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

// The capabilities the callers read.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD DevCaps;
    DWORD TextureCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// Lock offsets and sizes are in bytes; a size of 0 locks from the offset to the end. A lock hands out the
// buffer's own memory, which stays valid until the buffer is freed; locks may nest.
struct IDirect3DVertexBuffer9 : IUnknown {
    STDMETHOD(Lock)(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) PURE;
    STDMETHOD(Unlock)() PURE;
};

struct IDirect3DIndexBuffer9 : IUnknown {
    STDMETHOD(Lock)(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) PURE;
    STDMETHOD(Unlock)() PURE;
};

// A surface's pixels: top-down rows of B, G, R, A bytes, Pitch bytes apart (at least Width * 4). Only the whole
// surface is locked (pRect NULL).
struct IDirect3DSurface9 : IUnknown {
    STDMETHOD(GetDesc)(D3DSURFACE_DESC* pDesc) PURE;
    STDMETHOD(LockRect)(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) PURE;
    STDMETHOD(UnlockRect)() PURE;
};

struct IDirect3DBaseTexture9 : IUnknown {};

// One level (0) of A8R8G8B8 texels, laid out as a surface's; new textures are transparent black.
struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    STDMETHOD(GetLevelDesc)(UINT Level, D3DSURFACE_DESC* pDesc) PURE;
    STDMETHOD(LockRect)(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) PURE;
    STDMETHOD(UnlockRect)(UINT Level) PURE;
};

// Binding calls (SetTexture, SetStreamSource, SetIndices) add a reference to what they bind and release it when
// it is replaced or the device is freed. States keep their values until set again; values outside the subset
// are refused with D3DERR_INVALIDCALL and leave the state as it was. Defaults are the device's: depth test on
// when the device has a depth buffer (LESSEQUAL, writes on), culling of counter-clockwise triangles, blending
// off (ONE, ZERO), stage 0 colour MODULATE(TEXTURE, CURRENT) and alpha SELECTARG1(TEXTURE), identity
// transforms. A texture stage without a texture reads opaque black.
struct IDirect3DDevice9 : IUnknown {
    STDMETHOD(CreateVertexBuffer)
    (UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer9** ppVertexBuffer,
     HANDLE* pSharedHandle) PURE;
    // D3DFMT_INDEX16 only.
    STDMETHOD(CreateIndexBuffer)
    (UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer9** ppIndexBuffer,
     HANDLE* pSharedHandle) PURE;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE State, DWORD Value) PURE;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) PURE;
    // Count 0 and pRects NULL clear the whole back buffer; Color is A8R8G8B8, Z is clamped to 0..1.
    STDMETHOD(Clear)(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) PURE;
    STDMETHOD(BeginScene)() PURE;
    STDMETHOD(EndScene)() PURE;
    // Stage 0 only.
    STDMETHOD(SetTexture)(DWORD Stage, IDirect3DBaseTexture9* pTexture) PURE;
    STDMETHOD(SetTextureStageState)(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) PURE;
    // Stream 0 only.
    STDMETHOD(SetStreamSource)
    (UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes, UINT Stride) PURE;
    // XYZ with any of NORMAL, DIFFUSE and TEX1, such as 0x142 and 0x112.
    STDMETHOD(SetFVF)(DWORD FVF) PURE;
    STDMETHOD(SetIndices)(IDirect3DIndexBuffer9* pIndexData) PURE;
    // Triangle lists only; every vertex the draw reads must lie in the stream, or nothing is drawn.
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) PURE;
    STDMETHOD(DrawIndexedPrimitive)
    (D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
     UINT primCount) PURE;
    // Swap chain 0, buffer 0, D3DBACKBUFFER_TYPE_MONO; adds a reference.
    STDMETHOD(GetBackBuffer)
    (UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface9** ppBackBuffer) PURE;
    // Every state back to what a new device has (identity transforms, no texture, stream or indices, the default
    // render and stage states) and the scene closed; the back and depth buffers keep their memory and pixels.
    // Only the device's own back buffer size and depth buffer: other parameters give D3DERR_INVALIDCALL.
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* pPresentationParameters) PURE;
};

struct IDirect3D9 : IUnknown {
    // Adapter 0, the HAL device. Non-power-of-two textures are allowed (POW2 with NONPOW2CONDITIONAL), unless
    // the test switch of D3D9Testing.h asks for a device that takes only square powers of two.
    STDMETHOD(GetDeviceCaps)(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) PURE;
    // A windowed device (the window must exist) with one lockable A8R8G8B8 back buffer of 1 to 8192 pixels a
    // side, no multisampling, and a D24S8 or D16 depth buffer when asked. Unused fields are not checked.
    STDMETHOD(CreateDevice)
    (UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
     D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DDevice9** ppReturnedDeviceInterface) PURE;
};

extern "C" {
// A new IDirect3D9 with one reference, or NULL for another SDK version than 32. Any thread.
TOVARI_EXPORT IDirect3D9* Direct3DCreate9(UINT SDKVersion);
}
