// What the plane, box and slab transitions share: flat quads of PlaneVertex in quadBuffer, each drawn under its
// own world matrix, and the matrices in the precision these effects compute them in (angles and offsets in
// double, rounded to single where a matrix takes them).
#pragma once

#include <transitions/EffectMeshes.h>

#include <array>
#include <initializer_list>
#include <vector>

// A corner of a quad: position and texture coordinate.
struct QuadCorner {
    float x, y, z;
    float u, v;
};
using Quad = std::array<QuadCorner, 4>;
// The quad a, b, c, d as the triangles (a, b, c) and (a, c, d), every vertex with the normal.
void AppendQuad(std::vector<PlaneVertex>& vertices, const Quad& corners, float nx, float ny, float nz);

// One draw of two triangles of quadBuffer.
struct PlaneQuad {
    D3DXMATRIX world;
    IDirect3DTexture9* texture;
    UINT firstVertex;
};
// Draws the quads in order from the PlaneVertex buffer; a quad without its texture is left out.
void DrawPlaneQuads(IDirect3DDevice9& device, IDirect3DVertexBuffer9* buffer, std::initializer_list<PlaneQuad> quads);

D3DXMATRIX RotationX(double angle);
D3DXMATRIX RotationY(double angle);
D3DXMATRIX Translation(double x, double y, double z);
// a * b: a acts first.
D3DXMATRIX operator*(const D3DXMATRIX& a, const D3DXMATRIX& b);
