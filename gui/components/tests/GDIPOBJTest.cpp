// The GDI+ object classes and their support functions: the status table, encoder parameters, property texts,
// kept GIF bytes and transparency, over small pictures written here.
#include <gui/components/GDIPOBJ.h>

#include <platform/testing/CapturedDiagnostics.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <typeinfo>

using namespace Gdiplus;
using namespace GDIPOBJ;

namespace {

// A 1 x 1 GIF: a two-colour table, a graphic control block and one LZW-coded pixel.
const std::string kTinyGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                           ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                           43);

// A 1 x 1 icon holding a 32-bit picture: directory, entry, bitmap header, one blue pixel, the mask row.
std::string TinyIcon()
{
    // Each part is given its length because the bytes contain zeros, at which a plain literal
    // would be cut off. The parts add up to 6 + 16 + 16 + 24 + 8 = 70 bytes.
    std::string icon("\x00\x00\x01\x00\x01\x00", 6);
    icon += std::string("\x01\x01\x00\x00\x01\x00\x20\x00\x30\x00\x00\x00\x16\x00\x00\x00", 16);
    icon += std::string("\x28\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x01\x00\x20\x00", 16);
    icon += std::string(24, '\0');
    icon += std::string("\xFF\x00\x00\xFF\x00\x00\x00\x00", 8);
    return icon;
}

std::string ReadAll(const std::u16string& file)
{
    // The path is narrowed one UTF-16 unit at a time, so it must be plain ASCII. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(std::string(file.begin(), file.end()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GDIPOBJTest : public ::testing::Test {
protected:
    void SetUp() override { StartGdiplus(); }
};

TEST_F(GDIPOBJTest, StatusesMapToExceptionsAndADebugLine)
{
    struct Case {
        int status;
        const std::type_info& kind;
        const char16_t* message;
    };
    // Several statuses share a class, and 7 also shares the message of 1. The last two cases, 21
    // and -3, both come out as GdiplusUnknown.
    const Case cases[] = {
        {1, typeid(ExternalException), u"GdiplusGenericError"},
        {2, typeid(ArgumentException), u"GdiplusInvalidParameter"},
        {3, typeid(OutOfMemoryException), u"GdiplusOutOfMemory"},
        {4, typeid(InvalidOperationException), u"GdiplusObjectBusy"},
        {5, typeid(OutOfMemoryException), u"GdiplusInsufficientBuffer"},
        {6, typeid(NotImplementedException), u"GdiplusNotImplemented"},
        {7, typeid(ExternalException), u"GdiplusGenericError"},
        {8, typeid(InvalidOperationException), u"GdiplusWrongState"},
        {9, typeid(ExternalException), u"GdiplusAborted"},
        {10, typeid(FileNotFoundException), u"GdiplusFileNotFound"},
        {11, typeid(OverflowException), u"GdiplusOverflow"},
        {12, typeid(ExternalException), u"GdiplusAccessDenied"},
        {13, typeid(ArgumentException), u"GdiplusUnknownImageFormat"},
        {14, typeid(ArgumentException), u"GdiplusFontFamilyNotFound"},
        {15, typeid(ArgumentException), u"GdiplusFontStyleNotFound"},
        {16, typeid(ArgumentException), u"GdiplusNotTrueTypeFont_NoName"},
        {17, typeid(ExternalException), u"GdiplusUnsupportedGdiplusVersion"},
        {18, typeid(ExternalException), u"GdiplusNotInitialized"},
        {19, typeid(ArgumentException), u"GdiplusPropertyNotFoundError"},
        {20, typeid(ArgumentException), u"GdiplusPropertyNotSupportedError"},
        {21, typeid(ExternalException), u"GdiplusUnknown"},
        {-3, typeid(ExternalException), u"GdiplusUnknown"},
    };
    CapturedDiagnostics captured;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.status);
        try {
            // StatusToException returns the exception instead of throwing it. Rethrowing and
            // catching by base reference keeps the real class, so typeid compares the exact kind
            // and a related class would not pass.
            std::rethrow_exception(StatusToException(static_cast<Status>(test.status)));
        } catch (const GDIPlusException& error) {
            EXPECT_EQ(typeid(error), test.kind);
            EXPECT_EQ(error.Message, test.message);
        }
    }
    const std::vector<CapturedDiagnostic> lines = captured.lines();
    // Each case leaves one line, in the same order, so index 6 is status 7 and index 20 is status
    // 21. A wrong count stops the test here, before the lines are indexed.
    ASSERT_EQ(lines.size(), std::size(cases));
    EXPECT_EQ(lines[6].m_text, "GDIPlus Exception: 7 - GdiplusGenericError");
    EXPECT_EQ(lines[6].m_level, DiagnosticLevel::Debug);
    EXPECT_EQ(lines[20].m_text, "GDIPlus Exception: 21 - GdiplusUnknown");
}

TEST_F(GDIPOBJTest, SupportFunctions)
{
    EXPECT_EQ(MakeColor(0x11, 0x22, 0x33, 0x44), 0x11223344u);
    ARGB color = 0;
    MakeColor(1, 2, 3, color);
    EXPECT_EQ(color, 0xFF010203u);
    // A COLORREF holds red in its lowest byte: 0x00332211 has red 11, green 22 and blue 33. The
    // way to ARGB sets alpha to FF, and the way back drops it, here 80.
    EXPECT_EQ(ColorRefToARGB(0x00332211u), 0xFF112233u);
    EXPECT_EQ(ARGBToColorRef(0x80112233u), 0x00332211u);
    // The arguments are left, top, right and bottom: the width is 50 - 10 = 40 and the height 25 -
    // 20 = 5.
    const Gdiplus::Rect rect = RectToGPRect(10, 20, 50, 25);
    EXPECT_EQ(rect.X, 10);
    EXPECT_EQ(rect.Y, 20);
    EXPECT_EQ(rect.Width, 40);
    EXPECT_EQ(rect.Height, 5);

    EXPECT_EQ(GetEncoderByFormat(ImageFormatJPEG).Clsid, EncoderJpegClsid);
    EXPECT_EQ(GetEncoderByFormat(ImageFormatTIFF).Clsid, EncoderTiffClsid);
    // No encoder is found for icons, and the lookup answers with a zero class id instead of
    // raising.
    EXPECT_EQ(GetEncoderByFormat(ImageFormatIcon).Clsid, GUID_NULL);
    EXPECT_EQ(GetImageEncoders().size(), 5u);
}

TEST_F(GDIPOBJTest, EncoderParametersPackIntoOneBlock)
{
    EncoderParameterList list(2);
    list.SetParameter(0, MakeEncoderParameter(EncoderQuality, 90));
    list.SetParameter(1, MakeEncoderParameter(EncoderTransformation, 13));
    // Indexes 2 and -1 lie outside a list of two and are ignored: the count stays 2 and slot 0
    // keeps 90, not 1.
    list.SetParameter(2, MakeEncoderParameter(EncoderQuality, 1));
    list.SetParameter(-1, MakeEncoderParameter(EncoderQuality, 1));
    const EncoderParameters* block = list.Pack();
    ASSERT_EQ(block->Count, 2u);
    EXPECT_EQ(block->Parameter[0].Guid, EncoderQuality);
    EXPECT_EQ(block->Parameter[0].NumberOfValues, 1u);
    // Type 4 is the 32-bit long of GDI+, which is why the value is read through a ULONG pointer.
    EXPECT_EQ(block->Parameter[0].Type, 4u);
    EXPECT_EQ(*static_cast<const ULONG*>(block->Parameter[0].Value), 90u);
    EXPECT_EQ(block->Parameter[1].Guid, EncoderTransformation);
    EXPECT_EQ(*static_cast<const ULONG*>(block->Parameter[1].Value), 13u);
    list.SetLength(1);
    EXPECT_EQ(list.Pack()->Count, 1u);
}

TEST_F(GDIPOBJTest, PropertyItemTextsByType)
{
    BYTE byte_value = 200;
    int16_t short_value = -5;
    uint32_t long_values[] = {70000, 1};
    char text[] = "made here";
    struct Case {
        WORD type;
        void* value;
        ULONG length;
        const char16_t* text;
    };
    // The first numbers are GDI+ property types: 1 byte, 2 text, 3 short, 4 long, 5 rational. The
    // length counts bytes, so 8 bytes of longs are two values, of which only the first becomes
    // text. The rational and the null value give an empty text.
    const Case cases[] = {{1, &byte_value, 1, u"200"},   {3, &short_value, 2, u"-5"},
                          {4, long_values, 8, u"70000"}, {2, text, sizeof text, u"made here"},
                          {5, long_values, 8, u""},      {4, nullptr, 0, u""}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        const PropertyItem item{PropertyTagFrameDelay, test.length, test.type, test.value};
        EXPECT_EQ(PropertyItemToText(item), test.text);
    }
    const PropertyItem delays{PropertyTagFrameDelay, 8, PropertyTagTypeLong, long_values};
    const OwnedPropertyItem copy = CopyPropertyItem(delays);
    EXPECT_EQ(copy.id, PropertyTagFrameDelay);
    EXPECT_EQ(copy.value.size(), 8u);
    // Changing the source afterwards shows that the copy has its own bytes. 70000 is 0x11170,
    // whose lowest byte, stored first, is 0x70.
    long_values[0] = 0;
    EXPECT_EQ(copy.value[0], 0x70);
}

TEST_F(GDIPOBJTest, GifBytesAreKeptForASaveInTheirOwnFormat)
{
    TempFolder folder;
    const std::u16string gif = folder.write("tiny.gif", kTinyGif);
    std::unique_ptr<TGPImage> image = TGPImage::FromFile(gif);
    EXPECT_EQ(image->GetRawFormat(), ImageFormatGIF);
    EXPECT_TRUE(image->KeepsSourceBytes());

    // A save in the source's own format writes the kept bytes, so the file equals the source byte
    // for byte. The zeroed ImageCodecInfo below has the same effect.
    image->Save(folder.path("same.gif"), GetEncoderByFormat(ImageFormatGIF));
    EXPECT_EQ(ReadAll(folder.path("same.gif")), kTinyGif);
    image->Save(folder.path("zero.gif"), ImageCodecInfo{});
    EXPECT_EQ(ReadAll(folder.path("zero.gif")), kTinyGif);
    // Another format encodes the picture.
    image->Save(folder.path("frame.jpg"), GetEncoderByFormat(ImageFormatJPEG));
    EXPECT_EQ(ReadAll(folder.path("frame.jpg")).substr(0, 2), "\xFF\xD8");
}

TEST_F(GDIPOBJTest, LoadFailuresRaiseTheirExceptions)
{
    TempFolder folder;
    EXPECT_THROW(TGPImage::FromFile(folder.path("missing.png")), FileNotFoundException);
    // Only the base class is asked for here, whereas plain text must give ArgumentException, and a
    // folder with a picture's name counts as a missing file.
    EXPECT_THROW(TGPImage::FromFile(folder.write("empty.png", "")), GDIPlusException);
    EXPECT_THROW(TGPImage::FromFile(folder.write("text.jpg", "not a picture at all")), ArgumentException);
    EXPECT_THROW(TGPImage::FromFile(folder.makeFolder("folder.png")), FileNotFoundException);
}

TEST_F(GDIPOBJTest, MakeTransparentKeysOutAColourButNotOnIcons)
{
    TempFolder folder;
    TGPBitmap source(2, 1, PixelFormat32bppARGB);
    GdipBitmapSetPixel(source.NativeImage(), 0, 0, 0xFF102030u);
    GdipBitmapSetPixel(source.NativeImage(), 1, 0, 0xFF405060u);
    source.Save(folder.path("two.bmp"), GetEncoderByFormat(ImageFormatBMP));

    std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::CreateFromFile(folder.path("two.bmp"));
    bitmap->MakeTransparent(0xFF102030u);
    ARGB pixel = 0;
    GdipBitmapGetPixel(bitmap->NativeImage(), 0, 0, &pixel);
    // The shift leaves just alpha: the keyed pixel must be fully transparent, whatever its colour
    // channels hold.
    EXPECT_EQ(pixel >> 24, 0u);
    GdipBitmapGetPixel(bitmap->NativeImage(), 1, 0, &pixel);
    EXPECT_EQ(pixel, 0xFF405060u);

    std::unique_ptr<TGPBitmap> icon = TGPBitmap::CreateFromFile(folder.write("tiny.ico", TinyIcon()));
    EXPECT_EQ(icon->GetRawFormat(), ImageFormatIcon);
    // A try block instead of EXPECT_THROW, since the message is checked too; ADD_FAILURE covers
    // the case that nothing is thrown.
    try {
        icon->MakeTransparent(0xFF000000u);
        ADD_FAILURE() << "no exception";
    } catch (const InvalidOperationException& error) {
        EXPECT_EQ(error.Message, u"CantMakeIconTransparent");
    }
}

TEST_F(GDIPOBJTest, ThumbnailsAndFailedDraws)
{
    TGPBitmap source(100, 50);
    std::unique_ptr<TGPImage> thumbnail = source.GetThumbnailImage(20, 10);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetWidth(), 20u);
    // A zero width gives null, not an exception, so a caller has to test the result.
    EXPECT_EQ(source.GetThumbnailImage(0, 10), nullptr);

    TGPGraphics graphics(&source);
    EXPECT_THROW(graphics.DrawImage(nullptr, 0, 0, 1, 1), ArgumentException);
    EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
}

} // namespace

TEST(GDIPAPITest, NewColorPaletteIsZeroedWithTheEntriesItsSizeHolds)
{
    struct Case {
        INT size;
        size_t bytes;
        UINT count;
    };
    // The header takes 8 bytes and each entry 4: (1032 - 8) / 4 = 256, and (13 - 8) / 4 = 1 with
    // one byte over. Sizes 8 and -4 hold no entry, yet the block still gets sizeof(ColorPalette)
    // bytes, so a whole ColorPalette can be read from it.
    const Case cases[] = {{1032, 1032, 256}, {13, 13, 1}, {8, sizeof(ColorPalette), 0}, {-4, sizeof(ColorPalette), 0}};
    for (const Case& c : cases) {
        const std::vector<BYTE> block = NewColorPalette(c.size);
        ASSERT_EQ(block.size(), c.bytes) << c.size;
        const auto* palette = reinterpret_cast<const ColorPalette*>(block.data());
        EXPECT_EQ(palette->Count, c.count) << c.size;
        EXPECT_EQ(palette->Flags, 0u);
        // Starts at byte 8, past Flags and Count, because Count may be other than zero.
        EXPECT_TRUE(std::all_of(block.begin() + 8, block.end(), [](BYTE b) { return b == 0; }));
    }
}

TEST(GDIPOBJLoadTest, LoadedPicturesAreBitmapsAndMetafilesAreNotRead)
{
    TempFolder folder;
    std::unique_ptr<TGPImage> gif = TGPImage::FromFile(folder.write("tiny.gif", kTinyGif));
    // FromFile hands back a TGPImage pointer, so the cast checks the class of the object behind
    // it.
    EXPECT_NE(dynamic_cast<TGPBitmap*>(gif.get()), nullptr);
    // A placeable WMF header and an EMF header record: neither is decoded here.
    const std::string wmf("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00\x10\x00\x10\x00\x60\x00\x00\x00\x00\x00\x00\x00",
                          22);
    std::string emf("\x01\x00\x00\x00\x6C\x00\x00\x00", 8);
    emf += std::string(32, '\0') + " EMF" + std::string(64, '\0');
    for (const auto& [name, bytes] : {std::pair{"picture.wmf", wmf}, std::pair{"picture.emf", emf}}) {
        try {
            TGPImage::FromFile(folder.write(name, bytes));
            ADD_FAILURE() << name << " loaded";
        } catch (const ArgumentException& error) {
            // ArgumentException stands for several statuses, so only the message tells an unknown
            // format from, say, an invalid parameter.
            EXPECT_EQ(error.Message, u"GdiplusUnknownImageFormat") << name;
        }
    }
}
