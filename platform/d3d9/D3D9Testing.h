// The Direct3D layer's seams for tests: the device's texture capabilities, device creation failures, the
// rasteriser's vector lanes and the number of live objects. Process-wide; any thread. Tests that change a switch put it
// back when they end.
#pragma once

#include <platform/d3d9/D3D9.h>

namespace d3d9_testing {

enum class TextureCaps {
    NonPowerOfTwo,    // the default: textures of any size (POW2 | NONPOW2CONDITIONAL)
    SquarePowerOfTwo, // only square power-of-two textures (POW2 | SQUAREONLY)
};
TOVARI_EXPORT void SetTextureCaps(TextureCaps caps);

enum class DeviceCreation {
    Succeeds,     // the default
    RefusesD24S8, // devices asking for a D24S8 depth buffer fail with D3DERR_NOTAVAILABLE; D16 works
    Fails,        // every CreateDevice fails with D3DERR_NOTAVAILABLE
};
TOVARI_EXPORT void SetDeviceCreation(DeviceCreation creation);

// Whether the rasteriser may shade spans in vector lanes where the processor has them (the default). Off, every
// span takes the one-pixel-at-a-time loop; both give the same bytes.
TOVARI_EXPORT void SetVectorLanes(bool allowed);

// Whether small triangles flat to the screen are filled whole, each row's span found for all its columns at once
// in vector lanes, where vector lanes are used (the default). Off, they take the span loops; both give the same
// bytes.
TOVARI_EXPORT void SetSmallTriangleLanes(bool allowed);

// Objects of the layer (IDirect3D9, devices, buffers, textures, surfaces) not yet freed by their last Release.
TOVARI_EXPORT int LiveObjectCount();

} // namespace d3d9_testing
