/*
 * Builds the vertex and index buffers the Direct3D effects draw, and issues the draw calls for
 * them. The builders take the device and the picture's texture scales from the calling thread's
 * EffectDevice(), so the scene has to be set up first. Grids share vertices between neighbours
 * through an index buffer and bend as one sheet, while cell meshes repeat six vertices per cell so
 * that cells can move apart. The background quad and both cell meshes go into the same quadBuffer,
 * so building one replaces another.
 */
#include <transitions/EffectMeshes.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kIndexRange = 65536;

template<typename Vertex>
HRESULT WriteVertexBuffer(ComPtr<IDirect3DVertexBuffer9>& field, UINT length, DWORD usage, DWORD fvf,
                          const std::vector<Vertex>& vertices)
{
    // Emptied before anything can fail, so an error leaves the field null and not holding an older
    // mesh. The draw functions skip a null buffer.
    field.reset();
    IDirect3DDevice9* device = EffectDevice().device.get();
    if (!device)
        return D3DERR_INVALIDCALL;
    ComPtr<IDirect3DVertexBuffer9> buffer;
    if (const HRESULT result = device->CreateVertexBuffer(length, usage, fvf, D3DPOOL_MANAGED, buffer.put(), nullptr);
        FAILED(result))
        return result;
    {
        // The block ends the lock object's life before the buffer reaches the field. `length` is
        // in bytes and has to cover the whole vector, since the copy below runs to its end.
        const LockedVertices<Vertex> locked(buffer.get(), vertices.size());
        if (!locked)
            return D3DERR_INVALIDCALL;
        std::copy(vertices.begin(), vertices.end(), locked.begin());
    }
    field = buffer;
    return D3D_OK;
}

// The grid builder divides by columns - 1 and rows - 1, and 16-bit indices name at most 65536 vertices.
bool IsBuildableGrid(GridSize grid)
{
    // The product is taken in 64 bits, because large sizes such as 65536 x 65536 would overflow
    // int32_t before the comparison.
    return grid.columns >= 2 && grid.rows >= 2 && int64_t(grid.columns) * grid.rows <= kIndexRange;
}

// The six corners of one cell, and their texture coordinates.
struct Cell {
    float left, right, top, bottom;
    float u_left, u_right, v_top, v_bottom;
};

// Row 0 is the top row: y falls from halfHeight while v grows from 0. With halfWidth 320 and 4
// columns, column 1 runs from x = -160 to 0 and u from uScale / 4 to uScale / 2. A cell's right
// edge and its neighbour's left edge come from the same expression, so they meet without a gap.
// Both counts must be at least 1, which the two callers check.
Cell CellAt(float halfWidth, float halfHeight, int32_t columns, int32_t rows, int32_t column, int32_t row)
{
    const EffectDeviceState& state = EffectDevice();
    Cell cell;
    cell.left = halfWidth * (float(2 * column) / float(columns)) - halfWidth;
    cell.right = halfWidth * (float(2 * (column + 1)) / float(columns)) - halfWidth;
    cell.top = halfHeight * (float(2 * (rows - row)) / float(rows)) - halfHeight;
    cell.bottom = halfHeight * (float(2 * (rows - row - 1)) / float(rows)) - halfHeight;
    cell.u_left = state.uScale * float(column) / float(columns);
    cell.u_right = state.uScale * float(column + 1) / float(columns);
    cell.v_top = state.vScale * float(row) / float(rows);
    cell.v_bottom = state.vScale * float(row + 1) / float(rows);
    return cell;
}

} // namespace

HRESULT WriteVertices(ComPtr<IDirect3DVertexBuffer9>& field, UINT length, DWORD usage,
                      const std::vector<MeshVertex>& vertices)
{
    return WriteVertexBuffer(field, length, usage, kMeshVertexFvf, vertices);
}

// The overload ties the vertex type to its FVF code, so a caller cannot pair plane vertices with
// the format of mesh vertices.
HRESULT WriteVertices(ComPtr<IDirect3DVertexBuffer9>& field, UINT length, DWORD usage,
                      const std::vector<PlaneVertex>& vertices)
{
    return WriteVertexBuffer(field, length, usage, kPlaneVertexFvf, vertices);
}

HRESULT WriteIndices(ComPtr<IDirect3DIndexBuffer9>& field, const std::vector<uint16_t>& indices)
{
    // Same rule as for vertices: the field is empty until a complete buffer replaces it at the
    // end.
    field.reset();
    IDirect3DDevice9* device = EffectDevice().device.get();
    if (!device)
        return D3DERR_INVALIDCALL;
    const UINT length = UINT(indices.size() * sizeof(uint16_t));
    ComPtr<IDirect3DIndexBuffer9> buffer;
    void* data = nullptr;
    HRESULT result =
        device->CreateIndexBuffer(length, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, buffer.put(), nullptr);
    if (SUCCEEDED(result))
        result = buffer->Lock(0, length, &data, 0);
    if (FAILED(result))
        return result;
    std::copy(indices.begin(), indices.end(), static_cast<uint16_t*>(data));
    buffer->Unlock();
    field = buffer;
    return D3D_OK;
}

HRESULT BuildGridMesh(int32_t columns, int32_t rows, float halfWidth, float halfHeight,
                      ComPtr<IDirect3DVertexBuffer9>& vertices, ComPtr<IDirect3DIndexBuffer9>& indices)
{
    // Both outputs are emptied before the checks and set together at the end, so a failure at any
    // step leaves neither, and a grid is not left with vertices but no indices.
    vertices.reset();
    indices.reset();
    const EffectDeviceState& state = EffectDevice();
    if (!state.device)
        return D3DERR_INVALIDCALL;
    if (!IsBuildableGrid({columns, rows}))
        return E_INVALIDARG;
    const size_t count = size_t(columns) * rows;
    ComPtr<IDirect3DVertexBuffer9> vertex_buffer;
    HRESULT result = state.device->CreateVertexBuffer(UINT(count * sizeof(MeshVertex)), 0, kMeshVertexFvf,
                                                      D3DPOOL_MANAGED, vertex_buffer.put(), nullptr);
    if (FAILED(result))
        return result;
    // The first fill uses the same function that later flattens a bent grid, so a reset restores
    // exactly the layout built here.
    if (const HRESULT written = ResetGridVertices(vertex_buffer.get(), {columns, rows}, halfWidth, halfHeight);
        FAILED(written))
        return written;

    // Room for columns * rows * 6 indices; the (columns - 1) * (rows - 1) cells fill the first part.
    const UINT length = UINT(count * 6 * sizeof(uint16_t));
    ComPtr<IDirect3DIndexBuffer9> index_buffer;
    void* data = nullptr;
    result = state.device->CreateIndexBuffer(length, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             index_buffer.put(), nullptr);
    if (SUCCEEDED(result))
        result = index_buffer->Lock(0, length, &data, 0);
    if (FAILED(result))
        return result;
    auto* index = static_cast<uint16_t*>(data);
    // Vertices are stored row by row, though the cells are visited column by column. With 4
    // columns, a = 1 and b = 0 give e = 1 and f = 5, hence the triangles 1, 2, 6 and 1, 6, 5. The
    // casts to 16 bits lose nothing, as IsBuildableGrid limits the highest index to 65535.
    for (int32_t a = 0; a + 1 < columns; ++a) {
        for (int32_t b = 0; b + 1 < rows; ++b) {
            const auto e = static_cast<uint16_t>(b * columns + a);
            const auto f = static_cast<uint16_t>((b + 1) * columns + a);
            const uint16_t cell[6] = {e, uint16_t(e + 1), uint16_t(f + 1), e, uint16_t(f + 1), f};
            index = std::copy(cell, cell + 6, index);
        }
    }
    index_buffer->Unlock();
    vertices = vertex_buffer;
    indices = index_buffer;
    return D3D_OK;
}

// Overwrites position, colour and texture coordinates of the whole grid, so whatever an effect
// moved or tinted is gone. `grid` has to be the size the buffer was built with, because it sets
// both the locked span and the row stride.
HRESULT ResetGridVertices(IDirect3DVertexBuffer9* vertices, GridSize grid, float halfWidth, float halfHeight)
{
    if (!IsBuildableGrid(grid))
        return E_INVALIDARG;
    const LockedVertices<MeshVertex> locked(vertices, size_t(grid.Vertices()));
    if (!locked)
        return D3DERR_INVALIDCALL;
    const EffectDeviceState& state = EffectDevice();
    const int32_t columns = grid.columns, rows = grid.rows;
    // A column's x and u and a row's y and v worked out once (the same operations, so the same floats), not at every
    // vertex: the grids of "3D Warp" are put back flat every frame, four divisions a vertex.
    std::vector<std::pair<float, float>> column_places(static_cast<size_t>(columns));
    for (int32_t i = 0; i < columns; ++i) {
        // Dividing by columns - 1 puts the first and last vertices on the frame's edges: with
        // halfWidth 320 and 5 columns, x runs -320, -160, 0, 160, 320. CellAt divides by the count
        // itself, because it places cells and not points.
        column_places[size_t(i)] = {halfWidth * (float(2 * i) / float(columns - 1)) - halfWidth,
                                    state.uScale * float(i) / float(columns - 1)};
    }
    for (int32_t j = 0; j < rows; ++j) {
        const float y = halfHeight * (float(2 * (rows - 1 - j)) / float(rows - 1)) - halfHeight;
        const float v = state.vScale * float(j) / float(rows - 1);
        MeshVertex* const row = &locked[size_t(j) * columns];
        for (int32_t i = 0; i < columns; ++i) {
            MeshVertex& vertex = row[i];
            vertex.x = column_places[size_t(i)].first;
            vertex.y = y;
            vertex.z = 0.0f;
            // Alpha 255 keeps the grid fully visible under UseBlendedDrawing, which takes alpha
            // from this colour. The black does not show where UsePictureStage takes the colour
            // from the texture.
            vertex.diffuse = 0xFF000000u;
            vertex.u = column_places[size_t(i)].second;
            vertex.v = v;
        }
    }
    return D3D_OK;
}

// The repeats multiply the picture's own texture extent, so 1 and 1 show it once across the frame.
// The quad is two triangles without indices, and its 144 bytes are six vertices of 24.
HRESULT BuildBackgroundQuad(float halfWidth, float halfHeight, float uRepeat, float vRepeat)
{
    EffectDeviceState& state = EffectDevice();
    const float right = state.uScale * uRepeat;
    const float bottom = state.vScale * vRepeat;
    const std::vector<MeshVertex> quad = {
        {-halfWidth, halfHeight, 0, 0xFF000000u, 0, 0},          {halfWidth, halfHeight, 0, 0xFF000000u, right, 0},
        {halfWidth, -halfHeight, 0, 0xFF000000u, right, bottom}, {-halfWidth, halfHeight, 0, 0xFF000000u, 0, 0},
        {halfWidth, -halfHeight, 0, 0xFF000000u, right, bottom}, {-halfWidth, -halfHeight, 0, 0xFF000000u, 0, bottom},
    };
    return WriteVertices(state.quadBuffer, 144, 0, quad);
}

// Cells lie row by row, six vertices each, so a cell starts at vertex 6 * (row * columns +
// column): with 4 columns, row 1 and column 2 start at 36. The diffuse colour is 0, so under
// UseBlendedDrawing a cell stays invisible until an effect writes a higher alpha into its
// vertices.
HRESULT BuildCellMesh(float halfWidth, float halfHeight, int32_t columns, int32_t rows)
{
    EffectDeviceState& state = EffectDevice();
    if (columns < 1 || rows < 1) {
        // WriteVertices, which would empty the field, is not reached on this path, so the old mesh
        // is dropped here.
        state.quadBuffer.reset();
        return E_INVALIDARG;
    }
    std::vector<MeshVertex> cells;
    cells.reserve(size_t(columns) * rows * 6);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const Cell c = CellAt(halfWidth, halfHeight, columns, rows, column, row);
            cells.insert(cells.end(), {
                                          {c.left, c.bottom, 0, 0, c.u_left, c.v_bottom},
                                          {c.left, c.top, 0, 0, c.u_left, c.v_top},
                                          {c.right, c.top, 0, 0, c.u_right, c.v_top},
                                          {c.left, c.bottom, 0, 0, c.u_left, c.v_bottom},
                                          {c.right, c.top, 0, 0, c.u_right, c.v_top},
                                          {c.right, c.bottom, 0, 0, c.u_right, c.v_bottom},
                                      });
        }
    }
    return WriteVertices(state.quadBuffer, UINT(size_t(columns) * rows * 144), 0, cells);
}

// Gives each cell a front and a back face. The fronts come first as one block and the backs follow
// in the same cell order, so each side can be drawn with its own texture. For 4 x 3 cells the
// backs begin at vertex 72, and the back of cell k at 72 + 6 * k.
HRESULT BuildCellMesh2(float halfWidth, float halfHeight, int32_t columns, int32_t rows)
{
    EffectDeviceState& state = EffectDevice();
    if (columns < 1 || rows < 1) {
        state.quadBuffer.reset();
        return E_INVALIDARG;
    }
    const size_t count = size_t(columns) * rows;
    std::vector<PlaneVertex> cells;
    cells.reserve(count * 12);
    for (const bool back : {false, true}) {
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                const Cell c = CellAt(halfWidth, halfHeight, columns, rows, column, row);
                if (!back) {
                    // The normal points to -z, where SetEffectView puts the camera. The back face
                    // has the opposite normal and winding, and lies at z = 0.1 so that the two do
                    // not share a plane.
                    cells.insert(cells.end(), {
                                                  {c.left, c.bottom, 0, 0, 0, -1, c.u_left, c.v_bottom},
                                                  {c.left, c.top, 0, 0, 0, -1, c.u_left, c.v_top},
                                                  {c.right, c.top, 0, 0, 0, -1, c.u_right, c.v_top},
                                                  {c.left, c.bottom, 0, 0, 0, -1, c.u_left, c.v_bottom},
                                                  {c.right, c.top, 0, 0, 0, -1, c.u_right, c.v_top},
                                                  {c.right, c.bottom, 0, 0, 0, -1, c.u_right, c.v_bottom},
                                              });
                } else {
                    // Mirrored in u, so a cell turned half a revolution shows its part of the picture unmirrored.
                    cells.insert(cells.end(), {
                                                  {c.left, c.top, 0.1f, 0, 0, 1, c.u_right, c.v_top},
                                                  {c.left, c.bottom, 0.1f, 0, 0, 1, c.u_right, c.v_bottom},
                                                  {c.right, c.bottom, 0.1f, 0, 0, 1, c.u_left, c.v_bottom},
                                                  {c.left, c.top, 0.1f, 0, 0, 1, c.u_right, c.v_top},
                                                  {c.right, c.bottom, 0.1f, 0, 0, 1, c.u_left, c.v_bottom},
                                                  {c.right, c.top, 0.1f, 0, 0, 1, c.u_left, c.v_top},
                                              });
                }
            }
        }
    }
    return WriteVertices(state.quadBuffer, UINT(count * 768), D3DUSAGE_WRITEONLY, cells);
}

// Scales both sides by the same factor to keep the grid's proportions: 400 x 300 is 120000
// vertices, the factor is about 0.739, and the result is 295 x 221, or 65195. Sizes already in
// range come back unchanged, even a single row, which BuildGridMesh then refuses. Building and
// drawing both need the returned size, not the requested one.
GridSize FitGridToIndexRange(int32_t columns, int32_t rows)
{
    if (columns < 1 || rows < 1 || int64_t(columns) * rows <= kIndexRange)
        return {columns, rows};
    const double shrink = std::sqrt(double(kIndexRange) / (double(columns) * double(rows)));
    GridSize grid = {std::max(2, int32_t(columns * shrink)), std::max(2, int32_t(rows * shrink))};
    // Needed for long thin grids, where raising a side to 2 undoes the scaling: 100000 x 1 becomes
    // 80954 x 2, and the longer side is cut down to 32768.
    while (int64_t(grid.columns) * grid.rows > kIndexRange) {
        if (grid.columns >= grid.rows)
            --grid.columns;
        else
            --grid.rows;
    }
    return grid;
}

// A grid whose build failed has null buffers and is skipped before any device state changes.
// `grid` must match the build, since the vertex range and triangle count come from it.
void DrawGrid(IDirect3DDevice9& device, IDirect3DVertexBuffer9* vertices, IDirect3DIndexBuffer9* indices,
              IDirect3DTexture9* texture, GridSize grid)
{
    if (!vertices || !indices || !texture || grid.columns < 2 || grid.rows < 2)
        return;
    device.SetStreamSource(0, vertices, 0, sizeof(MeshVertex));
    device.SetFVF(kMeshVertexFvf);
    device.SetIndices(indices);
    device.SetTexture(0, texture);
    device.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(grid.Vertices()), 0, UINT(grid.Triangles()));
}

// `first_vertex` counts vertices, not triangles: cell k of BuildCellMesh is first vertex 6 * k
// with 2 triangles. The stride and format are those of MeshVertex, so the plane vertices of
// BuildCellMesh2 cannot be drawn through here.
void DrawMeshTriangles(IDirect3DDevice9& device, IDirect3DVertexBuffer9* vertices, IDirect3DTexture9* texture,
                       UINT first_vertex, UINT triangles)
{
    if (!vertices || !texture)
        return;
    device.SetStreamSource(0, vertices, 0, sizeof(MeshVertex));
    device.SetFVF(kMeshVertexFvf);
    device.SetTexture(0, texture);
    device.DrawPrimitive(D3DPT_TRIANGLELIST, first_vertex, triangles);
}
