// The software pipeline behind a device's draws: vertex transform, clipping, triangle set-up and the pixel
// rules (texture stage 0, depth test, blending). Internal to the Direct3D layer.
//
// Every step is plain arithmetic in a fixed order (double precision for positions and attributes, fixed point
// with 8 sub-pixel bits for coverage), so the same draw gives the same bytes on every run. Coverage uses exact
// integer edge functions with the top-left rule: two triangles that share an edge never both cover a pixel
// centre on it, and never both miss it.
#pragma once

#include <platform/d3d9/D3D9.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3d9 {

// Texels or pixels: top-down rows of A8R8G8B8 values, `pitch` values apart. New planes are zero.
struct PixelPlane {
    UINT width = 0;
    UINT height = 0;
    UINT pitch = 0;
    std::vector<uint32_t> values;

    // Throws std::bad_alloc when memory runs out.
    static std::shared_ptr<PixelPlane> Make(UINT width, UINT height);
    uint32_t* Row(UINT y) { return values.data() + size_t(y) * pitch; }
    const uint32_t* Row(UINT y) const { return values.data() + size_t(y) * pitch; }
};

struct DepthPlane {
    UINT width = 0;
    UINT height = 0;
    std::vector<float> values;
};

struct StageState {
    DWORD colorOp = D3DTOP_MODULATE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_SELECTARG1;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
};

// What a draw reads of the device's state.
struct DrawState {
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DCULL cull = D3DCULL_CCW;
    bool depthTest = false;
    bool depthWrite = true;
    D3DCMPFUNC depthFunc = D3DCMP_LESSEQUAL;
    bool blend = false;
    D3DBLEND sourceBlend = D3DBLEND_ONE;
    D3DBLEND destinationBlend = D3DBLEND_ZERO;
    StageState stage;
    const PixelPlane* texture = nullptr; // null reads opaque black
};

// A vertex as a stream holds it; formats without a colour give opaque white, without coordinates (0, 0).
struct StreamVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    D3DCOLOR diffuse = 0xFFFFFFFFu;
    float u = 0;
    float v = 0;
};

// A vertex after world, view and projection.
struct ClipVertex {
    double x, y, z, w;
    double u, v;
    double color[4]; // B, G, R, A, 0 to 255
    bool finite;
};

ClipVertex TransformVertex(const DrawState& state, const StreamVertex& vertex);

// The texture coordinates, colour and finiteness TransformVertex gives `vertex`, set on `result`, whose position is
// already the transformed one.
void SetVertexAttributes(ClipVertex& result, const StreamVertex& vertex);

// Draws triangles (three indices into the `vertex_count` vertices each) into `target`, testing and writing
// `depth` when the state asks for it (null: no depth buffer).
void DrawTriangles(const DrawState& state, PixelPlane& target, DepthPlane* depth, const ClipVertex* vertices,
                   size_t vertex_count, const std::vector<uint32_t>& triangles);

} // namespace d3d9
