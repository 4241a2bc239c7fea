// The value types, enumerations and constants of the GDI+ interface: status codes, pixel formats,
// geometry, colours and the option words the drawing calls take.
//
// Pixel memory is what the callers write directly: 32-bit pixels stored as bytes B, G, R, A in top-down
// rows. PixelFormat32bppARGB keeps straight (not premultiplied) alpha; PixelFormat32bppRGB ignores the
// alpha byte on input and always writes it as 0xFF.
#pragma once

#include <platform/com/Guid.h>
#include <platform/win32/Types.h>

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;
typedef INT PixelFormat;
typedef UINT GraphicsState;

// Ok is zero and every other value is a failure, so callers compare against Ok. The values are
// spelled out because clients of the flat functions see the bare numbers; renumbering one would
// change what they read.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// Bits 8 to 15 of each value hold the bits per pixel, which GetPixelFormatSize extracts. A new
// constant has to keep that layout or its size comes out wrong.
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 0x30101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x30402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x30803;
constexpr PixelFormat PixelFormat16bppGrayScale = 0x101004;
constexpr PixelFormat PixelFormat16bppARGB1555 = 0x61007;
constexpr PixelFormat PixelFormat48bppRGB = 0x10300C;
constexpr PixelFormat PixelFormat64bppARGB = 0x3400D;
constexpr PixelFormat PixelFormat64bppPARGB = 0x1C400E;
constexpr PixelFormat PixelFormat16bppRGB555 = 0x21005;
constexpr PixelFormat PixelFormat16bppRGB565 = 0x21006;
constexpr PixelFormat PixelFormat24bppRGB = 0x21808;
constexpr PixelFormat PixelFormat32bppRGB = 0x22009;
constexpr PixelFormat PixelFormat32bppARGB = 0x26200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0xE200B;

// Gives bits, not bytes. PixelFormat24bppRGB is 0x21808: shifted right by 8 it is 0x218, and the
// low byte 0x18 is 24. PixelFormatUndefined gives 0, so a caller must not divide by the result
// unchecked.
inline UINT GetPixelFormatSize(PixelFormat format)
{
    return (format >> 8) & 0xFF;
}

// Support differs by call in Graphics.cpp: image source rectangles take UnitPixel only, pens take
// UnitWorld and UnitPixel, and the page unit may also be UnitDisplay. The other units are answered
// with NotImplemented.
enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6
};

// The setter accepts the range from Default to HighQualityBicubic, so the values must stay
// contiguous. LowQuality and NearestNeighbor are the two that draw without smoothing.
enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

// Only HighQuality and AntiAlias switch edge antialiasing on; Default, HighSpeed and None all draw
// hard edges.
enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

// The two SingleBitPerPixel hints turn text antialiasing off and the remaining four leave it on,
// so ClearTypeGridFit sets the same painter hint as AntiAlias.
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

// Prepend makes the new operation act before the current transform, in local coordinates; Append
// makes it act afterwards, on the already transformed result.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
// Exclude and Complement are the two that depend on the order of operands. With a current area of
// columns 0 to 9 and a new one of 5 to 14, Exclude keeps 0 to 4 and Complement keeps 10 to 14.
enum CombineMode {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};
// The tiling values work as two bits, 1 for a flip in X and 2 for a flip in Y, so FlipXY is 3.
// Clamp stands outside that pattern and has to be tested by itself.
enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4
};

// FillShape hands solid brushes straight to the painter; every other type is evaluated pixel by
// pixel through the brush's colorAt.
enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};

enum HatchStyle {
    HatchStyleLargeCheckerBoard = 50,
};

// Bits to be combined: BoldItalic is Bold | Italic, and Underline and Strikeout can be added to
// any of them, so test single bits rather than comparing whole values.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8
};

// Near and Far rather than left and right, because in GDI+ they follow the reading direction: in
// right-to-left text the near edge is the right one.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

// Single bits to be ORed together; the gaps between the values are not free for other uses.
enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// The low two bits count clockwise quarter turns and adding 4 mirrors the turned result in X.
// These eight cover the vertical flips too: Rotate180FlipX gives the same picture as a flip in Y
// alone.
enum RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
};

// Bits: a lock for both reading and writing passes 1 | 2 = 3, which has no name of its own here.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

// Callers pass arrays of these, as in GdipDrawImagePointsRect, so the struct must stay two
// adjacent floats with nothing added.
struct PointF {
    REAL X = 0;
    REAL Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct Point {
    INT X = 0;
    INT Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};

// Holds an extent, not a second corner, and the constructor does not normalise it: a negative
// Width or Height is kept as given.
struct RectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

// A 32-bit ARGB colour: alpha in the top byte, then red, green, blue.
class Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    // Alpha comes first: (128, 255, 0, 0) is half-transparent red, 0x80FF0000. The three-argument
    // form above fixes alpha at 255.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Not explicit, so a plain ARGB number converts silently wherever a Color is expected. Its top
    // byte is taken as alpha, so 0x00FF0000 is fully transparent, not red.
    Color(ARGB argb) : m_argb(argb) {}

    // The cast to BYTE drops the higher bits, so no mask is needed: for 0x80FF4020 GetR shifts to
    // 0x80FF and keeps 0xFF.
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to unsigned before its shift. Left as a BYTE it would be promoted
        // to signed int, and an alpha of 128 or more would be shifted into the sign bit.
        return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
    }

private:
    // A default-constructed colour is opaque black, not transparent.
    ARGB m_argb = 0xFF000000u;
};

// The pixels handed out by Bitmap::LockBits.
struct BitmapData {
    UINT Width;
    UINT Height;
    // Bytes from one row to the next, so row y begins at Scan0 + y * Stride. It is signed because
    // GDI+ uses a negative stride for bottom-up rows.
    INT Stride;
    // The type is written with its namespace because the member has the same name and would
    // otherwise change the meaning of that name within the struct.
    Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

// The palette of an indexed picture: flags, the number of entries, then the entries. Callers allocate the
// size GdipGetImagePaletteSize reports, which covers every entry.
struct ColorPalette {
    UINT Flags;
    UINT Count;
    // Declared with one element but followed by Count of them in memory. A palette of 256 colours
    // takes 8 + 256 * 4 = 1032 bytes, while sizeof counts just one entry, so never allocate or
    // copy by sizeof.
    ARGB Entries[1];
};
constexpr UINT PaletteFlagsHasAlpha = 1;
constexpr UINT PaletteFlagsGrayScale = 2;
constexpr UINT PaletteFlagsHalftone = 4;
// The bytes in front of the first entry: two 4-byte fields, so 8.
constexpr INT ColorPaletteHeaderSize = 2 * sizeof(UINT);

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

struct EncoderParameter {
    GUID Guid;
    // Counts values, not bytes; the byte size follows from Type. A JPEG quality is one long, so
    // the count is 1.
    ULONG NumberOfValues;
    ULONG Type;
    // A plain pointer with no destructor behind it: whoever fills the struct must keep the values
    // alive while it is in use.
    void* Value;
};

struct EncoderParameters {
    UINT Count;
    // The same trailing-array layout as ColorPalette: the struct as declared has room for one
    // parameter, and more need a larger allocation.
    EncoderParameter Parameter[1];
};

// Image attributes: a 5 x 5 matrix over (red, green, blue, alpha, 1) row vectors scaled to 0..1.
struct ColorMatrix {
    // The first index is the input channel and the second the output: out[j] is the sum of in[i] *
    // m[i][j]. So m[3][3] = 0.5 halves alpha, and m[4][0] = 0.2 adds 0.2 to red, or 51 on the 0 to
    // 255 scale.
    REAL m[5][5];
};
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ColorAdjustType {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4
};

// One encoder: only the class and format identifiers are filled here; the texts and signatures stay empty.
struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

// A property of a picture: `length` bytes of values of `type` (1 byte, 2 ASCII, 3 short, 4 long, ...).
struct PropertyItem {
    ULONG id;
    // In bytes, so the number of values is length divided by the size of one: five longs have a
    // length of 20.
    ULONG length;
    WORD type;
    void* value;
};
typedef ULONG PROPID;
// In GDI+ this holds one long per frame, in hundredths of a second: 10 means 100 ms.
constexpr PROPID PropertyTagFrameDelay = 0x5100;
constexpr WORD PropertyTagTypeByte = 1;
constexpr WORD PropertyTagTypeASCII = 2;
constexpr WORD PropertyTagTypeShort = 3;
constexpr WORD PropertyTagTypeLong = 4;

constexpr UINT ImageFlagsHasRealDPI = 0x1000;
constexpr UINT ImageFlagsHasRealPixelSize = 0x2000;

// The blur effect's parameters: the radius in pixels (0 to 255) and whether the picture may grow at its edges.
struct BlurParams {
    float radius;
    BOOL expandEdge;
};
// Pins the block to two adjacent 4-byte fields; adding or widening a field stops the build here.
static_assert(sizeof(BlurParams) == 8);

// Effect, image format and encoder identifiers.
constexpr GUID BlurEffectGuid = {0x633C80A4, 0x1843, 0x482B, {0x9E, 0xF2, 0xBE, 0x28, 0x34, 0xC5, 0xFD, 0xD4}};
// The format identifiers differ from one another in the first field alone, so one wrong digit
// there names another valid format.
constexpr GUID ImageFormatBMP = {0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatJPEG = {0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatPNG = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatGIF = {0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatTIFF = {0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// An encoder's class identifier is not its format identifier: saving selects by the former, while
// a picture reports its kind with the latter.
constexpr CLSID EncoderBmpClsid = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderJpegClsid = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderPngClsid = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatUndefined = {0xB96B3CA9, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatMemoryBMP = {0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatEMF = {0xB96B3CAC, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatWMF = {0xB96B3CAD, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatEXIF = {0xB96B3CB2, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatIcon = {0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderGifClsid = {0x557CF402, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderTiffClsid = {0x557CF405, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// Encoder parameters: the JPEG quality (0..100) and the lossless JPEG transformation, each one long value.
constexpr GUID EncoderQuality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
constexpr GUID EncoderTransformation = {0x8D0EB2D1, 0xA58E, 0x4EA8, {0xAA, 0x14, 0x10, 0x80, 0x74, 0xB7, 0xB6, 0xF9}};
constexpr ULONG EncoderParameterValueTypeLong = 4;
// Frames of an animation and pages of a document are one sequence here; either dimension selects it.
constexpr GUID FrameDimensionTime = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
constexpr GUID FrameDimensionPage = {0x7462DC86, 0x6180, 0x4C7E, {0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83}};

} // namespace Gdiplus
