/*
 * Moves pictures through space on a deep box or a thin slab, drawn with Direct3D 9, to pass from
 * the outgoing picture to the incoming one. Each transition describes its solid in a SolidEffect
 * and gives RunSolid a draw function; RunSolid wraps both into the build and draw steps that
 * RunEffectFrame takes. The build step writes vertices and indices into the shared
 * EffectDeviceState, and the draw step binds them under a world matrix worked out from frame and
 * total. Faces are picked by their place in the index buffer, so the slab's partial draws rely on
 * the face order of BoxFaces.
 */
#include <transitions/BoxTransitions.h>

#include <transitions/PlaneFrame.h>

#include <cmath>

namespace {

// Two pi and pi rounded to single precision, used as doubles; the door keeps the double 3.1415926.
constexpr double kFullTurn = 6.2831854820251465;
constexpr double kSlabHalfTurn = 3.1415927410125732;
constexpr double kDoorHalfTurn = 3.1415926;

constexpr D3DCOLOR kBlue = 0xFF0000FFu;
// The zero alpha does not make a face see-through: UseColorStage takes only the colour from the
// vertex.
constexpr D3DCOLOR kBlack = 0x00000000u;

// The kind fixes both the depth and the vertex format, so BuildSolid and BindSolid must be given
// the same one within a frame.
enum class Solid {
    Box,  // W deep, PlaneVertex
    Slab, // W / 10 deep, MeshVertex with blue edge faces
};

enum class SlabEdges {
    Blue,
    BlackBottomAndRight,
};

// The six faces, four corners each: front, back, top, bottom, left, right. Every face is wound clockwise seen
// from outside, and the back face reads unmirrored after a half turn about y (about x when flipped).
std::array<Quad, 6> BoxFaces(float w, float h, float d, float u, float v, bool flipped_back)
{
    // The texture corners are turned in advance. Unflipped, the corner (-w, -h) holds (u, v): a
    // half turn about y carries it to the right edge, still at the bottom, where the picture's
    // bottom right belongs. Flipped, it holds (0, 0), as a half turn about x carries it to the top
    // and leaves it on the left.
    const Quad back = flipped_back ? Quad{{{-w, -h, d, 0, 0}, {w, -h, d, u, 0}, {w, h, d, u, v}, {-w, h, d, 0, v}}}
                                   : Quad{{{-w, -h, d, u, v}, {w, -h, d, 0, v}, {w, h, d, 0, 0}, {-w, h, d, u, 0}}};
    return {{
        {{{-w, -h, -d, 0, v}, {-w, h, -d, 0, 0}, {w, h, -d, u, 0}, {w, -h, -d, u, v}}},
        back,
        {{{-w, h, -d, 0, 0}, {-w, h, d, 0, v}, {w, h, d, u, v}, {w, h, -d, u, 0}}},
        {{{-w, -h, -d, 0, 0}, {w, -h, -d, 0, v}, {w, -h, d, u, v}, {-w, -h, d, u, 0}}},
        {{{-w, -h, d, 0, v}, {-w, h, d, 0, 0}, {-w, h, -d, u, 0}, {-w, -h, -d, u, v}}},
        {{{w, -h, -d, 0, v}, {w, h, -d, 0, 0}, {w, h, d, u, 0}, {w, -h, d, u, v}}},
    }};
}

// Indexed by face, so the rows must stay in the order of BoxFaces. Only the box's vertices carry
// normals; the slab's carry a colour in their place.
constexpr float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

// The solid's 24 vertices into gridVertices and its 36 indices into gridIndices.
void BuildSolid(EffectDeviceState& state, Solid solid, float w, float h, SlabEdges edges, bool flipped_back)
{
    // These are half extents, the solid being centred on the origin: with w = 960 the box reaches
    // from -960 to 960 in depth and the slab from -96 to 96.
    const float d = solid == Solid::Box ? w : w / 10.0f;
    const std::array<Quad, 6> faces = BoxFaces(w, h, d, state.uScale, state.vScale, flipped_back);
    if (solid == Solid::Box) {
        std::vector<PlaneVertex> vertices;
        for (size_t k = 0; k < faces.size(); ++k) {
            for (const QuadCorner& c : faces[k])
                vertices.push_back({c.x, c.y, c.z, kNormals[k][0], kNormals[k][1], kNormals[k][2], c.u, c.v});
        }
        // 768 is 24 vertices of 32 bytes (eight 4-byte values each); the slab's 576 below is 24 of
        // 24 bytes. Both sizes must follow any change to the vertex formats or the number of
        // faces.
        WriteVertices(state.gridVertices, 768, 0, vertices);
    } else {
        std::vector<MeshVertex> vertices;
        for (size_t k = 0; k < faces.size(); ++k) {
            // Faces 3 and 5 are the bottom and the right in the order of BoxFaces. The front and
            // back get blue too, which shows only where they are drawn after UseColorStage.
            const bool black = edges == SlabEdges::BlackBottomAndRight && (k == 3 || k == 5);
            for (const QuadCorner& c : faces[k])
                vertices.push_back({c.x, c.y, c.z, black ? kBlack : kBlue, c.u, c.v});
        }
        WriteVertices(state.gridVertices, 576, 0, vertices);
    }
    std::vector<uint16_t> indices;
    for (uint16_t k = 0; k < 6; ++k) {
        // Each face becomes two triangles that share its first and third corners, keeping the
        // winding: face 2 gives 8, 9, 10 and 8, 10, 11. Face k therefore starts at index 6k, the
        // number the callers of DrawFaces pass.
        const auto first = static_cast<uint16_t>(4 * k);
        indices.insert(indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2),
                                       uint16_t(first + 3)});
    }
    WriteIndices(state.gridIndices, indices);
}

// The colour setting of texture stage 0: the face shows its vertex colour, as opaque as the picture.
void UseColorStage(IDirect3DDevice9& device)
{
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // The alpha argument is not set here, so it stays as the earlier stage setting left it.
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

// Binds the solid with `texture` under `world`; false when a buffer or the texture is missing.
bool BindSolid(IDirect3DDevice9& device, const EffectDeviceState& state, Solid solid, IDirect3DTexture9* texture,
               const D3DXMATRIX& world)
{
    // Checked before the device is touched; on false the caller must not draw, as the buffers and
    // texture of an earlier draw may still be bound.
    if (!state.gridVertices || !state.gridIndices || !texture)
        return false;
    device.SetTexture(0, texture);
    device.SetTransform(D3DTS_WORLD, &world);
    // Stride and vertex format must both match what BuildSolid wrote for this solid, or the device
    // would read positions and texture coordinates from the wrong bytes.
    device.SetStreamSource(0, state.gridVertices.get(), 0,
                           solid == Solid::Box ? sizeof(PlaneVertex) : sizeof(MeshVertex));
    device.SetIndices(state.gridIndices.get());
    device.SetFVF(solid == Solid::Box ? kPlaneVertexFvf : kMeshVertexFvf);
    return true;
}

void DrawFaces(IDirect3DDevice9& device, UINT first_index, UINT triangles)
{
    device.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, first_index, triangles);
}

// Blending off and the picture setting, then for a slab culling off (the solid is closed: nothing changes).
void BeginSolidFrame(IDirect3DDevice9& device, Solid solid)
{
    UseOpaqueDrawing(device);
    if (solid == Solid::Slab)
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // A slab's draw leaves stage 0 on vertex colours, and the device keeps such settings between
    // draws, so the picture setting has to be made again before the first face.
    UsePictureStage(device);
}

// The box with one picture on all faces.
void DrawBox(IDirect3DDevice9& device, const EffectDeviceState& state, IDirect3DTexture9* texture,
             const D3DXMATRIX& world)
{
    if (BindSolid(device, state, Solid::Box, texture, world))
        DrawFaces(device, 0, 12);
}

// The slab with a picture on its front and the other five faces in their colours.
void DrawSlab(IDirect3DDevice9& device, const EffectDeviceState& state, IDirect3DTexture9* texture,
              const D3DXMATRIX& world)
{
    if (!BindSolid(device, state, Solid::Slab, texture, world))
        return;
    // The front must go first, while stage 0 still shows the picture; the ten triangles from index
    // 6 are then faces 1 to 5, the back included.
    DrawFaces(device, 0, 2);
    UseColorStage(device);
    DrawFaces(device, 6, 10);
}

// Settings for one run of RunSolid. The transitions fill it by position, solid first and then
// edges, so those two must keep their places.
struct SolidEffect {
    Solid solid;
    SlabEdges edges = SlabEdges::Blue;
    bool flippedBack = false;
    Prefill prefill = Prefill::None;
    // Passed to SetEffectView. It equals the solid's half depth except in Transition3DCubeFlyOut
    // and Transition3DCubeFly3, which give the half height for a box that is halfWidth deep each
    // way.
    float pullBack = 0;
    ReadBack readBack = ReadBack::Over;
};

// Runs one frame with the solid. The geometry depends on the size and the settings but not on the
// frame number; the motion comes wholly from the matrices made in `draw`. Each transition passes
// itself as `owner`.
int32_t RunSolid(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total, const SolidEffect& effect,
                 const std::function<void(IDirect3DDevice9&, EffectDeviceState&)>& draw,
                 const std::function<void(EffectDeviceState&)>& more_geometry = nullptr)
{
    const EffectSize size(bitmaps[0]);
    EffectSteps steps;
    steps.prefill = effect.prefill;
    steps.readBack = effect.readBack;
    // Both steps capture this call's locals and arguments by reference, so they must not be kept
    // or run after RunSolid has returned.
    steps.build = [&](EffectDeviceState& state) {
        SetEffectView(size.halfHeight, effect.pullBack);
        if (more_geometry)
            more_geometry(state);
        BuildSolid(state, effect.solid, size.halfWidth, size.halfHeight, effect.edges, effect.flippedBack);
    };
    steps.draw = [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        BeginSolidFrame(device, effect.solid);
        draw(device, state);
    };
    return RunEffectFrame(owner, bitmaps, frame, total, steps);
}

// The slab's half turns: front and back pictures, then the four edges in blue.
int32_t RunHalfTurn(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total, bool about_x)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Slab};
    effect.flippedBack = about_x;
    effect.pullBack = size.halfWidth / 10.0f;
    effect.readBack = ReadBack::Direct;
    return RunSolid(owner, bitmaps, frame, total, effect, [&](IDirect3DDevice9& device, EffectDeviceState& state) {
        // The double comes first, so the whole product is floating point; frame / total on its own
        // would be an integer division, 0 until the last frame.
        const double angle = kSlabHalfTurn * frame / total;
        // The turn brings one edge towards the viewer by the half extent times sin(angle), and the
        // translation moves the slab back by as much. With halfWidth 960, the edge that stands at
        // -960 after a quarter turn about y comes to 0. At both ends the sine is practically 0 and
        // the slab is back in place.
        const D3DXMATRIX world = about_x ? RotationX(angle) * Translation(0, 0, size.halfHeight * std::sin(angle))
                                         : RotationY(angle) * Translation(0, 0, size.halfWidth * std::sin(angle));
        if (!BindSolid(device, state, Solid::Slab, state.outgoingTexture.get(), world))
            return;
        DrawFaces(device, 0, 2);
        if (!BindSolid(device, state, Solid::Slab, state.incomingTexture.get(), world))
            return;
        // Only the texture differs from the first binding. The edges come last because
        // UseColorStage would hide the picture on a face drawn after it.
        DrawFaces(device, 6, 2);
        UseColorStage(device);
        DrawFaces(device, 12, 8);
    });
}

D3DXMATRIX Tumble(double angle_x, double angle_y, double depth)
{
    // D3DX matrices apply from left to right: the solid turns about its own centre first and is
    // then moved, so the depth runs straight along z whatever the angles.
    return RotationX(angle_x) * RotationY(angle_y) * Translation(0, 0, depth);
}

} // namespace

int32_t Transition3DRotate3(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return RunHalfTurn(Transition3DRotate3, bitmaps, frame, total, false);
}

int32_t Transition3DRotate4(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    return RunHalfTurn(Transition3DRotate4, bitmaps, frame, total, true);
}

int32_t Transition3DCubeFlyOut(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Box};
    effect.prefill = Prefill::Incoming;
    // The pull-back is h although the box is W deep: the first frame shows the box's front face enlarged.
    effect.pullBack = size.halfHeight;
    // On the last frame the box is still drawn, ten half widths away, but not read back, so the
    // prefilled incoming picture is left without it.
    effect.readBack = frame >= total ? ReadBack::None : ReadBack::Over;
    return RunSolid(Transition3DCubeFlyOut, bitmaps, frame, total, effect,
                    [&](IDirect3DDevice9& device, EffectDeviceState& state) {
                        const double angle = kFullTurn * frame / total;
                        DrawBox(device, state, state.outgoingTexture.get(),
                                Tumble(angle, angle, size.halfWidth * 10.0 * frame / total));
                    });
}

// The reverse path: the box starts eight half widths away and arrives at depth 0 after one whole
// turn, its front face towards the viewer again. frame must not exceed total, as the unsigned
// difference would wrap.
int32_t Transition3DCubeFlyIn(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Box};
    effect.prefill = Prefill::Outgoing;
    effect.pullBack = size.halfWidth;
    return RunSolid(Transition3DCubeFlyIn, bitmaps, frame, total, effect,
                    [&](IDirect3DDevice9& device, EffectDeviceState& state) {
                        const double angle = kFullTurn * frame / total;
                        DrawBox(device, state, state.incomingTexture.get(),
                                Tumble(angle, angle, double(total - frame) * size.halfWidth * 8.0 / total));
                    });
}

int32_t Transition3DCubeAndDoor(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    const float w = size.halfWidth, h = size.halfHeight;
    SolidEffect effect{Solid::Box};
    effect.pullBack = w;
    effect.readBack = ReadBack::Direct;
    // The outgoing picture is split at x = 0 into two leaves, which lie in the plane z = -w, where
    // the box's front face ends up.
    const auto door = [&](EffectDeviceState& state) {
        const float u = state.uScale, v = state.vScale;
        std::vector<PlaneVertex> leaves;
        AppendQuad(leaves, {{{-w, -h, -w, 0, v}, {-w, h, -w, 0, 0}, {0, h, -w, u * 0.5f, 0}, {0, -h, -w, u * 0.5f, v}}},
                   0, 0, -1);
        AppendQuad(leaves, {{{0, -h, -w, u * 0.5f, v}, {0, h, -w, u * 0.5f, 0}, {w, h, -w, u, 0}, {w, -h, -w, u, v}}},
                   0, 0, -1);
        // The leaves have a buffer of their own, since BuildSolid fills gridVertices right after
        // this. 384 bytes are twelve vertices of 32, six to a leaf, which is why the second leaf
        // is drawn from 6.
        WriteVertices(state.quadBuffer, 384, 0, leaves);
    };
    return RunSolid(
        Transition3DCubeAndDoor, bitmaps, frame, total, effect,
        [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // The leaves turn about the frame's side edges; the default culling drops each past 90 degrees.
            const double angle = 2 * kDoorHalfTurn * frame / double(uint32_t(3 * total));
            // Each matrix moves the leaf's outer edge, at x = -w or w and z = -w, onto the y axis,
            // turns it there and moves it back. The angle ends at 120 degrees; with total = 40 it
            // reaches 90 at frame 30, so for the last quarter only the box is seen.
            DrawPlaneQuads(
                device, state.quadBuffer.get(),
                {{Translation(w, 0, w) * RotationY(-angle) * Translation(-w, 0, -w), state.outgoingTexture.get(), 0},
                 {Translation(-w, 0, w) * RotationY(angle) * Translation(w, 0, -w), state.outgoingTexture.get(), 6}});
            const double turn = kFullTurn * frame / total;
            DrawBox(device, state, state.incomingTexture.get(),
                    Tumble(turn, turn, double(total - frame) * w * 8.0 / total));
        },
        door);
}

int32_t Transition3DCubeFly3(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Box};
    effect.pullBack = size.halfHeight;
    const int32_t result = RunSolid(
        Transition3DCubeFly3, bitmaps, frame, total, effect, [&](IDirect3DDevice9& device, EffectDeviceState& state) {
            // Kept as a double so that an odd total has a true middle. Each half makes one whole
            // turn, and the depth peaks at eight half widths in the middle, where the picture
            // changes: with total = 50, frames 24, 25 and 26 give 7.68, 8 and 7.68.
            const double half = total * 0.5;
            const bool first_half = frame < half;
            const double angle = kFullTurn * frame / half;
            const double depth =
                first_half ? size.halfWidth * 8.0 * frame / half : double(total - frame) * size.halfWidth * 8.0 / half;
            DrawBox(device, state, first_half ? state.outgoingTexture.get() : state.incomingTexture.get(),
                    Tumble(angle, angle, depth));
        });
    // Whatever the last render gave, the transition ends on the incoming picture.
    if (result && frame == total)
        bitmaps[0].Blt(bitmaps[2]);
    return result;
}

int32_t Transition3DPlaneFlyOut(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Slab, SlabEdges::BlackBottomAndRight};
    effect.prefill = Prefill::Incoming;
    effect.pullBack = size.halfWidth / 10.0f;
    effect.readBack = frame >= total ? ReadBack::None : ReadBack::Over;
    return RunSolid(Transition3DPlaneFlyOut, bitmaps, frame, total, effect,
                    [&](IDirect3DDevice9& device, EffectDeviceState& state) {
                        // Only a quarter turn about each axis over the whole transition, so the
                        // slab leaves with its front face edge-on.
                        const double angle = kSlabHalfTurn * frame / (2.0 * total);
                        DrawSlab(device, state, state.outgoingTexture.get(),
                                 Tumble(angle, angle, size.halfWidth * 10.0 * frame / total));
                    });
}

int32_t Transition3DPlaneFlyIn(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Slab, SlabEdges::BlackBottomAndRight};
    effect.prefill = Prefill::Outgoing;
    effect.pullBack = size.halfWidth / 10.0f;
    return RunSolid(Transition3DPlaneFlyIn, bitmaps, frame, total, effect,
                    [&](IDirect3DDevice9& device, EffectDeviceState& state) {
                        // Counts down from a quarter turn to 0, together with the depth, so the
                        // last frame shows the incoming picture flat and in place.
                        const double angle = kSlabHalfTurn * (total - frame) / (2.0 * total);
                        DrawSlab(device, state, state.incomingTexture.get(),
                                 Tumble(angle, angle, size.halfWidth * 8.0 * (total - frame) / total));
                    });
}

int32_t Transition3DPlaneFly3(const EffectParams*, CBitMapEx* bitmaps, uint32_t frame, uint32_t total)
{
    const EffectSize size(bitmaps[0]);
    SolidEffect effect{Solid::Slab};
    effect.pullBack = size.halfWidth / 10.0f;
    return RunSolid(Transition3DPlaneFly3, bitmaps, frame, total, effect,
                    [&](IDirect3DDevice9& device, EffectDeviceState& state) {
                        const double half = 0.5 * total;
                        const bool first_half = frame < half;
                        // Counts up to the middle and down again, so the incoming picture retraces
                        // the outgoing one's path: with total = 50, frames 24 and 26 both give 24.
                        // At the middle the angles are 90 degrees, so the pictures change while
                        // the front face is edge-on.
                        const uint32_t step = first_half ? frame : total - frame;
                        DrawSlab(device, state, first_half ? state.outgoingTexture.get() : state.incomingTexture.get(),
                                 Tumble(kSlabHalfTurn * step / total, kSlabHalfTurn * step / total,
                                        size.halfWidth * 8.0 * step / half));
                    });
}
