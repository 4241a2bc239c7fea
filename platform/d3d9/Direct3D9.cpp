// Direct3DCreate9, the IDirect3D9 object (capabilities, device creation) and the layer's test switches.
#include <platform/d3d9/Device.h>

#include <platform/win32/Window.h>

#include <new>

namespace d3d9 {
namespace {

// Both switches are process-wide and read afresh at each query or creation. They are atomic so
// that a test may set them while another thread uses the layer.
std::atomic<d3d9_testing::TextureCaps> s_textureCaps{d3d9_testing::TextureCaps::NonPowerOfTwo};
std::atomic<d3d9_testing::DeviceCreation> s_deviceCreation{d3d9_testing::DeviceCreation::Succeeds};

class Direct3D final : public RefCounted<IDirect3D9> {
public:
    STDMETHODIMP GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override
    {
        if (!pCaps || Adapter != D3DADAPTER_DEFAULT || DeviceType != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        *pCaps = DeviceCaps();
        return D3D_OK;
    }

    STDMETHODIMP CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                              D3DPRESENT_PARAMETERS* pPresentationParameters,
                              IDirect3DDevice9** ppReturnedDeviceInterface) override
    {
        if (!ppReturnedDeviceInterface)
            return D3DERR_INVALIDCALL;
        *ppReturnedDeviceInterface = nullptr;
        // Exactly one of the three processing modes must be given. Two together, such as software
        // and hardware, equal none of the single values below and are refused.
        const DWORD processing =
            BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                             D3DCREATE_MIXED_VERTEXPROCESSING);
        if (Adapter != D3DADAPTER_DEFAULT || DeviceType != D3DDEVTYPE_HAL || !pPresentationParameters ||
            (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
             processing != D3DCREATE_MIXED_VERTEXPROCESSING))
            return D3DERR_INVALIDCALL;
        D3DPRESENT_PARAMETERS& parameters = *pPresentationParameters;
        // The focus window stands in when the parameters name no device window. It is only checked
        // for existence; the Device is not given it.
        const HWND window = parameters.hDeviceWindow ? parameters.hDeviceWindow : hFocusWindow;
        const bool depth = parameters.EnableAutoDepthStencil != FALSE;
        if (!IsWindow(window) || !parameters.Windowed || parameters.BackBufferFormat != D3DFMT_A8R8G8B8 ||
            parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0 ||
            parameters.BackBufferWidth > kMaxSide || parameters.BackBufferHeight > kMaxSide ||
            parameters.BackBufferCount > 1 || parameters.MultiSampleType != D3DMULTISAMPLE_NONE ||
            (depth && parameters.AutoDepthStencilFormat != D3DFMT_D24S8 &&
             parameters.AutoDepthStencilFormat != D3DFMT_D16))
            return D3DERR_INVALIDCALL;
        // Asked after the parameter checks, so a bad call still reports D3DERR_INVALIDCALL under a
        // forced failure. RefusesD24S8 lets the same call succeed with D3DFMT_D16, which exercises
        // a caller's fallback.
        const d3d9_testing::DeviceCreation creation = CurrentDeviceCreation();
        if (creation == d3d9_testing::DeviceCreation::Fails ||
            (creation == d3d9_testing::DeviceCreation::RefusesD24S8 && depth &&
             parameters.AutoDepthStencilFormat == D3DFMT_D24S8))
            return D3DERR_NOTAVAILABLE;
        try {
            *ppReturnedDeviceInterface = new Device(parameters.BackBufferWidth, parameters.BackBufferHeight, depth);
        } catch (const std::bad_alloc&) {
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        // A requested count of 0 is accepted and written back as the 1 buffer the device has. This
        // happens only on success.
        parameters.BackBufferCount = 1;
        return D3D_OK;
    }
};

} // namespace

std::atomic<int>& LiveObjects()
{
    // A static inside the function is initialised on first use, so a count made during another
    // file's static initialisation finds it ready.
    static std::atomic<int> s_count{0};
    return s_count;
}

d3d9_testing::TextureCaps CurrentTextureCaps()
{
    return s_textureCaps.load();
}

d3d9_testing::DeviceCreation CurrentDeviceCreation()
{
    return s_deviceCreation.load();
}

D3DCAPS9 DeviceCaps()
{
    // Zeroed first, so every capability not set below reads as absent.
    D3DCAPS9 caps = {};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    // The power-of-two flag appears in both cases. Together with the conditional flag it means
    // other sizes work under restrictions; with the square-only flag, sides must be equal powers
    // of two.
    caps.TextureCaps = CurrentTextureCaps() == d3d9_testing::TextureCaps::SquarePowerOfTwo
                           ? D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY
                           : D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    caps.MaxTextureWidth = kMaxSide;
    caps.MaxTextureHeight = kMaxSide;
    return caps;
}

} // namespace d3d9

extern "C" IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    // A caller built against a different SDK version gets null, the same answer as when memory
    // runs out.
    if (SDKVersion != D3D_SDK_VERSION)
        return nullptr;
    try {
        return new d3d9::Direct3D;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace d3d9_testing {

// Affects later capability queries only; a D3DCAPS9 already filled in is the caller's copy and
// keeps its flags.
void SetTextureCaps(TextureCaps caps)
{
    d3d9::s_textureCaps = caps;
}

// The setting lasts until it is changed again, so a test that forces a failure must restore
// Succeeds for the next one.
void SetDeviceCreation(DeviceCreation creation)
{
    d3d9::s_deviceCreation = creation;
}

int LiveObjectCount()
{
    return d3d9::LiveObjects().load();
}

} // namespace d3d9_testing
