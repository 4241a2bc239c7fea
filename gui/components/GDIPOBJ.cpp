/*
 * Wraps flat GDI+ handles in owning C++ objects and turns each failed status into an exception.
 * Images enter through static loaders, which check the status, wrap the native handle and, for
 * GIF, WMF and EMF, keep the encoded bytes so that a later save can write them back unchanged.
 * Calls on an existing object mostly go through SetStatus, which records the failure and raises
 * it, so their results are valid whenever they return. StartGdiplus has to succeed before any of
 * this is used, and the objects have to be gone before StopGdiplus shuts the library down.
 */
#include "GDIPOBJ.h"

#include "ImageAnimator.h"

#include <platform/com/ComPtr.h>
#include <platform/com/Guid.h>
#include <platform/win32/DebugOutput.h>
#include <platform/win32/Format.h>
#include <platform/win32/Text.h>

#include <array>
#include <fstream>
#include <iterator>

using namespace Gdiplus;

namespace GDIPOBJ {

namespace {

// Zero means there is nothing for StopGdiplus to shut down.
ULONG_PTR s_token = 0;
bool s_started = false;

// Each kind stands for one exception class, chosen in StatusToException; a new kind needs a case
// there.
enum class Kind { External, Argument, OutOfMemory, InvalidOperation, NotImplemented, FileNotFound, Overflow };

// A row's position in kStatusRows is the Status value it serves, so rows must not be reordered:
// status 10 picks the FileNotFound row, and status 2 the Argument row for an invalid parameter.
struct StatusRow {
    Kind kind;
    const char* message;
};

// clang-format off
constexpr std::array<StatusRow, 21> kStatusRows = {{
    {Kind::External, "GdiplusUnknown"},  // 0 Ok never raises
    {Kind::External, "GdiplusGenericError"},
    {Kind::Argument, "GdiplusInvalidParameter"},
    {Kind::OutOfMemory, "GdiplusOutOfMemory"},
    {Kind::InvalidOperation, "GdiplusObjectBusy"},
    {Kind::OutOfMemory, "GdiplusInsufficientBuffer"},
    {Kind::NotImplemented, "GdiplusNotImplemented"},
    {Kind::External, "GdiplusGenericError"},  // 7 Win32Error
    {Kind::InvalidOperation, "GdiplusWrongState"},
    {Kind::External, "GdiplusAborted"},
    {Kind::FileNotFound, "GdiplusFileNotFound"},
    {Kind::Overflow, "GdiplusOverflow"},
    {Kind::External, "GdiplusAccessDenied"},
    {Kind::Argument, "GdiplusUnknownImageFormat"},
    {Kind::Argument, "GdiplusFontFamilyNotFound"},
    {Kind::Argument, "GdiplusFontStyleNotFound"},
    {Kind::Argument, "GdiplusNotTrueTypeFont_NoName"},
    {Kind::External, "GdiplusUnsupportedGdiplusVersion"},
    {Kind::External, "GdiplusNotInitialized"},
    {Kind::Argument, "GdiplusPropertyNotFoundError"},
    {Kind::Argument, "GdiplusPropertyNotSupportedError"},
}};
// clang-format on

[[noreturn]] void Raise(Status status)
{
    std::rethrow_exception(StatusToException(status));
}

// Loaders raise without keeping a status.
void Check(Status status)
{
    if (status != Ok)
        Raise(status);
}

std::vector<BYTE> ReadWhole(const std::u16string& file_name)
{
    // A file that cannot be opened gives an empty vector and no error; the image then has no kept
    // source and is saved through an encoder.
    std::ifstream file(ToUtf8(file_name), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// `count` bytes of the stream from its position (0: to its end) in memory, behind an adapter that owns them.
ComPtr<IStream> InMemory(TStream* stream, int64_t count)
{
    // Copying the bytes frees the image from the caller's stream: GDI+ may read its source again
    // long after loading and holds its own reference to the adapter, while the caller may close
    // its stream at once.
    auto copy = std::make_unique<TMemoryStream>();
    if (count == 0)
        count = stream->Size() - stream->Position();
    copy->CopyFrom(stream, count);
    // The copy left the position at the end; GDI+ has to start reading at the first byte.
    copy->SetPosition(0);
    // adopt takes over the reference the new adapter starts with, and release hands the memory
    // stream to the adapter, so neither is freed twice.
    return ComPtr<IStream>::adopt(new TGPStreamAdapter(copy.release(), true));
}

} // namespace

std::exception_ptr StatusToException(Status status)
{
    // Zero, negative values and values from 21 up have no row and become an ExternalException with
    // "GdiplusUnknown", which keeps the table access in range.
    const bool known = status > Ok && static_cast<size_t>(status) < kStatusRows.size();
    const StatusRow row =
        known ? kStatusRows[static_cast<size_t>(status)] : StatusRow{Kind::External, "GdiplusUnknown"};
    OutputDebugStringA(FormatA("GDIPlus Exception: %d - %s", static_cast<int>(status), row.message).c_str());
    const String message = ToUtf16(row.message);
    switch (row.kind) {
    case Kind::Argument:
        return std::make_exception_ptr(ArgumentException(message));
    case Kind::OutOfMemory:
        return std::make_exception_ptr(OutOfMemoryException(message));
    case Kind::InvalidOperation:
        return std::make_exception_ptr(InvalidOperationException(message));
    case Kind::NotImplemented:
        return std::make_exception_ptr(NotImplementedException(message));
    case Kind::FileNotFound:
        return std::make_exception_ptr(FileNotFoundException(message));
    case Kind::Overflow:
        return std::make_exception_ptr(OverflowException(message));
    case Kind::External:
        break;
    }
    // External breaks out of the switch to here, so the function has a result on every path.
    return std::make_exception_ptr(ExternalException(message));
}

void StartGdiplus()
{
    // Repeated calls do nothing once started. A failed startup leaves the flag false without an
    // error, so the next call tries again.
    if (s_started)
        return;
    const GdiplusStartupInput input;
    s_started = GdiplusStartup(&s_token, &input, nullptr) == Ok;
}

void StopGdiplus(bool is_library)
{
    s_started = false;
    // With is_library set, the function only clears the flag: GdiplusShutdown must not be called
    // from a DLL's entry point.
    if (is_library)
        return;
    // The animators are stopped before the shutdown because no GDI+ call may follow it.
    TGPImageAnimator::StopAll();
    if (s_token)
        GdiplusShutdown(s_token);
    s_token = 0;
}

Status TGdiplusBase::SetStatus(Status status)
{
    // Success leaves m_lastResult alone, so it holds the latest failure and not the latest call's
    // result.
    if (status == Ok)
        return status;
    m_lastResult = status;
    Raise(status);
}

std::unique_ptr<TGPImage> TGPImage::Loaded(GpImage* native)
{
    // The status of this call is not checked because a failure leaves the type unknown, which ends
    // in the throw below. The function takes ownership of `native` on every path, and the concrete
    // class follows the type GDI+ reports.
    ImageType type = ImageTypeUnknown;
    GdipGetImageType(native, &type);
    if (type == ImageTypeBitmap)
        return std::unique_ptr<TGPImage>(new TGPBitmap(native));
    if (type == ImageTypeMetafile)
        return std::unique_ptr<TGPImage>(new TGPMetafile(native));
    // Owned here so that the raise frees it.
    const std::unique_ptr<TGPImage> unknown(new TGPImage(native));
    throw ArgumentException(u"InvalidImage");
}

std::unique_ptr<TGPImage> TGPImage::FromFile(const std::u16string& file_name, bool use_icm)
{
    GpImage* native = nullptr;
    Check(use_icm ? GdipLoadImageFromFileICM(file_name.c_str(), &native)
                  : GdipLoadImageFromFile(file_name.c_str(), &native));
    // From here the unique_ptr owns the handle, so an exception while the source is being kept
    // still disposes the image.
    std::unique_ptr<TGPImage> image = Loaded(native);
    image->KeepSourceOf(file_name);
    return image;
}

std::unique_ptr<TGPImage> TGPImage::FromStream(IStream* stream, bool use_icm)
{
    GpImage* native = nullptr;
    Check(use_icm ? GdipLoadImageFromStreamICM(stream, &native) : GdipLoadImageFromStream(stream, &native));
    std::unique_ptr<TGPImage> image = Loaded(native);
    image->KeepSourceOf(stream);
    return image;
}

std::unique_ptr<TGPImage> TGPImage::FromStream(TStream* stream, int64_t count, bool use_icm)
{
    // The local reference ends with this function; the image goes on reading through the one GDI+
    // took.
    ComPtr<IStream> adapter = InMemory(stream, count);
    return FromStream(adapter.get(), use_icm);
}

TGPImage::~TGPImage()
{
    if (m_nativeImage)
        GdipDisposeImage(m_nativeImage);
}

void TGPImage::KeepSourceOf(const std::u16string& file_name)
{
    m_source.clear();
    const GUID format = GetRawFormat();
    // These formats would lose content in a save through GDI+: its GIF encoder writes a single
    // frame from a plain save, and it has no encoder for WMF or EMF. Other formats keep no bytes
    // and cost no extra memory.
    if (format == ImageFormatGIF || format == ImageFormatWMF || format == ImageFormatEMF)
        m_source = ReadWhole(file_name);
}

void TGPImage::KeepSourceOf(IStream* stream)
{
    m_source.clear();
    const GUID format = GetRawFormat();
    if (format != ImageFormatGIF && format != ImageFormatWMF && format != ImageFormatEMF)
        return;
    // The position is remembered and put back at the end, because GDI+ uses the same stream and
    // may read on from it later.
    ULARGE_INTEGER position{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    std::array<BYTE, 64 * 1024> chunk{};
    // Reading stops on a failure or on zero bytes. A stream of 150,000 bytes comes in as 65,536,
    // 65,536 and 18,928, and then a zero ends the loop.
    for (ULONG done = 0; SUCCEEDED(stream->Read(chunk.data(), chunk.size(), &done)) && done > 0;)
        m_source.insert(m_source.end(), chunk.begin(), chunk.begin() + done);
    LARGE_INTEGER back{};
    back.QuadPart = static_cast<LONGLONG>(position.QuadPart);
    stream->Seek(back, STREAM_SEEK_SET, nullptr);
}

void TGPImage::SaveToStream(TStream* stream, const ImageCodecInfo& codec, const EncoderParameters* parameters)
{
    // The kept bytes are written when the codec is the image's own format or the all-zero record
    // that GetEncoderByFormat returns for a format without an encoder, as with WMF and EMF. The
    // encoder parameters play no part then. A GIF saved with the PNG codec fails this test and is
    // encoded below.
    if (!m_source.empty() && (codec.FormatID == GUID_NULL || codec.FormatID == GetRawFormat())) {
        stream->WriteBuffer(m_source.data(), static_cast<int>(m_source.size()));
        return;
    }
    // The false leaves the stream with the caller, unlike the adapter made in InMemory, which owns
    // its stream.
    ComPtr<IStream> adapter = ComPtr<IStream>::adopt(new TGPStreamAdapter(stream, false));
    SetStatus(GdipSaveImageToStream(m_nativeImage, adapter.get(), &codec.Clsid, parameters));
}

void TGPImage::SaveToStream(TStream* stream, const GUID& format, const EncoderParameters* parameters)
{
    SaveToStream(stream, GetEncoderByFormat(format), parameters);
}

void TGPImage::Save(const std::u16string& file_name, const ImageCodecInfo& codec, const EncoderParameters* parameters)
{
    // Same choice as in SaveToStream, so a file and a stream get the same content for the same
    // codec.
    if (!m_source.empty() && (codec.FormatID == GUID_NULL || codec.FormatID == GetRawFormat())) {
        std::ofstream file(ToUtf8(file_name), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(m_source.data()), static_cast<std::streamsize>(m_source.size()));
        // One test covers both a failed open and a failed write. Win32Error is row 7 of the table,
        // so the caller sees an ExternalException.
        if (!file)
            SetStatus(Win32Error);
        return;
    }
    SetStatus(GdipSaveImageToFile(m_nativeImage, file_name.c_str(), &codec.Clsid, parameters));
}

GUID TGPImage::GetRawFormat()
{
    GUID format{};
    // SetStatus raises on failure, so the zero the local starts with is never returned as if it
    // were an answer. The other getters follow the same pattern.
    SetStatus(GdipGetImageRawFormat(m_nativeImage, &format));
    return format;
}

UINT TGPImage::GetFlags()
{
    UINT flags = 0;
    SetStatus(GdipGetImageFlags(m_nativeImage, &flags));
    return flags;
}

REAL TGPImage::GetHorizontalResolution()
{
    REAL resolution = 0;
    SetStatus(GdipGetImageHorizontalResolution(m_nativeImage, &resolution));
    return resolution;
}

REAL TGPImage::GetVerticalResolution()
{
    REAL resolution = 0;
    SetStatus(GdipGetImageVerticalResolution(m_nativeImage, &resolution));
    return resolution;
}

UINT TGPImage::GetWidth()
{
    UINT width = 0;
    SetStatus(GdipGetImageWidth(m_nativeImage, &width));
    return width;
}

UINT TGPImage::GetHeight()
{
    UINT height = 0;
    SetStatus(GdipGetImageHeight(m_nativeImage, &height));
    return height;
}

PixelFormat TGPImage::GetPixelFormat()
{
    PixelFormat format = PixelFormatUndefined;
    SetStatus(GdipGetImagePixelFormat(m_nativeImage, &format));
    return format;
}

std::unique_ptr<TGPImage> TGPImage::GetThumbnailImage(UINT width, UINT height)
{
    GpImage* thumbnail = nullptr;
    // Unlike the getters, this reports failure by returning null, without raising or touching
    // m_lastResult, so callers have to test the result.
    if (GdipGetImageThumbnail(m_nativeImage, width, height, &thumbnail, nullptr, nullptr) != Ok) {
        if (thumbnail)
            GdipDisposeImage(thumbnail);
        return nullptr;
    }
    // The result is a plain TGPImage without kept source bytes, so saving it always needs a real
    // encoder.
    std::unique_ptr<TGPImage> image(new TGPImage(thumbnail));
    image->m_lastResult = m_lastResult;
    return image;
}

UINT TGPImage::GetFrameCount(const GUID& dimension)
{
    UINT count = 0;
    SetStatus(GdipImageGetFrameCount(m_nativeImage, &dimension, &count));
    return count;
}

void TGPImage::SelectActiveFrame(const GUID& dimension, UINT index)
{
    SetStatus(GdipImageSelectActiveFrame(m_nativeImage, &dimension, index));
}

UINT TGPImage::GetFrameDimensionsCount()
{
    UINT count = 0;
    // Call this first to size the array for GetFrameDimensionsList; the GUIDs listed there are the
    // dimensions that GetFrameCount and SelectActiveFrame accept.
    SetStatus(GdipImageGetFrameDimensionsCount(m_nativeImage, &count));
    return count;
}

void TGPImage::GetFrameDimensionsList(GUID* dimensions, UINT count)
{
    SetStatus(GdipImageGetFrameDimensionsList(m_nativeImage, dimensions, count));
}

UINT TGPImage::GetPropertyItemSize(PROPID id)
{
    UINT size = 0;
    // The size covers the item's header and its value together. An image without the property
    // raises an ArgumentException (status 19) here, before any buffer is needed.
    SetStatus(GdipGetPropertyItemSize(m_nativeImage, id, &size));
    return size;
}

void TGPImage::GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer)
{
    // `buffer` must have the size GetPropertyItemSize gave for the same id. The item's value
    // points into that buffer, so it ends with it; CopyPropertyItem makes a copy that lasts.
    SetStatus(GdipGetPropertyItem(m_nativeImage, id, size, buffer));
}

INT TGPImage::GetPaletteSize()
{
    INT size = 0;
    // The byte size returned is what NewColorPalette takes to make the block for GetPalette.
    SetStatus(GdipGetImagePaletteSize(m_nativeImage, &size));
    return size;
}

void TGPImage::GetPalette(ColorPalette* palette, INT size)
{
    SetStatus(GdipGetImagePalette(m_nativeImage, palette, size));
}

void TGPImage::SetPalette(const ColorPalette* palette)
{
    SetStatus(GdipSetImagePalette(m_nativeImage, palette));
}

TGPBitmap::TGPBitmap(INT width, INT height, PixelFormat format)
{
    // A stride of 0 with no pixel pointer makes GDI+ allocate and own the pixels.
    SetStatus(GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &m_nativeImage));
}

std::unique_ptr<TGPBitmap> TGPBitmap::CreateFromFile(const std::u16string& file_name, bool use_icm)
{
    GpBitmap* native = nullptr;
    // The bitmap-only call makes the type test in Loaded unnecessary.
    Check(use_icm ? GdipCreateBitmapFromFileICM(file_name.c_str(), &native)
                  : GdipCreateBitmapFromFile(file_name.c_str(), &native));
    std::unique_ptr<TGPBitmap> bitmap(new TGPBitmap(native));
    bitmap->KeepSourceOf(file_name);
    return bitmap;
}

std::unique_ptr<TGPBitmap> TGPBitmap::CreateFromStream(TStream* stream, bool use_icm, int64_t count)
{
    // Here use_icm comes before count, the other way round from TGPImage::FromStream; both convert
    // silently, so swapped arguments still compile.
    ComPtr<IStream> adapter = InMemory(stream, count);
    GpBitmap* native = nullptr;
    Check(use_icm ? GdipCreateBitmapFromStreamICM(adapter.get(), &native)
                  : GdipCreateBitmapFromStream(adapter.get(), &native));
    std::unique_ptr<TGPBitmap> bitmap(new TGPBitmap(native));
    bitmap->KeepSourceOf(adapter.get());
    return bitmap;
}

std::unique_ptr<TGPBitmap> TGPBitmap::CreateFromHBITMAP(HBITMAP bitmap, HPALETTE palette)
{
    GpBitmap* native = nullptr;
    Check(GdipCreateBitmapFromHBITMAP(bitmap, palette, &native));
    // There is no encoded source to keep. GDI+ copies the pixels, and the HBITMAP stays the
    // caller's to delete.
    return std::unique_ptr<TGPBitmap>(new TGPBitmap(native));
}

void TGPBitmap::LockBits(const Gdiplus::Rect& rect, UINT flags, PixelFormat format, BitmapData& locked)
{
    // `locked` describes the pixels until it is passed to UnlockBits; each lock needs that call,
    // and changes made through a write lock count as applied only after it.
    SetStatus(GdipBitmapLockBits(m_nativeImage, &rect, flags, format, &locked));
}

void TGPBitmap::UnlockBits(BitmapData& locked)
{
    SetStatus(GdipBitmapUnlockBits(m_nativeImage, &locked));
}

void TGPBitmap::MakeTransparent(ARGB color)
{
    if (GetRawFormat() == ImageFormatIcon)
        throw InvalidOperationException(u"CantMakeIconTransparent");
    const INT width = static_cast<INT>(GetWidth());
    const INT height = static_cast<INT>(GetHeight());
    // All the work is done on a separate 32-bit bitmap with alpha, so an exception along the way
    // leaves this one unchanged.
    TGPBitmap copy(width, height, PixelFormat32bppARGB);
    {
        TGPGraphics graphics(&copy);
        // Alpha 0 makes every pixel transparent at the start; those the colour key keeps from
        // being drawn stay that way.
        graphics.Clear(0x00FFFFFFu);
        TGPImageAttributes attributes;
        // Equal bounds match exactly one colour, with no tolerance: for 0xFFFF00FF, a pixel of
        // 0xFFFE00FF is still drawn.
        attributes.SetColorKey(color, color);
        graphics.DrawImage(this, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, UnitPixel, &attributes);
    }
    // The inner block has already released the graphics, which must not outlive the image it draws
    // on. After the swap the destructor of `copy` disposes the old handle.
    std::swap(m_nativeImage, copy.m_nativeImage);
}

TGPImageAttributes::TGPImageAttributes()
{
    SetStatus(GdipCreateImageAttributes(&m_nativeImageAttr));
}

TGPImageAttributes::~TGPImageAttributes()
{
    if (m_nativeImageAttr)
        GdipDisposeImageAttributes(m_nativeImageAttr);
}

void TGPImageAttributes::SetColorKey(ARGB low, ARGB high)
{
    // A pixel is keyed out when each of its colour components lies between low and high, both
    // included.
    SetStatus(GdipSetImageAttributesColorKeys(m_nativeImageAttr, ColorAdjustTypeDefault, TRUE, low, high));
}

TGPBrush::~TGPBrush()
{
    if (m_nativeBrush)
        GdipDeleteBrush(m_nativeBrush);
}

std::unique_ptr<TGPBrush> TGPBrush::Clone()
{
    std::unique_ptr<TGPBrush> clone(new TGPBrush);
    // If this raises, the unique_ptr frees the half-made clone. The clone is a plain TGPBrush even
    // when the source is a TGPSolidBrush; the native brush keeps its kind.
    SetStatus(GdipCloneBrush(m_nativeBrush, &clone->m_nativeBrush));
    clone->m_lastResult = m_lastResult;
    return clone;
}

TGPSolidBrush::TGPSolidBrush(ARGB color)
{
    SetStatus(GdipCreateSolidFill(color, &m_nativeBrush));
}

TGPGraphics::TGPGraphics(HDC hdc)
{
    // The HDC stays the caller's and must remain valid until this object is destroyed.
    SetStatus(GdipCreateFromHDC(hdc, &m_nativeGraphics));
}

TGPGraphics::TGPGraphics(TGPImage* image)
{
    // A null image creates no native graphics and raises nothing here; GDI+ rejects the later
    // drawing calls as an invalid parameter.
    if (image)
        SetStatus(GdipGetImageGraphicsContext(image->NativeImage(), &m_nativeGraphics));
}

TGPGraphics::~TGPGraphics()
{
    if (m_nativeGraphics)
        GdipDeleteGraphics(m_nativeGraphics);
}

void TGPGraphics::Clear(ARGB color)
{
    SetStatus(GdipGraphicsClear(m_nativeGraphics, color));
}

void TGPGraphics::SetInterpolationMode(InterpolationMode mode)
{
    SetStatus(GdipSetInterpolationMode(m_nativeGraphics, mode));
}

void TGPGraphics::SetPageUnit(Unit unit)
{
    SetStatus(GdipSetPageUnit(m_nativeGraphics, unit));
}

void TGPGraphics::DrawImage(TGPImage* image, INT x, INT y, INT width, INT height)
{
    // A null image is passed on as null, so GDI+ answers with a status and the caller gets an
    // ArgumentException instead of a null dereference.
    SetStatus(GdipDrawImageRectI(m_nativeGraphics, image ? image->NativeImage() : nullptr, x, y, width, height));
}

void TGPGraphics::DrawImage(TGPImage* image, const Gdiplus::Rect& destination, INT source_x, INT source_y,
                            INT source_width, INT source_height, Unit source_unit, const TGPImageAttributes* attributes)
{
    // The source rectangle is scaled to the destination; MakeTransparent passes equal sizes to
    // copy pixel for pixel. The last two nulls are the abort callback and its data, so the drawing
    // cannot be cancelled midway.
    SetStatus(GdipDrawImageRectRectI(m_nativeGraphics, image ? image->NativeImage() : nullptr, destination.X,
                                     destination.Y, destination.Width, destination.Height, source_x, source_y,
                                     source_width, source_height, source_unit,
                                     attributes ? attributes->NativeAttributes() : nullptr, nullptr, nullptr));
}

} // namespace GDIPOBJ
