// What the Direct3D transitions share: the device and scene each one makes at its frame 0, the read-back of the
// rendered picture into the target, the release at the last frame, and the frame skeleton around a draw.
//
// The state lives per thread: the engine draws one transition at a time on each rendering thread, and a
// preview and an output run may render on two threads at once without releasing each other's device. What a
// transition leaves (abandoned before its last frame) is released by the next Direct3D frame 0 on that
// thread, or when the thread ends. A device the frame source asked for ahead (PrepareEffectDevice) is kept
// past the last frame instead, with its picture textures, and taken up by the next frame 0 of the same size.
#pragma once

#include <transitions/Wipewerk.h>

#include <outside/quorrel/CBitMapEx.h>
#include <platform/com/ComPtr.h>
#include <platform/d3d9/D3DX9.h>

#include <cstdint>
#include <functional>

struct EffectDeviceState {
    HWND window = nullptr; // the hidden "D3DWIN" window the device renders for
    int32_t nonPow2Conditional = 0;
    int32_t squareOnly = 0;
    ComPtr<IDirect3DDevice9> device;
    // The background quad, the cell meshes, the plane quads or the door of "3D Cube And Door".
    ComPtr<IDirect3DVertexBuffer9> quadBuffer;
    // The grid mesh, or the box or slab.
    ComPtr<IDirect3DVertexBuffer9> gridVertices;
    ComPtr<IDirect3DIndexBuffer9> gridIndices;
    // The indices of a second grid ("3D Swirl", "3D Warp").
    ComPtr<IDirect3DIndexBuffer9> gridIndices2;
    ComPtr<IDirect3DTexture9> outgoingTexture;
    ComPtr<IDirect3DTexture9> incomingTexture;
    // The noise or water texture, made and released by its effect; ReleaseEffectDevice leaves it.
    ComPtr<IDirect3DTexture9> effectTexture;
    // The texture coordinates of the picture's right and bottom edges.
    float uScale = 1.0f;
    float vScale = 1.0f;
    // The effect whose frame 0 made the device: another effect's later frames find no device.
    FrameEffectFn owner = nullptr;
    // The frame size the device was made for, and whether the frame source asked to keep it.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    bool kept = false;

    EffectDeviceState() = default;
    EffectDeviceState(const EffectDeviceState&) = delete;
    EffectDeviceState& operator=(const EffectDeviceState&) = delete;
    // Releases everything, the effect texture too, and destroys the window: the thread has ended.
    ~EffectDeviceState();
};

// The calling thread's state.
EffectDeviceState& EffectDevice();

struct BackBufferSize {
    int32_t width;
    int32_t height;
};
// The back buffer for a width x height frame: the frame itself up to 1024 x 768, else the largest size within
// 1024 x 768 of the frame's aspect; at least 1 x 1.
BackBufferSize EffectBackBufferSize(int32_t width, int32_t height);

// Drops what a previous transition left, then makes the hidden window and the device. A kept device of the
// same frame size is taken up instead: reset to a new device's states, its buffers and meshes dropped. 1 when
// the device exists; 0 when it was not made ("CreateDevice() - FAILED" in the engine's log when the device
// refused).
int32_t CreateEffectDevice(int32_t width, int32_t height);
// The frame source's word, between two transitions, that a Direct3D transition of a width x height frame comes
// next on this thread: the device of that size is made now (what another size left is released), or the one
// there stays, and it is kept past the last frame of the transitions that follow until a frame of another
// size, ReleaseEffectDevice or the thread's end. 1 when a device of that size is ready.
int32_t PrepareEffectDevice(int32_t width, int32_t height);
// Both textures, the render states and the camera, whose aspect comes from the outgoing picture. 1 when both
// textures were made, 0 otherwise.
int32_t SetupEffectScene(CBitMapEx& outgoing, CBitMapEx& incoming);
// A texture of the bitmap's pixels in `texture`, releasing what it held; sets uScale and vScale. A held texture
// of exactly the bitmap's size is written over instead. 1, or 0 when the bitmap has no pixels or the texture
// could not be made (the field is then empty).
int32_t TextureFromBitmap(CBitMapEx& bitmap, ComPtr<IDirect3DTexture9>& texture);
// The surface's picture stretched over the target with alpha blending: where the render kept the clear
// colour's alpha of 0 the target keeps what it held. 1, or 0 when the target or surface is missing or the
// surface gives no pixels.
int32_t ReadBackToBitmap(CBitMapEx* target, IDirect3DSurface9* surface);
// Releases the buffers, the two picture textures and the device, and destroys the window, kept or not; the
// effect texture stays.
void ReleaseEffectDevice();

// The view from (0, 0, -(d + pullBack)) towards the origin, where d = halfHeight / tan(pi / 8): with a
// pull-back P the plane z = -P shows the frame exactly.
void SetEffectView(float halfHeight, float pullBack);

// low + (high - low) * rand() / 32767 with the runtime's 15-bit rand, in single precision; low when equal.
float RandomFloat(float low, float high);
// The alpha byte of a level: 255 at 1 and above, 0 at 0 and below (and for NaN), else v * 255 rounded.
uint32_t AlphaLevel(float value);

// The frame's size: W and H of the target, and their halves in single precision.
struct EffectSize {
    explicit EffectSize(const CBitMapEx& target)
        : width(target.Width()),
          height(target.Height()),
          halfWidth(float(width) * 0.5f),
          halfHeight(float(height) * 0.5f)
    {
    }
    int32_t width;
    int32_t height;
    float halfWidth;
    float halfHeight;
};

// The picture drawn over the whole target before anything else, on every frame.
enum class Prefill {
    None,
    Outgoing, // bitmaps[1], for effects that bring the incoming picture in
    Incoming, // bitmaps[2], for effects that carry the outgoing picture away
};

enum class ReadBack {
    None,   // nothing is read back
    Direct, // the render over the target
    Over,   // the render into a transparent bitmap of the target's size, that one over the target
};

// The steps of one Direct3D effect's frame.
struct EffectSteps {
    Prefill prefill = Prefill::None;
    // Frame 0, after the device and the scene: the effect's own geometry and view.
    std::function<void(EffectDeviceState& state)> build;
    // Every frame before the render: geometry that moves.
    std::function<void(EffectDeviceState& state)> update;
    // Between BeginScene and EndScene.
    std::function<void(IDirect3DDevice9& device, EffectDeviceState& state)> draw;
    ReadBack readBack = ReadBack::Direct;
};

// The frame skeleton every Direct3D effect follows: the prefill; at frame 0 the device (CreateEffectDevice
// with the target's size) and the scene (SetupEffectScene with bitmaps[1] and [2]), then build; every frame
// update, Clear to transparent black and depth 1, BeginScene, draw, EndScene and the read-back into
// bitmaps[0]; after the last frame the release (of the meshes only when the device is kept). A frame whose effect has
// no device (frame 0 failed, or another effect made the one there) does nothing past the prefill. Returns 0 when there
// is no device, else 1.
int32_t RunEffectFrame(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total,
                       const EffectSteps& steps);

// Texture stage 0 showing the bound picture: colour SELECTARG1(TEXTURE), alpha SELECTARG1.
void UsePictureStage(IDirect3DDevice9& device);
// Opaque drawing: blending off, alpha from the texture.
void UseOpaqueDrawing(IDirect3DDevice9& device);
// Blended by the vertex alpha: SRCALPHA / INVSRCALPHA, alpha from the diffuse colour.
void UseBlendedDrawing(IDirect3DDevice9& device);
