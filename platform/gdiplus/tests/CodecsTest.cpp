// The codecs over one table of picture files made here: what the headers say, frame dimensions and delays,
// every file saved in every written format and decoded again by Qt and by ffprobe, and broken files.
#include "PictureFixtures.h"

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/CommandOutput.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

using namespace Gdiplus;

namespace {

// One row of the table: how to make a picture file and what the codecs must then report about it.
struct Fixture {
    const char* name;
    std::function<bool(const QString&)> write;
    GUID raw_format;
    QSize size;
    PixelFormat pixel_format;
    double dpi; // 0: the default 96 without ImageFlagsHasRealDPI
    GUID dimension;
    UINT frames;
    // One delay for each frame, in GDI+'s hundredths of a second. Empty means that the file must
    // have no delay property at all.
    std::vector<UINT> delays;
};

// The order matters to the test that gives each file the next row's extension: neighbours, and the
// last and first rows, must differ in format.
std::vector<Fixture> Fixtures()
{
    return {
        {"picture.bmp", fixtures::WriteBmp, ImageFormatBMP, {7, 5}, PixelFormat32bppRGB, 72, FrameDimensionPage, 1, {}},
        {"picture.jpg",
         fixtures::WriteJpeg300Dpi,
         ImageFormatJPEG,
         {16, 12},
         PixelFormat32bppRGB,
         300,
         FrameDimensionPage,
         1,
         {}},
        {"picture.png",
         fixtures::WritePngWithAlpha,
         ImageFormatPNG,
         {9, 4},
         PixelFormat32bppARGB,
         150,
         FrameDimensionPage,
         1,
         {}},
        {"animation.gif",
         [](const QString& path) {
             // Wrapped in a lambda because this writer also needs the delays. They must match the
             // list at the end of the row.
             return fixtures::WriteAnimatedGif(path, {0, 20, 50});
         },
         ImageFormatGIF,
         {6, 4},
         PixelFormat32bppARGB,
         0,
         FrameDimensionTime,
         3,
         {0, 20, 50}},
        {"pages.tif",
         fixtures::WriteTwoPageTiff,
         ImageFormatTIFF,
         {4, 3},
         PixelFormat32bppRGB,
         0,
         FrameDimensionPage,
         2,
         {}},
        {"picture.ico",
         fixtures::WriteIcon,
         ImageFormatIcon,
         {16, 16},
         PixelFormat32bppARGB,
         0,
         FrameDimensionPage,
         1,
         {}},
    };
}

// The flat interface takes 16-bit strings. When c_str() is called on the result directly, the
// pointer lasts only to the end of that statement, which is enough for a call's argument.
std::u16string Wide(const QString& text)
{
    return text.toStdU16String();
}

// Loads a file for the length of a scope and disposes of it at the end. The tests look at status
// before they use native, which stays null when the load sets nothing.
struct Image {
    explicit Image(const QString& path) { status = GdipLoadImageFromFile(Wide(path).c_str(), &native); }
    ~Image() { GdipDisposeImage(native); }
    Status status = GenericError;
    GpImage* native = nullptr;
};

// ffprobe's "width,height" of every file, three at a time, by file name.
std::map<std::string, std::string> ProbeSizes(const QString& folder, const std::vector<QString>& names)
{
    // The list becomes printf's format inside single quotes, so names must not contain quotes,
    // percent signs or backslashes.
    std::string list;
    for (const QString& name : names)
        list += name.toStdString() + "\n";
    // Three probes run side by side and finish in any order, so each line carries its file name.
    // Error output is dropped: a file ffprobe cannot read leaves an empty size, which then fails
    // the comparison.
    const std::string output =
        CommandOutput("cd '" + folder.toStdString() + "' && printf '" + list +
                      "' | xargs -P 3 -I{} sh -c 'echo \"{}:$(ffprobe -v error -select_streams v:0 "
                      "-show_entries stream=width,height -of csv=p=0 \"{}\" 2>/dev/null)\"'");
    std::map<std::string, std::string> sizes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the last colon: "pages.tif.png:4,3" is stored as "4,3" under "pages.tif.png".
        const size_t colon = line.rfind(':');
        if (colon != std::string::npos)
            sizes[line.substr(0, colon)] = line.substr(colon + 1);
    }
    return sizes;
}

// The file names of Qt's image format plugins mapped into this process.
std::set<std::string> LoadedImagePlugins()
{
    // A set, because one library appears in several lines of the map, one for each mapped segment.
    std::set<std::string> plugins;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t folder = line.find("/imageformats/");
        if (folder != std::string::npos)
            plugins.insert(line.substr(line.rfind('/') + 1));
    }
    return plugins;
}

// GoogleTest makes a new object for each test, so each one works in an empty folder of its own,
// which is removed afterwards.
class Codecs : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

} // namespace

TEST_F(Codecs, HeadersGiveFormatFlagsResolutionFramesAndDelays)
{
    for (const Fixture& fixture : Fixtures()) {
        SCOPED_TRACE(fixture.name);
        ASSERT_TRUE(fixture.write(path(fixture.name)));
        Image image(path(fixture.name));
        ASSERT_EQ(image.status, Ok);
        GUID raw{};
        ASSERT_EQ(GdipGetImageRawFormat(image.native, &raw), Ok);
        EXPECT_EQ(raw, fixture.raw_format);
        UINT width = 0;
        UINT height = 0;
        GdipGetImageWidth(image.native, &width);
        GdipGetImageHeight(image.native, &height);
        EXPECT_EQ(QSize(int(width), int(height)), fixture.size);
        PixelFormat format = 0;
        GdipGetImagePixelFormat(image.native, &format);
        EXPECT_EQ(format, fixture.pixel_format);
        UINT flags = 0;
        GdipGetImageFlags(image.native, &flags);
        EXPECT_TRUE(flags & ImageFlagsHasRealPixelSize);
        // A row with dpi 0 stands for a file without a resolution: the flag must be off, and the
        // default of 96 is expected below.
        EXPECT_EQ(bool(flags & ImageFlagsHasRealDPI), fixture.dpi != 0);
        REAL x = 0;
        REAL y = 0;
        GdipGetImageHorizontalResolution(image.native, &x);
        GdipGetImageVerticalResolution(image.native, &y);
        // BMP and PNG store whole pixels per metre, so a resolution does not come back exactly: 72
        // dpi is kept as 2835, which reads as 72.009.
        EXPECT_NEAR(x, fixture.dpi ? fixture.dpi : 96, 0.5);
        EXPECT_NEAR(y, fixture.dpi ? fixture.dpi : 96, 0.5);

        UINT dimensions = 0;
        ASSERT_EQ(GdipImageGetFrameDimensionsCount(image.native, &dimensions), Ok);
        ASSERT_EQ(dimensions, 1u);
        GUID dimension{};
        ASSERT_EQ(GdipImageGetFrameDimensionsList(image.native, &dimension, 1), Ok);
        EXPECT_EQ(dimension, fixture.dimension);
        UINT frames = 0;
        GdipImageGetFrameCount(image.native, &dimension, &frames);
        EXPECT_EQ(frames, fixture.frames);

        UINT size = 0;
        // The size is asked for first, as the item is of variable length: the block must hold the
        // PropertyItem and the values its pointer leads to.
        const Status found = GdipGetPropertyItemSize(image.native, PropertyTagFrameDelay, &size);
        // Pictures without delays end here; the checks below need the property.
        if (fixture.delays.empty()) {
            EXPECT_EQ(found, PropertyNotFound);
            continue;
        }
        ASSERT_EQ(found, Ok);
        std::vector<BYTE> block(size);
        auto* item = reinterpret_cast<PropertyItem*>(block.data());
        ASSERT_EQ(GdipGetPropertyItem(image.native, PropertyTagFrameDelay, size, item), Ok);
        EXPECT_EQ(item->type, PropertyTagTypeLong);
        // Four bytes for each delay, so 12 for the three frames of the animation.
        ASSERT_EQ(item->length, 4 * fixture.delays.size());
        const auto* values = static_cast<const UINT*>(item->value);
        EXPECT_EQ(std::vector<UINT>(values, values + fixture.delays.size()), fixture.delays);
        // A size one byte short of the one reported must be refused, not filled in part.
        EXPECT_EQ(GdipGetPropertyItem(image.native, PropertyTagFrameDelay, size - 1, item), InvalidParameter);
    }
}

// Each picture under the name of the next one's format, and a BMP's signature on no BMP: the bytes decide.
TEST_F(Codecs, TheContentTellsTheFormatWhateverTheName)
{
    const std::vector<Fixture> all = Fixtures();
    for (size_t i = 0; i < all.size(); ++i) {
        const Fixture& fixture = all[i];
        // The BMP is saved as "0.jpg", and the icon, last of six, wraps round to "5.bmp". The
        // number keeps the names apart.
        const QString name = QString::number(i) + "." + QFileInfo(all[(i + 1) % all.size()].name).suffix();
        SCOPED_TRACE(fixture.name);
        ASSERT_TRUE(fixture.write(path(name)));
        Image image(path(name));
        ASSERT_EQ(image.status, Ok);
        GUID raw{};
        ASSERT_EQ(GdipGetImageRawFormat(image.native, &raw), Ok);
        EXPECT_EQ(raw, fixture.raw_format);
        UINT width = 0;
        GdipGetImageWidth(image.native, &width);
        EXPECT_EQ(int(width), fixture.size.width());
        // Reading a pixel makes sure that decoding, and not just the header read, goes by the
        // content.
        ARGB pixel = 0;
        EXPECT_EQ(GdipBitmapGetPixel(image.native, 0, 0, &pixel), Ok);
    }
    // A GIF whose first bytes are changed to "BM": no BMP reader takes it, nor any other.
    ASSERT_TRUE(fixtures::WriteAnimatedGif(path("bm.gif"), {10}));
    QFile gif(path("bm.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    QByteArray bytes = gif.readAll();
    bytes[0] = 'B';
    bytes[1] = 'M';
    ASSERT_TRUE(fixtures::WriteBytes(path("bm.bmp"), bytes));
    EXPECT_EQ(Image(path("bm.bmp")).status, UnknownImageFormat);
}

// A read lock into the caller's rows decodes a picture not decoded yet straight into them; whatever the file,
// frame or part, the rows must hold the bytes a plain lock hands out.
TEST_F(Codecs, ReadLockIntoTheCallersRowsHoldsThePlainLocksPixels)
{
    // Copies what a plain lock shows into packed rows without padding. A failed ASSERT leaves only
    // the lambda, and the rows then keep their old content.
    const auto plain_rows = [](GpImage* image, const Rect* rect, std::vector<uint32_t>& rows) {
        BitmapData data{};
        ASSERT_EQ(GdipBitmapLockBits(image, rect, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
        rows.clear();
        for (UINT y = 0; y < data.Height; ++y) {
            // Stride is in bytes and may exceed the width, so the row is found on a byte pointer
            // before the cast.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uchar*>(data.Scan0) + y * data.Stride);
            rows.insert(rows.end(), row, row + data.Width);
        }
        GdipBitmapUnlockBits(image, &data);
    };
    for (const Fixture& fixture : Fixtures()) {
        SCOPED_TRACE(fixture.name);
        ASSERT_TRUE(fixture.write(path(fixture.name)));
        // The first and the last frame. For pictures of one frame both are 0, and the same checks
        // run twice.
        for (const UINT frame : {0u, fixture.frames - 1}) {
            SCOPED_TRACE(frame);
            const int width = fixture.size.width();
            const int height = fixture.size.height();
            // Rows wider than the picture, with guard pixels that must stay as they are.
            const int stride_pixels = width + 3;
            constexpr uint32_t kGuard = 0x5A5A5A5Au;
            std::vector<uint32_t> caller(size_t(stride_pixels) * height, kGuard);
            // Two objects on the same file: the first is locked while still undecoded, the second
            // supplies the plain lock's pixels. With a single object, one lock would find the
            // picture already decoded by the other.
            Image undecoded(path(fixture.name));
            Image reference(path(fixture.name));
            ASSERT_EQ(GdipImageSelectActiveFrame(undecoded.native, &fixture.dimension, frame), Ok);
            ASSERT_EQ(GdipImageSelectActiveFrame(reference.native, &fixture.dimension, frame), Ok);
            BitmapData data{};
            data.Stride = stride_pixels * 4;
            data.Scan0 = caller.data();
            ASSERT_EQ(GdipBitmapLockBits(undecoded.native, nullptr, ImageLockModeRead | ImageLockModeUserInputBuf,
                                         PixelFormat32bppARGB, &data),
                      Ok);
            // Tried while the first lock is still held; after the unlock it would no longer test
            // anything.
            EXPECT_EQ(GdipBitmapLockBits(undecoded.native, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data),
                      WrongState);
            ASSERT_EQ(GdipBitmapUnlockBits(undecoded.native, &data), Ok);
            EXPECT_EQ(int(data.Width), width);
            std::vector<uint32_t> expected;
            plain_rows(reference.native, nullptr, expected);
            // The caller's rows lie stride_pixels apart, the expected ones are packed. For the
            // BMP, 7 wide, row 1 starts at 10 in the first and at 7 in the second.
            for (int y = 0; y < height; ++y) {
                const uint32_t* row = caller.data() + size_t(y) * stride_pixels;
                EXPECT_TRUE(std::equal(row, row + width, expected.begin() + ptrdiff_t(y) * width)) << "row " << y;
                EXPECT_TRUE(std::all_of(row + width, row + stride_pixels, [](uint32_t p) { return p == kGuard; }));
            }
            // A part of the now decoded reference, at an offset.
            const Rect part(1, 1, width - 2, height - 1);
            // Exactly as large as the part, with no padding, so the whole vectors can be compared.
            // The BMP of 7 x 5 gives a part of 5 x 4: columns 1 to 5 and rows 1 to 4.
            std::vector<uint32_t> part_rows(size_t(part.Width) * part.Height);
            data.Stride = part.Width * 4;
            data.Scan0 = part_rows.data();
            ASSERT_EQ(GdipBitmapLockBits(reference.native, &part, ImageLockModeRead | ImageLockModeUserInputBuf,
                                         PixelFormat32bppARGB, &data),
                      Ok);
            // Unlocked before plain_rows locks the same picture again, as a second lock would give
            // WrongState.
            GdipBitmapUnlockBits(reference.native, &data);
            plain_rows(reference.native, &part, expected);
            EXPECT_EQ(part_rows, expected);
        }
    }
    // What it does not do: write back, take rows narrower than the picture or none, or reach outside.
    Image picture(path("picture.jpg"));
    // Sized for picture.jpg, 16 x 12, which the loop above has written into the folder.
    std::vector<uint32_t> rows(16 * 12);
    BitmapData data{};
    data.Stride = 16 * 4;
    data.Scan0 = rows.data();
    const UINT user_read = ImageLockModeRead | ImageLockModeUserInputBuf;
    EXPECT_EQ(GdipBitmapLockBits(picture.native, nullptr, user_read | ImageLockModeWrite, PixelFormat32bppARGB, &data),
              NotImplemented);
    // Starts at 8 and is 16 wide, so it ends at 24 in a picture of 16.
    const Rect outside(8, 0, 16, 12);
    EXPECT_EQ(GdipBitmapLockBits(picture.native, &outside, user_read, PixelFormat32bppARGB, &data), InvalidParameter);
    // 60 bytes, where a row of 16 pixels takes 64.
    data.Stride = 15 * 4;
    EXPECT_EQ(GdipBitmapLockBits(picture.native, nullptr, user_read, PixelFormat32bppARGB, &data), InvalidParameter);
    // Made valid again, so that the missing buffer is the only reason for the next refusal.
    data.Stride = 16 * 4;
    data.Scan0 = nullptr;
    EXPECT_EQ(GdipBitmapLockBits(picture.native, nullptr, user_read, PixelFormat32bppARGB, &data), InvalidParameter);
}

// The first picture of a process read through a reader told its format loads that format's plugin alone, not
// every image plugin with the libraries behind each (webp, tiff, mng ... for a JPEG). The files are made by
// ffmpeg: Qt's own writers would load the plugins before the read.
TEST_F(Codecs, APictureOfAKnownFormatLoadsOnlyItsOwnPlugin)
{
    struct Case {
        const char* name;
        const char* plugin; // none: read by Qt's built-in readers
    };
    constexpr Case kCases[] = {{"picture.jpg", "libqjpeg.so"},
                               {"picture.gif", "libqgif.so"},
                               {"picture.tif", "libqtiff.so"},
                               {"picture.png", nullptr},
                               {"picture.bmp", nullptr}};
    // One ffmpeg run writes all five files; the frame limit applies to a single output, so it is
    // repeated for each.
    std::string outputs;
    for (const Case& c : kCases)
        outputs += " -frames:v 1 '" + path(c.name).toStdString() + "'";
    CommandOutput("ffmpeg -v error -nostdin -f lavfi -i testsrc=size=16x12" + outputs);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only plugins that appear during the read are counted. A plugin mapped earlier would be
        // missing from the result, so this test needs a process in which nothing has loaded these
        // plugins yet.
        const std::set<std::string> before = LoadedImagePlugins();
        Image image(path(c.name));
        ASSERT_EQ(image.status, Ok);
        ARGB pixel = 0;
        // Decodes as well, so that a plugin loaded only for the pixels is counted too.
        EXPECT_EQ(GdipBitmapGetPixel(image.native, 0, 0, &pixel), Ok);
        std::set<std::string> loaded;
        for (const std::string& plugin : LoadedImagePlugins()) {
            if (!before.count(plugin))
                loaded.insert(plugin);
        }
        EXPECT_EQ(loaded, c.plugin ? std::set<std::string>{c.plugin} : std::set<std::string>{});
    }
}

// Six pictures in five formats make 30 files. Qt checks each as it is saved; ffprobe, a decoder
// independent of Qt, checks them together at the end.
TEST_F(Codecs, EveryPictureSavedInEveryFormatDecodesAgainAtItsSize)
{
    struct Output {
        const char* extension;
        CLSID encoder;
    };
    const Output outputs[] = {{"bmp", EncoderBmpClsid},
                              {"jpg", EncoderJpegClsid},
                              {"png", EncoderPngClsid},
                              {"tif", EncoderTiffClsid},
                              {"gif", EncoderGifClsid}};
    std::vector<QString> saved_names;
    std::map<std::string, std::string> expected;
    for (const Fixture& fixture : Fixtures()) {
        ASSERT_TRUE(fixture.write(path(fixture.name)));
        Image image(path(fixture.name));
        ASSERT_EQ(image.status, Ok);
        for (const Output& output : outputs) {
            // Keeps the source name whole, as in "pages.tif.png", so that no two outputs overwrite
            // each other and a failure names both formats.
            const QString name = QString("%1.%2").arg(fixture.name, output.extension);
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(GdipSaveImageToFile(image.native, Wide(path(name)).c_str(), &output.encoder, nullptr), Ok);
            EXPECT_EQ(QImage(path(name)).size(), fixture.size);
            saved_names.push_back(name);
            expected[name.toStdString()] =
                std::to_string(fixture.size.width()) + "," + std::to_string(fixture.size.height());
        }
    }
    // Comparing whole maps also catches a file that ffprobe gave no line for.
    EXPECT_EQ(ProbeSizes(folder.path(), saved_names), expected);
}

TEST_F(Codecs, JpegQualityChangesTheFile)
{
    ASSERT_TRUE(fixtures::WritePngWithAlpha(path("source.png")));
    Image image(path("source.png"));
    std::vector<qint64> sizes;
    for (ULONG quality : {90ul, 30ul}) {
        // The parameter holds a pointer to quality, not its value, so the variable must live until
        // the save returns.
        EncoderParameters parameters{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
        const QString saved = path(QString("q%1.jpg").arg(quality));
        ASSERT_EQ(GdipSaveImageToFile(image.native, Wide(saved).c_str(), &EncoderJpegClsid, &parameters), Ok);
        sizes.push_back(QFileInfo(saved).size());
    }
    // The first size belongs to quality 90, the second to 30; the lower quality must give the
    // smaller file.
    EXPECT_GT(sizes[0], sizes[1]);
}

TEST_F(Codecs, BrokenFilesGiveTheirStatusAndNothingElse)
{
    ASSERT_TRUE(fixtures::WriteJpeg300Dpi(path("whole.jpg")));
    ASSERT_TRUE(fixtures::WritePngWithAlpha(path("whole.png")));
    ASSERT_TRUE(fixtures::WriteAnimatedGif(path("whole.gif"), {10, 10, 10}));
    QFile jpeg(path("whole.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const QByteArray jpeg_bytes = jpeg.readAll();
    QFile png(path("whole.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    QByteArray bad_crc = png.readAll();
    // The header's checksum starts at byte 29: 8 bytes of signature, 4 of length, 4 of chunk type
    // and 13 of header data come before it.
    bad_crc[29] = char(bad_crc[29] ^ 0x5A); // inside the header chunk's checksum
    QFile gif(path("whole.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    QByteArray broken_gif = gif.readAll();
    // The second frame's image data: cut after its descriptor.
    const qsizetype second = broken_gif.indexOf(",", broken_gif.indexOf(",") + 1);
    // A comma byte opens each image descriptor, which is 10 bytes long. Keeping 12 from the second
    // comma leaves the descriptor and two bytes of what follows it.
    broken_gif.truncate(second + 12);
    // A PNG header declaring 60000 x 60000 pixels, with correct checksums and no pixel data.
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"
                                          "0000ea600000ea600806000000");
    // Has to be correct, or the file would already fail at the header like crc.png. With it the
    // load succeeds, and only decoding meets the size: 60000 x 60000 pixels of 4 bytes would take
    // 14.4 GB.
    huge += QByteArray::fromHex("80d27542");                                 // the header chunk's checksum
    huge += QByteArray::fromHex("0000000849444154789c030000000001480689d2"); // an empty data chunk
    huge += QByteArray::fromHex("0000000049454e44ae426082");
    // Cut inside the coded data, after every table.
    ASSERT_TRUE(fixtures::WriteBytes(path("truncated.jpg"), jpeg_bytes.left(jpeg_bytes.indexOf("\xFF\xDA") + 40)));
    ASSERT_TRUE(fixtures::WriteBytes(path("half.jpg"), jpeg_bytes.left(jpeg_bytes.size() / 2)));
    ASSERT_TRUE(fixtures::WriteBytes(path("crc.png"), bad_crc));
    ASSERT_TRUE(fixtures::WriteBytes(path("broken.gif"), broken_gif));
    ASSERT_TRUE(fixtures::WriteBytes(path("empty.png"), {}));
    // A folder with a picture's name: it exists but cannot be read as a file, and must count as
    // not found.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
    ASSERT_TRUE(fixtures::WriteBytes(path("huge.png"), huge));

    struct Case {
        const char* name;
        Status load;   // the header read
        // Used only when the load succeeds; in the other rows the Ok is a filler that is not
        // compared.
        Status pixels; // decoding the pixels (the second frame for the GIF)
    };
    const Case cases[] = {
        {"truncated.jpg", Ok, Ok},            // decoded up to the cut, the rest grey, as libjpeg does
        {"half.jpg", UnknownImageFormat, Ok}, // cut among the tables, where the reader knows no layout
        {"crc.png", UnknownImageFormat, Ok},
        {"broken.gif", Ok, UnknownImageFormat},
        {"empty.png", UnknownImageFormat, Ok},
        {"folder.png", FileNotFound, Ok},
        {"huge.png", Ok, UnknownImageFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(path(c.name));
        EXPECT_EQ(image.status, c.load);
        if (image.status != Ok)
            continue;
        const std::string name = c.name;
        // The first frame of this GIF is whole, so a pixel read there would not meet the damage.
        // Selecting frame 1 is what has to report it.
        if (name == "broken.gif") {
            EXPECT_EQ(GdipImageSelectActiveFrame(image.native, &FrameDimensionTime, 1), c.pixels);
        } else {
            ARGB pixel = 0;
            EXPECT_EQ(GdipBitmapGetPixel(image.native, 0, 0, &pixel), c.pixels);
        }
    }
}
