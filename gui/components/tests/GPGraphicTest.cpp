// GDI+ pictures as graphics: formats kept and chosen, sizes, thumbnails, form data with its class-name prefix,
// assignment from bitmaps, registration and the one change notification of every load.
#include <gui/components/GPGraphic.h>

#include <platform/gdi/EmbeddedData.h>
#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TPicture.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace GDIPOBJ;

namespace {

// Opens in binary mode so the bytes come back untranslated. A file that cannot be opened gives an
// empty string, so a comparison means something once both files exist.
std::string ReadAll(const std::u16string& file)
{
    std::ifstream in(QString::fromStdU16String(file).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Asks ffprobe for the codec of the first video stream, which rests on the file's contents. The
// answer ends in a line break, so callers compare with "png\n" and the like; error text is
// discarded, and an unreadable file then shows up as a mismatch.
std::string Codec(const std::u16string& file)
{
    return CommandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 '" +
                         QString::fromStdU16String(file).toStdString() + "' 2>/dev/null");
}

QString Q(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

} // namespace

// Runs a table of class and source pairs through load, format check, save and probe, then looks
// closer at two cases the table cannot show: the JPEG quality setting and a GIF that is saved
// unchanged.
TEST(GPGraphicTest, EachClassSavesItsOwnFormatAndTheBaseKeepsTheLoadedOne)
{
    TempFolder folder;
    // PNG data under a ".jpg" name, a GIF animation and a TIFF.
    ASSERT_TRUE(fixtures::WritePngWithAlpha(Q(folder.path("png-inside.jpg"))));
    ASSERT_TRUE(fixtures::WritePngWithAlpha(Q(folder.path("plain.png"))));
    ASSERT_TRUE(fixtures::WriteAnimatedGif(Q(folder.path("moving.gif")), {0, 20, 50}));
    ASSERT_TRUE(fixtures::WriteTwoPageTiff(Q(folder.path("pages.tif"))));
    // A factory instead of an object, so that a row starts with a fresh picture and nothing is
    // left over from the previous load.
    struct Case {
        std::function<std::unique_ptr<TGPGraphic>()> make;
        const char* source;
        GUID format;
        std::string codec; // of the saved file, by ffprobe
    };
    // The derived classes report their own format whatever was loaded: PNG data in TJPEGImage
    // gives JPEG, a TIFF in TPNGImage gives PNG. The two TGPGraphic rows show the base following
    // its source, once PNG and once GIF. "mjpeg" is ffprobe's name for JPEG data.
    const Case cases[] = {
        {[] { return std::make_unique<TJPEGImage>(); }, "png-inside.jpg", Gdiplus::ImageFormatJPEG, "mjpeg"},
        {[] { return std::make_unique<TGPGraphic>(); }, "plain.png", Gdiplus::ImageFormatPNG, "png"},
        {[] { return std::make_unique<TPNGImage>(); }, "pages.tif", Gdiplus::ImageFormatPNG, "png"},
        {[] { return std::make_unique<TBMPImage>(); }, "plain.png", Gdiplus::ImageFormatBMP, "bmp"},
        {[] { return std::make_unique<TTIFImage>(); }, "plain.png", Gdiplus::ImageFormatTIFF, "tiff"},
        {[] { return std::make_unique<TGIFImage>(); }, "plain.png", Gdiplus::ImageFormatGIF, "gif"},
        {[] { return std::make_unique<TGPGraphic>(); }, "moving.gif", Gdiplus::ImageFormatGIF, "gif"},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::unique_ptr<TGPGraphic> graphic = c.make();
        graphic->LoadFromFile(folder.path(c.source));
        // Checked straight after the load, so the format is settled before any save.
        EXPECT_EQ(graphic->ImageFormat(), c.format);
        // The names run from "saved0" to "saved6" without an extension, so the format written
        // cannot come from the file name. The counter also keeps rows with the same source from
        // overwriting each other.
        const std::u16string target = folder.path("saved" + std::to_string(saved++));
        graphic->SaveToFile(target);
        EXPECT_EQ(Codec(target), c.codec + "\n");
    }
    // The JPEG class saves at quality 90: a picture saved at 30 is smaller.
    TJPEGImage jpeg;
    // The source is PNG, so both saves below have to encode, and the quality is the one thing that
    // differs between them.
    jpeg.LoadFromFile(folder.path("plain.png"));
    EXPECT_EQ(jpeg.JpegQuality, 90);
    jpeg.SaveToFile(folder.path("q90.jpg"));
    jpeg.JpegQuality = 30;
    jpeg.SaveToFile(folder.path("q30.jpg"));
    // The comparison is strict: if the quality were ignored, both files would have the same size
    // and this would fail.
    EXPECT_GT(ReadAll(folder.path("q90.jpg")).size(), ReadAll(folder.path("q30.jpg")).size());

    // A loaded GIF saved as GIF is its own bytes.
    TGIFImage gif;
    gif.LoadFromFile(folder.path("moving.gif"));
    gif.SaveToFile(folder.path("again.gif"));
    // Comparing whole files is stricter than probing the codec: it also covers the frames and
    // their timing, which decoding and encoding again could change.
    EXPECT_EQ(ReadAll(folder.path("again.gif")), ReadAll(folder.path("moving.gif")));
}

// Takes a true-colour bitmap through a GIF picture to a file and back into a bitmap. An outside
// decoder reads the file, so the result does not rest on the GIF class judging itself.
TEST(GPGraphicTest, ABitmapAssignedToAGifIsQuantized)
{
    TempFolder folder;
    TBitmap bitmap;
    bitmap.SetSize(40, 30);
    // Red depends on x alone and green on y alone, so the 40 x 30 pixels have 1200 different
    // colours. That is far more than the 256 a GIF palette holds, so the colours must be reduced.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            bitmap.Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(x * 6, y * 8, (x * y) % 256)));
    }
    TGIFImage gif;
    gif.Assign(&bitmap);
    EXPECT_EQ(gif.Width(), 40);
    EXPECT_EQ(gif.Height(), 30);
    gif.SaveToFile(folder.path("bitmap.gif"));
    // Naming the format makes Qt read the file as GIF instead of picking a decoder itself.
    const QImage decoded(Q(folder.path("bitmap.gif")), "gif");
    ASSERT_EQ(decoded.size(), QSize(40, 30));
    // QImage counts palette entries here and gives 0 for an image without a palette, so this is an
    // upper bound only.
    EXPECT_LE(decoded.colorCount(), 256);
    EXPECT_EQ(Codec(folder.path("bitmap.gif")), "gif\n");

    // Back into a bitmap: the pixels go over.
    TBitmap copy;
    gif.AssignTo(&copy);
    EXPECT_EQ(copy.Width(), 40);
    // Pixel (0, 0) was painted RGB(0, 0, 0), and the check needs that black to come through the
    // palette exactly. Other pixels may be shifted by the colour reduction, so they are not
    // compared.
    EXPECT_EQ(copy.Canvas()->Pixels(0, 0), bitmap.Canvas()->Pixels(0, 0));
}

// An empty picture can be given a size once, one dimension at a time; after that its size is
// fixed. The second half covers the pixel-format codes and their effect on the image made this
// way.
TEST(GPGraphicTest, SizesOfEmptyAndLoadedPictures)
{
    TempFolder folder;
    TGPGraphic blank;
    TGPGraphic sharing;
    // Assigned while both are empty, so that the checks below can tell whether sizing one of them
    // reaches the other.
    sharing.Assign(&blank);
    blank.SetWidth(20);
    EXPECT_TRUE(blank.Empty());
    // The second dimension completes the size, and the 20 x 10 image now exists. Until then the
    // width was merely remembered, which is why the picture still counted as empty above.
    blank.SetHeight(10);
    ASSERT_FALSE(blank.Empty());
    // No format code was set on this picture, so this is the default; the indexed picture at the
    // end shows the other case.
    EXPECT_EQ(blank.GetImage()->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
    EXPECT_EQ(blank.GetImage()->GetWidth(), 20u);
    // The new image belongs to the sized picture alone; the one that was assigned from it stays
    // empty.
    EXPECT_TRUE(sharing.Empty());
    EXPECT_EQ(sharing.Width(), 0);
    try {
        // An image exists now, so a new width is refused, as is a new height below. The message is
        // compared letter for letter, including its capital in "This".
        blank.SetWidth(5);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphicOperation& error) {
        EXPECT_EQ(error.Message, u"Cannot change the size of This image type");
    }
    EXPECT_THROW(blank.SetHeight(5), EInvalidGraphicOperation);

    // The pixel-format table both ways, and a blank picture of a code's format.
    EXPECT_EQ(GPPixelFormatToCode(Gdiplus::PixelFormat8bppIndexed), 3);
    EXPECT_EQ(GPPixelFormatToCode(Gdiplus::PixelFormat16bppRGB565), 5);
    EXPECT_EQ(GPPixelFormatToCode(Gdiplus::PixelFormat64bppARGB), 8);
    EXPECT_EQ(CodeToGPPixelFormat(4), Gdiplus::PixelFormat16bppRGB555);
    // The high bit is ignored: 0x80 | 6 is 0x86, and the lookup still uses code 6.
    EXPECT_EQ(CodeToGPPixelFormat(0x80 | 6), Gdiplus::PixelFormat24bppRGB);
    // A code past the end of the table gives the undefined format instead of an error.
    EXPECT_EQ(CodeToGPPixelFormat(9), Gdiplus::PixelFormatUndefined);
    TGPGraphic indexed;
    // The code has to be set before the size, because the image is created in that format as soon
    // as the second dimension arrives.
    indexed.SetPixelFormatCode(3);
    indexed.SetWidth(4);
    indexed.SetHeight(4);
    EXPECT_EQ(indexed.GetImage()->GetPixelFormat(), Gdiplus::PixelFormat8bppIndexed);
}

// The requested width and height are limits, not the final size: the picture is scaled by
// whichever limit is tighter.
TEST(GPGraphicTest, ThumbnailsKeepTheAspectRatio)
{
    TempFolder folder;
    ASSERT_TRUE(fixtures::Gradient(1000, 500, false).save(Q(folder.path("wide.png"))));
    TPNGImage picture;
    picture.LoadFromFile(folder.path("wide.png"));
    struct Case {
        int width;
        int height;
        int expected_width;
        int expected_height;
    };
    // The source is 1000 x 500. For 160 x 120 the width decides: 160 / 1000 = 0.16, and 500 * 0.16
    // = 80. For 100 x 20 the height decides: 20 / 500 = 0.04, and 1000 * 0.04 = 40. A 200 x 100
    // box has the same 2:1 shape and is filled completely.
    const Case cases[] = {{160, 120, 160, 80}, {100, 20, 40, 20}, {200, 100, 200, 100}};
    for (const Case& c : cases) {
        const std::unique_ptr<TGPGraphic> thumbnail = picture.CreateThumbnail(c.width, c.height);
        ASSERT_TRUE(thumbnail);
        // The thumbnail is a BMP picture although it was made from a PNG one.
        EXPECT_NE(dynamic_cast<TBMPImage*>(thumbnail.get()), nullptr);
        EXPECT_EQ(thumbnail->Width(), c.expected_width) << c.width << "x" << c.height;
        EXPECT_EQ(thumbnail->Height(), c.expected_height) << c.width << "x" << c.height;
    }
    TGPGraphic empty;
    // An empty picture has nothing to scale and gives a null pointer, so callers must test the
    // result.
    EXPECT_EQ(empty.CreateThumbnail(160, 120), nullptr);
}

// Stored form data is a length byte, the class name, a four-byte count and the picture's bytes.
// The test takes this layout apart, reads it back, compares pictures, and then feeds in damaged
// data.
TEST(GPGraphicTest, FormDataRoundTripsWithItsClassNamePrefix)
{
    TempFolder folder;
    // Reading looks the class up by the stored name, so the classes must be registered before
    // ReadData.
    RegisterGPGraphics();
    ASSERT_TRUE(fixtures::WriteJpeg300Dpi(Q(folder.path("photo.jpg"))));
    TJPEGImage photo;
    photo.LoadFromFile(folder.path("photo.jpg"));
    TPicture picture;
    picture.SetGraphic(&photo);
    TMemoryStream stored;
    picture.WriteData(&stored);
    const std::string bytes(static_cast<const char*>(stored.Memory()), static_cast<size_t>(stored.Size()));
    // The header takes 15 bytes: one for the length, ten for "TJPEGImage" and four for the count.
    // The test stops here if there are fewer, since the lines below index into it.
    ASSERT_GT(bytes.size(), 15u);
    EXPECT_EQ(bytes.substr(0, 11), "\x0ATJPEGImage");
    // The count is stored lowest byte first, so 34 12 00 00 would be 0x1234. Going through uint8_t
    // keeps bytes of 0x80 and above from turning negative, and the top byte is widened before the
    // shift so that it cannot overflow an int.
    const uint32_t count = static_cast<uint8_t>(bytes[11]) | static_cast<uint8_t>(bytes[12]) << 8 |
                           static_cast<uint8_t>(bytes[13]) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[14])) << 24;
    EXPECT_EQ(count, bytes.size() - 15);
    // FF D8 opens a JPEG stream, so the picture's own data starts right after the count.
    EXPECT_EQ(bytes.substr(15, 2), "\xFF\xD8");

    // Writing left the position at the end; without the rewind there would be nothing to read.
    stored.SetPosition(0);
    TPicture read;
    read.ReadData(&stored);
    auto* loaded = dynamic_cast<TJPEGImage*>(read.Graphic());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 16);
    EXPECT_EQ(loaded->Height(), 12);
    // Shared data is equal; two empty pictures with data of their own are not; another picture compares by its
    // stored data.
    TJPEGImage shared;
    shared.Assign(&photo);
    EXPECT_TRUE(shared.Equals(&photo));
    TGPGraphic first;
    TGPGraphic second;
    EXPECT_FALSE(first.Equals(&second));
    EXPECT_FALSE(photo.Equals(nullptr));
    TPNGImage other;
    // This is the same JPEG file in the PNG class: coming from one source is not enough to be
    // equal.
    other.LoadFromFile(folder.path("photo.jpg"));
    EXPECT_FALSE(other.Equals(&photo));

    // Data that claims more bytes than there are, names a class no format is registered for, or one that
    // keeps no form data; the picture keeps what it had.
    struct Bad {
        // Built with an explicit length, because the data contains zero bytes and a plain literal
        // would be cut at the first one.
        std::string data;
        bool invalid_graphic; // else an invalid operation
    };
    // The first count is 255 with no bytes after it. The lengths are one byte, the name and four
    // count bytes: 1 + 10 + 4 = 15, 1 + 9 + 4 = 14 and 1 + 7 + 4 = 12.
    const Bad bad[] = {{std::string("\x0ATJPEGImage\xFF\x00\x00\x00", 15), true},
                       {std::string("\x09TMetafile\x00\x00\x00\x00", 14), true},
                       {std::string("\x07TBitmap\x00\x00\x00\x00", 12), false}};
    for (const Bad& c : bad) {
        TMemoryStream stream;
        stream.WriteBuffer(c.data.data(), static_cast<int>(c.data.size()));
        stream.SetPosition(0);
        if (c.invalid_graphic)
            EXPECT_THROW(read.ReadData(&stream), EInvalidGraphic) << c.data;
        else
            EXPECT_THROW(read.ReadData(&stream), EInvalidGraphicOperation) << c.data;
        // All rows read into the same picture, so its JPEG has to survive every failure in turn.
        EXPECT_NE(dynamic_cast<TJPEGImage*>(read.Graphic()), nullptr) << c.data;
    }
}

// Reads one stored form twice, with the classes registered and without them, so that registration
// is the only difference between success and failure.
TEST(GPGraphicTest, AFormReadsItsStoredPictureOnlyWhileTheClassesAreRegistered)
{
    TempFolder folder;
    ASSERT_TRUE(fixtures::WriteJpeg300Dpi(Q(folder.path("photo.jpg"))));
    ASSERT_TRUE(fixtures::WritePngWithAlpha(Q(folder.path("plain.png"))));
    RegisterGPGraphics();
    // The stored picture travels as the "Data" property of the form's object, as the form reader reads it.
    TPicture original;
    original.LoadFromFile(folder.path("photo.jpg"));
    TMemoryStream form;
    form.WriteComponent(&original);
    form.SetPosition(0);
    TPicture read;
    int changes = 0;
    // Attached before the read, so the count covers everything ReadComponent does to the picture.
    read.OnChange = [&changes](TObject*) { ++changes; };
    form.ReadComponent(&read);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(read.Graphic()), nullptr);
    EXPECT_EQ(read.Width(), 16);
    EXPECT_EQ(changes, 1);
    // An empty picture stores nothing and reads back empty.
    TPicture empty;
    TMemoryStream nothing;
    nothing.WriteComponent(&empty);
    nothing.SetPosition(0);
    TPicture still_empty;
    nothing.ReadComponent(&still_empty);
    EXPECT_EQ(still_empty.Graphic(), nullptr);

    // Both lookups depend on the registration: by class name for stored data and by extension for
    // files.
    UnregisterGPGraphics();
    form.SetPosition(0);
    TPicture later;
    EXPECT_THROW(form.ReadComponent(&later), EInvalidGraphic);
    EXPECT_THROW(later.LoadFromFile(folder.path("plain.png")), EInvalidGraphic);
    // The form library's own bitmaps stay.
    ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(Q(folder.path("plain.bmp")), "BMP"));
    // The same object failed twice above and can still load a picture.
    later.LoadFromFile(folder.path("plain.bmp"));
    EXPECT_EQ(later.Width(), 4);
    // Registration outlives this test, so it is restored for whatever runs next in the process.
    RegisterGPGraphics();
}

// Counts notifications over loads by file and by stream, then shows what a failed load leaves
// behind.
TEST(GPGraphicTest, EveryLoadEndsWithOneChangeAndFailuresLeaveItEmpty)
{
    TempFolder folder;
    ASSERT_TRUE(fixtures::WriteAnimatedGif(Q(folder.path("moving.gif")), {0, 20, 50}));
    TGIFImage picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };
    picture.LoadFromFile(folder.path("moving.gif"));
    EXPECT_EQ(changes, 1);
    TFileStream file(folder.path("moving.gif"), fmOpenRead);
    picture.LoadFromStream(&file);
    EXPECT_EQ(changes, 2);
    // A frame handler takes the notification instead.
    int frames = 0;
    // While this handler is set, OnChange stays silent: its count remains 2 and the frame count
    // becomes 1.
    picture.OnFrameChanged = [&frames](TObject*) { ++frames; };
    picture.LoadFromFile(folder.path("moving.gif"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(frames, 1);

    // The file holds just the six signature bytes, so it looks like a GIF but has no picture in
    // it.
    EXPECT_THROW(picture.LoadFromFile(folder.write("broken.gif", "GIF89a")), GDIPlusException);
    // The animation loaded before is gone as well; a failed file load does not fall back to the
    // old picture.
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_THROW(picture.SaveToFile(folder.path("nothing.gif")), EInvalidGraphicOperation);
}

TEST(GPGraphicTest, RegisteredExtensionsMakeTheirClasses)
{
    TempFolder folder;
    RegisterGPGraphics();
    ASSERT_TRUE(fixtures::WritePngWithAlpha(Q(folder.path("a.png"))));
    ASSERT_TRUE(fixtures::WriteJpeg300Dpi(Q(folder.path("a.jfif"))));
    // The upper-case extension checks that the lookup ignores case.
    ASSERT_TRUE(fixtures::WriteTwoPageTiff(Q(folder.path("a.TIFF"))));
    ASSERT_TRUE(fixtures::WriteAnimatedGif(Q(folder.path("a.gif")), {0}));
    struct Case {
        const char* file;
        const char16_t* class_name;
    };
    const Case cases[] = {
        {"a.png", u"TPNGImage"}, {"a.jfif", u"TJPEGImage"}, {"a.TIFF", u"TTIFImage"}, {"a.gif", u"TGIFImage"}};
    for (const Case& c : cases) {
        TPicture picture;
        picture.LoadFromFile(folder.path(c.file));
        ASSERT_NE(picture.Graphic(), nullptr) << c.file;
        // Compares the exact class name, where a cast would also accept a derived class.
        EXPECT_EQ(picture.Graphic()->ClassName(), c.class_name);
        EXPECT_GT(picture.Width(), 0);
    }
}

TEST(GPGraphicTest, APictureDrawsStretchedOntoACanvas)
{
    TempFolder folder;
    // Left half red, right half blue.
    QImage halves(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y)
            halves.setPixel(x, y, x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    ASSERT_TRUE(halves.save(Q(folder.path("halves.png"))));
    TPNGImage picture;
    picture.LoadFromFile(folder.path("halves.png"));
    // Nearest neighbour copies source pixels unchanged. A smoothing mode could blend red and blue
    // around the seam, and the exact colour checks would no longer hold.
    picture.InterpolationMode = Gdiplus::InterpolationModeNearestNeighbor;
    TBitmap target;
    target.SetSize(16, 8);
    // The 4 x 2 picture fills an 8 x 4 area, two target pixels per source pixel. Target x 5 comes
    // from source column (5 - 4) / 2 = 0, which is red, and x 10 from (10 - 4) / 2 = 3, which is
    // blue.
    target.Canvas()->StretchDraw(TRect(4, 2, 12, 6), &picture);
    EXPECT_EQ(target.Canvas()->Pixels(5, 3), static_cast<TColor>(RGB(255, 0, 0)));
    EXPECT_EQ(target.Canvas()->Pixels(10, 4), static_cast<TColor>(RGB(0, 0, 255)));
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), target.Canvas()->Pixels(14, 7)); // outside stays as it was
    // Two outside pixels would also match if the red half had spilled over both; this rules that
    // out.
    EXPECT_NE(target.Canvas()->Pixels(1, 1), static_cast<TColor>(RGB(255, 0, 0)));
}

TEST(GPGraphicTest, APictureLoadsFromTheDataCompiledIntoItsModule)
{
    // The program's pictures are compiled into this test, which registers their folder as its own data.
    const HINSTANCE module = GetModuleHandleW(nullptr);
    // Finds the module by the address of a function inside it. It serves below as a module for
    // which this test registers no data.
    const HINSTANCE library = ModuleOfAddress(reinterpret_cast<const void*>(&RegisterGPGraphics));
    ASSERT_NE(module, nullptr);
    // Ties the folder to this module handle; lookups made with another handle do not see it.
    RegisterEmbeddedData(module, u"Tovari");
    TGPGraphic picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };
    picture.LoadFromResourceName(module, u"PhotoError");
    EXPECT_FALSE(picture.Empty());
    EXPECT_TRUE(IsEqualGUID(picture.ImageFormat(), Gdiplus::ImageFormatPNG));
    EXPECT_EQ(changes, 1);

    // A name the folder lacks, a name that reaches into another binary's folder, a module that registered none:
    // each is not found and leaves the picture as it was.
    struct Case {
        HINSTANCE module;
        const char16_t* name;
    };
    const Case missing[] = {
        {module, u"PhotoMissing"}, {module, u"../widgets/RZCOMMON_HANDCURSOR"}, {library, u"PhotoError"}};
    for (const Case& c : missing) {
        try {
            picture.LoadFromResourceName(c.module, c.name);
            ADD_FAILURE() << Q(c.name).toStdString() << " was found";
        } catch (const EResNotFound& error) {
            // The message repeats the name exactly as it was passed, including the "../" part.
            EXPECT_EQ(error.Message, u"Resource " + std::u16string(c.name) + u" not found");
        }
        EXPECT_FALSE(picture.Empty());
    }
    // Still the one change from the successful load: a name that is not found notifies nobody.
    EXPECT_EQ(changes, 1);
}
