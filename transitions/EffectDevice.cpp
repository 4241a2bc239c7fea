#include <transitions/EffectDevice.h>

#include <outside/kxlog/KxLog.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/base/Processor.h>
#include <platform/gdi/Gdi.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Numeric.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include <immintrin.h>

namespace {

constexpr LPCWSTR kWindowClass = u"D3DWIN";
constexpr int32_t kMaxBackBufferWidth = 1024;
constexpr int32_t kMaxBackBufferHeight = 768;

thread_local EffectDeviceState t_state;
// The transparent picture an "over" read-back goes through, kept between frames so that a frame does not pay
// for fresh memory of the frame's size.
thread_local CBitMapEx t_overPicture;
// A strip of the render stretched to the frame's width pixel by pixel, kept between frames likewise, and the
// source column of each of its columns.
thread_local CBitMapEx t_stretchedPicture;
thread_local std::vector<int32_t> t_stretchedColumns;

// The largest frame side whose nearest-pixel stretch was matched with the raster engine's, pixel for pixel.
constexpr int32_t kLargestMatchedSide = 2047;

// The class stays registered for the life of the process; every thread's window uses it.
bool RegisterEffectWindowClass()
{
    static std::mutex s_lock;
    static bool s_registered = false;
    const std::lock_guard lock(s_lock);
    if (s_registered)
        return true;
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_NOCLOSE;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = ModuleOfAddress(reinterpret_cast<const void*>(&CreateEffectDevice));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = kWindowClass;
    // Another copy of this code in the process (a test linking it besides the plug-in) may have been first.
    s_registered = RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return s_registered;
}

// Copies `rows` rows of `row_bytes` between two pitches, in one piece when both are packed alike.
void CopyRows(uint8_t* destination, size_t destination_pitch, const uint8_t* source, size_t source_pitch,
              size_t row_bytes, size_t rows)
{
    if (destination_pitch == row_bytes && source_pitch == row_bytes) {
        std::memcpy(destination, source, row_bytes * rows);
        return;
    }
    for (size_t y = 0; y < rows; ++y)
        std::memcpy(destination + y * destination_pitch, source + y * source_pitch, row_bytes);
}

int32_t SmallestPowerOfTwo(int32_t value)
{
    int32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

void ReleaseMeshes(EffectDeviceState& state)
{
    state.gridVertices.reset();
    state.gridIndices.reset();
    state.quadBuffer.reset();
    state.gridIndices2.reset();
}

void ReleaseDeviceObjects(EffectDeviceState& state)
{
    ReleaseMeshes(state);
    state.kept = false;
    state.frameWidth = 0;
    state.frameHeight = 0;
    state.outgoingTexture.reset();
    state.incomingTexture.reset();
    state.device.reset();
    if (state.window)
        DestroyWindow(state.window);
    state.window = nullptr;
    state.owner = nullptr;
}

} // namespace

EffectDeviceState::~EffectDeviceState()
{
    effectTexture.reset();
    ReleaseDeviceObjects(*this);
}

EffectDeviceState& EffectDevice()
{
    return t_state;
}

BackBufferSize EffectBackBufferSize(int32_t width, int32_t height)
{
    BackBufferSize size = {width, height};
    if (width > kMaxBackBufferWidth || height > kMaxBackBufferHeight) {
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        if (aspect > 1.3333334f)
            size = {kMaxBackBufferWidth, static_cast<int32_t>(int64_t(height) * kMaxBackBufferWidth / width)};
        else
            size = {static_cast<int32_t>(aspect * float(kMaxBackBufferHeight)), kMaxBackBufferHeight};
    }
    // A frame far wider than high (or the reverse) would round a side to 0, which no device takes.
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return size;
}

namespace {

D3DPRESENT_PARAMETERS PresentParameters(BackBufferSize size, HWND window)
{
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = UINT(size.width);
    parameters.BackBufferHeight = UINT(size.height);
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER | D3DPRESENTFLAG_VIDEO;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return parameters;
}

// The kept device of a width x height frame put back to a new device's states, or false when there is none.
bool TakeUpKeptDevice(EffectDeviceState& state, int32_t width, int32_t height)
{
    if (!state.kept || !state.device || state.frameWidth != width || state.frameHeight != height)
        return false;
    D3DPRESENT_PARAMETERS parameters = PresentParameters(EffectBackBufferSize(width, height), state.window);
    if (FAILED(state.device->Reset(&parameters)))
        return false;
    ReleaseMeshes(state);
    state.owner = nullptr;
    return true;
}

} // namespace

int32_t CreateEffectDevice(int32_t width, int32_t height)
{
    const BackBufferSize size = EffectBackBufferSize(width, height);
    EffectDeviceState& state = EffectDevice();
    if (TakeUpKeptDevice(state, width, height))
        return 1;
    ReleaseEffectDevice();
    if (!RegisterEffectWindowClass())
        return 0;
    state.window =
        CreateWindowExW(WS_EX_TOPMOST, kWindowClass, nullptr, 0, 0, 0, size.width, size.height, nullptr, nullptr,
                        ModuleOfAddress(reinterpret_cast<const void*>(&CreateEffectDevice)), nullptr);
    if (!state.window)
        return 0;
    const ComPtr<IDirect3D9> direct3d = ComPtr<IDirect3D9>::adopt(Direct3DCreate9(D3D_SDK_VERSION));
    if (!direct3d)
        return 0;
    D3DCAPS9 caps = {};
    direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    state.nonPow2Conditional = (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) ? 1 : 0;
    state.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : 0;
    const DWORD behaviour = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                                            : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    D3DPRESENT_PARAMETERS parameters = PresentParameters(size, state.window);
    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, state.window, behaviour, &parameters,
                                      state.device.put()))) {
        parameters.AutoDepthStencilFormat = D3DFMT_D16;
        if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, state.window, behaviour, &parameters,
                                          state.device.put()))) {
            // A message box here would stop an unattended output run on the rendering thread: the log says it.
            PRINTF("CreateDevice() - FAILED");
            return 0;
        }
    }
    state.frameWidth = width;
    state.frameHeight = height;
    return 1;
}

int32_t PrepareEffectDevice(int32_t width, int32_t height)
{
    EffectDeviceState& state = EffectDevice();
    if (state.device && state.frameWidth == width && state.frameHeight == height) {
        state.kept = true;
        return 1;
    }
    if (!CreateEffectDevice(width, height))
        return 0;
    state.kept = true;
    return 1;
}

void SetEffectView(float halfHeight, float pullBack)
{
    const float tangent = static_cast<float>(std::tan(static_cast<double>(0.39269909f)));
    const double distance = static_cast<double>(halfHeight) / tangent;
    const D3DXVECTOR3 eye = {{0.0f, 0.0f, -static_cast<float>(distance + pullBack)}};
    const D3DXVECTOR3 at = {{0.0f, 0.0f, 0.0f}};
    const D3DXVECTOR3 up = {{0.0f, 1.0f, 0.0f}};
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    EffectDevice().device->SetTransform(D3DTS_VIEW, &view);
}

int32_t SetupEffectScene(CBitMapEx& outgoing, CBitMapEx& incoming)
{
    EffectDeviceState& state = EffectDevice();
    const int32_t made =
        TextureFromBitmap(outgoing, state.outgoingTexture) & TextureFromBitmap(incoming, state.incomingTexture);
    IDirect3DDevice9& device = *state.device.get();
    device.SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device.SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    device.SetRenderState(D3DRS_LIGHTING, FALSE);
    device.SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 10);
    device.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    SetEffectView(static_cast<float>(outgoing.Height() * 0.5), 0.0f);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.78539819f,
                               static_cast<float>(outgoing.Width()) / static_cast<float>(outgoing.Height()), 1.0f,
                               5000.0f);
    device.SetTransform(D3DTS_PROJECTION, &projection);
    return made;
}

int32_t TextureFromBitmap(CBitMapEx& bitmap, ComPtr<IDirect3DTexture9>& texture)
{
    EffectDeviceState& state = EffectDevice();
    if (!bitmap.Bits() || !state.device) {
        texture.reset();
        return 0;
    }
    int32_t width = bitmap.Width();
    int32_t height = bitmap.Height();
    if (state.nonPow2Conditional && !state.squareOnly) {
        state.uScale = 1.0f;
        state.vScale = 1.0f;
    } else {
        const int32_t side = std::max(SmallestPowerOfTwo(width), SmallestPowerOfTwo(height));
        state.uScale = static_cast<float>(width) / static_cast<float>(side);
        state.vScale = static_cast<float>(height) / static_cast<float>(side);
        width = height = side;
    }
    // A kept texture of the bitmap's very size is written over whole; one with a margin would keep the last
    // picture's texels there, where a new texture has zeros.
    D3DSURFACE_DESC held = {};
    const bool reusable = texture && width == bitmap.Width() && height == bitmap.Height() &&
                          SUCCEEDED(texture->GetLevelDesc(0, &held)) && held.Width == UINT(width) &&
                          held.Height == UINT(height);
    if (!reusable) {
        texture.reset();
        if (FAILED(D3DXCreateTexture(state.device.get(), UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, texture.put())))
            return 0;
    }
    D3DLOCKED_RECT locked = {};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits) {
        texture.reset();
        return 0;
    }
    CopyRows(static_cast<uint8_t*>(locked.pBits), size_t(locked.Pitch), bitmap.Bits(), size_t(bitmap.Stride()),
             size_t(bitmap.Width()) * 4, size_t(bitmap.Height()));
    texture->UnlockRect(0);
    return 1;
}

namespace {

// Whether a draw with the interpolation mode takes the nearest pixel rather than blending.
bool TakesNearestPixel(int mode)
{
    return mode == Gdiplus::InterpolationModeLowQuality || mode == Gdiplus::InterpolationModeNearestNeighbor;
}

// Whether the read-back onto a frame of the target's size stretches a width x height render itself: taking the
// nearest pixel, a stretch is a choice of pixels blended as an unscaled draw blends them (ours, about two thirds
// of the raster engine's instructions).
bool StretchesItself(const CBitMapEx& target, int32_t width, int32_t height)
{
    return TakesNearestPixel(g_interpolationMode) && target.Width() <= kLargestMatchedSide &&
           target.Height() <= kLargestMatchedSide && (width != target.Width() || height != target.Height());
}

// One row of the stretch: each target pixel the source pixel its column names.
void PickColumns(const uint32_t* in, const int32_t* columns, uint32_t* out, int32_t count)
{
    for (int32_t x = 0; x < count; ++x)
        out[x] = in[columns[x]];
}

// PickColumns eight pixels to an instruction, for processors with AVX2: some seven instructions a pixel were a
// sixth of "3D Melt"'s read-back at 1280 x 720.
__attribute__((target("avx2"))) void PickColumnsInLanes(const uint32_t* in, const int32_t* columns, uint32_t* out,
                                                        int32_t count)
{
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), at, 4));
    }
    PickColumns(in, columns + x, out + x, count - x);
}

// The rows of the frame a strip of the stretch holds: the strip is blended onto the frame while its pixels are
// still in the second-level cache (160 KB at 1280 pixels a row), instead of the whole stretched picture (3.7 MB at
// 1280 x 720) written out and read back in.
constexpr int32_t kStretchedStripRows = 32;

// `into` (made or kept at the frame's width and kStretchedStripRows rows) showing rows `first_row` to
// `first_row + into's height - 1` of the render (width x height pixels at `pitch` bytes) stretched over a frame
// of frame_width x frame_height taking the nearest pixel, as a Stretch onto it would choose them: the raster
// engine steps across a row in 1/65536 of a pixel, cut off, from half a step on, and takes the row whose span
// holds the target row's centre, the lower one where the centre falls on a row's edge. `columns`: each frame
// column's source column. Only the strip's first `rows` rows are written.
void StretchNearestRows(CBitMapEx& into, int32_t first_row, int32_t rows, int32_t frame_width, int32_t frame_height,
                        const uint8_t* pixels, size_t pitch, int32_t height, const std::vector<int32_t>& columns)
{
    int32_t previous = -1;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t y = first_row + row;
        auto* out = reinterpret_cast<uint32_t*>(into.Bits() + size_t(row) * size_t(into.Stride()));
        const auto source_row =
            std::min(int32_t((int64_t(2 * y + 1) * height - 1) / (int64_t(2) * frame_height)), height - 1);
        if (source_row == previous) {
            std::memcpy(out, into.Bits() + size_t(row - 1) * size_t(into.Stride()), size_t(frame_width) * 4);
            continue;
        }
        const auto* in = reinterpret_cast<const uint32_t*>(pixels + size_t(source_row) * pitch);
        (HasAvx2() ? PickColumnsInLanes : PickColumns)(in, columns.data(), out, frame_width);
        previous = source_row;
    }
}

// The render (width x height pixels at `pitch` bytes) stretched over the whole of `target` taking the nearest
// pixel and blended onto it, a strip of rows at a time through `strip`. The strips' blends are the unscaled
// draw's, pixel by pixel, so the frame gets the bytes one blend of the whole stretched picture gives it. False
// when `strip` cannot be made or a blend fails.
bool StretchNearestOnto(CBitMapEx& target, CBitMapEx& strip, const uint8_t* pixels, size_t pitch, int32_t width,
                        int32_t height)
{
    const int32_t frame_width = target.Width();
    const int32_t frame_height = target.Height();
    const int32_t strip_rows = std::min(kStretchedStripRows, frame_height);
    if (strip.Width() != frame_width || strip.Height() != strip_rows) {
        if (strip.Instance(frame_width, strip_rows, Gdiplus::PixelFormat32bppARGB) != Gdiplus::Ok)
            return false;
    }
    std::vector<int32_t>& columns = t_stretchedColumns;
    columns.resize(size_t(frame_width));
    const int64_t step = (int64_t(width) << 16) / frame_width;
    for (int32_t x = 0; x < frame_width; ++x)
        columns[size_t(x)] = std::min(int32_t((step / 2 + x * step) >> 16), width - 1);
    for (int32_t first_row = 0; first_row < frame_height; first_row += strip_rows) {
        const int32_t rows = std::min(strip_rows, frame_height - first_row);
        StretchNearestRows(strip, first_row, rows, frame_width, frame_height, pixels, pitch, height, columns);
        if (target.Blt(strip, 0, first_row, 0, 0, frame_width, rows) != Gdiplus::Ok)
            return false;
    }
    return true;
}

// The render of the back buffer stretched over the whole target with alpha blending, through `picture` (a strip
// of the frame's width, kept between frames) when we stretch it ourselves.
int32_t ReadBackOnto(CBitMapEx& target, IDirect3DSurface9& surface, CBitMapEx& picture)
{
    D3DSURFACE_DESC description = {};
    D3DLOCKED_RECT locked = {};
    if (!target.Bits() || FAILED(surface.GetDesc(&description)) || FAILED(surface.LockRect(&locked, nullptr, 0)))
        return 0;
    const auto width = int32_t(description.Width);
    const auto height = int32_t(description.Height);
    if (locked.pBits && StretchesItself(target, width, height)) {
        const bool drawn = StretchNearestOnto(target, picture, static_cast<const uint8_t*>(locked.pBits),
                                              size_t(locked.Pitch), width, height);
        surface.UnlockRect();
        return drawn ? 1 : 0;
    }
    // The picture is the surface's own rows, read in place: nothing to copy, nothing to free.
    CBitMapEx rows;
    const bool readable =
        locked.pBits && rows.Instance(INT(width), INT(height), Gdiplus::PixelFormat32bppARGB, locked.Pitch,
                                      static_cast<BYTE*>(locked.pBits), 0) == Gdiplus::Ok;
    if (readable)
        target.Stretch(rows, 0, 0, Gdiplus::REAL(target.Width()), Gdiplus::REAL(target.Height()));
    rows.UnInstance();
    surface.UnlockRect();
    return readable ? 1 : 0;
}

// The render into a transparent picture of the target's size, that one over the target. Stretched by us, the
// render's chosen pixels go over the target at once: the unscaled blend onto a cleared picture keeps the bytes of
// every pixel whose alpha is above 0, and one of alpha 0 leaves the target as it was either way, so the clearing
// and that blend are left out.
void ReadBackOver(CBitMapEx& target, IDirect3DSurface9& surface)
{
    CBitMapEx& picture = t_overPicture;
    D3DSURFACE_DESC description = {};
    if (SUCCEEDED(surface.GetDesc(&description)) &&
        StretchesItself(target, int32_t(description.Width), int32_t(description.Height))) {
        ReadBackOnto(target, surface, picture);
        return;
    }
    const bool ready =
        picture.Width() == target.Width() && picture.Height() == target.Height()
            ? picture.ClearImage() == Gdiplus::Ok
            : picture.Instance(target.Width(), target.Height(), Gdiplus::PixelFormat32bppARGB) == Gdiplus::Ok;
    if (ready && ReadBackToBitmap(&picture, &surface))
        target.Blt(picture);
}

} // namespace

int32_t ReadBackToBitmap(CBitMapEx* target, IDirect3DSurface9* surface)
{
    if (!target || !surface)
        return 0;
    return ReadBackOnto(*target, *surface, t_stretchedPicture);
}

void ReleaseEffectDevice()
{
    ReleaseDeviceObjects(EffectDevice());
}

float RandomFloat(float low, float high)
{
    if (low == high)
        return low;
    const float share = static_cast<float>(crt::rand()) / 32767.0f;
    return low + share * std::fabs(high - low);
}

uint32_t AlphaLevel(float value)
{
    if (value >= 1.0f)
        return 255;
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

int32_t RunEffectFrame(FrameEffectFn owner, CBitMapEx* bitmaps, uint32_t frame, uint32_t total,
                       const EffectSteps& steps)
{
    CBitMapEx& target = bitmaps[0];
    if (steps.prefill == Prefill::Outgoing)
        target.Blt(bitmaps[1]);
    else if (steps.prefill == Prefill::Incoming)
        target.Blt(bitmaps[2]);
    EffectDeviceState& state = EffectDevice();
    if (frame == 0) {
        if (!CreateEffectDevice(target.Width(), target.Height()))
            return 0;
        // Without both pictures there is nothing to draw: the effect goes on as if the device had failed.
        if (!SetupEffectScene(bitmaps[1], bitmaps[2])) {
            ReleaseEffectDevice();
            return 0;
        }
        state.owner = owner;
        if (steps.build)
            steps.build(state);
    }
    if (!state.device || state.owner != owner)
        return 0;
    if (steps.update)
        steps.update(state);

    IDirect3DDevice9& device = *state.device.get();
    device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    device.BeginScene();
    steps.draw(device, state);
    device.EndScene();
    ComPtr<IDirect3DSurface9> back_buffer;
    if (SUCCEEDED(device.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back_buffer.put()))) {
        if (steps.readBack == ReadBack::Direct) {
            ReadBackToBitmap(&target, back_buffer.get());
        } else if (steps.readBack == ReadBack::Over) {
            ReadBackOver(target, *back_buffer.get());
        }
    }
    back_buffer.reset();
    if (frame == total) {
        if (state.kept) {
            ReleaseMeshes(state);
            state.owner = nullptr;
        } else {
            ReleaseEffectDevice();
        }
    }
    return 1;
}

void UsePictureStage(IDirect3DDevice9& device)
{
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void UseOpaqueDrawing(IDirect3DDevice9& device)
{
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

void UseBlendedDrawing(IDirect3DDevice9& device)
{
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}
