// CBitMapEx with real picture files: frames and pages, content-decided formats, saves checked by ffprobe.
#include <outside/quorrel/Quorrel.h>
#include <outside/quorrel/tests/BitmapPixels.h>
#include <platform/testing/CapturedDiagnostics.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder. Path and Utf8Path name the same file in it, the first as UTF-16
// for the picture classes, the second for shell commands and standard streams.
class CBitMapExFiles : public ::testing::Test {
protected:
    std::u16string Path(const std::string& name) const { return m_folder.path(name); }
    std::string Utf8Path(const std::string& name) const { return m_folder.root() + "/" + name; }

    TempFolder m_folder;
};

// Runs the command through the shell and returns what it wrote to standard output. The exit status
// is dropped, and a pipe that can't be opened gives an empty string, so callers judge success by
// the text or by a file that must exist.
std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    pclose(pipe);
    return output;
}

// Tests the channel at shift against the next one up, wrapping after red: shift 16 (red) must be
// over 200 with blue under 60, shift 0 (blue) over 200 with green under 60. The wide limits leave
// room for palettes and JPEG loss.
bool IsMostly(uint32_t pixel, int shift)
{
    return ((pixel >> shift) & 0xFF) > 200 && ((pixel >> ((shift + 8) % 24)) & 0xFF) < 60;
}

// Two uncompressed RGB pages, the first red and the second blue.
void WriteTwoPageTiff(const std::string& path, uint16_t width, uint16_t height)
{
    // Order in the file: 8-byte header, both pages' pixels, the shared bit depths, then the two
    // directories. For 10 x 6 pixels a page is 180 bytes, so pixels start at 8 and 188, the depths
    // at 368 and the directories at 374 and 500.
    std::vector<uint8_t> file;
    auto put16 = [&file](uint32_t v) {
        file.push_back(uint8_t(v));
        file.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t page_bytes = uint32_t(width) * height * 3;
    // "II" declares little-endian numbers, which is why put16 and put32 write the low byte first.
    file = {'I', 'I', 42, 0};
    put32(0); // first IFD offset, filled in below
    const uint32_t pixels_at[2] = {8, 8 + page_bytes};
    for (int page = 0; page < 2; ++page)
        for (uint32_t i = 0; i < uint32_t(width) * height; ++i) {
            file.push_back(page == 0 ? 255 : 0);
            file.push_back(0);
            file.push_back(page == 0 ? 0 : 255);
        }
    // Three 16-bit depths take 6 bytes, too many for an entry's 4-byte value field, so they are
    // stored here and entry 258 holds their offset.
    const uint32_t bits_at = uint32_t(file.size());
    put16(8);
    put16(8);
    put16(8);
    uint32_t ifd_at[2];
    for (int page = 0; page < 2; ++page) {
        ifd_at[page] = uint32_t(file.size());
        // Each entry is tag, type (3 is a 16-bit number, 4 a 32-bit one), count and value, in the
        // ascending tag order TIFF requires. Rows per strip equals the height, so a page is one
        // strip with a single offset and byte count.
        const uint32_t entries[10][4] = {{256, 3, 1, width}, {257, 3, 1, height}, {258, 3, 3, bits_at},
                                         {259, 3, 1, 1},     {262, 3, 1, 2},      {273, 4, 1, pixels_at[page]},
                                         {277, 3, 1, 3},     {278, 3, 1, height}, {279, 4, 1, page_bytes},
                                         {284, 3, 1, 1}};
        put16(10);
        for (const auto& entry : entries) {
            put16(entry[0]);
            put16(entry[1]);
            put32(entry[2]);
            // A single 16-bit value sits in the first half of the 4-byte field and is padded
            // after. Entry 258 has count 3 and takes the other branch, since its value is an
            // offset.
            if (entry[1] == 3 && entry[2] == 1) {
                put16(entry[3]);
                put16(0);
            } else {
                put32(entry[3]);
            }
        }
        put32(0); // next IFD, patched for the first page
    }
    // Copies the number in the machine's own byte order, which matches the "II" header on a
    // little-endian machine.
    auto patch32 = [&file](uint32_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    patch32(4, ifd_at[0]);
    // Skips the 2-byte entry count and ten 12-byte entries to reach the first directory's link:
    // for 10 x 6 pixels, 374 + 122 = 496 receives 500. The second directory's link stays 0, which
    // ends the chain.
    patch32(ifd_at[0] + 2 + 10 * 12, ifd_at[1]);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

TEST_F(CBitMapExFiles, SecondFrameOfAGifAndSecondPageOfATiff)
{
    const std::string gif = Utf8Path("two.gif");
    // One second of red and one of blue at one frame per second make exactly two frames.
    RunCommand("ffmpeg -v error -y -f lavfi -i color=c=red:s=16x12:r=1:d=1 -f lavfi -i color=c=blue:s=16x12:r=1:d=1 "
               "-filter_complex '[0][1]concat=n=2:v=1:a=0' -r 1 '" +
               gif + "'");
    // RunCommand drops ffmpeg's exit status, so the file itself is the proof that it ran.
    ASSERT_TRUE(fs::exists(gif));
    WriteTwoPageTiff(Utf8Path("two.tif"), 10, 6);

    struct Case {
        const char* name;
        const char* file;
        int width;
        int height;
    };
    for (const Case c : {Case{"GIF frame 1", "two.gif", 16, 12}, Case{"TIFF page 2", "two.tif", 10, 6}}) {
        SCOPED_TRACE(c.name);
        CBitMapEx first;
        CBitMapEx second;
        // Frame indexes start at 0: index 1 is the second picture, and 2 is past the end of both
        // files and must be refused.
        ASSERT_EQ(first.LoadFile(Path(c.file).c_str(), 0), Ok);
        ASSERT_EQ(second.LoadFile(Path(c.file).c_str(), 1), Ok);
        EXPECT_EQ(second.Width(), c.width);
        EXPECT_EQ(second.Height(), c.height);
        EXPECT_EQ(second.Ready(), 1u);
        EXPECT_TRUE(IsMostly(PixelAt(first, 2, 2), 16)) << std::hex << PixelAt(first, 2, 2);
        EXPECT_TRUE(IsMostly(PixelAt(second, 2, 2), 0)) << std::hex << PixelAt(second, 2, 2);
        CBitMapEx beyond;
        EXPECT_EQ(beyond.LoadFile(Path(c.file).c_str(), 2), InvalidParameter);
    }
}

TEST_F(CBitMapExFiles, FormatComesFromTheContentNotTheName)
{
    CBitMapEx picture;
    ASSERT_EQ(picture.Instance(6, 4), Ok);
    picture.ClearImage(0x80FF0000u);
    ASSERT_EQ(picture.SaveToPngFile(Path("really-a-png.jpg").c_str()), Ok);
    // GDI+ opens the file independently of CBitMapEx and reports the format it finds inside,
    // proving that SaveToPngFile wrote a PNG under the .jpg name.
    Image image(Path("really-a-png.jpg").c_str());
    GUID format{};
    ASSERT_EQ(image.GetRawFormat(&format), Ok);
    EXPECT_TRUE(format == ImageFormatPNG);
    CBitMapEx loaded;
    ASSERT_EQ(loaded.LoadFile(Path("really-a-png.jpg").c_str()), Ok);
    EXPECT_EQ(PixelAt(loaded, 5, 3), 0x80FF0000u) << "PNG keeps straight alpha exactly";
}

// A full-size load stands for the picture drawn onto transparent pixels, and must give those bytes: a pixel of
// alpha 0 stays zero whatever colour the file gives it, every other keeps its colour and alpha.
TEST_F(CBitMapExFiles, FullSizeLoadsGiveThePictureDrawnOntoTransparentPixels)
{
    CBitMapEx picture;
    ASSERT_EQ(picture.Instance(7, 5), Ok);
    for (INT y = 0; y < 5; ++y) {
        for (INT x = 0; x < 7; ++x) {
            // The seven columns run from transparent to opaque: 0, 42, 85, 127, 170, 212, 255.
            const uint32_t alpha = uint32_t(x * 255 / 6);
            const uint32_t pixel = alpha << 24 | uint32_t(40 * y) << 16 | 0x8000u | uint32_t(30 * x);
            // Writes the words straight into memory, so column 0 keeps a colour under alpha 0;
            // drawing would have lost it before the save.
            std::memcpy(picture.Bits() + y * picture.Stride() + x * 4, &pixel, 4);
        }
    }
    ASSERT_EQ(picture.SaveToPngFile(Path("alpha.png").c_str()), Ok);
    CBitMapEx opaque;
    ASSERT_EQ(opaque.InstanceEx(40, 30), Ok);
    opaque.ClearImage(0xFF3070B0u);
    ASSERT_EQ(opaque.SaveToJpegFile(Path("opaque.jpg").c_str()), Ok);

    for (const char* file : {"alpha.png", "opaque.jpg"}) {
        SCOPED_TRACE(file);
        CBitMapEx loaded;
        ASSERT_EQ(loaded.LoadFile(Path(file).c_str()), Ok);
        // The reference is the same file decoded by GDI+ and drawn onto a zeroed bitmap. Both
        // sides decode the same bytes, so even the lossy JPEG can be compared exactly.
        Bitmap decoded(Path(file).c_str());
        CBitMapEx drawn;
        ASSERT_EQ(drawn.Instance(INT(decoded.GetWidth()), INT(decoded.GetHeight())), Ok);
        ASSERT_EQ(drawn.GetGraphics()->DrawImage(&decoded, 0, 0), Ok);
        ASSERT_EQ(loaded.Width(), drawn.Width());
        for (INT y = 0; y < drawn.Height(); ++y) {
            for (INT x = 0; x < drawn.Width(); ++x)
                ASSERT_EQ(PixelAt(loaded, x, y), PixelAt(drawn, x, y)) << x << "," << y;
        }
    }
    CBitMapEx loaded;
    ASSERT_EQ(loaded.LoadFile(Path("alpha.png").c_str()), Ok);
    // The file holds 0x00788000 here: red 40 x 3 = 0x78 and green 0x80 under alpha 0.
    EXPECT_EQ(PixelAt(loaded, 0, 3), 0u) << "alpha 0 with a colour in the file";
    // Column 6, row 4 is opaque: red 40 x 4 = 0xA0, green 0x80, blue 30 x 6 = 0xB4.
    EXPECT_EQ(PixelAt(loaded, 6, 4), 0xFFA080B4u);
}

TEST_F(CBitMapExFiles, SavesDecodeAgainWithTheRightCodecAndSize)
{
    CBitMapEx picture;
    ASSERT_EQ(picture.InstanceEx(64, 48), Ok);
    picture.ClearImage(0xFF336699u);
    ASSERT_EQ(picture.SaveToJpegFile(Path("frame.jpg").c_str()), Ok);
    ASSERT_EQ(picture.SaveToPngFile(Path("frame.png").c_str()), Ok);
    // Prints codec, width and height as one comma-separated line, so a single string comparison
    // covers all three. ffprobe calls a JPEG stream mjpeg.
    const std::string probe =
        "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height -of csv=p=0 '";
    EXPECT_EQ(RunCommand(probe + Utf8Path("frame.jpg") + "'"), "mjpeg,64,48\n");
    EXPECT_EQ(RunCommand(probe + Utf8Path("frame.png") + "'"), "png,64,48\n");

    CBitMapEx again;
    ASSERT_EQ(again.LoadFile(Path("frame.jpg").c_str()), Ok);
    const uint32_t pixel = PixelAt(again, 30, 20);
    // JPEG stores rounded, converted colours, so a clear to 0x33 may come back as 47 to 55.
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0x33, 4);
    EXPECT_NEAR(int(pixel & 0xFF), 0x99, 4);

    // Saving doesn't create the missing folder; the failure comes back as a status.
    EXPECT_NE(picture.SaveToJpegFile(Path("no-such-folder/frame.jpg").c_str()), Ok);
}

TEST_F(CBitMapExFiles, FittedLoadsDecodeAtTheAskedSize)
{
    CBitMapEx large;
    ASSERT_EQ(large.InstanceEx(400, 300), Ok);
    large.ClearImage(0xFF20C040u);
    ASSERT_EQ(large.SaveToJpegFile(Path("large.jpg").c_str()), Ok);

    CBitMapEx fitted;
    // 100 x 75 is a quarter of the picture each way, so its shape is kept.
    ASSERT_EQ(fitted.LoadFileEx(Path("large.jpg").c_str(), 100, 75), Ok);
    EXPECT_EQ(fitted.Width(), 100);
    EXPECT_EQ(fitted.Height(), 75);
    EXPECT_EQ(fitted.Ready(), 0u) << "not a full-size load";
    EXPECT_NEAR(int((PixelAt(fitted, 50, 40) >> 8) & 0xFF), 0xC0, 4);

    // Into a bitmap that already has its size; without one, at the picture's own size and format.
    CBitMapEx preview;
    ASSERT_EQ(preview.Instance(40, 30), Ok);
    // Here the size comes from the bitmap, 40 x 30. Reading the far corner below shows that the
    // picture was scaled over the whole of it rather than copied at its own size.
    ASSERT_EQ(preview.LoadFileEx2(Path("large.jpg").c_str()), Ok);
    EXPECT_EQ(preview.Width(), 40);
    EXPECT_NEAR(int((PixelAt(preview, 39, 29) >> 8) & 0xFF), 0xC0, 4);
    CBitMapEx own;
    // An empty bitmap has no size to fit, so this becomes a full-size load: 400 wide, RGB, and
    // marked ready like one from LoadFile.
    ASSERT_EQ(own.LoadFileEx2(Path("large.jpg").c_str()), Ok);
    EXPECT_EQ(own.Width(), 400);
    EXPECT_EQ(own.Format(), PixelFormat32bppRGB);
    EXPECT_EQ(own.Ready(), 1u);
}

// A JPEG that says its camera was turned a quarter (EXIF orientation 6) loads as stored: the engine turns
// pictures by their own recorded rotation and must not find them turned already.
TEST_F(CBitMapExFiles, ExifOrientationIsNotApplied)
{
    // Red on the left and blue on the right make any turn or mirroring visible.
    CBitMapEx landscape;
    ASSERT_EQ(landscape.InstanceEx(32, 16), Ok);
    landscape.ClearImage(0xFFFF0000u);
    CBitMapEx right_half;
    ASSERT_EQ(right_half.InstanceEx(16, 16), Ok);
    right_half.ClearImage(0xFF0000FFu);
    ASSERT_EQ(landscape.Blt(right_half, 16, 0), Ok);
    ASSERT_EQ(landscape.SaveToJpegFile(Path("plain.jpg").c_str()), Ok);
    std::ifstream in(Utf8Path("plain.jpg"), std::ios::binary);
    std::vector<char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(jpeg.size(), 2u);
    // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation (0x112), SHORT, 1, value 6.
    const unsigned char exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                  1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, 6,   0,   0,  0, 0, 0, 0, 0};
    // The segment goes right after the two-byte start marker that opens a JPEG. Its length field,
    // 0x0022 = 34, counts itself and what follows but not the FF E1 marker: 36 bytes in the array
    // less 2.
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    std::ofstream(Utf8Path("turned.jpg"), std::ios::binary).write(jpeg.data(), std::streamsize(jpeg.size()));

    CBitMapEx whole;
    CBitMapEx own_size;
    CBitMapEx fitted;
    ASSERT_EQ(whole.LoadFile(Path("turned.jpg").c_str()), Ok);
    ASSERT_EQ(own_size.LoadFileEx2(Path("turned.jpg").c_str()), Ok);
    ASSERT_EQ(fitted.LoadFileEx(Path("turned.jpg").c_str(), 16, 8), Ok);
    // LoadFile, LoadFileEx2 and LoadFileEx must agree that the tag is left alone.
    for (const CBitMapEx* loaded : {&whole, &own_size, &fitted}) {
        const int width = loaded->Width();
        // A quarter turn would make the picture taller than wide, and twice the height would no
        // longer equal the width.
        ASSERT_EQ(loaded->Height() * 2, width);
        // Since the height is half the width, width / 4 is the middle row. At 32 wide the points
        // are (4, 8) and (28, 8), well away from the seam where JPEG mixes the colours.
        EXPECT_TRUE(IsMostly(PixelAt(*loaded, width / 8, width / 4), 16)) << width << " wide, left is red";
        EXPECT_TRUE(IsMostly(PixelAt(*loaded, width * 7 / 8, width / 4), 0)) << width << " wide, right is blue";
    }
}

TEST_F(CBitMapExFiles, MissingAndBrokenFilesFailCleanly)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loads below.
    std::ofstream(Utf8Path("broken.jpg")) << "not a picture";
    struct Case {
        const char* name;
        const char* file;
        Status expected;
    };
    for (const Case c :
         {Case{"missing", "missing.png", FileNotFound}, Case{"broken", "broken.jpg", UnknownImageFormat}}) {
        SCOPED_TRACE(c.name);
        CBitMapEx bitmap;
        EXPECT_EQ(bitmap.LoadFile(Path(c.file).c_str()), c.expected);
        // The same object is tried twice: a failed load must leave it usable for another attempt,
        // and without pixels after both.
        EXPECT_EQ(bitmap.LoadFileEx(Path(c.file).c_str(), 10, 10), c.expected);
        EXPECT_EQ(bitmap.Bits(), nullptr);
    }
}

// A JPEG cut short (a copy or a download that stopped) loads as far as it goes, with a warning naming it; a PNG
// cut short does not load; whole pictures load without a word.
TEST_F(CBitMapExFiles, AJpegCutShortLoadsWithAWarningNamingIt)
{
    struct Case {
        const char* name;
        const char* file;
        Status loads;
        bool warned;
    };
    const Case cases[] = {
        {"whole JPEG", "whole.jpg", Ok, false},
        {"JPEG cut short", "cut.jpg", Ok, true},
        {"whole PNG", "whole.png", Ok, false},
        {"PNG cut short", "cut.png", UnknownImageFormat, false},
    };
    for (const char* whole : {"whole.jpg", "whole.png"}) {
        // "echo ok" runs only if ffmpeg succeeds, which turns the exit status into text that
        // RunCommand can return.
        ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240 -frames:v 1 '" +
                             Utf8Path(whole) + "' && echo ok"),
                  "ok\n");
        std::ifstream in(Utf8Path(whole), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string cut = whole;
        // Swaps the five letters of "whole" for "cut" and keeps the extension, giving the names in
        // the table above.
        cut.replace(0, 5, "cut");
        // Two thirds of the bytes keep the header and part of the picture data.
        std::ofstream(Utf8Path(cut), std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts capturing before the load and ends with the case, so the lines belong to this
        // file alone.
        CapturedDiagnostics captured;
        CBitMapEx bitmap;
        ASSERT_EQ(bitmap.LoadFileEx(Path(c.file).c_str(), 160, 120), c.loads);
        // The cut PNG is expected to fail, so there is no width to check for it.
        if (c.loads == Ok) {
            EXPECT_EQ(bitmap.Width(), 160);
        }
        const std::vector<CapturedDiagnostic> lines = captured.lines();
        // Level and text must both match, including the full path. Other diagnostics are ignored,
        // so the cut PNG may report its failure in other words.
        const bool warned = std::any_of(lines.begin(), lines.end(), [&](const CapturedDiagnostic& line) {
            return line.m_level == DiagnosticLevel::Warning &&
                   line.m_text == "The picture '" + Utf8Path(c.file) + "' is cut short: only its first part is shown";
        });
        EXPECT_EQ(warned, c.warned);
    }
}

} // namespace
