// The water of "3D Water": a height field as large as the frame, rippled by drops and refracting the picture.
#pragma once

#include <platform/d3d9/D3D9.h>

#include <array>
#include <cstdint>
#include <vector>

struct WaterState {
    int32_t width = 0;
    int32_t height = 0;
    // Heights by row, width x height each: the current field and the other, which the next step writes.
    std::vector<int32_t> current;
    std::vector<int32_t> other;
    // The offset a slope of d refracts to, at (d + 256) mod 512, as signed bytes.
    std::array<int8_t, 512> refraction{};
};

// The calling thread's water. It keeps its buffers until the next "3D Water" frame 0 on the thread, or the end
// of the thread.
WaterState& Water();

// Two flat fields of width x height.
void ResetWater(WaterState& water, int32_t width, int32_t height);
// A cone of radius r around (x, y), rising towards its rim by `strength` per cell of distance.
void WaterDrop(WaterState& water, int32_t x, int32_t y, int32_t radius, int32_t strength);
// One step of the damped wave: the other field from the current one.
void WaterStep(WaterState& water);
// The picture of `source` (its texels from the top-left) refracted by the current field into `target`, whose
// top-left width x height texels it writes. A texel refracted from outside the picture takes the first
// texel. false when a texture cannot be locked.
bool WaterRender(const WaterState& water, IDirect3DTexture9& source, IDirect3DTexture9& target);
// The table for refraction index n at `depth`.
void RefractionTable(WaterState& water, float n, float depth);
