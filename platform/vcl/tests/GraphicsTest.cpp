// Bitmaps, icons and pictures: monochrome conversion, copies, transparent drawing, the program's bitmaps with
// mapped colours, the format registered for an extension, pattern brushes and brush copies.
#include <platform/gdi/Icons.h>
#include <platform/testing/CapturedDiagnostics.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TIcon.h>
#include <platform/vcl/TPicture.h>
#include <platform/win32/Text.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Bitmaps are registered and looked up by this handle together with a name, so both calls must
// pass the same one.
HINSTANCE const kProgram = reinterpret_cast<HINSTANCE>(0x1000);

class Graphics : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
};

TEST_F(Graphics, MonochromeKeepsWhiteAndDarkensTheRest)
{
    TBitmap bitmap;
    bitmap.SetSize(4, 2);
    bitmap.Canvas()->SetPixels(0, 0, clRed);
    bitmap.Canvas()->SetPixels(1, 0, clWhite);
    bitmap.SetMonochrome(true);
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.PixelFormat(), pf1bit);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), TColor(RGB(0, 0, 0)));
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), TColor(RGB(255, 255, 255)));
    // Asks GDI about the handle itself, so the bitmap must really hold one bit per pixel and not
    // just report pf1bit.
    BITMAP info{};
    GetObjectW(bitmap.Handle(), sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Going back to colour does not bring back what was lost: white stays white, and the red pixel
    // has already become black.
    bitmap.SetMonochrome(false);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), TColor(RGB(255, 255, 255)));
}

TEST_F(Graphics, AssignCopiesThePixelsAndResizingKeepsThem)
{
    TBitmap source;
    source.SetSize(3, 3);
    source.Canvas()->SetPixels(2, 2, clBlue);
    int changes = 0;
    TBitmap copy;
    copy.OnChange = [&](TObject*) { ++changes; };
    copy.Assign(&source);
    // At least one, since the number of notifications an Assign sends is not part of the contract.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 2), clBlue);
    // Changing the source after the copy shows whether the two still share pixels.
    source.Canvas()->SetPixels(2, 2, clLime);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 2), clBlue) << "a copy, not a share";
    // From 3 by 3 to 5 by 2: the bottom row goes, with the blue pixel in it, and two columns are
    // added. (2, 1) is a pixel that was kept, (4, 0) a new one.
    copy.SetSize(5, 2);
    EXPECT_EQ(copy.Canvas()->Pixels(2, 1), TColor(RGB(255, 255, 255)));
    EXPECT_EQ(copy.Canvas()->Pixels(4, 0), TColor(RGB(255, 255, 255))) << "new pixels are white";
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

TEST_F(Graphics, ATransparentBitmapLeavesItsTransparentColourOut)
{
    TBitmap sprite;
    sprite.SetSize(2, 2);
    sprite.Canvas()->Brush()->SetColor(clFuchsia);
    sprite.Canvas()->FillRect(TRect(0, 0, 2, 2));
    // The only pixel that differs from the fuchsia ground; the bottom-left one stays fuchsia and
    // so names the transparent colour.
    sprite.Canvas()->SetPixels(1, 0, clRed);
    TBitmap target;
    target.SetSize(4, 4);
    target.Canvas()->Brush()->SetColor(clGreen);
    target.Canvas()->FillRect(TRect(0, 0, 4, 4));

    sprite.SetTransparent(true);
    EXPECT_EQ(sprite.TransparentColor(), clFuchsia) << "the bottom-left pixel";
    // Drawn at (1, 1), the red sprite pixel (1, 0) lands on (2, 1), while the fuchsia ones at (0,
    // 0) and (1, 1) leave the green at (1, 1) and (2, 2).
    target.Canvas()->Draw(1, 1, &sprite);
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clGreen);
    EXPECT_EQ(target.Canvas()->Pixels(2, 1), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(2, 2), clGreen);

    sprite.SetTransparent(false);
    // Each sprite pixel covers a 2 by 2 block, so (0, 3) comes from the bottom-left pixel, now
    // painted, and (3, 0) from the red one.
    target.Canvas()->StretchDraw(TRect(0, 0, 4, 4), &sprite);
    EXPECT_EQ(target.Canvas()->Pixels(0, 3), clFuchsia);
    EXPECT_EQ(target.Canvas()->Pixels(3, 0), clRed) << "stretched";
}

TEST_F(Graphics, ProgramBitmapsLoadByNameAndMapTheirColours)
{
    RegisterProgramBitmap(kProgram, u"CHECKS", 2, 1, {0xFFC0C0C0u, 0xFF000000u});
    TBitmap bitmap;
    bitmap.LoadFromResourceName(kProgram, u"CHECKS");
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clSilver);

    // The arrays go in pairs, from[i] being replaced by to[i], and the last argument of
    // CreateMappedRes is their common length.
    const TColor from[] = {clSilver, clBlack};
    const TColor to[] = {clBtnFace, clBtnText};
    TBitmap mapped;
    mapped.SetHandle(CreateMappedRes(kProgram, u"CHECKS", from, to, 2));
    // clBtnFace and clBtnText name system colours, while a pixel holds a plain RGB value, so they
    // are resolved before comparing.
    EXPECT_EQ(mapped.Canvas()->Pixels(0, 0), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(mapped.Canvas()->Pixels(1, 0), TColor(ColorToRGB(clBtnText)));

    CapturedDiagnostics said;
    // The bitmap still holds CHECKS here, so a failed load empties it rather than keeping the old
    // picture; it warns and does not throw.
    bitmap.LoadFromResourceName(kProgram, u"MISSING");
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(said.lines(),
              (std::vector<CapturedDiagnostic>{{DiagnosticLevel::Warning, "vcl", "no bitmap resource 'MISSING'"}}));
    EXPECT_EQ(CreateMappedRes(kProgram, u"MISSING", from, to, 2), nullptr);
}

// A format of a test's own, to see that the picture takes the class registered for the extension.
class TTestGraphic : public TBitmap {
public:
    // Static because the picture creates the graphic itself through the registered factory,
    // leaving the test no instance to ask.
    static inline String LastFile;
    // Opens no file, so the paths given to it need not exist, and the 7 by 5 size shows that this
    // method ran.
    void LoadFromFile(const String& file_name) override
    {
        LastFile = file_name;
        SetSize(7, 5);
    }
};

TEST_F(Graphics, APictureLoadsThroughTheFormatRegisteredForTheExtension)
{
    TempFolder folder;
    const std::string bmp = folder.root() + "/pixel.bmp";
    QImage image(3, 2, QImage::Format_RGB32);
    // Qt and GDI keep red and blue in opposite order, so a missed conversion would turn this blue
    // into red.
    image.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(image.save(QString::fromStdString(bmp), "BMP"));

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.LoadFromFile(ToUtf16(bmp));
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_GE(changes, 1);

    // Registered in lower case and then loaded as ".TST": the extension is matched without regard
    // to case.
    TPicture::RegisterFileFormat(u"tst", u"Test pictures", [] { return std::make_unique<TTestGraphic>(); });
    picture.LoadFromFile(u"/nowhere/a.TST");
    EXPECT_NE(dynamic_cast<TTestGraphic*>(picture.Graphic()), nullptr);
    EXPECT_EQ(TTestGraphic::LastFile, u"/nowhere/a.TST");
    EXPECT_EQ(picture.Width(), 7);

    // An extension nobody registered fails before the current graphic is replaced. A known one
    // fails later and differently: EOSError for a file that is not there, EInvalidGraphic for
    // contents that cannot be read.
    EXPECT_THROW(picture.LoadFromFile(u"/nowhere/a.xyz"), EInvalidGraphic);
    EXPECT_NE(dynamic_cast<TTestGraphic*>(picture.Graphic()), nullptr) << "unchanged after a failure";
    EXPECT_THROW(picture.LoadFromFile(u"/nowhere/missing.bmp"), EOSError);

    EXPECT_THROW(picture.LoadFromFile(folder.write("broken.bmp", "not a picture")), EInvalidGraphic);
}

// The canvas's pixels in rows of one character per pixel: 'r', 'g', 'b', 'w', or '?' for other colours.
std::string Picture(TCanvas* canvas, int width, int height)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        // The break goes between rows only, so the text has no trailing newline and compares
        // directly with literals such as "rbr\nbrb".
        if (y > 0)
            text += '\n';
        for (int x = 0; x < width; ++x) {
            const TColor color = canvas->Pixels(x, y);
            // The match is exact, so a blended or slightly wrong colour shows up as '?'.
            text += color == clRed ? 'r' : color == clLime ? 'g' : color == clBlue ? 'b' : color == clWhite ? 'w' : '?';
        }
    }
    return text;
}

TEST_F(Graphics, AnIconDrawsThroughItsMaskAndKeepsItsSize)
{
    TempFolder folder;
    const std::string png = folder.root() + "/icon.png";
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 0x7F)); // less than half opaque: transparent
    // 0x80 is just on the opaque side and is drawn as pure blue, not blended with the ground.
    image.setPixel(0, 1, qRgba(0, 0, 255, 0x80));
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));

    TIcon icon;
    int changes = 0;
    icon.OnChange = [&](TObject*) { ++changes; };
    icon.LoadFromFile(ToUtf16(png));
    EXPECT_GE(changes, 1);
    EXPECT_EQ(icon.Width(), 2);
    EXPECT_EQ(icon.Height(), 2);
    EXPECT_THROW(icon.SetWidth(4), EInvalidGraphicOperation);

    TBitmap target;
    target.SetSize(4, 4);
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect(TRect(0, 0, 4, 4));
    target.Canvas()->Draw(1, 1, &icon);
    EXPECT_EQ(Picture(target.Canvas(), 4, 4), "gggg\ngrgg\ngbrg\ngggg");
    // Painted over the previous drawing without a refill: the transparent pixel covers the
    // top-right 2 by 2 block, which is still all lime.
    target.Canvas()->StretchDraw(TRect(0, 0, 4, 4), &icon);
    EXPECT_EQ(Picture(target.Canvas(), 4, 4), "rrgg\nrrgg\nbbrr\nbbrr");

    // A copy has its own handle and outlives the original.
    auto copy = std::make_unique<TIcon>();
    copy->Assign(&icon);
    EXPECT_NE(copy->Handle(), icon.Handle());
    EXPECT_EQ(copy->Width(), 2);
    // The handle now belongs to the caller, who has to destroy it; the icon is left empty, and the
    // copy still draws from its own handle.
    const HICON released = icon.ReleaseHandle();
    EXPECT_TRUE(icon.Empty());
    EXPECT_TRUE(DestroyIcon(released));
    target.Canvas()->Draw(0, 0, copy.get());
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clRed);

    // A picture takes an icon file as an icon, and a copy of an icon as another.
    const std::string ico = folder.root() + "/icon.ico";
    ASSERT_TRUE(image.save(QString::fromStdString(ico), "ICO"));
    TPicture picture;
    picture.LoadFromFile(ToUtf16(ico));
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 2);
    // The picture makes its own copy, as the differing handles show, so the caller keeps ownership
    // of the one passed in.
    picture.SetGraphic(copy.get());
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_NE(static_cast<TIcon*>(picture.Graphic())->Handle(), copy->Handle());

    EXPECT_THROW(icon.LoadFromFile(u"/nowhere/missing.png"), EOSError);
    EXPECT_THROW(icon.LoadFromFile(folder.write("broken.png", "not a picture")), EInvalidGraphic);
    // It was already empty since ReleaseHandle, and neither failed load has put anything into it.
    EXPECT_TRUE(icon.Empty()) << "unchanged after a failure";
}

TEST_F(Graphics, APatternBrushFillsWithTheBitmapUntilItIsTakenAway)
{
    TBitmap* checks = AllocPatternBitmap(clRed, clBlue);
    ASSERT_NE(checks, nullptr);
    // The same pointer comes back for the same pair, so the bitmap is shared and callers must not
    // free it.
    EXPECT_EQ(AllocPatternBitmap(clRed, clBlue), checks) << "one bitmap per pair of colours";
    EXPECT_NE(AllocPatternBitmap(clBlue, clRed), checks);
    // The first colour takes the pixels where x + y is even. Order therefore matters, and swapping
    // the colours gives a different bitmap.
    EXPECT_EQ(Picture(checks->Canvas(), 3, 2), "rbr\nbrb");

    TBitmap target;
    target.SetSize(3, 2);
    TCanvas* canvas = target.Canvas();
    canvas->Brush()->SetBitmap(checks);
    canvas->FillRect(TRect(0, 0, 3, 2));
    EXPECT_EQ(Picture(canvas, 3, 2), "rbr\nbrb");

    // Another pattern while the first is selected into the canvas, then none: the brush's colour again.
    canvas->Brush()->SetBitmap(AllocPatternBitmap(clLime, clWhite));
    // Fills the top row only, so the second row still shows the first pattern and the change of
    // brush is visible in one picture.
    canvas->FillRect(TRect(0, 0, 3, 1));
    EXPECT_EQ(Picture(canvas, 3, 2), "gwg\nbrb");
    canvas->Brush()->SetBitmap(nullptr);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, 3, 2));
    EXPECT_EQ(Picture(canvas, 3, 2), "bbb\nbbb");

    TBrush copy;
    copy.Assign(canvas->Brush());
    EXPECT_EQ(copy.Bitmap(), nullptr);
    canvas->Brush()->SetBitmap(checks);
    copy.Assign(canvas->Brush());
    // The same pointer, not a copy of the pixels: a brush refers to its bitmap, which has to
    // outlive every brush using it.
    EXPECT_EQ(copy.Bitmap(), checks);
}

TEST_F(Graphics, BrushCopyPaintsTheChosenColourWithTheBrush)
{
    TBitmap glyph;
    glyph.SetSize(2, 2);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(TRect(0, 0, 2, 2));
    glyph.Canvas()->SetPixels(0, 0, clRed);
    glyph.Canvas()->SetPixels(1, 1, clBlue);

    TBitmap target;
    target.SetSize(4, 4);
    TCanvas* canvas = target.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, 4, 4));
    canvas->Brush()->SetColor(clLime);
    // The glyph is red and fuchsia over fuchsia and blue; its two fuchsia pixels come out in the
    // lime of the brush, and the white frame around the target rectangle is untouched.
    canvas->BrushCopy(TRect(1, 1, 3, 3), &glyph, TRect(0, 0, 2, 2), clFuchsia);
    EXPECT_EQ(Picture(canvas, 4, 4), "wwww\nwrgw\nwgbw\nwwww");

    canvas->Brush()->SetColor(clWhite);
    canvas->BrushCopy(TRect(0, 0, 4, 4), &glyph, TRect(0, 0, 2, 2), clFuchsia);
    EXPECT_EQ(Picture(canvas, 4, 4), "rrww\nrrww\nwwbb\nwwbb") << "stretched";
    // The source is the single fuchsia pixel at (1, 0). The target pixel was red after the
    // stretch, so white proves that the right part of the glyph was read.
    canvas->BrushCopy(TRect(0, 0, 1, 1), &glyph, TRect(1, 0, 2, 1), clFuchsia);
    EXPECT_EQ(canvas->Pixels(0, 0), clWhite) << "from inside the bitmap";

    // The DC keeps the colours the canvas set, which it does not set again for the next text.
    canvas->Font()->SetColor(clBlue);
    // Measuring text makes the canvas put its font colour into the DC, which gives BrushCopy
    // something to preserve; the background is the white set on the brush above.
    canvas->TextExtent(u"x");
    canvas->BrushCopy(TRect(0, 0, 2, 2), &glyph, TRect(0, 0, 2, 2), clFuchsia);
    EXPECT_EQ(GetTextColor(canvas->Handle()), COLORREF(ColorToRGB(clBlue)));
    EXPECT_EQ(GetBkColor(canvas->Handle()), COLORREF(ColorToRGB(clWhite)));
}

} // namespace
