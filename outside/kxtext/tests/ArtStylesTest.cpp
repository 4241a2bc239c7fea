/*
 * Checks the drawing of styled text against the plain text drawing and against the preview
 * pictures that ship with the styles. A helper builds a text block that differs between tests only
 * in its style name, DrawArtTextImage renders it, and the result is compared pixel by pixel or by
 * size. The quads are set by separate calls before a drawing, so the order of those calls matters.
 * The preview test draws nothing and needs TOVARI_PROGRAM_DIR in the environment.
 */
#include <outside/kxtext/KxTextInternal.h>
#include <resources/ResourcePaths.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

struct PictureDeleter {
    void operator()(DIImageRec* image) const { DIDestroy(image); }
};
using Picture = std::unique_ptr<DIImageRec, PictureDeleter>;

ArtTextBlock Block(std::u16string_view style)
{
    // The braces zero the whole block, and the copies below bring no terminator, so these zeros
    // are what ends each name and text.
    ArtTextBlock block{};
    const std::u16string_view text = u"Art";
    std::copy(text.begin(), text.end(), block.Text.Text);
    const std::u16string_view font = u"DejaVu Sans";
    std::copy(font.begin(), font.end(), block.Text.FontName);
    block.Text.Color = 0x00FF8000;
    block.Text.Size = 30;
    std::copy(style.begin(), style.end(), block.Style.Name);
    return block;
}

std::vector<uint32_t> PixelsOf(HDIIMAGE image)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < DIGetHeight(image); ++y) {
        for (int x = 0; x < DIGetWidth(image); ++x) {
            Gdiplus::Color color;
            image->Bitmap->GetPixel(x, y, &color);
            pixels.push_back(color.GetValue());
        }
    }
    return pixels;
}

} // namespace

TEST(ArtStyles, UnknownNameDrawsPlainTextAndKnownOnesDiffer)
{
    const ArtTextBlock unknown = Block(u"No Such Style");
    Picture art(DICreate());
    Picture plain(DICreate());
    ASSERT_TRUE(DrawArtTextImage(art.get(), &unknown));
    ASSERT_TRUE(DrawTextImage(plain.get(), &unknown.Text, nullptr));
    EXPECT_EQ(PixelsOf(art.get()), PixelsOf(plain.get()));

    for (const kxtext::ArtStyle& style : kxtext::ArtStyles()) {
        SCOPED_TRACE(QString::fromUtf16(style.name).toStdString());
        const ArtTextBlock styled = Block(style.name);
        Picture picture(DICreate());
        ASSERT_TRUE(DrawArtTextImage(picture.get(), &styled));
        // The lists carry no width or height, so a style that only changes the picture's size
        // counts as different too.
        EXPECT_NE(PixelsOf(picture.get()), PixelsOf(plain.get()));
    }
}

TEST(ArtStyles, ArtQuadIsSeparateFromTheTextQuad)
{
    // Corners run top-left, bottom-left, top-right, bottom-right. The largest coordinates, 199 and
    // 59, are themselves pixels, hence a picture of 200 x 60.
    const int32_t quad[8] = {0, 0, 0, 59, 199, 0, 199, 59};
    const ArtTextBlock block = Block(u"Gold");
    SetTextQuad(quad);
    Picture unbent(DICreate());
    ASSERT_TRUE(DrawArtTextImage(unbent.get(), &block));
    EXPECT_NE(DIGetWidth(unbent.get()), 200);
    // Cleared so that only the art quad can shape the second drawing.
    SetTextQuad(nullptr);
    SetArtTextQuad(quad);
    Picture bent(DICreate());
    ASSERT_TRUE(DrawArtTextImage(bent.get(), &block));
    EXPECT_EQ(DIGetWidth(bent.get()), 200);
    EXPECT_EQ(DIGetHeight(bent.get()), 60);
}

TEST(ArtStyles, EveryStyleHasItsPreviewInTheProgramFolder)
{
    const char* program_folder = std::getenv("TOVARI_PROGRAM_DIR");
    ASSERT_NE(program_folder, nullptr);
    for (const kxtext::ArtStyle& style : kxtext::ArtStyles()) {
        const QString path = QString::fromLocal8Bit(program_folder) + u'/' + QString::fromUtf16(kResArtStyleFolder) +
                             u'/' + QString::fromUtf16(style.name) + QStringLiteral(".bmp");
        SCOPED_TRACE(path.toStdString());
        const QImage preview(path);
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(preview.size(), QSize(96, 64));
        // Lightness runs to 255, so two white points give 510; a sum under 500 needs at least one
        // of them below 250.
        EXPECT_LT(preview.pixelColor(48, 32).lightness() + preview.pixelColor(30, 32).lightness(), 2 * 250)
            << "something is drawn in the middle";
    }
}
