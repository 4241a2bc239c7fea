// The pipeline seen through the device: exact texture copies, the fill rule, culling, depth, blending, the
// texture stage, clipping, dropped triangles and repeatability.
#include "DeviceFixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr D3DCOLOR kRed = 0xFFFF0000u;
constexpr D3DCOLOR kGreen = 0xFF00FF00u;

// A texel pattern in which every byte, alpha included, varies from texel to texel.
uint32_t PatternTexel(UINT x, UINT y)
{
    uint32_t value = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    value ^= value >> 15;
    value *= 0x2C1B3C6Du;
    return value ^ (value >> 12);
}

// Two triangles covering the screen rectangle (x0, y0)-(x1, y1), given in screen pixels, clockwise.
std::vector<ColorVertex> ScreenQuad(const DeviceFixture& f, double x0, double y0, double x1, double y1, float z,
                                    D3DCOLOR color)
{
    const float l = f.ClipX(x0), r = f.ClipX(x1), t = f.ClipY(y0), b = f.ClipY(y1);
    return {{l, t, z, color, 0, 0}, {r, t, z, color, 1, 0}, {r, b, z, color, 1, 1},
            {l, t, z, color, 0, 0}, {r, b, z, color, 1, 1}, {l, b, z, color, 0, 1}};
}

// The camera the transitions use: the plane z = 0 shows exactly width x height units.
void UseTransitionCamera(IDirect3DDevice9* device, UINT width, UINT height)
{
    const float tangent = static_cast<float>(std::tan(static_cast<double>(0.39269909f)));
    const D3DXVECTOR3 eye = {{0, 0, static_cast<float>(-(height * 0.5) / tangent)}};
    const D3DXVECTOR3 at = {{0, 0, 0}};
    const D3DXVECTOR3 up = {{0, 1, 0}};
    D3DXMATRIX view, projection, world;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.78539819f, float(width) / float(height), 1.0f, 5000.0f);
    D3DXMatrixTranslation(&world, 0, 0, 0);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_WORLD, &world);
}

void SelectDiffuse(IDirect3DDevice9* device)
{
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

size_t CountOf(const std::vector<uint32_t>& pixels, uint32_t value)
{
    size_t count = 0;
    for (const uint32_t pixel : pixels)
        count += pixel == value;
    return count;
}

// How many pixels of two pictures of one size differ.
size_t PixelsDiffering(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second)
{
    size_t count = 0;
    for (size_t i = 0; i < first.size(); ++i)
        count += first[i] != second[i];
    return count;
}

} // namespace

using Rasterizer = DeviceFixture;

TEST_F(Rasterizer, FullFrameQuadCopiesItsTextureExactly)
{
    struct Case {
        const char* name;
        d3d9_testing::TextureCaps caps;
    };
    const Case cases[] = {
        {"texture of the frame's size", d3d9_testing::TextureCaps::NonPowerOfTwo},
        {"square power-of-two texture", d3d9_testing::TextureCaps::SquarePowerOfTwo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d9_testing::SetTextureCaps(c.caps);
        IDirect3DDevice9* device = MakeDevice(720, 480);
        ComPtr<IDirect3DTexture9> texture = MakeTexture(720, 480, PatternTexel);
        D3DSURFACE_DESC description = {};
        texture->GetLevelDesc(0, &description);
        const float u = 720.0f / float(description.Width);
        const float v = 480.0f / float(description.Height);
        UseTransitionCamera(device, 720, 480);
        device->SetTexture(0, texture.get());
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        ASSERT_EQ(DrawList({{-360, 240, 0, 0, 0, 0},
                            {360, 240, 0, 0, u, 0},
                            {360, -240, 0, 0, u, v},
                            {-360, 240, 0, 0, 0, 0},
                            {360, -240, 0, 0, u, v},
                            {-360, -240, 0, 0, 0, v}}),
                  D3D_OK);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        size_t differences = 0;
        for (UINT y = 0; y < 480; ++y) {
            for (UINT x = 0; x < 720; ++x)
                differences += PixelAt(pixels, x, y) != PatternTexel(x, y);
        }
        EXPECT_EQ(differences, 0u);
        device->SetTexture(0, nullptr);
    }
}

TEST_F(Rasterizer, TrianglesSharingEdgesCoverEveryPixelOnce)
{
    // Blending white at alpha 128 onto transparent black gives 0x40808080 for one cover and a different value
    // for two, so a pixel drawn twice or missed shows.
    constexpr D3DCOLOR kHalfWhite = 0x80FFFFFFu;
    constexpr uint32_t kOnce = 0x40808080u;
    struct Case {
        const char* name;
        UINT width, height;
        std::vector<double> xs, ys; // grid lines in screen pixels, the outer ones on the frame's edges
    };
    const Case cases[] = {
        {"diagonals through pixel centres", 64, 64, {0, 64}, {0, 64}},
        {"inner lines on pixel centres", 64, 48, {0, 7.5, 20.5, 33.5, 64}, {0, 5.5, 24.5, 48}},
        {"inner lines between sub-pixel steps", 61, 37, {0, 3.1, 17.77, 40.004, 61}, {0, 9.9, 20.5, 36.2, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(c.width, c.height);
        UseClipSpace();
        SelectDiffuse(device);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        std::vector<ColorVertex> vertices;
        for (size_t j = 0; j + 1 < c.ys.size(); ++j) {
            for (size_t i = 0; i + 1 < c.xs.size(); ++i) {
                const ColorVertex tl = {ClipX(c.xs[i]), ClipY(c.ys[j]), 0.5f, kHalfWhite, 0, 0};
                const ColorVertex tr = {ClipX(c.xs[i + 1]), ClipY(c.ys[j]), 0.5f, kHalfWhite, 0, 0};
                const ColorVertex br = {ClipX(c.xs[i + 1]), ClipY(c.ys[j + 1]), 0.5f, kHalfWhite, 0, 0};
                const ColorVertex bl = {ClipX(c.xs[i]), ClipY(c.ys[j + 1]), 0.5f, kHalfWhite, 0, 0};
                // Alternate the diagonal, so edges of both slopes meet.
                if ((i + j) % 2 == 0)
                    vertices.insert(vertices.end(), {tl, tr, br, tl, br, bl});
                else
                    vertices.insert(vertices.end(), {tl, tr, bl, tr, br, bl});
            }
        }
        ASSERT_EQ(DrawList(vertices), D3D_OK);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOf(pixels, kOnce), pixels.size());
    }
}

TEST_F(Rasterizer, FanAroundAPixelCentreCoversEveryPixelOnce)
{
    IDirect3DDevice9* device = MakeDevice(40, 30);
    UseClipSpace();
    SelectDiffuse(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const double rim[][2] = {{0, 0}, {13, 0}, {40, 0}, {40, 11.5}, {40, 30}, {21.5, 30}, {0, 30}, {0, 9}};
    const ColorVertex centre = {ClipX(17.5), ClipY(12.5), 0.5f, 0x80FFFFFFu, 0, 0};
    std::vector<ColorVertex> vertices;
    for (size_t i = 0; i < std::size(rim); ++i) {
        const auto& a = rim[i];
        const auto& b = rim[(i + 1) % std::size(rim)];
        vertices.push_back(centre);
        vertices.push_back({ClipX(a[0]), ClipY(a[1]), 0.5f, 0x80FFFFFFu, 0, 0});
        vertices.push_back({ClipX(b[0]), ClipY(b[1]), 0.5f, 0x80FFFFFFu, 0, 0});
    }
    ASSERT_EQ(DrawList(vertices), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOf(pixels, 0x40808080u), pixels.size());
}

TEST_F(Rasterizer, CullsByWindingOnScreen)
{
    struct Case {
        const char* name;
        DWORD cull;
        bool clockwise;
        bool drawn;
    };
    const Case cases[] = {
        {"default, clockwise", 0, true, true},         {"default, counter-clockwise", 0, false, false},
        {"none, clockwise", D3DCULL_NONE, true, true}, {"none, counter-clockwise", D3DCULL_NONE, false, true},
        {"CW, clockwise", D3DCULL_CW, true, false},    {"CW, counter-clockwise", D3DCULL_CW, false, true},
        {"CCW, clockwise", D3DCULL_CCW, true, true},   {"CCW, counter-clockwise", D3DCULL_CCW, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(32, 32);
        UseClipSpace();
        SelectDiffuse(device);
        if (c.cull) {
            ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, c.cull), D3D_OK);
        }
        const ColorVertex top_left = {ClipX(4), ClipY(4), 0.5f, kRed, 0, 0};
        const ColorVertex top_right = {ClipX(28), ClipY(4), 0.5f, kRed, 0, 0};
        const ColorVertex bottom_left = {ClipX(4), ClipY(28), 0.5f, kRed, 0, 0};
        ASSERT_EQ(DrawList(c.clockwise ? std::vector<ColorVertex>{top_left, top_right, bottom_left}
                                       : std::vector<ColorVertex>{top_left, bottom_left, top_right}),
                  D3D_OK);
        EXPECT_EQ(PixelAt(ReadBackBuffer(), 8, 8), c.drawn ? kRed : 0u);
    }
}

TEST_F(Rasterizer, TestsAndWritesDepthAsTheStatesSay)
{
    // Red is drawn first with the default test; green after it with the case's.
    struct Case {
        const char* name;
        DWORD z_enable;
        DWORD z_func;
        DWORD red_writes_depth;
        float red_z;
        float green_z;
        D3DCOLOR expected;
    };
    const Case cases[] = {
        {"nearer wins", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0.6f, 0.3f, kGreen},
        {"farther loses", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0.3f, 0.6f, kRed},
        {"equal passes LESSEQUAL", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 0.4f, 0.4f, kGreen},
        {"equal fails LESS", D3DZB_TRUE, D3DCMP_LESS, TRUE, 0.4f, 0.4f, kRed},
        {"equal passes EQUAL", D3DZB_TRUE, D3DCMP_EQUAL, TRUE, 0.4f, 0.4f, kGreen},
        {"GREATER keeps the farther", D3DZB_TRUE, D3DCMP_GREATER, TRUE, 0.3f, 0.6f, kGreen},
        {"ALWAYS", D3DZB_TRUE, D3DCMP_ALWAYS, TRUE, 0.3f, 0.6f, kGreen},
        {"NEVER", D3DZB_TRUE, D3DCMP_NEVER, TRUE, 0.6f, 0.3f, kRed},
        {"depth test off", D3DZB_FALSE, D3DCMP_LESSEQUAL, TRUE, 0.3f, 0.6f, kGreen},
        {"no depth writes", D3DZB_TRUE, D3DCMP_LESSEQUAL, FALSE, 0.3f, 0.6f, kGreen},
        {"the far plane itself passes", D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, 1.0f, 1.0f, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(16, 16);
        UseClipSpace();
        SelectDiffuse(device);
        device->SetRenderState(D3DRS_ZWRITEENABLE, c.red_writes_depth);
        ASSERT_EQ(DrawList(ScreenQuad(*this, 0, 0, 16, 16, c.red_z, kRed)), D3D_OK);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ZENABLE, c.z_enable);
        device->SetRenderState(D3DRS_ZFUNC, c.z_func);
        ASSERT_EQ(DrawList(ScreenQuad(*this, 0, 0, 16, 16, c.green_z, kGreen)), D3D_OK);
        EXPECT_EQ(CountOf(ReadBackBuffer(), c.expected), 256u);
    }
}

TEST_F(Rasterizer, BlendsAllFourChannelsWithTheSameFactors)
{
    struct Case {
        const char* name;
        DWORD enable;
        DWORD source_blend;
        DWORD destination_blend;
        D3DCOLOR source;
        D3DCOLOR destination;
        D3DCOLOR expected;
    };
    const Case cases[] = {
        {"off replaces", FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FF0000u, 0xFF0000FFu, 0x80FF0000u},
        // a = 128: r = (255 * 128 + 127) / 255 = 128; b = (255 * 127 + 127) / 255 = 127;
        // alpha = (128 * 128 + 255 * 127 + 127) / 255 = 191.
        {"source alpha", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FF0000u, 0xFF0000FFu, 0xBF80007Fu},
        {"alpha 0 keeps the destination", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x00FF0000u, 0x400000FFu,
         0x400000FFu},
        {"alpha 255 replaces", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF00FF00u, 0x400000FFu, 0xFF00FF00u},
        // Onto transparent black the alpha becomes a * a / 255: 0x60 * 0x60 / 255 = 36.1.
        {"alpha squared on transparent black", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x60FFFFFFu, 0,
         0x24606060u},
        {"one and one saturate", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, 0x80FF0000u, 0xFF8000FFu, 0xFFFF00FFu},
        {"zero and one keep the destination", TRUE, D3DBLEND_ZERO, D3DBLEND_ONE, 0x80FF0000u, 0xFF0000FFu, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(8, 8, true, c.destination);
        UseClipSpace();
        SelectDiffuse(device);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.enable);
        ASSERT_EQ(device->SetRenderState(D3DRS_SRCBLEND, c.source_blend), D3D_OK);
        ASSERT_EQ(device->SetRenderState(D3DRS_DESTBLEND, c.destination_blend), D3D_OK);
        ASSERT_EQ(DrawList(ScreenQuad(*this, 0, 0, 8, 8, 0.5f, c.source)), D3D_OK);
        EXPECT_EQ(CountOf(ReadBackBuffer(), c.expected), 64u);
    }
}

TEST_F(Rasterizer, BlendsEveryAlphaAndChannelValueByTheFormula)
{
    // Texels whose every byte, alpha included, varies blended over another such pattern: 65536 pixels, each
    // channel (s a + d (255 - a) + 127) / 255, with a the source texel's alpha.
    constexpr UINT kSide = 256;
    const auto destination_texel = [](UINT x, UINT y) { return PatternTexel(x + 1000, y + 77); };
    IDirect3DDevice9* device = MakeDevice(kSide, kSide);
    UseTransitionCamera(device, kSide, kSide);
    ComPtr<IDirect3DTexture9> source = MakeTexture(kSide, kSide, PatternTexel);
    ComPtr<IDirect3DTexture9> destination = MakeTexture(kSide, kSide, destination_texel);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    const float h = kSide / 2.0f;
    const std::vector<ColorVertex> quad = {{-h, h, 0, 0, 0, 0}, {h, h, 0, 0, 1, 0},  {h, -h, 0, 0, 1, 1},
                                           {-h, h, 0, 0, 0, 0}, {h, -h, 0, 0, 1, 1}, {-h, -h, 0, 0, 0, 1}};
    device->SetTexture(0, destination.get());
    ASSERT_EQ(DrawList(quad), D3D_OK);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetTexture(0, source.get());
    ASSERT_EQ(DrawList(quad), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    size_t differences = 0;
    for (UINT y = 0; y < kSide; ++y) {
        for (UINT x = 0; x < kSide; ++x) {
            const uint32_t s = PatternTexel(x, y), d = destination_texel(x, y), a = s >> 24;
            uint32_t expected = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                expected |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
            }
            differences += PixelAt(pixels, x, y) != expected;
        }
    }
    EXPECT_EQ(differences, 0u);
    device->SetTexture(0, nullptr);
}

TEST_F(Rasterizer, TextureStageCombinesTextureAndDiffuse)
{
    constexpr uint32_t kTexel = 0x80402010u;
    constexpr D3DCOLOR kDiffuse = 0xFF808080u;
    struct Case {
        const char* name;
        DWORD color_op, color_arg1, color_arg2, alpha_op, alpha_arg1, alpha_arg2;
        bool bind_texture;
        uint32_t expected;
    };
    const Case cases[] = {
        {"defaults: texture times diffuse, texture alpha", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
         D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, true, 0x80201008u},
        {"texture colour, diffuse alpha", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
         D3DTA_DIFFUSE, D3DTA_CURRENT, true, 0xFF402010u},
        {"diffuse colour through the second argument", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
         D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0xFF808080u},
        {"modulated alpha", D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_DIFFUSE, true, 0x80808080u},
        {"stage disabled shows the diffuse colour", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_DIFFUSE, true, kDiffuse},
        {"no texture reads opaque black", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_DIFFUSE, false, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(8, 8);
        UseClipSpace();
        ComPtr<IDirect3DTexture9> texture = MakeTexture(2, 2, [](UINT, UINT) { return kTexel; });
        if (c.bind_texture)
            device->SetTexture(0, texture.get());
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, c.color_op), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG1, c.color_arg1), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG2, c.color_arg2), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alpha_op), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alpha_arg1), D3D_OK);
        ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.alpha_arg2), D3D_OK);
        ASSERT_EQ(DrawList(ScreenQuad(*this, 0, 0, 8, 8, 0.5f, kDiffuse)), D3D_OK);
        EXPECT_EQ(CountOf(ReadBackBuffer(), c.expected), 64u);
        device->SetTexture(0, nullptr);
    }
}

TEST_F(Rasterizer, SamplesTheNearestTexelAndWraps)
{
    IDirect3DDevice9* device = MakeDevice(8, 8);
    UseClipSpace();
    ComPtr<IDirect3DTexture9> texture = MakeTexture(2, 2, [](UINT x, UINT y) { return 0xFF000000u | (y * 2 + x); });
    device->SetTexture(0, texture.get());
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Coordinates from -1 to 1 across the screen: two wrapped copies of the 2 x 2 texture, 2 pixels a texel.
    const float l = -1, r = 1, t = 1, b = -1;
    ASSERT_EQ(DrawList({{l, t, 0.5f, 0, -1, -1},
                        {r, t, 0.5f, 0, 1, -1},
                        {r, b, 0.5f, 0, 1, 1},
                        {l, t, 0.5f, 0, -1, -1},
                        {r, b, 0.5f, 0, 1, 1},
                        {l, b, 0.5f, 0, -1, 1}}),
              D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (UINT y = 0; y < 8; ++y) {
        for (UINT x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(pixels, x, y), 0xFF000000u | ((y / 2) % 2 * 2 + (x / 2) % 2)) << x << "," << y;
    }
    device->SetTexture(0, nullptr);
}

TEST_F(Rasterizer, ClipsAtTheNearAndFarPlanes)
{
    // Depth runs from -0.5 at the left edge to 1.5 at the right: only the middle half lies between the planes.
    IDirect3DDevice9* device = MakeDevice(64, 16);
    UseClipSpace();
    SelectDiffuse(device);
    ASSERT_EQ(DrawList({{-1, 1, -0.5f, kRed, 0, 0},
                        {1, 1, 1.5f, kRed, 0, 0},
                        {1, -1, 1.5f, kRed, 0, 0},
                        {-1, 1, -0.5f, kRed, 0, 0},
                        {1, -1, 1.5f, kRed, 0, 0},
                        {-1, -1, -0.5f, kRed, 0, 0}}),
              D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (UINT y = 0; y < 16; ++y) {
        for (UINT x = 0; x < 64; ++x)
            EXPECT_EQ(PixelAt(pixels, x, y), x >= 16 && x < 48 ? kRed : 0u) << x << "," << y;
    }
}

TEST_F(Rasterizer, DrawsNothingBeyondTheFarPlaneOfAPerspective)
{
    struct Case {
        const char* name;
        float z;
        bool drawn;
    };
    // The eye stands 57.9 units before z = 0; the far plane lies 5000 units from it.
    const Case cases[] = {{"within", 4900, true}, {"beyond", 4950, false}, {"behind the eye", -700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(64, 48);
        UseTransitionCamera(device, 64, 48);
        SelectDiffuse(device);
        const float s = 4000;
        ASSERT_EQ(DrawList({{-s, s, c.z, kRed, 0, 0},
                            {s, s, c.z, kRed, 0, 0},
                            {s, -s, c.z, kRed, 0, 0},
                            {-s, s, c.z, kRed, 0, 0},
                            {s, -s, c.z, kRed, 0, 0},
                            {-s, -s, c.z, kRed, 0, 0}}),
                  D3D_OK);
        EXPECT_EQ(CountOf(ReadBackBuffer(), kRed), c.drawn ? 64u * 48u : 0u);
    }
}

TEST_F(Rasterizer, ClipsTrianglesThroughTheEyePlaneAndTheSides)
{
    // A floor below the eye, from behind the camera to far away: the lower half of the screen shows it.
    IDirect3DDevice9* device = MakeDevice(64, 48);
    UseTransitionCamera(device, 64, 48);
    SelectDiffuse(device);
    const float y = -24, near_z = -2000, far_z = 3000, s = 100000;
    ASSERT_EQ(DrawList({{-s, y, far_z, kRed, 0, 0},
                        {s, y, far_z, kRed, 0, 0},
                        {s, y, near_z, kRed, 0, 0},
                        {-s, y, far_z, kRed, 0, 0},
                        {s, y, near_z, kRed, 0, 0},
                        {-s, y, near_z, kRed, 0, 0}}),
              D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (UINT x = 0; x < 64; ++x) {
        EXPECT_EQ(PixelAt(pixels, x, 47), kRed) << x;
        EXPECT_EQ(PixelAt(pixels, x, 20), 0u) << x;
    }
}

TEST_F(Rasterizer, DropsTrianglesWithNonFiniteCoordinates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        ColorVertex bad;
    };
    const Case cases[] = {
        {"x not a number", {nan, 1, 0.5f, kRed, 0, 0}},  {"y infinite", {1, infinity, 0.5f, kRed, 0, 0}},
        {"z infinite", {1, 1, -infinity, kRed, 0, 0}},   {"u not a number", {1, 1, 0.5f, kRed, nan, 0}},
        {"v infinite", {1, 1, 0.5f, kRed, 0, infinity}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice9* device = MakeDevice(16, 16);
        UseClipSpace();
        SelectDiffuse(device);
        // The bad triangle covers the top-right half; a good one the bottom-left half.
        ASSERT_EQ(DrawList({{-1, 1, 0.5f, kRed, 0, 0},
                            c.bad,
                            {1, -1, 0.5f, kRed, 0, 0},
                            {-1, 1, 0.5f, kGreen, 0, 0},
                            {1, -1, 0.5f, kGreen, 0, 0},
                            {-1, -1, 0.5f, kGreen, 0, 0}}),
                  D3D_OK);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        EXPECT_EQ(CountOf(pixels, kRed), 0u);
        EXPECT_EQ(PixelAt(pixels, 1, 14), kGreen);
    }
}

TEST_F(Rasterizer, GivesTheSameBytesForTheSameDraws)
{
    std::vector<uint32_t> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        IDirect3DDevice9* device = MakeDevice(200, 150);
        UseTransitionCamera(device, 200, 150);
        ComPtr<IDirect3DTexture9> texture = MakeTexture(37, 23, PatternTexel);
        device->SetTexture(0, texture.get());
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        for (int turn = 0; turn < 5; ++turn) {
            D3DXMATRIX rotation_x, rotation_y, world;
            D3DXMatrixRotationX(&rotation_x, 0.3f * float(turn));
            D3DXMatrixRotationY(&rotation_y, 0.7f * float(turn) + 0.1f);
            D3DXMatrixMultiply(&world, &rotation_x, &rotation_y);
            device->SetTransform(D3DTS_WORLD, &world);
            const D3DCOLOR color = 0x30FFFFFFu + (0x20000000u * turn);
            ASSERT_EQ(DrawList({{-90, 60, 10, color, 0, 0},
                                {90, 60, -10, 0xFF00FFFFu, 1.5f, 0},
                                {90, -60, 0, color, 1.5f, 1.2f},
                                {-90, 60, 10, color, 0, 0},
                                {90, -60, 0, color, 1.5f, 1.2f},
                                {-90, -60, 30, 0x10FF0000u, 0, 1.2f}}),
                      D3D_OK);
        }
        device->SetTexture(0, nullptr);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        EXPECT_GT(pixels.size() - CountOf(pixels, 0), 2000u);
        if (run == 0)
            first = pixels;
        else
            EXPECT_TRUE(pixels == first);
    }
}

TEST_F(Rasterizer, ShadesTheSameBytesInVectorLanesAsPixelByPixel)
{
    // Layers of small cells as the grid effects draw them, each cell flat to the screen at a depth of its own, with
    // scattered and wrapping texture coordinates: opaque, blended by the diffuse alpha, blended by the texel's
    // alpha, blended without writing depth, and with no depth buffer at all; two of the layers drawn only where
    // strictly nearer (on the cells at the depth of one below, the test differs). Spans of every length meet the
    // lanes' groups of four at every offset. On a processor without vector lanes both runs take the same loop.
    constexpr UINT kWidth = 203;
    constexpr UINT kHeight = 149;
    constexpr int kColumns = 23;
    constexpr int kRows = 17;
    const auto jitter = [](int column, int row, int layer, int axis) {
        return float(PatternTexel(UINT(column * 7 + axis), UINT(row * 5 + layer)) % 1000) / 1000.0f;
    };
    const auto cells = [&](int layer, D3DCOLOR color) {
        std::vector<ColorVertex> vertices;
        const float cell_width = float(kWidth) / kColumns, cell_height = float(kHeight) / kRows;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float left = -float(kWidth) / 2 + cell_width * float(column) - 1.5f * float(layer);
                const float top = float(kHeight) / 2 - cell_height * float(row) + float(layer);
                const float right = left + cell_width + 2.0f, bottom = top - cell_height - 2.0f;
                const float z = ((column + row + layer) % 3 - 1) * 4.0f;
                const auto u = [&](int c, int r) { return (jitter(c, r, layer, 0) - 0.2f) * 1.4f; };
                const auto v = [&](int c, int r) { return (jitter(c, r, layer, 1) - 0.2f) * 1.4f; };
                const ColorVertex tl = {left, top, z, color, u(column, row), v(column, row)};
                const ColorVertex tr = {right, top, z, color, u(column + 1, row), v(column + 1, row)};
                const ColorVertex br = {right, bottom, z, color, u(column + 1, row + 1), v(column + 1, row + 1)};
                const ColorVertex bl = {left, bottom, z, color, u(column, row + 1), v(column, row + 1)};
                vertices.insert(vertices.end(), {tl, tr, br, tl, br, bl});
            }
        }
        return vertices;
    };
    struct Layer {
        const char* name;
        bool blend;
        DWORD alpha_argument;
        bool depth_write;
        D3DCOLOR color;
        D3DCMPFUNC depth_func = D3DCMP_LESSEQUAL;
    };
    const Layer layers[] = {
        {"opaque, the texel's alpha", false, D3DTA_TEXTURE, true, 0xFFFFFFFFu},
        {"opaque where nearer", false, D3DTA_TEXTURE, true, 0xFFFFFFFFu, D3DCMP_LESS},
        {"blended where nearer", true, D3DTA_DIFFUSE, true, 0xB1FFFFFFu, D3DCMP_LESS},
        {"blended by the diffuse alpha", true, D3DTA_DIFFUSE, true, 0x93FFFFFFu},
        {"blended by the texel's alpha", true, D3DTA_TEXTURE, true, 0xFFFFFFFFu},
        {"blended without writing depth", true, D3DTA_DIFFUSE, false, 0x4CFFFFFFu},
    };
    for (const bool depth : {true, false}) {
        SCOPED_TRACE(depth ? "with a depth buffer" : "without a depth buffer");
        std::vector<uint32_t> pictures[2];
        for (const bool lanes : {false, true}) {
            d3d9_testing::SetVectorLanes(lanes);
            IDirect3DDevice9* device = MakeDevice(kWidth, kHeight, depth);
            UseTransitionCamera(device, kWidth, kHeight);
            ComPtr<IDirect3DTexture9> texture = MakeTexture(61, 37, PatternTexel);
            device->SetTexture(0, texture.get());
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            int index = 0;
            for (const Layer& layer : layers) {
                SCOPED_TRACE(layer.name);
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, layer.blend ? TRUE : FALSE);
                device->SetRenderState(D3DRS_ZWRITEENABLE, layer.depth_write ? TRUE : FALSE);
                device->SetRenderState(D3DRS_ZFUNC, layer.depth_func);
                device->SetTextureStageState(0, D3DTSS_ALPHAARG1, layer.alpha_argument);
                ASSERT_EQ(DrawList(cells(index++, layer.color)), D3D_OK);
            }
            device->SetTexture(0, nullptr);
            pictures[lanes ? 1 : 0] = ReadBackBuffer();
        }
        d3d9_testing::SetVectorLanes(true);
        EXPECT_EQ(CountOf(pictures[0], 0), 0u);
        EXPECT_EQ(PixelsDiffering(pictures[0], pictures[1]), 0u);
    }
}

namespace {

// Draws twice, small triangles once by the span loops and once filled whole, and expects the same bytes with most
// pixels drawn. `draw` makes the device, draws and reads the picture back.
void ExpectSmallFillsToDrawAsTheSpanLoops(const std::function<std::vector<uint32_t>()>& draw)
{
    std::vector<uint32_t> pictures[2];
    for (const bool small : {false, true}) {
        d3d9_testing::SetSmallTriangleLanes(small);
        pictures[small ? 1 : 0] = draw();
    }
    d3d9_testing::SetSmallTriangleLanes(true);
    EXPECT_LT(CountOf(pictures[0], 0), pictures[0].size() / 10);
    EXPECT_EQ(PixelsDiffering(pictures[0], pictures[1]), 0u);
}

} // namespace

TEST_F(Rasterizer, FillsSmallTrianglesWithTheSameBytesAsTheSpanLoops)
{
    // Random triangles from under a pixel to some twenty pixels across (past the size the whole-triangle lanes
    // take), some of them up to a hundred rows tall, at every sub-pixel offset, partly off the target, both windings,
    // with wrapping texture coordinates, depths flat and sloped, one colour or three; layered through the states the
    // grid effects use. The same draws with the small triangles filled whole (their spans found in lanes) and by the
    // span loops give the same bytes.
    constexpr UINT kWidth = 97;
    constexpr UINT kHeight = 71;
    struct Layer {
        const char* name;
        bool blend;
        DWORD alpha_argument;
        bool depth_write;
    };
    const Layer layers[] = {
        {"opaque, the texel's alpha", false, D3DTA_TEXTURE, true},
        {"blended by the diffuse alpha", true, D3DTA_DIFFUSE, true},
        {"blended by the texel's alpha", true, D3DTA_TEXTURE, true},
        {"blended without writing depth", true, D3DTA_DIFFUSE, false},
    };
    const auto triangles = [&](uint32_t seed) {
        uint32_t state = seed;
        const auto next = [&] {
            state = state * 1664525u + 1013904223u;
            return double(state >> 8) / double(1u << 24);
        };
        std::vector<ColorVertex> vertices;
        for (int i = 0; i < 1500; ++i) {
            const double reach = 0.3 + 10.0 * next() * next();
            // A fifth tall and thin, as a melting grid stretches its cells: down past the target's height.
            const double reach_down = next() < 0.2 ? reach + 45.0 * next() : reach;
            const double x = -4 + (kWidth + 8) * next(), y = -4 + (kHeight + 8) * next();
            const float z = float(0.05 + 0.9 * next());
            const bool sloped = next() < 0.3, shaded = next() < 0.2;
            const D3DCOLOR flat = uint32_t(next() * 256) << 24 | 0x00FFFFFFu;
            // Corners on pixel centres with whole texel coordinates there (exact in a texture of 64 x 32) put every
            // pixel centre on a texel's edge, where the last bit of the arithmetic chooses the texel.
            const bool on_centres = next() < 0.4;
            const int texel_step = 1 + int(next() * 3);
            for (int corner = 0; corner < 3; ++corner) {
                const D3DCOLOR color = shaded ? PatternTexel(UINT(i), UINT(corner)) : flat;
                double corner_x = x + reach * (2 * next() - 1), corner_y = y + reach_down * (2 * next() - 1);
                float u = float(1.6 * next() - 0.3), v = float(1.6 * next() - 0.3);
                if (on_centres) {
                    corner_x = std::floor(corner_x) + 0.5;
                    corner_y = std::floor(corner_y) + 0.5;
                    u = float(std::floor(corner_x) * texel_step / 64.0);
                    v = float(std::floor(corner_y) * texel_step / 32.0);
                }
                vertices.push_back(
                    {ClipX(corner_x), ClipY(corner_y), sloped ? float(0.05 + 0.9 * next()) : z, color, u, v});
            }
        }
        return vertices;
    };
    for (const bool depth : {true, false}) {
        SCOPED_TRACE(depth ? "with a depth buffer" : "without a depth buffer");
        ExpectSmallFillsToDrawAsTheSpanLoops([&] {
            IDirect3DDevice9* device = MakeDevice(kWidth, kHeight, depth);
            UseClipSpace();
            ComPtr<IDirect3DTexture9> texture = MakeTexture(64, 32, PatternTexel);
            device->SetTexture(0, texture.get());
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            uint32_t seed = 11;
            for (const Layer& layer : layers) {
                SCOPED_TRACE(layer.name);
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, layer.blend ? TRUE : FALSE);
                device->SetRenderState(D3DRS_ZWRITEENABLE, layer.depth_write ? TRUE : FALSE);
                device->SetTextureStageState(0, D3DTSS_ALPHAARG1, layer.alpha_argument);
                EXPECT_EQ(DrawList(triangles(seed++)), D3D_OK);
            }
            device->SetTexture(0, nullptr);
            return ReadBackBuffer();
        });
    }
}

TEST_F(Rasterizer, SmallTrianglesReadingPastTheTexturesSidesWrapAsTheSpanLoopsDo)
{
    // A small triangle whose texel coordinates all lie inside the texture skips the test of each pixel's; one corner
    // past a side (as a jittered grid's edge cells have it) must keep the test and wrap. Each case puts one
    // coordinate of one corner of a grid's cells past one side by a quarter of a texel to three texels, the other
    // corners inside, over cells of both windings at many sub-pixel offsets; the same bytes with small triangles
    // filled whole and by the span loops.
    constexpr UINT kWidth = 96;
    constexpr UINT kHeight = 64;
    constexpr double kTextureWidth = 64;
    constexpr double kTextureHeight = 32;
    struct Case {
        const char* name;
        bool along_v;
        bool past_the_end;
    };
    const Case cases[] = {
        {"u below 0", false, false},
        {"u past 1", false, true},
        {"v below 0", true, false},
        {"v past 1", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE("corner " + std::to_string(corner));
            ExpectSmallFillsToDrawAsTheSpanLoops([&] {
                IDirect3DDevice9* device = MakeDevice(kWidth, kHeight, false);
                UseClipSpace();
                ComPtr<IDirect3DTexture9> texture =
                    MakeTexture(UINT(kTextureWidth), UINT(kTextureHeight), PatternTexel);
                device->SetTexture(0, texture.get());
                device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
                device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                std::vector<ColorVertex> vertices;
                for (int i = 0; i < 12 * 8; ++i) {
                    // A cell of two triangles, clockwise or not, at a sub-pixel offset; its texel coordinates follow
                    // the screen at 1.3 texels a pixel about the texture's middle.
                    const double x = (i % 12) * 8 + (i % 5) * 0.13, y = (i / 12) * 8 + (i % 7) * 0.11;
                    const double cell[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
                    const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
                    const double over = 0.25 + (i % 4) * 0.9;
                    for (const int k : order[i % 2]) {
                        double u = (kTextureWidth / 2 + 1.3 * (cell[k][0] - 4)) / kTextureWidth;
                        double v = (kTextureHeight / 2 + 1.3 * (cell[k][1] - 4)) / kTextureHeight;
                        if (k == corner) {
                            double& past = c.along_v ? v : u;
                            const double side = c.along_v ? kTextureHeight : kTextureWidth;
                            past = c.past_the_end ? 1 + over / side : -over / side;
                        }
                        vertices.push_back(
                            {ClipX(x + cell[k][0]), ClipY(y + cell[k][1]), 0.5f, 0xFFFFFFFFu, float(u), float(v)});
                    }
                }
                EXPECT_EQ(DrawList(vertices), D3D_OK);
                device->SetTexture(0, nullptr);
                return ReadBackBuffer();
            });
        }
    }
}

TEST_F(Rasterizer, GridsOfOneColourAndDepthFillTheSameBytesAsTheSpanLoops)
{
    // A draw whose vertices on screen all share 1 / w and one colour fills its small triangles without testing each
    // triangle's corners for both. Grids of cells some four pixels wide, blended by the diffuse alpha over texels,
    // where each case breaks the sharing in one way: tilted under a perspective (1 / w differs from corner to
    // corner), one vertex of another alpha, and the vertices past the sides of another alpha (the corners clipping
    // makes there take a colour between the two). The same bytes with small triangles filled whole and by the span
    // loops.
    constexpr UINT kWidth = 160;
    constexpr UINT kHeight = 120;
    constexpr int kColumns = 40;
    constexpr int kRows = 30;
    constexpr D3DCOLOR kColor = 0x80FFFFFFu;
    constexpr D3DCOLOR kOther = 0x20FFFFFFu;
    enum class Other { None, OneVertex, PastTheSides };
    struct Case {
        const char* name;
        float tilt;  // depth per unit across
        float reach; // the grid's size against the screen's
        Other other;
    };
    const Case cases[] = {
        {"flat to the screen, one colour", 0.0f, 1.0f, Other::None},
        {"tilted in perspective", 0.7f, 1.4f, Other::None},
        {"one vertex of another alpha", 0.0f, 1.0f, Other::OneVertex},
        {"past the sides, of another alpha there", 0.0f, 1.5f, Other::PastTheSides},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float width = float(kWidth) * c.reach, height = float(kHeight) * c.reach;
        const auto corner = [&](int column, int row) {
            const float x = -width / 2 + width * float(column) / kColumns;
            const float y = height / 2 - height * float(row) / kRows;
            D3DCOLOR color = kColor;
            if (c.other == Other::OneVertex && column == kColumns / 2 && row == kRows / 2)
                color = kOther;
            if (c.other == Other::PastTheSides && std::fabs(x) > float(kWidth) / 2)
                color = kOther;
            return ColorVertex{x, y, c.tilt * x, color, float(column) / kColumns * 1.3f, float(row) / kRows * 0.9f};
        };
        std::vector<ColorVertex> grid;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                for (const ColorVertex& v : {corner(column, row), corner(column + 1, row), corner(column + 1, row + 1),
                                             corner(column, row), corner(column + 1, row + 1), corner(column, row + 1)})
                    grid.push_back(v);
            }
        }
        ExpectSmallFillsToDrawAsTheSpanLoops([&] {
            IDirect3DDevice9* device = MakeDevice(kWidth, kHeight);
            UseTransitionCamera(device, kWidth, kHeight);
            ComPtr<IDirect3DTexture9> texture = MakeTexture(64, 32, PatternTexel);
            device->SetTexture(0, texture.get());
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            EXPECT_EQ(DrawList(grid), D3D_OK);
            device->SetTexture(0, nullptr);
            return ReadBackBuffer();
        });
    }
}

TEST_F(Rasterizer, AGridOfManySmallTrianglesReadsTheTextureAsItIsAtEachDraw)
{
    // A grid large enough to be filled from the texture as it is at the draw, its texels one to one on the pixels:
    // drawn, then drawn over with another texture of the same size, then drawn again with the first texture's
    // texels rewritten in between. Each draw shows exactly the texels its texture holds when it is drawn.
    constexpr UINT kWidth = 512;
    constexpr UINT kHeight = 130;
    constexpr UINT kCell = 2;
    IDirect3DDevice9* device = MakeDevice(kWidth, kHeight);
    UseClipSpace();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    std::vector<ColorVertex> grid;
    for (UINT top = 0; top < kHeight; top += kCell) {
        for (UINT left = 0; left < kWidth; left += kCell) {
            const auto corner = [&](UINT x, UINT y) {
                return ColorVertex{ClipX(x), ClipY(y), 0.5f, 0xFFFFFFFFu, float(x) / kWidth, float(y) / kHeight};
            };
            const UINT right = left + kCell, bottom = top + kCell;
            for (const ColorVertex& v : {corner(left, top), corner(right, top), corner(right, bottom),
                                         corner(left, top), corner(right, bottom), corner(left, bottom)})
                grid.push_back(v);
        }
    }
    ASSERT_GE(grid.size() / 3, 32768u);
    const auto inverted = [](UINT x, UINT y) { return ~PatternTexel(x, y); };
    const auto differences = [&](const auto& texel) {
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        size_t count = 0;
        for (UINT y = 0; y < kHeight; ++y) {
            for (UINT x = 0; x < kWidth; ++x)
                count += PixelAt(pixels, x, y) != texel(x, y);
        }
        return count;
    };
    ComPtr<IDirect3DTexture9> first = MakeTexture(kWidth, kHeight, PatternTexel);
    ComPtr<IDirect3DTexture9> second = MakeTexture(kWidth, kHeight, inverted);
    device->SetTexture(0, first.get());
    ASSERT_EQ(DrawList(grid), D3D_OK);
    EXPECT_EQ(differences(PatternTexel), 0u) << "the first texture";
    device->SetTexture(0, second.get());
    ASSERT_EQ(DrawList(grid), D3D_OK);
    EXPECT_EQ(differences(inverted), 0u) << "another texture of the same size";

    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(first->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const auto rewritten = [](UINT x, UINT y) { return PatternTexel(y, x) ^ 0x5A5A5A5Au; };
    for (UINT y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch);
        for (UINT x = 0; x < kWidth; ++x)
            row[x] = rewritten(x, y);
    }
    first->UnlockRect(0);
    device->SetTexture(0, first.get());
    ASSERT_EQ(DrawList(grid), D3D_OK);
    EXPECT_EQ(differences(rewritten), 0u) << "the first texture rewritten";
    device->SetTexture(0, nullptr);
}

TEST_F(Rasterizer, ADrawAfterOneAtTheSamePlacesFillsItsOwnTriangles)
{
    // A grid of cells of 6 x 5 pixels, every other cell wound the other way, its corners with texture coordinates of
    // their own (cells this small and of one colour take the rasteriser's loop for small triangles), seen in a
    // perspective where w grows with z; each case draws it and then a second
    // draw at or near its places, each twice. Both draws must give the bytes they give after an unrelated draw,
    // whatever the one before left behind.
    constexpr UINT kWidth = 60;
    constexpr UINT kHeight = 40;
    IDirect3DDevice9* device = MakeDevice(kWidth, kHeight);
    UseClipSpace();
    D3DXMATRIX perspective, identity;
    D3DXMatrixTranslation(&identity, 0, 0, 0);
    D3DXMatrixTranslation(&perspective, 0, 0, 0);
    perspective.m[2][3] = 0.5f;
    perspective.m[3][3] = 0.75f;
    device->SetTransform(D3DTS_PROJECTION, &perspective);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    ComPtr<IDirect3DTexture9> texture = MakeTexture(64, 64, PatternTexel);
    device->SetTexture(0, texture.get());
    // `shift` moves every texture coordinate; `last_x` is the last corner's x in pixels.
    const auto grid = [&](float shift, double last_x) {
        std::vector<ColorVertex> vertices;
        for (UINT top = 0; top < kHeight; top += 5) {
            for (UINT left = 0; left < kWidth; left += 6) {
                const auto corner = [&](double x, double y) {
                    return ColorVertex{ClipX(x), ClipY(y), 0.5f, 0xFFFFFFFFu, float(x) / 50 + shift, float(y) / 30};
                };
                const ColorVertex a = corner(left, top), b = corner(left + 6, top), c = corner(left + 6, top + 5),
                                  d = corner(left, top + 5);
                if ((left / 6 + top / 5) % 2)
                    vertices.insert(vertices.end(), {a, b, c, a, c, d});
                else
                    vertices.insert(vertices.end(), {a, c, b, a, d, c});
            }
        }
        vertices.back().x = ClipX(last_x);
        return vertices;
    };
    const std::vector<ColorVertex> plain = grid(0, 0);
    const auto draw = [&](const std::vector<ColorVertex>& vertices, D3DCULL cull, const D3DXMATRIX& world) {
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetRenderState(D3DRS_CULLMODE, cull);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0);
        EXPECT_EQ(DrawList(vertices), D3D_OK);
    };
    struct Case {
        const char* name;
        std::vector<ColorVertex> second;
        D3DCULL firstCull;
        D3DCULL secondCull;
        D3DXMATRIX secondWorld;
    };
    std::vector<ColorVertex> fewer = plain;
    fewer.resize(fewer.size() - 3);
    std::vector<ColorVertex> nearer = plain;
    nearer[100].z = 0.6f;
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 1.0f / kWidth, 0, 0);
    const Case cases[] = {
        {"the same places, other texture coordinates", grid(0.37f, 0), D3DCULL_CCW, D3DCULL_CCW, identity},
        {"the same places, another cull mode", plain, D3DCULL_NONE, D3DCULL_CCW, identity},
        {"the same places, the other cull mode", plain, D3DCULL_CCW, D3DCULL_CW, identity},
        {"the same corners, the world moved by half a pixel", plain, D3DCULL_NONE, D3DCULL_NONE, moved},
        {"one corner a pixel further", grid(0, 1), D3DCULL_NONE, D3DCULL_NONE, identity},
        {"one corner nearer the eye", nearer, D3DCULL_NONE, D3DCULL_NONE, identity},
        {"one corner past the left side", grid(0, -9), D3DCULL_NONE, D3DCULL_NONE, identity},
        {"one triangle fewer", fewer, D3DCULL_NONE, D3DCULL_NONE, identity},
    };
    // As many corners as the grid has, each somewhere else: a draw after it starts from nothing it could keep.
    std::vector<ColorVertex> unrelated = plain;
    for (ColorVertex& vertex : unrelated) {
        vertex.x *= 0.5f;
        vertex.y *= 0.75f;
        vertex.z = 0.25f;
    }
    const auto alone = [&](const std::vector<ColorVertex>& vertices, D3DCULL cull, const D3DXMATRIX& world) {
        draw(unrelated, D3DCULL_NONE, identity);
        draw(vertices, cull, world);
        return ReadBackBuffer();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> first = alone(plain, c.firstCull, identity);
        const std::vector<uint32_t> second = alone(c.second, c.secondCull, c.secondWorld);
        // Each drawn twice: a draw may keep what it worked out for the next one.
        draw(unrelated, D3DCULL_NONE, identity);
        for (int time = 1; time <= 2; ++time) {
            draw(plain, c.firstCull, identity);
            EXPECT_EQ(PixelsDiffering(ReadBackBuffer(), first), 0u) << "the first draw, time " << time;
        }
        for (int time = 1; time <= 2; ++time) {
            draw(c.second, c.secondCull, c.secondWorld);
            EXPECT_EQ(PixelsDiffering(ReadBackBuffer(), second), 0u) << "the second draw, time " << time;
        }
    }
    device->SetTexture(0, nullptr);
}

TEST_F(Rasterizer, ResetDrawsAsANewDeviceAndRefusesOtherSizes)
{
    constexpr UINT kWidth = 96;
    constexpr UINT kHeight = 64;
    // A tilted, textured, blended quad drawn with whatever states the device holds besides the ones set here.
    const auto draw_scene = [&](IDirect3DDevice9* device, IDirect3DTexture9* texture) {
        UseTransitionCamera(device, kWidth, kHeight);
        device->SetTexture(0, texture);
        const float h = kHeight / 2.0f, w = kWidth / 2.0f;
        EXPECT_EQ(DrawList({{-w, h, 5, 0x80FFFFFFu, -0.2f, 0},
                            {w, h, -5, 0x80FFFFFFu, 1.3f, 0},
                            {w, -h, 0, 0x80FFFFFFu, 1.3f, 1},
                            {-w, h, 5, 0x80FFFFFFu, -0.2f, 0},
                            {w, -h, 0, 0x80FFFFFFu, 1.3f, 1},
                            {-w, -h, 10, 0x80FFFFFFu, -0.2f, 1}}),
                  D3D_OK);
        device->SetTexture(0, nullptr);
    };
    IDirect3DDevice9* device = MakeDevice(kWidth, kHeight);
    ComPtr<IDirect3DTexture9> texture = MakeTexture(13, 11, PatternTexel);
    draw_scene(device, texture.get());
    const std::vector<uint32_t> fresh = ReadBackBuffer();
    EXPECT_GT(fresh.size() - CountOf(fresh, 0), 3000u);

    // Every state a transition sets, away from its default.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    D3DXMATRIX turned;
    D3DXMatrixRotationY(&turned, 0.4f);
    device->SetTransform(D3DTS_WORLD, &turned);
    device->SetTexture(0, texture.get());

    D3DPRESENT_PARAMETERS other_size = Parameters(kWidth + 1, kHeight);
    EXPECT_EQ(device->Reset(&other_size), D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS no_depth = Parameters(kWidth, kHeight, false);
    EXPECT_EQ(device->Reset(&no_depth), D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS same = Parameters(kWidth, kHeight);
    ASSERT_EQ(device->Reset(&same), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    draw_scene(device, texture.get());
    EXPECT_TRUE(ReadBackBuffer() == fresh);
}
