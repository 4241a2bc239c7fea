/*
 * Draws one frame of a 3D transition from one or two textured quads. Each transition measures
 * bitmaps[0], then gives RunQuads two callbacks: one lists the quads at rest, the other derives
 * world matrices from frame and total and draws them. RunQuads wraps these as the build and draw
 * steps of RunEffectFrame. The order of quads in the first callback has to match the first
 * vertices, 0 and 6, named in the second.
 */
#include <transitions/PlaneTransitions.h>

#include <transitions/PlaneFrame.h>

#include <cmath>

// f, T and their differences enter the arithmetic as unsigned values; angles and offsets are doubles, rounded
// to single precision where a matrix takes them. The half turn is the double 3.1415926 throughout.
namespace {

constexpr double kPi = 3.1415926;

// The quad filling the frame at depth z, seen from the camera with the picture upright.
Quad FrontQuad(float w, float h, float z, float u, float v)
{
    // Bottom left, top left, top right, bottom right: clockwise from the camera's side. v is 0 at
    // the top, and u and v mark the picture's far edges in the texture, so the picture need not
    // fill it.
    return {{{-w, -h, z, 0, v}, {-w, h, z, 0, 0}, {w, h, z, u, 0}, {w, -h, z, u, v}}};
}

// The left and right halves of that quad.
Quad LeftHalf(float w, float h, float u, float v)
{
    // Both halves use u * 0.5 at x = 0, so the picture runs on unbroken where they meet.
    return {{{-w, -h, 0, 0, v}, {-w, h, 0, 0, 0}, {0, h, 0, u * 0.5f, 0}, {0, -h, 0, u * 0.5f, v}}};
}

Quad RightHalf(float w, float h, float u, float v)
{
    return {{{0, -h, 0, u * 0.5f, v}, {0, h, 0, u * 0.5f, 0}, {w, h, 0, u, 0}, {w, -h, 0, u, v}}};
}

// A frame of an effect whose quads in quadBuffer are drawn one by one.
int32_t RunQuads(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total, Prefill prefill,
                 ReadBack read_back, float pull_back, UINT bytes,
                 const std::function<void(std::vector<PlaneVertex>&, float u, float v)>& quads,
                 const std::function<void(IDirect3DDevice9&, EffectDeviceState&)>& draw)
{
    const EffectSize size(bitmaps[0]);
    EffectSteps steps;
    steps.prefill = prefill;
    steps.readBack = read_back;
    steps.build = [&](EffectDeviceState& state) {
        // Callers that pass a value give the distance at which their front face stands ahead of z
        // = 0.
        if (pull_back != 0)
            SetEffectView(size.halfHeight, pull_back);
        std::vector<PlaneVertex> vertices;
        quads(vertices, state.uScale, state.vScale);
        // bytes must cover the vertices listed: callers pass 192 for one quad and 384 for two,
        // which is 32 bytes for each of 6 or 12 vertices.
        WriteVertices(state.quadBuffer, bytes, 0, vertices);
    };
    steps.draw = draw;
    // The steps refer to locals of this call and its caller, so they must not be run after it
    // returns.
    return RunEffectFrame(owner, bitmaps, frame, total, steps);
}

// In "3D Cube" and "3D Cube2" the push-back rises to the middle and falls back: s = f, then T - f.
double CubeStep(uint32_t frame, uint32_t total)
{
    // With total 10, frames 3 and 7 both give 3, and frame 5 gives 5. The subtraction is unsigned
    // and comes before the cast, so frame must not exceed total.
    return total * 0.5 >= frame ? double(frame) : double(total - frame);
}

} // namespace

int32_t Transition3DRotate(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DRotate, bitmaps, frame, total, Prefill::None, ReadBack::Direct, 0, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            // This quad and the next share a plane with opposite winding: with back faces culled,
            // only the one turned to the camera shows, and they swap at the quarter turn.
            AppendQuad(quads, FrontQuad(w, h, 0, u, v), 0, 0, -1);
            // Listed mirrored in x: the half turn brings the incoming picture round unmirrored.
            AppendQuad(quads, {{{w, -h, 0, 0, v}, {w, h, 0, 0, 0}, {-w, h, 0, u, 0}, {-w, -h, 0, u, v}}}, 0, 0, 1);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            const D3DXMATRIX world = RotationY(kPi * frame / total);
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{world, state.outgoingTexture.get(), 0}, {world, state.incomingTexture.get(), 6}});
        });
}

int32_t Transition3DRotateHorizontal(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DRotateHorizontal, bitmaps, frame, total, Prefill::None, ReadBack::Direct, 0, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, 0, u, v), 0, 0, -1);
            // Mirrored in y, so the picture is upright after the half turn about x.
            AppendQuad(quads, {{{w, -h, 0, u, 0}, {w, h, 0, u, v}, {-w, h, 0, 0, v}, {-w, -h, 0, 0, 0}}}, 0, 0, 1);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // A turn about x leaves left and right in place, which is why the back quad flips only
            // v.
            const D3DXMATRIX world = RotationX(kPi * frame / total);
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{world, state.outgoingTexture.get(), 0}, {world, state.incomingTexture.get(), 6}});
        });
}

int32_t Transition3DRotate5(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DRotate5, bitmaps, frame, total, Prefill::None, ReadBack::Direct, 0, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, LeftHalf(w, h, u, v), 0, 0, -1);
            AppendQuad(quads, RightHalf(w, h, u, v), 1, 0, 0);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // Both halves fold to 120 degrees at the middle, then the incoming picture unfolds.
            const bool second_half = frame >= total * 0.5;
            // The constant is 4 * kPi: with total 30 the angle is 80 degrees at frame 10, 120 at
            // frame 15, where the picture changes, and 80 again at frame 20.
            const double turns = 12.5663704 * (second_half ? total - frame : frame);
            const double angle = turns / double(uint32_t(3 * total));
            IDirect3DTexture9* texture = second_half ? state.incomingTexture.get() : state.outgoingTexture.get();
            // Opposite signs send both outer edges back to z = w * sin(angle), while x = 0 stays
            // put as the hinge.
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{RotationY(angle), texture, 0}, {RotationY(-angle), texture, 6}});
        });
}

int32_t Transition3DOpenDoor(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DOpenDoor, bitmaps, frame, total, Prefill::Incoming, ReadBack::Over, 0, 192,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, 0, u, v), 0, 0, -1);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // The door turns past edge-on, to 120 degrees, so its back has to be drawn too.
            device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            const double angle = -2 * kPi * frame / double(uint32_t(3 * total));
            // Puts the left edge on the axis, turns, and moves it back. Halfway, at 60 degrees,
            // the right edge is at x = 2w * 0.5 - w = 0, having swung to positive z.
            const D3DXMATRIX world = Translation(w, 0, 0) * RotationY(angle) * Translation(-w, 0, 0);
            DrawPlaneQuads(device, state.quadBuffer.get(), {{world, state.outgoingTexture.get(), 0}});
        });
}

int32_t Transition3DOpenTwoDoor(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DOpenTwoDoor, bitmaps, frame, total, Prefill::Incoming, ReadBack::Over, 0, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, LeftHalf(w, h, u, v), 0, 0, -1);
            AppendQuad(quads, RightHalf(w, h, u, v), 0, 0, -1);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            // With blending off, the leaves cover what lies behind them whatever alpha their
            // texture holds.
            device.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            UsePictureStage(device);
            const double angle = 2 * kPi * frame / double(uint32_t(3 * total));
            // Each leaf turns about its outer edge, x = -w or x = w. The angles differ in sign so
            // that both inner edges swing to positive z.
            const D3DXMATRIX left = Translation(w, 0, 0) * RotationY(-angle) * Translation(-w, 0, 0);
            const D3DXMATRIX right = Translation(-w, 0, 0) * RotationY(angle) * Translation(w, 0, 0);
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{left, state.outgoingTexture.get(), 0}, {right, state.outgoingTexture.get(), 6}});
        });
}

int32_t Transition3DCube(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DCube, bitmaps, frame, total, Prefill::None, ReadBack::Direct, w, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, -w, u, v), 0, 0, -1);
            // The side runs from z = -w to w, as wide as the front. The quarter turn maps its z to
            // x, so u = 0 at z = -w ends up on the left.
            AppendQuad(quads, {{{w, -h, -w, 0, v}, {w, h, -w, 0, 0}, {w, h, w, u, 0}, {w, -h, w, u, v}}}, 1, 0, 0);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // At 45 degrees the leading edge would stand at z = -1.41w; the push, then 0.71w,
            // holds it at -0.71w. The push is zero at frame 0 and at total, when a face lies at z
            // = -w.
            const double push = w * std::sin(kPi * CubeStep(frame, total) / (2.0 * total));
            const D3DXMATRIX world = RotationY(kPi * frame / (2.0 * total)) * Translation(0, 0, push);
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{world, state.outgoingTexture.get(), 0}, {world, state.incomingTexture.get(), 6}});
        });
}

int32_t Transition3DCube2(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DCube2, bitmaps, frame, total, Prefill::None, ReadBack::Direct, h, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, -h, u, v), 0, 0, -1);
            // The top face is 2h deep, the height of the front. The quarter turn maps its z to y,
            // so v = 0 at z = h ends up at the top.
            AppendQuad(quads, {{{-w, h, -h, 0, v}, {-w, h, h, 0, 0}, {w, h, h, u, 0}, {w, h, -h, u, v}}}, 1, 0, 0);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            const double push = h * std::sin(kPi * CubeStep(frame, total) / (2.0 * total));
            // The negative angle brings the top forward: y = h lands on z = -h.
            const D3DXMATRIX world = RotationX(-kPi * frame / (2.0 * total)) * Translation(0, 0, push);
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{world, state.outgoingTexture.get(), 0}, {world, state.incomingTexture.get(), 6}});
        });
}

int32_t Transition3DFly(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DFly, bitmaps, frame, total, Prefill::None, ReadBack::Direct, w, 384,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, -w, u, v), 0, 0, -1);
            // Both faces lie w from the axis, so this one also lands at z = -w after the quarter
            // turn. As it runs from z = -h to h, the two meet in an edge only when w equals h.
            AppendQuad(quads, {{{-w, w, -h, 0, v}, {-w, w, h, 0, 0}, {w, w, h, u, 0}, {w, w, -h, u, v}}}, 1, 0, 0);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            const D3DXMATRIX world = RotationX(-kPi * frame / (2.0 * total));
            DrawPlaneQuads(device, state.quadBuffer.get(),
                           {{world, state.outgoingTexture.get(), 0}, {world, state.incomingTexture.get(), 6}});
        });
}

int32_t Transition3DRotateIn(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DRotateIn, bitmaps, frame, total, Prefill::Outgoing, ReadBack::Over, 0, 192,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, 0, u, v), 0, 0, -1);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            // Falls from 90 degrees at frame 0 to 0 at total; the difference is unsigned, so frame
            // must not exceed total.
            const double turn = kPi * (total - frame) / (2.0 * total);
            // The shift cancels the left edge's own depth, keeping it at z = 0 while it moves from
            // x = 0 out to -w. At 45 degrees it is at x = -0.71w and the right edge at z = 1.41w.
            const D3DXMATRIX world = RotationY(-turn) * Translation(0, 0, w * std::sin(turn));
            DrawPlaneQuads(device, state.quadBuffer.get(), {{world, state.incomingTexture.get(), 0}});
        });
}

int32_t Transition3DFlyIn(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    return RunQuads(
        Transition3DFlyIn, bitmaps, frame, total, Prefill::Outgoing, ReadBack::Over, 0, 192,
        [&](std::vector<PlaneVertex>& quads, float u, float v) {
            AppendQuad(quads, FrontQuad(w, h, 0, u, v), 0, 0, -1);
        },
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // Lying flat, hinged at its bottom edge, it slides in by h a frame until the middle; then it stands up.
            const uint32_t middle = total >> 1;
            // With total 10, the slide runs from z = 5h at frame 0 to 0 at frame 5; frame 6 then
            // stands at 72 degrees and frame 10 upright. The test also keeps the unsigned middle -
            // frame from wrapping. In both branches the first translation puts the bottom edge on
            // the axis and the next one takes it back down.
            const D3DXMATRIX world =
                frame <= middle
                    ? Translation(0, h, 0) * RotationX(1.5707963f) * Translation(0, -h, 0) *
                          Translation(0, 0, double(middle - frame) * h)
                    : Translation(0, h, 0) * RotationX(kPi * (total - frame) / total) * Translation(0, -h, 0);
            DrawPlaneQuads(device, state.quadBuffer.get(), {{world, state.incomingTexture.get(), 0}});
        });
}
