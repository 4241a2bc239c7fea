// The vertex formats and mesh builders of the Direct3D transitions, and the small helpers that lock and draw
// them. The builders write into the calling thread's EffectDeviceState and read its uScale and vScale.
//
// World space: one unit per pixel of the frame, the origin at its centre, y up, z away from the camera.
#pragma once

#include <transitions/EffectDevice.h>

#include <cstdint>
#include <vector>

// FVF 0x142: position, diffuse colour, texture coordinates.
struct MeshVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(MeshVertex) == 24);
constexpr DWORD kMeshVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// FVF 0x112: position, normal, texture coordinates.
struct PlaneVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(PlaneVertex) == 32);
constexpr DWORD kPlaneVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct GridSize {
    int32_t columns;
    int32_t rows;
    int32_t Vertices() const { return columns * rows; }
    int32_t Triangles() const { return (columns - 1) * (rows - 1) * 2; }
};

// A grid of columns x rows vertices over the frame (row 0 at the top) and its triangles, clockwise as the
// camera sees them, into the two fields (released first). 0, or the first failing call's HRESULT; a grid of
// fewer than two columns or rows, or of more vertices than 16-bit indices reach, is not made (E_INVALIDARG).
// Nothing half made is left in the fields.
HRESULT BuildGridMesh(int32_t columns, int32_t rows, float halfWidth, float halfHeight,
                      ComPtr<IDirect3DVertexBuffer9>& vertices, ComPtr<IDirect3DIndexBuffer9>& indices);
// Puts the vertices of a grid that BuildGridMesh made back where it made them, in the same buffer: an effect that
// moves the flat grid anew every frame keeps its buffers instead of making them again. E_INVALIDARG for a grid
// BuildGridMesh would not make, D3DERR_INVALIDCALL when the buffer is missing or too small.
HRESULT ResetGridVertices(IDirect3DVertexBuffer9* vertices, GridSize grid, float halfWidth, float halfHeight);
// Two triangles over the frame into quadBuffer, diffuse opaque black, texture coordinates up to
// (uScale * uRepeat, vScale * vRepeat).
HRESULT BuildBackgroundQuad(float halfWidth, float halfHeight, float uRepeat, float vRepeat);
// columns x rows cells of six MeshVertex each into quadBuffer, row by row from the top, diffuse 0. No mesh
// (E_INVALIDARG) for a count below 1.
HRESULT BuildCellMesh(float halfWidth, float halfHeight, int32_t columns, int32_t rows);
// The same cells as PlaneVertex front quads at z = 0, then a back quad per cell at z = 0.1 wound to be seen
// from behind, its texture mirrored in u so that a half turn shows it the right way round.
HRESULT BuildCellMesh2(float halfWidth, float halfHeight, int32_t columns, int32_t rows);

// A managed vertex buffer of `length` bytes in `field` (released first), starting with `vertices`; the field
// stays empty on failure.
HRESULT WriteVertices(ComPtr<IDirect3DVertexBuffer9>& field, UINT length, DWORD usage,
                      const std::vector<MeshVertex>& vertices);
HRESULT WriteVertices(ComPtr<IDirect3DVertexBuffer9>& field, UINT length, DWORD usage,
                      const std::vector<PlaneVertex>& vertices);
// A managed, write-only 16-bit index buffer holding `indices` in `field`; the field stays empty on failure.
HRESULT WriteIndices(ComPtr<IDirect3DIndexBuffer9>& field, const std::vector<uint16_t>& indices);

// The grid of at most 65536 vertices (what 16-bit indices reach) nearest to columns x rows in proportion.
GridSize FitGridToIndexRange(int32_t columns, int32_t rows);

// The first `count` vertices of a buffer, locked while this object lives; empty when the buffer is missing,
// too small or cannot be locked.
template<typename Vertex>
class LockedVertices {
public:
    LockedVertices(IDirect3DVertexBuffer9* buffer, size_t count) : m_buffer(buffer)
    {
        void* data = nullptr;
        if (m_buffer && count > 0 && SUCCEEDED(m_buffer->Lock(0, UINT(count * sizeof(Vertex)), &data, 0))) {
            m_vertices = static_cast<Vertex*>(data);
            m_count = count;
        }
    }
    ~LockedVertices()
    {
        if (m_vertices)
            m_buffer->Unlock();
    }
    LockedVertices(const LockedVertices&) = delete;
    LockedVertices& operator=(const LockedVertices&) = delete;

    explicit operator bool() const { return m_vertices != nullptr; }
    Vertex* begin() const { return m_vertices; }
    Vertex* end() const { return m_vertices + m_count; }
    Vertex& operator[](size_t index) const { return m_vertices[index]; }

private:
    IDirect3DVertexBuffer9* m_buffer;
    Vertex* m_vertices = nullptr;
    size_t m_count = 0;
};

// Draws an indexed grid with `texture`; nothing when a buffer or the texture is missing.
void DrawGrid(IDirect3DDevice9& device, IDirect3DVertexBuffer9* vertices, IDirect3DIndexBuffer9* indices,
              IDirect3DTexture9* texture, GridSize grid);
// Draws `triangles` triangles of a MeshVertex buffer from `first_vertex` with `texture`; nothing when the
// buffer or the texture is missing.
void DrawMeshTriangles(IDirect3DDevice9& device, IDirect3DVertexBuffer9* vertices, IDirect3DTexture9* texture,
                       UINT first_vertex, UINT triangles);
