// No filter writes outside its picture, from 1 x 1 up to 4000 x 3000: memory of exactly the picture's size
// (the address sanitizer build sees any stray access) and rows with padding between guard bytes.
#include "TintmillTestSupport.h"

#include <algorithm>

namespace {

using FilterBounds = TintmillLibrary;

constexpr uint8_t kGuard = 0xA5;
constexpr int kGuardBytes = 64;
constexpr int kRowPadding = 12;

// The defaults, and the values that reach furthest (radius and cell 99, strongest everything).
const FilterParams kDefaults = {0, {0, 0, 0, 0}};
const FilterParams kFurthest = {4, {99, 99, 99, 99}};

// width x height pixels in rows of width x 4 + kRowPadding bytes, with guard bytes before, after and in the
// padding of each row.
class GuardedPicture {
public:
    GuardedPicture(int width, int height)
        : m_width(width),
          m_height(height),
          m_stride(width * 4 + kRowPadding),
          m_bytes(size_t(kGuardBytes) * 2 + size_t(m_stride) * height, kGuard)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width * 4; ++x)
                Bits()[size_t(y) * m_stride + x] = uint8_t(x * 7 + y * 13);
        }
        m_bitmap.Instance(width, height, Gdiplus::PixelFormat32bppARGB, m_stride, Bits());
    }

    CBitMapEx* Bitmap() { return &m_bitmap; }
    // The first guard byte that changed, or -1.
    long ChangedGuard() const
    {
        for (size_t i = 0; i < m_bytes.size(); ++i) {
            const long offset = long(i) - kGuardBytes;
            const bool in_pixels = offset >= 0 && offset < long(m_stride) * m_height && offset % m_stride < m_width * 4;
            if (!in_pixels && m_bytes[i] != kGuard)
                return long(i);
        }
        return -1;
    }

private:
    uint8_t* Bits() { return m_bytes.data() + kGuardBytes; }

    int m_width;
    int m_height;
    int m_stride;
    std::vector<uint8_t> m_bytes;
    CBitMapEx m_bitmap;
};

TEST_F(FilterBounds, SmallPicturesOfEveryShape)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 5}, {17, 13}, {100, 3}, {3, 100}};
    for (uint32_t row = 0; row < uint32_t(m_count()); ++row) {
        for (const auto& [width, height] : sizes) {
            for (const FilterParams* params : {&kDefaults, &kFurthest}) {
                SCOPED_TRACE(Utf8(Row(row).Name) + " " + std::to_string(width) + "x" + std::to_string(height) +
                             (params == &kDefaults ? " defaults" : " furthest"));
                Picture exact(width, height, std::vector<uint32_t>(size_t(width) * height, 0xFF336699u));
                Row(row).Apply(exact.Bitmap(), params);
                GuardedPicture guarded(width, height);
                Row(row).Apply(guarded.Bitmap(), params);
                EXPECT_EQ(guarded.ChangedGuard(), -1);
            }
        }
    }
}

// One test per row: each is a few seconds under the sanitizers, too long for a single test to hold them all.
class FullSizePhoto : public FilterBounds, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FullSizePhoto, StaysInsideThePicture)
{
    constexpr int kWidth = 4000;
    constexpr int kHeight = 3000;
    ASSERT_LT(GetParam(), uint32_t(m_count()));
    SCOPED_TRACE(Utf8(Row(GetParam()).Name));
    GuardedPicture guarded(kWidth, kHeight);
    Row(GetParam()).Apply(guarded.Bitmap(), &kFurthest);
    EXPECT_EQ(guarded.ChangedGuard(), -1);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, FullSizePhoto, ::testing::Range(0u, 13u));

} // namespace
