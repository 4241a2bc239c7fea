// The file type pictures on a screen at scale factor 2. The lists hold pictures of their own size in pixels, which
// the window shows enlarged by the screen's factor: the theme's picture of that size, not its picture for twice
// the size smoothed down to it (and then enlarged again on the screen, blurred on both ways).
#include <platform/testing/GuiTestKit.h>
#include <platform/win32/ShellIcons.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of the two pixels' channels, alpha included (drawing a half-transparent pixel onto
// nothing may round it by a level).
int Distance(QRgb a, QRgb b)
{
    int largest = 0;
    for (int shift : {0, 8, 16, 24})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

class ShellIconsAtScaleTwo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The factor is the application's for its whole life: this program makes its application at 2.
        setenv("QT_SCALE_FACTOR", "2", 1);
        testkit::EnsureGuiApplication();
    }
};

TEST_F(ShellIconsAtScaleTwo, AFileTypePictureIsTheThemesPictureOfItsOwnSize)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        const FileTypePicture picture = FileTypeIcon(u"image-x-generic", size);
        if (!picture.fromTheme)
            GTEST_SKIP() << "no icon theme with image-x-generic is installed";
        ASSERT_EQ(picture.pixels.size(), size_t(size) * size_t(size));
        const QImage own = QIcon::fromTheme(QStringLiteral("image-x-generic"))
                               .pixmap(QSize(size, size), 1.0)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(own.size(), QSize(size, size)) << "the theme has a picture of this size";
        size_t differing = 0;
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(own.constScanLine(y));
            for (int x = 0; x < size; ++x)
                differing += Distance(picture.pixels[size_t(y) * size_t(size) + size_t(x)], row[x]) > 2 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << "pixels unlike the theme's own " << size << " px picture";
    }
}

} // namespace
