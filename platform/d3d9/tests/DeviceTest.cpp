// The objects around the pipeline: creation and its failures, capabilities, reference counts, locks and the
// calls a device refuses.
#include "DeviceFixture.h"

#include <algorithm>
#include <cstring>
#include <string>

using Device = DeviceFixture;

// Uses a raw pointer so that the count Release returns can be checked: one live object more after
// creation, and 0 references after the single Release.
TEST_F(Device, Direct3DCreate9TakesOnlyItsSdkVersion)
{
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), m_baseline + 1);
    EXPECT_EQ(direct3d->Release(), 0u);
}

TEST_F(Device, ReportsTextureCapsByTheTestSwitch)
{
    // The same object is asked before and after the switch changes, so the caps must be worked out
    // at each call and not kept from creation.
    ComPtr<IDirect3D9> direct3d = ComPtr<IDirect3D9>::adopt(Direct3DCreate9(D3D_SDK_VERSION));
    D3DCAPS9 caps = {};
    ASSERT_EQ(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // Masking with both bits checks two things at once: the expected bit is set and the other one
    // is clear.
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_NONPOW2CONDITIONAL | D3DPTEXTURECAPS_SQUAREONLY),
              D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
    d3d9_testing::SetTextureCaps(d3d9_testing::TextureCaps::SquarePowerOfTwo);
    ASSERT_EQ(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_NONPOW2CONDITIONAL | D3DPTEXTURECAPS_SQUAREONLY),
              D3DPTEXTURECAPS_SQUAREONLY);
    // Only the default adapter, number 0, exists.
    EXPECT_EQ(direct3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
}

TEST_F(Device, CreatesOnlyTheDevicesOfTheSubset)
{
    // `change` edits otherwise valid parameters and the focus window just before the device is
    // created, so each case departs from a working set-up in one respect. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*change)(D3DPRESENT_PARAMETERS&, HWND&);
        d3d9_testing::DeviceCreation creation;
        HRESULT expected;
    };
    // Two kinds of failure are kept apart. NOTAVAILABLE comes from the creation switch, with
    // parameters that are fine in themselves; INVALIDCALL comes from parameters outside the
    // subset. RefusesD24S8 must still let D16 through, which is what a caller falling back to the
    // other depth format relies on. The case without a window clears both handles, since the focus
    // window can serve when the device window is null.
    const Case cases[] = {
        {"D24S8", [](D3DPRESENT_PARAMETERS&, HWND&) {}, d3d9_testing::DeviceCreation::Succeeds, D3D_OK},
        {"D16", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.AutoDepthStencilFormat = D3DFMT_D16; },
         d3d9_testing::DeviceCreation::Succeeds, D3D_OK},
        {"D24S8 refused", [](D3DPRESENT_PARAMETERS&, HWND&) {}, d3d9_testing::DeviceCreation::RefusesD24S8,
         D3DERR_NOTAVAILABLE},
        {"D16 while D24S8 is refused", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.AutoDepthStencilFormat = D3DFMT_D16; },
         d3d9_testing::DeviceCreation::RefusesD24S8, D3D_OK},
        {"every device refused", [](D3DPRESENT_PARAMETERS&, HWND&) {}, d3d9_testing::DeviceCreation::Fails,
         D3DERR_NOTAVAILABLE},
        {"no window", [](D3DPRESENT_PARAMETERS& p, HWND& w) { p.hDeviceWindow = w = nullptr; },
         d3d9_testing::DeviceCreation::Succeeds, D3DERR_INVALIDCALL},
        {"zero width", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.BackBufferWidth = 0; },
         d3d9_testing::DeviceCreation::Succeeds, D3DERR_INVALIDCALL},
        {"too high", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.BackBufferHeight = 8193; },
         d3d9_testing::DeviceCreation::Succeeds, D3DERR_INVALIDCALL},
        {"other format", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.BackBufferFormat = D3DFMT_D16; },
         d3d9_testing::DeviceCreation::Succeeds, D3DERR_INVALIDCALL},
        {"full screen", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.Windowed = FALSE; },
         d3d9_testing::DeviceCreation::Succeeds, D3DERR_INVALIDCALL},
        {"other depth format", [](D3DPRESENT_PARAMETERS& p, HWND&) { p.AutoDepthStencilFormat = D3DFMT_A8R8G8B8; },
         d3d9_testing::DeviceCreation::Succeeds, D3DERR_INVALIDCALL},
    };
    ComPtr<IDirect3D9> direct3d = ComPtr<IDirect3D9>::adopt(Direct3DCreate9(D3D_SDK_VERSION));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The IDirect3D9 object is older than this call, so the switch has to take effect when
        // CreateDevice runs.
        d3d9_testing::SetDeviceCreation(c.creation);
        // Built anew for each case, so that one case's change does not carry over into the next.
        D3DPRESENT_PARAMETERS parameters = Parameters(40, 30);
        HWND focus = m_window;
        c.change(parameters, focus);
        ComPtr<IDirect3DDevice9> device;
        // Asks for software vertex processing, where MakeDevice asks for hardware: both must be
        // accepted.
        EXPECT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focus, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                         &parameters, device.put()),
                  c.expected);
        // The output pointer is set exactly when the call succeeds; a failure must not leave a
        // device behind.
        EXPECT_EQ(device.get() != nullptr, c.expected == D3D_OK);
    }
}

TEST_F(Device, KeepsObjectsAliveWhileBoundAndFreesThemAtTheLastRelease)
{
    IDirect3DDevice9* device = MakeDevice(16, 16);
    ComPtr<IDirect3DTexture9> texture = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF00FF00u; });
    ComPtr<IDirect3DVertexBuffer9> vertices;
    // 144 bytes hold 6 vertices of 24 bytes; the 12 bytes of the index buffer below hold 6 indices
    // of 16 bits.
    ASSERT_EQ(device->CreateVertexBuffer(144, 0, kColorVertexFvf, D3DPOOL_MANAGED, vertices.put(), nullptr), D3D_OK);
    ComPtr<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(
        device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.put(), nullptr),
        D3D_OK);
    // Nothing is drawn: the three bindings alone must keep the objects alive.
    device->SetTexture(0, texture.get());
    device->SetStreamSource(0, vertices.get(), 0, sizeof(ColorVertex));
    device->SetIndices(indices.get());
    // Each binding holds a reference of its own: the caller's Release leaves one.
    EXPECT_EQ(texture.detach()->Release(), 1u);
    EXPECT_EQ(vertices.detach()->Release(), 1u);
    EXPECT_EQ(indices.detach()->Release(), 1u);

    IDirect3DSurface9* back_buffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer), D3D_OK);
    IUnknown* unknown = nullptr;
    // IUnknown is an interface of the same object, so this adds a third reference to those held by
    // back_buffer and by the device.
    EXPECT_EQ(back_buffer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // Giving the third reference back leaves 2: the device's and back_buffer's.
    EXPECT_EQ(unknown->Release(), 2u);
    void* other = nullptr;
    EXPECT_EQ(back_buffer->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // The device goes first; the surface it handed out stays readable until its own last Release.
    m_device.reset();
    // With the device gone its bindings are gone too, and with them the last references to the
    // texture and both buffers. TearDown's object count would show any that stayed.
    D3DSURFACE_DESC description = {};
    ASSERT_EQ(back_buffer->GetDesc(&description), D3D_OK);
    EXPECT_EQ(description.Width, 16u);
    EXPECT_EQ(description.Format, D3DFMT_A8R8G8B8);
    // The device's own reference went with it, so this one is the last and the count falls from 1
    // to 0.
    EXPECT_EQ(back_buffer->Release(), 0u);
}

TEST_F(Device, LocksOnlyWithinItsBuffers)
{
    IDirect3DDevice9* device = MakeDevice(8, 8);
    ComPtr<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, kColorVertexFvf, D3DPOOL_MANAGED, buffer.put(), nullptr), D3D_OK);
    struct Case {
        UINT offset;
        UINT size;
        HRESULT expected;
    };
    // The buffer has 96 bytes. Offset 96 with size 0 is an empty range at the very end and passes,
    // while 97 is past it. In the last case offset plus size wraps to 0 in 32 bits, so a check of
    // the sum would let it through; Lock compares the size with the 95 bytes that remain after the
    // offset.
    const Case cases[] = {{0, 0, D3D_OK},
                          {0, 96, D3D_OK},
                          {48, 48, D3D_OK},
                          {96, 0, D3D_OK},
                          {48, 49, D3DERR_INVALIDCALL},
                          {97, 0, D3DERR_INVALIDCALL},
                          {1, 0xFFFFFFFFu, D3DERR_INVALIDCALL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.size));
        // Starts as a non-null value, so the check below shows that a refused Lock clears the
        // pointer itself.
        void* data = reinterpret_cast<void*>(1);
        EXPECT_EQ(buffer->Lock(c.offset, c.size, &data, 0), c.expected);
        EXPECT_EQ(data == nullptr, c.expected != D3D_OK);
        buffer->Unlock();
    }
    ComPtr<IDirect3DIndexBuffer9> indices;
    // An index buffer takes index formats only, and a buffer of no bytes is refused as well.
    EXPECT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, indices.put(), nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexBuffer(0, 0, kColorVertexFvf, D3DPOOL_MANAGED, buffer.put(), nullptr),
              D3DERR_INVALIDCALL);
}

// Large blocks of released buffers are handed to new ones: a new buffer still reads zeros, whatever its
// predecessor held, and two live buffers never share memory.
TEST_F(Device, NewBuffersReadZerosWhateverReleasedBuffersHeld)
{
    IDirect3DDevice9* device = MakeDevice(8, 8);
    // 614,400 bytes: above kRecycledMinimum, so the block is kept on release, and small enough
    // that several fit into kRecycledBytes.
    constexpr UINT kReleased = 600 * 1024;
    struct Case {
        const char* name;
        UINT length;
    };
    // The lengths sit around the rule that a kept block must hold the request and be at most twice
    // its size. For a block of 614,400 bytes, 610,304 fits, and 307,200 is exactly half and still
    // fits; 618,496 is too long for it, and 96 is below the minimum and never looks in the store.
    const Case cases[] = {{"the same length", kReleased},
                          {"a little shorter", kReleased - 4096},
                          {"half as long", kReleased / 2},
                          {"longer", kReleased + 4096},
                          {"small", 96}};
    // Makes a buffer with every byte set to `value` and returns the only reference, so dropping
    // the result releases the buffer at once.
    const auto filled = [&](UINT length, uint8_t value) {
        ComPtr<IDirect3DVertexBuffer9> buffer;
        EXPECT_EQ(device->CreateVertexBuffer(length, 0, kColorVertexFvf, D3DPOOL_MANAGED, buffer.put(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, length, &data, 0), D3D_OK);
        std::memset(data, value, length);
        buffer->Unlock();
        return buffer;
    };
    const auto zeros = [](IDirect3DVertexBuffer9* buffer, UINT length) {
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, length, &data, 0), D3D_OK);
        const auto* bytes = static_cast<const uint8_t*>(data);
        const bool all_zero = std::all_of(bytes, bytes + length, [](uint8_t b) { return b == 0; });
        buffer->Unlock();
        return all_zero;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two released blocks, as a grid effect's last frame releases its two grids.
        filled(kReleased, 0xAB).reset();
        filled(kReleased, 0xCD).reset();
        // Created directly and not through `filled`, because its bytes must be seen before
        // anything writes to them.
        ComPtr<IDirect3DVertexBuffer9> first;
        ASSERT_EQ(device->CreateVertexBuffer(c.length, 0, kColorVertexFvf, D3DPOOL_MANAGED, first.put(), nullptr),
                  D3D_OK);
        EXPECT_TRUE(zeros(first.get(), c.length));
        // Held until the end of the pass, so both buffers are alive at the next check. Had the
        // store handed out one block twice, `first` would now read 0xEF.
        const ComPtr<IDirect3DVertexBuffer9> second = filled(c.length, 0xEF);
        EXPECT_TRUE(zeros(first.get(), c.length)) << "a live buffer's memory was handed out again";
    }
}

TEST_F(Device, BackBufferRowsHonourTheirPitch)
{
    // An odd width, so that a pitch rounded up to some alignment would differ from the 28 bytes of
    // pixels in a row.
    MakeDevice(7, 5, true, 0x11223344u);
    ComPtr<IDirect3DSurface9> surface;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface.put()), D3D_OK);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_GE(locked.Pitch, 7 * 4);
    // A row must start on a whole pixel for the cast below to hold.
    EXPECT_EQ(locked.Pitch % 4, 0);
    // Row 4 is the last of the five and pixel 6 the last of its row: the far corner is reached
    // only if the pitch describes the memory correctly.
    const auto* last_row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.pBits) + 4 * locked.Pitch);
    EXPECT_EQ(last_row[6], 0x11223344u);
    surface->UnlockRect();
    // Locks cover the whole surface, so even a rectangle well inside it is refused.
    const RECT part = {0, 0, 1, 1};
    EXPECT_EQ(surface->LockRect(&locked, &part, 0), D3DERR_INVALIDCALL);
}

TEST_F(Device, RefusesStatesOutsideTheSubset)
{
    IDirect3DDevice9* device = MakeDevice(8, 8);
    // The device refuses a value it does not implement instead of ignoring it, so a caller learns
    // of it at the call and not from a wrong picture.
    EXPECT_EQ(device->SetRenderState(D3DRS_CULLMODE, 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRS_SRCBLEND, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(28), TRUE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    // Only stage 0 exists: stage 1 is refused here, and for SetTexture below even with a null
    // texture.
    EXPECT_EQ(device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, 5), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG1, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetFVF(D3DFVF_XYZ | 0x200), D3DERR_INVALIDCALL);
    // The same bits as kColorVertexFvf. The format after it lacks the diffuse bit 0x40; such
    // vertices take the opaque white default of StreamVertex.
    EXPECT_EQ(device->SetFVF(0x142), D3D_OK);
    EXPECT_EQ(device->SetFVF(0x112), D3D_OK);
    EXPECT_EQ(device->SetTexture(1, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(16), nullptr), D3DERR_INVALIDCALL);
    // Scenes must pair up. Ending one that was not begun is refused, and so is beginning a second;
    // that refusal leaves the first scene open, which is why the last EndScene succeeds.
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(Device, DrawsNothingWhenADrawReadsPastItsBuffers)
{
    IDirect3DDevice9* device = MakeDevice(8, 8);
    ComPtr<IDirect3DVertexBuffer9> vertices;
    ASSERT_EQ(device->CreateVertexBuffer(6 * sizeof(ColorVertex), 0, kColorVertexFvf, D3DPOOL_MANAGED, vertices.put(),
                                         nullptr),
              D3D_OK);
    ColorVertex* data = nullptr;
    vertices->Lock(0, 0, reinterpret_cast<void**>(&data), 0);
    // Two triangles that cover the whole target, both clockwise on screen, so the default
    // counter-clockwise culling keeps them.
    const ColorVertex quad[6] = {{-1, 1, 0.5f, 0xFFFF0000u, 0, 0}, {1, 1, 0.5f, 0xFFFF0000u, 0, 0},
                                 {1, -1, 0.5f, 0xFFFF0000u, 0, 0}, {-1, 1, 0.5f, 0xFFFF0000u, 0, 0},
                                 {1, -1, 0.5f, 0xFFFF0000u, 0, 0}, {-1, -1, 0.5f, 0xFFFF0000u, 0, 0}};
    std::copy(quad, quad + 6, data);
    vertices->Unlock();
    ComPtr<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.put(), nullptr), D3D_OK);
    uint16_t* index = nullptr;
    indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0);
    // The first triangle is valid. The second ends with index 6, one past the last of the six
    // vertices.
    const uint16_t list[6] = {0, 1, 2, 3, 4, 6};
    std::copy(list, list + 6, index);
    indices->Unlock();
    UseClipSpace();
    // Takes the colour straight from the vertices: no texture is bound, and the default modulation
    // would multiply by the opaque black a missing texture reads as.
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);

    // Outside a scene, before a stream, past the stream's end, or with an index past the declared range.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    device->BeginScene();
    // A scene is open now, but no stream is bound.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    device->SetStreamSource(0, vertices.get(), 0, sizeof(ColorVertex));
    device->SetFVF(kColorVertexFvf);
    device->SetIndices(indices.get());
    // Two triangles from vertex 1 need vertices 1 to 6, and the last one is 5.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(5), 0, 2), D3DERR_INVALIDCALL);
    // Index 6 lies outside the declared vertices 0 to 5. The whole draw is refused, including its
    // valid first triangle.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL);
    // Three triangles need 9 indices and the buffer holds 6.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 3), D3DERR_INVALIDCALL);
    // Base vertex 1 moves the declared range to vertices 1 to 6, past the stream's end. The
    // triangle itself would read only 1, 2 and 3, so it is the declared range that is checked and
    // not just the indices used.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 6, 0, 1), D3DERR_INVALIDCALL);
    device->EndScene();
    // All 64 pixels still have the clear colour, so no refused draw left part of its triangles
    // behind.
    EXPECT_EQ(ReadBackBuffer(), std::vector<uint32_t>(64, 0u));

    device->BeginScene();
    // The same buffers and states with only the valid triangle: it succeeds, which shows that the
    // refusals came from the ranges and not from the set-up.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 1), D3D_OK);
    device->EndScene();
    // One triangle of the quad: the top-right half.
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(PixelAt(pixels, 6, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(pixels, 1, 6), 0u);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
}

TEST_F(Device, ClearsTheWholeBufferOrItsRectangles)
{
    IDirect3DDevice9* device = MakeDevice(8, 4, true, 0xFF000000u);
    // Right and bottom edges are exclusive, so the first rectangle covers just pixels (1, 1) and
    // (2, 1). The second sticks out at the top and the right and is cut to columns 6 and 7 of row
    // 0.
    const D3DRECT rects[] = {{1, 1, 3, 2}, {6, -5, 20, 1}};
    ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (UINT y = 0; y < 4; ++y) {
        for (UINT x = 0; x < 8; ++x) {
            const bool inside = (x >= 1 && x < 3 && y == 1) || (x >= 6 && y == 0);
            EXPECT_EQ(PixelAt(pixels, x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
    // A count without a rectangle array is refused and not taken as a clear of the whole.
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // MakeDevice releases the earlier device first, so `device` must not be used from here on.
    IDirect3DDevice9* without_depth = MakeDevice(8, 4, false);
    EXPECT_EQ(without_depth->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(Device, ClearsRectanglesOfEveryWidthToTheirEdges)
{
    // Rows of rectangles 0 to 9 pixels wide from several columns, the colour on one target and the depth on
    // another: each clear reaches its rectangle's last pixel and not one beyond. The depth shows through a quad
    // drawn over it at depth 0.5, which passes only where the depth stayed 1.
    constexpr UINT kWidth = 24;
    constexpr UINT kRows = 10;
    std::vector<D3DRECT> rects;
    // Row n holds a rectangle n pixels wide, starting at column 1, 2 or 3: row 5 starts at column
    // 3 and covers columns 3 to 7. The shifting start gives a clear that writes several pixels at
    // a time different alignments and remainders. Row 0 is empty and must clear nothing.
    for (LONG width = 0; width < LONG(kRows); ++width) {
        const LONG left = 1 + width % 3;
        rects.push_back({left, width, left + width, width + 1});
    }
    // Rectangle y lies on row y, so the row number serves as the index into the list.
    const auto inside = [&](UINT x, UINT y) { return LONG(x) >= rects[y].x1 && LONG(x) < rects[y].x2; };
    for (const bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "the depth" : "the colour");
        IDirect3DDevice9* device = MakeDevice(kWidth, kRows, true, 0xFF000000u);
        if (depth) {
            // White everywhere with depth 1, then depth 0 in the rectangles alone.
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
            ASSERT_EQ(device->Clear(DWORD(rects.size()), rects.data(), D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
            UseClipSpace();
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            // Black at depth 0.5 under the default less-or-equal test: 0.5 <= 1 passes and paints
            // black, 0.5 <= 0 fails and leaves white. The rectangles therefore end up white on
            // black, as in the colour pass, and one check serves both.
            const ColorVertex quad[] = {{-1, 1, 0.5f, 0xFF000000u, 0, 0}, {1, 1, 0.5f, 0xFF000000u, 0, 0},
                                        {1, -1, 0.5f, 0xFF000000u, 0, 0}, {-1, 1, 0.5f, 0xFF000000u, 0, 0},
                                        {1, -1, 0.5f, 0xFF000000u, 0, 0}, {-1, -1, 0.5f, 0xFF000000u, 0, 0}};
            ASSERT_EQ(DrawList({std::begin(quad), std::end(quad)}), D3D_OK);
        } else {
            ASSERT_EQ(device->Clear(DWORD(rects.size()), rects.data(), D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0), D3D_OK);
        }
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        for (UINT y = 0; y < kRows; ++y) {
            for (UINT x = 0; x < kWidth; ++x)
                EXPECT_EQ(PixelAt(pixels, x, y), inside(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(Device, DrawsTestDepthAgainstTheLastClearWhateverCameBetween)
{
    // A white quad at depth 0.5 tested against what the clears left: draws without the depth test between a clear
    // and the test neither write the depth nor hide what the clear set; a clear of some rectangles after a clear of
    // the whole keeps the whole one's value outside them.
    struct Case {
        const char* name;
        float whole;       // the whole depth cleared to this first
        bool untestedDraw; // a black quad at depth 0.9 drawn without the test next
        bool leftCleared;  // then the left half's depth cleared to 1
        uint32_t left;     // the expected colour of the left and the right half
        uint32_t right;
    };
    // The final colour tells what happened. White means the tested quad passed; grey means it
    // failed over the cleared target; black means it failed over the untested draw.
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    constexpr uint32_t kBlack = 0xFF000000u;
    constexpr uint32_t kGrey = 0xFF808080u;
    // The white quad passes where 0.5 is at most the stored depth: not against 0.25, but against
    // 1. The third case is the one that catches an untested draw writing depth: had the black quad
    // stored its 0.9, the white one would pass and hide it. In the last two, the left half passes
    // against 1 while the right half must still hold 0.25.
    const Case cases[] = {
        {"cleared in front of the quad", 0.25f, false, false, kGrey, kGrey},
        {"cleared behind the quad", 1.0f, false, false, kWhite, kWhite},
        {"cleared in front, an untested draw between", 0.25f, true, false, kBlack, kBlack},
        {"cleared behind, an untested draw between", 1.0f, true, false, kWhite, kWhite},
        {"cleared in front, the left half cleared behind", 0.25f, false, true, kWhite, kGrey},
        {"cleared in front, an untested draw, the left half behind", 0.25f, true, true, kWhite, kBlack},
    };
    const auto quad = [](float z, uint32_t colour) {
        return std::vector<ColorVertex>{{-1, 1, z, colour, 0, 0}, {1, 1, z, colour, 0, 0},  {1, -1, z, colour, 0, 0},
                                        {-1, 1, z, colour, 0, 0}, {1, -1, z, colour, 0, 0}, {-1, -1, z, colour, 0, 0}};
    };
    constexpr UINT kWidth = 8;
    constexpr UINT kHeight = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(kWidth, kHeight, true, kGrey);
        // A depth left at 0 by the last frame: only the clears decide what the test sees.
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3D_OK);
        UseClipSpace();
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Sets the colour again along with the depth, replacing the 0 stored just before. If that
        // 0 survived, the white quad would fail everywhere.
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, c.whole, 0), D3D_OK);
        if (c.untestedDraw) {
            // Switching the depth test off also stops depth writes, although the write state
            // itself is not touched.
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            ASSERT_EQ(DrawList(quad(0.9f, kBlack)), D3D_OK);
            // Back on before the white quad, whose result depends on the test.
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        }
        if (c.leftCleared) {
            const D3DRECT left = {0, 0, LONG(kWidth / 2), LONG(kHeight)};
            // Only the depth flag is given, so the colour argument has no effect and the left half
            // keeps the grey or black it had.
            ASSERT_EQ(device->Clear(1, &left, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        }
        ASSERT_EQ(DrawList(quad(0.5f, kWhite)), D3D_OK);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        for (UINT y = 0; y < kHeight; ++y) {
            // Each pixel is compared, so a partial clear that strays over the middle column, or
            // falls short of it, is caught.
            for (UINT x = 0; x < kWidth; ++x)
                EXPECT_EQ(PixelAt(pixels, x, y), x < kWidth / 2 ? c.left : c.right) << x << "," << y;
        }
    }
}
