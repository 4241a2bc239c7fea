// The D3DX matrices against values worked by hand, and the sizes D3DXCreateTexture gives under each caps.
#include "DeviceFixture.h"

#include <cmath>

namespace {

struct Point {
    double x, y, z, w;
};

// (x, y, z, 1) times the matrix, as the pipeline takes a row vector.
Point Apply(const D3DXMATRIX& matrix, double x, double y, double z)
{
    const double in[4] = {x, y, z, 1};
    double out[4];
    for (int column = 0; column < 4; ++column) {
        out[column] = 0;
        for (int row = 0; row < 4; ++row)
            out[column] += in[row] * matrix.m[row][column];
    }
    return {out[0], out[1], out[2], out[3]};
}

void ExpectPoint(const Point& actual, double x, double y, double z, double w = 1)
{
    EXPECT_NEAR(actual.x, x, 1e-4);
    EXPECT_NEAR(actual.y, y, 1e-4);
    EXPECT_NEAR(actual.z, z, 1e-4);
    EXPECT_NEAR(actual.w, w, 1e-6);
}

} // namespace

TEST(D3DXMatrix, RotationsTurnAsTheirFormulasSay)
{
    D3DXMATRIX matrix;
    // A quarter turn about x takes y to z and z to -y.
    D3DXMatrixRotationX(&matrix, 1.5707963f);
    ExpectPoint(Apply(matrix, 1, 2, 3), 1, -3, 2);
    // About y: x to -z and z to x.
    D3DXMatrixRotationY(&matrix, 1.5707963f);
    ExpectPoint(Apply(matrix, 1, 2, 3), 3, 2, -1);
    // 60 degrees about y: (x cos a + z sin a, y, -x sin a + z cos a).
    D3DXMatrixRotationY(&matrix, 1.0471976f);
    ExpectPoint(Apply(matrix, 2, 0, 0), 1, 0, -std::sqrt(3.0));
    EXPECT_FLOAT_EQ(matrix.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(matrix.m[2][0], std::sqrt(3.0f) / 2);
    EXPECT_EQ(matrix.m[3][3], 1.0f);
    // A half turn in single precision is -1 on the diagonal, exactly.
    D3DXMatrixRotationX(&matrix, 3.1415927f);
    EXPECT_EQ(matrix.m[1][1], -1.0f);
    EXPECT_EQ(matrix.m[2][2], -1.0f);
}

TEST(D3DXMatrix, TranslationAndProductApplyTheLeftFactorFirst)
{
    D3DXMATRIX move, turn, product;
    D3DXMatrixTranslation(&move, 10, 20, 30);
    ExpectPoint(Apply(move, 1, 2, 3), 11, 22, 33);
    D3DXMatrixRotationY(&turn, 1.5707963f);
    // Move, then turn: (11, 22, 33) turned about y is (33, 22, -11).
    ExpectPoint(Apply(*D3DXMatrixMultiply(&product, &move, &turn), 1, 2, 3), 33, 22, -11);
    // Turn, then move: (3, 2, -1) moved.
    ExpectPoint(Apply(*D3DXMatrixMultiply(&product, &turn, &move), 1, 2, 3), 13, 22, 29);
    // The output may be one of the inputs.
    D3DXMatrixMultiply(&move, &move, &turn);
    ExpectPoint(Apply(move, 1, 2, 3), 33, 22, -11);
}

TEST(D3DXMatrix, LookAtAndPerspectiveShowTheFrameAtThePicturePlane)
{
    // The camera of the transitions for a 720 x 480 frame.
    const double distance = 240.0 / static_cast<float>(std::tan(static_cast<double>(0.39269909f)));
    const D3DXVECTOR3 eye = {{0, 0, static_cast<float>(-distance)}};
    const D3DXVECTOR3 at = {{0, 0, 0}};
    const D3DXVECTOR3 up = {{0, 1, 0}};
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // Looking down +z from (0, 0, -d): a translation by d along z.
    ExpectPoint(Apply(view, 5, 6, 7), 5, 6, 7 + distance);
    EXPECT_NEAR(distance, 579.411, 1e-3);

    D3DXMatrixPerspectiveFovLH(&projection, 0.78539819f, 1.5f, 1.0f, 5000.0f);
    // yScale = 1 / tan(pi / 8) = 2.4142136, xScale = yScale / 1.5; depth 5000 / 4999 and -5000 / 4999.
    EXPECT_FLOAT_EQ(projection.m[1][1], 2.4142136f);
    EXPECT_FLOAT_EQ(projection.m[0][0], 2.4142136f / 1.5f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 5000.0f / 4999.0f);
    EXPECT_FLOAT_EQ(projection.m[3][2], -5000.0f / 4999.0f);
    EXPECT_EQ(projection.m[2][3], 1.0f);
    EXPECT_EQ(projection.m[3][3], 0.0f);

    D3DXMATRIX both;
    D3DXMatrixMultiply(&both, &view, &projection);
    // The frame's corner at z = 0 lands on the corner of the clip square; the near and far planes at 0 and 1
    // (within the single precision of the product, some 5e-5 of a unit of view depth).
    const Point corner = Apply(both, 360, 240, 0);
    EXPECT_NEAR(corner.x / corner.w, 1.0, 1e-6);
    EXPECT_NEAR(corner.y / corner.w, 1.0, 1e-6);
    const Point near_point = Apply(both, 0, 0, 1 + eye.z);
    EXPECT_NEAR(near_point.z / near_point.w, 0.0, 1e-4);
    const Point far_point = Apply(both, 0, 0, 5000 + eye.z);
    EXPECT_NEAR(far_point.z / far_point.w, 1.0, 1e-4);
}

using D3DXTexture = DeviceFixture;

TEST_F(D3DXTexture, TakesTheSizeTheDeviceAllows)
{
    struct Case {
        const char* name;
        d3d9_testing::TextureCaps caps;
        UINT width, height;
        UINT expected_width, expected_height;
    };
    const Case cases[] = {
        {"any size", d3d9_testing::TextureCaps::NonPowerOfTwo, 720, 576, 720, 576},
        {"zero counts as one", d3d9_testing::TextureCaps::NonPowerOfTwo, 0, 3, 1, 3},
        {"square power of two", d3d9_testing::TextureCaps::SquarePowerOfTwo, 720, 576, 1024, 1024},
        {"square power of two, tall", d3d9_testing::TextureCaps::SquarePowerOfTwo, 3, 130, 256, 256},
        {"already a power of two", d3d9_testing::TextureCaps::SquarePowerOfTwo, 64, 64, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d3d9_testing::SetTextureCaps(c.caps);
        MakeDevice(8, 8);
        ComPtr<IDirect3DTexture9> texture;
        ASSERT_EQ(
            D3DXCreateTexture(m_device.get(), c.width, c.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.put()),
            D3D_OK);
        D3DSURFACE_DESC description = {};
        ASSERT_EQ(texture->GetLevelDesc(0, &description), D3D_OK);
        EXPECT_EQ(description.Width, c.expected_width);
        EXPECT_EQ(description.Height, c.expected_height);
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_GE(UINT(locked.Pitch), c.expected_width * 4);
        EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[0], 0u) << "new textures are transparent black";
        texture->UnlockRect(0);
    }
}

TEST_F(D3DXTexture, RefusesWhatItDoesNotMake)
{
    MakeDevice(8, 8);
    ComPtr<IDirect3DTexture9> texture;
    EXPECT_EQ(D3DXCreateTexture(m_device.get(), 8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.put()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(m_device.get(), 8, 8, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, texture.put()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(m_device.get(), 8193, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.put()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(nullptr, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.put()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture.get(), nullptr);
}
