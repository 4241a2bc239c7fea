// A device on a hidden window of its own, with helpers to draw vertex lists and read the back buffer.
#pragma once

#include <platform/com/ComPtr.h>
#include <platform/d3d9/D3D9.h>
#include <platform/d3d9/D3D9Testing.h>
#include <platform/d3d9/D3DX9.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// FVF 0x142: position, colour, texture coordinates.
struct ColorVertex {
    // The member order is fixed by the vertex format: position first, then colour, then
    // coordinates.
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of coordinates. DrawList copies the array as raw bytes
// and passes this size as the stride, so padding would shift every vertex after the first.
static_assert(sizeof(ColorVertex) == 24);

constexpr DWORD kColorVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// SetUp makes only the window. A test calls MakeDevice before any helper that draws, reads pixels
// or makes textures, because those go through m_device and the size MakeDevice records.
class DeviceFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        // Registered once per process by the static's initializer: registering the same class name
        // again would fail and give 0.
        static const ATOM atom = [] {
            WNDCLASSEXW window_class = {};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = DefWindowProcW;
            window_class.lpszClassName = u"D3D9TestWindow";
            return RegisterClassExW(&window_class);
        }();
        ASSERT_NE(atom, 0);
        m_window = CreateWindowExW(0, u"D3D9TestWindow", nullptr, 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        // Taken before the test creates anything, so TearDown compares against what was alive
        // already and not against zero.
        m_baseline = d3d9_testing::LiveObjectCount();
    }

    // Runs after the test body's locals are gone. The device is released before its window and
    // before the count, or it would count as a leak itself. The switches outlive the fixture
    // object, so they are put back for the next test.
    void TearDown() override
    {
        m_device.reset();
        DestroyWindow(m_window);
        d3d9_testing::SetTextureCaps(d3d9_testing::TextureCaps::NonPowerOfTwo);
        d3d9_testing::SetDeviceCreation(d3d9_testing::DeviceCreation::Succeeds);
        d3d9_testing::SetVectorLanes(true);
        d3d9_testing::SetSmallTriangleLanes(true);
        EXPECT_EQ(d3d9_testing::LiveObjectCount(), m_baseline) << "objects left unreleased";
    }

    // Without `depth` the format stays filled in and only the enable flag is off.
    D3DPRESENT_PARAMETERS Parameters(UINT width, UINT height, bool depth = true) const
    {
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = width;
        parameters.BackBufferHeight = height;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = m_window;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = depth ? TRUE : FALSE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        return parameters;
    }

    // Makes m_device, a width x height device cleared to `clear`, and returns it.
    IDirect3DDevice9* MakeDevice(UINT width, UINT height, bool depth = true, D3DCOLOR clear = 0)
    {
        // The create call returns a counted reference; adopt takes it over without adding another.
        // The object is let go when this function returns, and the device lives on without the
        // caller holding it.
        ComPtr<IDirect3D9> direct3d = ComPtr<IDirect3D9>::adopt(Direct3DCreate9(D3D_SDK_VERSION));
        D3DPRESENT_PARAMETERS parameters = Parameters(width, height, depth);
        m_device.reset();
        const HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window,
                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, m_device.put());
        EXPECT_EQ(result, D3D_OK);
        // The check above is an EXPECT because ASSERT cannot be used in a function that returns a
        // value; a failed creation therefore ends here with null.
        if (!m_device)
            return nullptr;
        m_width = width;
        m_height = height;
        // The depth flag is passed only with a depth buffer, since the device refuses to clear one
        // it lacks.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | (depth ? D3DCLEAR_ZBUFFER : 0), clear, 1.0f, 0);
        return m_device.get();
    }

    // Identity world, view and projection: positions are clip coordinates (x, y in -1..1, z in 0..1).
    void UseClipSpace()
    {
        // A translation by zero is the identity matrix.
        D3DXMATRIX identity;
        D3DXMatrixTranslation(&identity, 0, 0, 0);
        m_device->SetTransform(D3DTS_WORLD, &identity);
        m_device->SetTransform(D3DTS_VIEW, &identity);
        m_device->SetTransform(D3DTS_PROJECTION, &identity);
    }

    // The clip-space x of a screen column edge and the y of a screen row edge.
    float ClipX(double screen_x) const { return float(screen_x / m_width * 2.0 - 1.0); }
    // Clip y points up while rows count down: at height 4, row edge 0 gives 1, edge 1 gives 0.5
    // and edge 4 gives -1.
    float ClipY(double screen_y) const { return float(1.0 - screen_y / m_height * 2.0); }

    // Draws `vertices` as a triangle list from a vertex buffer, inside a scene of its own.
    HRESULT DrawList(const std::vector<ColorVertex>& vertices)
    {
        ComPtr<IDirect3DVertexBuffer9> buffer;
        const UINT bytes = UINT(vertices.size() * sizeof(ColorVertex));
        EXPECT_EQ(m_device->CreateVertexBuffer(bytes, 0, kColorVertexFvf, D3DPOOL_MANAGED, buffer.put(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        // Offset 0 with size 0 asks for the whole buffer.
        EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), bytes);
        buffer->Unlock();
        // Scenes do not nest, so the caller must not have one open.
        m_device->BeginScene();
        m_device->SetStreamSource(0, buffer.get(), 0, sizeof(ColorVertex));
        m_device->SetFVF(kColorVertexFvf);
        // Leftover vertices that do not fill a triangle are ignored: 7 vertices draw 2 triangles.
        const HRESULT result = m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(vertices.size() / 3));
        m_device->EndScene();
        // The binding holds a reference of its own; dropping it lets the buffer go when this
        // function returns.
        m_device->SetStreamSource(0, nullptr, 0, 0);
        return result;
    }

    // The back buffer's pixels, row after row without padding.
    std::vector<uint32_t> ReadBackBuffer() const
    {
        ComPtr<IDirect3DSurface9> surface;
        EXPECT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface.put()), D3D_OK);
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        std::vector<uint32_t> pixels(size_t(m_width) * m_height);
        // Copied row by row, because the locked pitch may be larger than the width times 4.
        for (UINT y = 0; y < m_height; ++y)
            std::memcpy(&pixels[size_t(y) * m_width], static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                        m_width * 4);
        surface->UnlockRect();
        return pixels;
    }

    uint32_t PixelAt(const std::vector<uint32_t>& pixels, UINT x, UINT y) const
    {
        // Nothing checks the range: x equal to m_width reads the first pixel of the next row.
        return pixels[size_t(y) * m_width + x];
    }

    // A texture of width x height whose texels are `fill(x, y)`.
    template<typename Fill>
    ComPtr<IDirect3DTexture9> MakeTexture(UINT width, UINT height, Fill fill)
    {
        ComPtr<IDirect3DTexture9> texture;
        EXPECT_EQ(
            D3DXCreateTexture(m_device.get(), width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.put()),
            D3D_OK);
        D3DSURFACE_DESC description = {};
        texture->GetLevelDesc(0, &description);
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Runs over the size the texture really got. Under SquarePowerOfTwo a request for 3 x 130
        // makes 256 x 256, and `fill` is then called for texels beyond the requested size too.
        for (UINT y = 0; y < description.Height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
            for (UINT x = 0; x < description.Width; ++x)
                row[x] = fill(x, y);
        }
        texture->UnlockRect(0);
        return texture;
    }

    HWND m_window = nullptr;
    ComPtr<IDirect3DDevice9> m_device;
    // Size of the last device made; zero until then, and ClipX and ClipY divide by it.
    UINT m_width = 0;
    UINT m_height = 0;
    int m_baseline = 0;
};
