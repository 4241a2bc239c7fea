// The cell effects: the picture cut into cells that fly along curves or turn one after another.
#include <transitions/MeshTransitions.h>

#include <transitions/PlaneFrame.h>

namespace {

constexpr float kPi = 3.1415927f;

// The cells' flight: each cell of the mesh moves by the curve's offset at progress `share` (0 at rest).
// Even columns head left, odd ones right; up when column and row are both even or both odd, else down.
void FlyCells(EffectDeviceState& state, float hw, float hh, int32_t side, float share)
{
    const float rest = 1.0f - share;
    const float b0 = rest * rest * rest;
    const float b1 = 3.0f * share * rest;
    const float b3 = share * share * share;
    const LockedVertices<MeshVertex> vertices(state.quadBuffer.get(), size_t(side) * side * 6);
    if (!vertices)
        return;
    for (int32_t row = 0; row < side; ++row) {
        for (int32_t column = 0; column < side; ++column) {
            MeshVertex* cell = &vertices[(size_t(row) * side + column) * 6];
            const float far_x = column % 2 == 0 ? -hw : 2.0f * hw;
            const float far_y = column % 2 == row % 2 ? 2.0f * hh : -hh;
            const float x = cell[0].x;
            const float y = cell[0].y;
            const float dx =
                x <= 0 ? b0 * x - 2.0f * b1 * x + b3 * (x + far_x) - x : b0 * x - 2.0f * b1 * x + b3 * (x - far_x) - x;
            const float dy = (y < 0 || (x > 0 && y == 0)) ? b0 * y - 2.0f * b1 * y + b3 * (y + far_y) - y
                                                          : b0 * y - 2.0f * b1 * y + b3 * (y - far_y) - y;
            for (int i = 0; i < 6; ++i) {
                cell[i].x += dx;
                cell[i].y += dy;
            }
        }
    }
}

int32_t RunFlyingCells(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total, int32_t side,
                       bool flying_in)
{
    const EffectSize size(bitmaps[0]);
    EffectSteps steps;
    steps.prefill = flying_in ? Prefill::Outgoing : Prefill::Incoming;
    steps.update = [&](EffectDeviceState& state) {
        BuildCellMesh(size.halfWidth, size.halfHeight, side, side);
        const uint32_t progress = flying_in ? total - frame : frame;
        FlyCells(state, size.halfWidth, size.halfHeight, side, float(progress) / float(total));
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        UsePictureStage(device);
        UseOpaqueDrawing(device);
        DrawMeshTriangles(device, state.quadBuffer.get(),
                          flying_in ? state.incomingTexture.get() : state.outgoingTexture.get(), 0,
                          UINT(side * side * 2));
    };
    return RunEffectFrame(owner, bitmaps, frame, total, steps);
}

// The turning cells: T / 4 cells a side, each turning for d = T - 2n frames, the cell in row i and column k
// starting after frame i + k.
struct CellTurn {
    int32_t side;
    uint32_t duration;

    explicit CellTurn(uint32_t total) : side(int32_t(total / 4)), duration(total - 2 * (total / 4)) {}

    // The angle of a cell at `frame`: flat before its start, `end_angle` once done, in between proportional.
    float Angle(int32_t row, int32_t column, uint32_t frame, float half_turns, float end_angle) const
    {
        const uint32_t start = uint32_t(row + column);
        if (frame <= start)
            return 0.0f;
        if (frame > start + duration)
            return end_angle;
        return float(frame - uint32_t(column) - uint32_t(row)) * kPi * half_turns / float(duration);
    }

    // About the cell's vertical centre line.
    D3DXMATRIX World(float hw, int32_t column, float angle) const
    {
        const float centre = 2.0f * hw * float(column) / float(side) - hw + hw / float(side);
        D3DXMATRIX to_origin, turn, back;
        D3DXMatrixTranslation(&to_origin, -centre, 0, 0);
        D3DXMatrixRotationY(&turn, angle);
        D3DXMatrixTranslation(&back, centre, 0, 0);
        return to_origin * turn * back;
    }
};

} // namespace

int32_t Transition3DCellFlyOut(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const int32_t result = RunFlyingCells(Transition3DCellFlyOut, bitmaps, frame, total, 8, false);
    if (result && frame == total)
        bitmaps[0].Blt(bitmaps[2]);
    return result;
}

int32_t Transition3DCellFlyIn(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return RunFlyingCells(Transition3DCellFlyIn, bitmaps, frame, total, 10, true);
}

int32_t Transition3DCellRotate(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const CellTurn cells(total);
    EffectSteps steps;
    steps.prefill = Prefill::Incoming;
    // With T < 4 there are no cells (and no mesh): the incoming picture stays.
    steps.build = [&](EffectDeviceState&) { BuildCellMesh(size.halfWidth, size.halfHeight, cells.side, cells.side); };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        UsePictureStage(device);
        UseOpaqueDrawing(device);
        if (!state.quadBuffer || !state.outgoingTexture)
            return;
        device.SetStreamSource(0, state.quadBuffer.get(), 0, sizeof(MeshVertex));
        device.SetFVF(kMeshVertexFvf);
        device.SetTexture(0, state.outgoingTexture.get());
        // Past a quarter turn a cell shows its back, which the default culling drops.
        for (int32_t row = 0; row < cells.side; ++row) {
            for (int32_t column = 0; column < cells.side; ++column) {
                const float angle = cells.Angle(row, column, frame, 0.66f, 2.0734513f);
                const D3DXMATRIX world = cells.World(size.halfWidth, column, angle);
                device.SetTransform(D3DTS_WORLD, &world);
                device.DrawPrimitive(D3DPT_TRIANGLELIST, UINT((row * cells.side + column) * 6), 2);
            }
        }
    };
    return RunEffectFrame(Transition3DCellRotate, bitmaps, frame, total, steps);
}

int32_t Transition3DCellRotate2(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const CellTurn cells(total);
    const UINT backs = UINT(cells.side * cells.side * 6);
    EffectSteps steps;
    steps.prefill = Prefill::Incoming;
    steps.build = [&](EffectDeviceState& state) {
        BuildCellMesh2(size.halfWidth, size.halfHeight, cells.side, cells.side);
        state.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        UsePictureStage(device);
        UseOpaqueDrawing(device);
        for (int32_t row = 0; row < cells.side; ++row) {
            for (int32_t column = 0; column < cells.side; ++column) {
                const D3DXMATRIX world =
                    cells.World(size.halfWidth, column, cells.Angle(row, column, frame, 1.0f, kPi));
                const UINT front = UINT((row * cells.side + column) * 6);
                DrawPlaneQuads(
                    device, state.quadBuffer.get(),
                    {{world, state.outgoingTexture.get(), front}, {world, state.incomingTexture.get(), backs + front}});
            }
        }
    };
    return RunEffectFrame(Transition3DCellRotate2, bitmaps, frame, total, steps);
}
