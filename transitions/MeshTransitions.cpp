// The grid effects: the picture on a grid of vertices moved, recoloured or re-textured every frame.
#include <transitions/MeshTransitions.h>

#include <transitions/EffectMeshes.h>

#include <platform/win32/Numeric.h>

#include <algorithm>
#include <cmath>

namespace {

// Pi and a right angle's factor as the grid effects take them, in single precision.
constexpr float kPi = 3.1415927f;

// The divisions by T / 2 of "3D Warp" and "3D Static Disslove": a total of 1 would make it 0.
float HalfTotal(uint32_t total)
{
    return float(std::max(total / 2, 1u));
}

void SetAlpha(MeshVertex& vertex, uint32_t alpha)
{
    vertex.diffuse = (vertex.diffuse & 0x00FFFFFFu) | (alpha << 24);
}

// The moving picture over the incoming one, which fills the whole frame behind it, both opaque. Both lie in the
// plane z = 0, seen straight on, and so take one depth to the bit: drawn over the background the grid would pass
// the depth test everywhere. The grid goes first and the background only where nothing is nearer: the same pixels
// and depths, without drawing the background under the grid (all of it in a melt's early frames).
void DrawOverBackground(IDirect3DDevice9& device, EffectDeviceState& state, GridSize grid)
{
    UsePictureStage(device);
    UseOpaqueDrawing(device);
    DrawGrid(device, state.gridVertices.get(), state.gridIndices.get(), state.outgoingTexture.get(), grid);
    device.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    DrawMeshTriangles(device, state.quadBuffer.get(), state.incomingTexture.get(), 0, 2);
    device.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}

// The incoming grid opaque, then the outgoing one blended by its vertex alpha. Both lie in the plane z = 0, seen
// straight on, so every pixel of either takes one depth to the bit, nearer than the cleared depth: the LESSEQUAL
// test would pass everywhere and leave the draw order to decide, which it decides alone without the test. Nothing
// reads the depth after these two draws (the next frame clears it), so they go without testing or writing it.
void DrawFadingOverIncoming(IDirect3DDevice9& device, EffectDeviceState& state, GridSize grid)
{
    UsePictureStage(device);
    UseOpaqueDrawing(device);
    device.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DrawGrid(device, state.quadBuffer.get(), state.gridIndices2.get(), state.incomingTexture.get(), grid);
    UseBlendedDrawing(device);
    DrawGrid(device, state.gridVertices.get(), state.gridIndices.get(), state.outgoingTexture.get(), grid);
    device.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}

// The outgoing grid in gridVertices and the incoming one in quadBuffer, made once at frame 0 and put back flat by
// ResetTwoGrids before each frame moves them.
void BuildTwoGrids(EffectDeviceState& state, GridSize grid, float halfWidth, float halfHeight)
{
    BuildGridMesh(grid.columns, grid.rows, halfWidth, halfHeight, state.gridVertices, state.gridIndices);
    BuildGridMesh(grid.columns, grid.rows, halfWidth, halfHeight, state.quadBuffer, state.gridIndices2);
}

void ResetTwoGrids(EffectDeviceState& state, GridSize grid, float halfWidth, float halfHeight)
{
    ResetGridVertices(state.gridVertices.get(), grid, halfWidth, halfHeight);
    ResetGridVertices(state.quadBuffer.get(), grid, halfWidth, halfHeight);
}

// A grid effect with the incoming background and a persisting outgoing grid moved by `move`.
int32_t RunMovingGrid(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total, GridSize grid,
                      const std::function<void(MeshVertex&)>& move)
{
    const EffectSize size(bitmaps[0]);
    EffectSteps steps;
    steps.build = [&](EffectDeviceState& state) {
        BuildBackgroundQuad(size.halfWidth, size.halfHeight, 1, 1);
        BuildGridMesh(grid.columns, grid.rows, size.halfWidth, size.halfHeight, state.gridVertices, state.gridIndices);
    };
    steps.update = [&](EffectDeviceState& state) {
        const LockedVertices<MeshVertex> vertices(state.gridVertices.get(), size_t(grid.Vertices()));
        for (MeshVertex& vertex : vertices)
            move(vertex);
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) { DrawOverBackground(device, state, grid); };
    return RunEffectFrame(owner, bitmaps, frame, total, steps);
}

// Turns a vertex about the centre; the second line takes the new x, as the effect always has.
void Turn(MeshVertex& vertex, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    vertex.x = c * vertex.x - s * vertex.y;
    vertex.y = s * vertex.x + c * vertex.y;
}

} // namespace

int32_t Transition3DCrunch(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float reach =
        (size.halfWidth * size.halfWidth + size.halfHeight * size.halfHeight) * float(frame) / float(total);
    // Moves accumulate: a vertex once at the centre stays there.
    return RunMovingGrid(Transition3DCrunch, bitmaps, frame, total, {26, 26}, [&](MeshVertex& vertex) {
        if (vertex.x * vertex.x + vertex.y * vertex.y < reach) {
            vertex.x = 0;
            vertex.y = 0;
        }
    });
}

int32_t Transition3DSpeedCrunch(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const EffectDeviceState& state = EffectDevice();
    // Each vertex heads for the centre lines from its side and stops once it has crossed them.
    return RunMovingGrid(Transition3DSpeedCrunch, bitmaps, frame, total, {11, 11}, [&](MeshVertex& vertex) {
        const float a = -2.0f * (vertex.u - state.uScale * 0.5f);
        const float b = 2.0f * (vertex.v - state.vScale * 0.5f);
        if ((a > 0 && vertex.x < 0) || (a < 0 && vertex.x > 0))
            vertex.x += RandomFloat(0, 3) * a * size.halfWidth / float(total);
        if ((b < 0 && vertex.y > 0) || (b > 0 && vertex.y < 0))
            vertex.y += RandomFloat(0, 3) * b * size.halfHeight / float(total);
    });
}

int32_t Transition3DMelt(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float fall = size.halfHeight * 5.0f / float(total);
    return RunMovingGrid(Transition3DMelt, bitmaps, frame, total, {100, 100},
                         [&](MeshVertex& vertex) { vertex.y -= RandomFloat(0, fall); });
}

int32_t Transition3DSwirl(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float hw = size.halfWidth, hh = size.halfHeight;
    constexpr GridSize kGrid = {50, 50};
    const float share = float(frame) / float(total);
    const float rest = float(total - frame) / float(total);
    EffectSteps steps;
    steps.build = [&](EffectDeviceState& state) { BuildTwoGrids(state, kGrid, hw, hh); };
    steps.update = [&](EffectDeviceState& state) {
        ResetTwoGrids(state, kGrid, hw, hh);
        const LockedVertices<MeshVertex> outgoing(state.gridVertices.get(), size_t(kGrid.Vertices()));
        for (MeshVertex& vertex : outgoing) {
            SetAlpha(vertex, AlphaLevel(rest));
            if (vertex.x * vertex.x + vertex.y * vertex.y < hh * hh)
                Turn(vertex, 0.5f * kPi * share * (hh - std::fabs(vertex.y)) / hh);
        }
        const LockedVertices<MeshVertex> incoming(state.quadBuffer.get(), size_t(kGrid.Vertices()));
        for (MeshVertex& vertex : incoming) {
            if (vertex.x * vertex.x + vertex.y * vertex.y < hh * hh)
                Turn(vertex, -0.5f * kPi * rest * (hh - std::fabs(vertex.y)) / hh);
        }
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        DrawFadingOverIncoming(device, state, kGrid);
    };
    return RunEffectFrame(Transition3DSwirl, bitmaps, frame, total, steps);
}

int32_t Transition3DWarp(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    // A frame above some 2.4 megapixels would pass what 16-bit indices reach: the grid is made coarser.
    const GridSize grid = FitGridToIndexRange(int32_t(size.halfWidth / 3.0f), int32_t(size.halfHeight / 3.0f));
    const float strength =
        frame < total / 2 ? float(frame) / HalfTotal(total) : float(total - frame) / HalfTotal(total);
    const float a = 5.0f * strength / float(grid.columns);
    const float b = 5.0f * strength / float(grid.rows);
    EffectSteps steps;
    steps.build = [&](EffectDeviceState& state) { BuildTwoGrids(state, grid, size.halfWidth, size.halfHeight); };
    steps.update = [&](EffectDeviceState& state) {
        ResetTwoGrids(state, grid, size.halfWidth, size.halfHeight);
        const uint32_t alpha = AlphaLevel(float(total - frame) / float(total));
        for (IDirect3DVertexBuffer9* buffer : {state.gridVertices.get(), state.quadBuffer.get()}) {
            const LockedVertices<MeshVertex> vertices(buffer, size_t(grid.Vertices()));
            for (MeshVertex& vertex : vertices) {
                vertex.u += RandomFloat(-a * state.uScale, a * state.uScale);
                vertex.v += RandomFloat(-b * state.vScale, b * state.vScale);
                if (buffer == state.gridVertices.get())
                    SetAlpha(vertex, alpha);
            }
        }
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        DrawFadingOverIncoming(device, state, grid);
    };
    return RunEffectFrame(Transition3DWarp, bitmaps, frame, total, steps);
}

int32_t Transition3DWarpDisslove(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    constexpr GridSize kGrid = {10, 10};
    EffectSteps steps;
    steps.prefill = Prefill::Incoming;
    steps.build = [&](EffectDeviceState& state) {
        BuildBackgroundQuad(size.halfWidth, size.halfHeight, 1, 1);
        BuildGridMesh(kGrid.columns, kGrid.rows, size.halfWidth, size.halfHeight, state.gridVertices,
                      state.gridIndices);
    };
    steps.update = [&](EffectDeviceState& state) {
        // The texture coordinates wander from frame to frame.
        const LockedVertices<MeshVertex> vertices(state.gridVertices.get(), size_t(kGrid.Vertices()));
        for (MeshVertex& vertex : vertices) {
            const float jitter = RandomFloat(-1.0f / float(total), 1.0f / float(total));
            SetAlpha(vertex, AlphaLevel(1.0f - (float(frame) + jitter) / float(total)));
            vertex.u += RandomFloat(-0.02f * state.uScale, 0.02f * state.uScale);
            vertex.v += RandomFloat(-0.02f * state.vScale, 0.02f * state.vScale);
        }
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        UsePictureStage(device);
        UseBlendedDrawing(device);
        DrawGrid(device, state.gridVertices.get(), state.gridIndices.get(), state.outgoingTexture.get(), kGrid);
    };
    return RunEffectFrame(Transition3DWarpDisslove, bitmaps, frame, total, steps);
}

int32_t Transition3DStaticDisslove(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const uint32_t half = total / 2;
    EffectSteps steps;
    steps.build = [&](EffectDeviceState& state) {
        BuildBackgroundQuad(size.halfWidth, size.halfHeight, 1, 1);
        state.effectTexture.reset();
        // A frame under 2 pixels a side has no noise texture; nothing is drawn from it then.
        const auto width = UINT(size.halfWidth);
        const auto height = UINT(size.halfHeight);
        if (width > 0 && height > 0)
            D3DXCreateTexture(state.device.get(), width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                              state.effectTexture.put());
    };
    steps.update = [&](EffectDeviceState& state) {
        D3DSURFACE_DESC description = {};
        D3DLOCKED_RECT locked = {};
        if (state.effectTexture && SUCCEEDED(state.effectTexture->GetLevelDesc(0, &description)) &&
            SUCCEEDED(state.effectTexture->LockRect(0, &locked, nullptr, 0))) {
            for (UINT y = 0; y < description.Height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
                for (UINT x = 0; x < description.Width; ++x) {
                    const auto grey = uint32_t(crt::rand() % 256);
                    row[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
                }
            }
            state.effectTexture->UnlockRect(0);
        }
        // The noise swells to full at the middle, where the picture switches, and fades again.
        const float strength = half < frame ? float(total - frame) / HalfTotal(total) : float(frame) / HalfTotal(total);
        const uint32_t alpha = AlphaLevel(std::clamp(strength, 0.0f, 1.0f));
        const LockedVertices<MeshVertex> quad(state.quadBuffer.get(), 6);
        for (MeshVertex& vertex : quad)
            SetAlpha(vertex, alpha);
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        UsePictureStage(device);
        UseOpaqueDrawing(device);
        DrawMeshTriangles(device, state.quadBuffer.get(),
                          frame < half ? state.outgoingTexture.get() : state.incomingTexture.get(), 0, 2);
        UseBlendedDrawing(device);
        DrawMeshTriangles(device, state.quadBuffer.get(), state.effectTexture.get(), 0, 2);
    };
    const int32_t result = RunEffectFrame(Transition3DStaticDisslove, bitmaps, frame, total, steps);
    if (result && frame == total)
        EffectDevice().effectTexture.reset();
    return result;
}
