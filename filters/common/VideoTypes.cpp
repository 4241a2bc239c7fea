/*
 * Describes and checks the video media types of the pins. One group of functions fills in, offers
 * and recognises a single RGB32 type; the other screens a decoder's type and extracts from it what
 * frame conversion needs. VideoInputFormat::Accept joins the two steps of the second group,
 * running CheckVideoInputType before Set.
 */
#include <filters/common/VideoTypes.h>

#include <filters/common/LogPrint.h>

#include <cstddef>

namespace {

bool IsVideoFormat(const GUID& format)
{
    return format == FORMAT_VideoInfo || format == FORMAT_MPEGVideo || format == FORMAT_VideoInfo2 ||
           format == FORMAT_MPEG2Video;
}

// Where the bitmap header sits in a format block: the MPEG blocks begin with the header of their kind.
size_t HeaderOffset(const GUID& format)
{
    // The header starts at byte 48 here and at byte 72 in the longer layout, so with its 40 bytes
    // a block needs at least 88 or 112 bytes.
    if (format == FORMAT_VideoInfo || format == FORMAT_MPEGVideo)
        return offsetof(VIDEOINFOHEADER, bmiHeader);
    return offsetof(VIDEOINFOHEADER2, bmiHeader);
}

} // namespace

HRESULT SetRgb32VideoType(CMediaType* type, LONG width, LONG height, REFERENCE_TIME time_per_frame)
{
    // Allocated before the type's other fields are touched, so running out of memory leaves its
    // major type and subtype as they were.
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info)
        return E_OUTOFMEMORY;
    *info = VIDEOINFOHEADER{};
    info->rcSource = RECT{0, 0, width, height};
    info->rcTarget = info->rcSource;
    info->AvgTimePerFrame = time_per_frame;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    // A negative height marks the rows as top-down.
    info->bmiHeader.biHeight = -height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    // Rows of 4-byte pixels need no padding: 320 x 240 gives 307,200 bytes.
    info->bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 4);
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&MEDIASUBTYPE_RGB32);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    type->SetSampleSize(info->bmiHeader.biSizeImage);
    return S_OK;
}

HRESULT GetRgb32VideoType(int position, CMediaType* type, LONG width, LONG height, REFERENCE_TIME time_per_frame)
{
    if (!type)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return SetRgb32VideoType(type, width, height, time_per_frame);
}

HRESULT CheckRgb32VideoType(const CMediaType* type)
{
    if (!type)
        return E_POINTER;
    // The format block is not looked at, so a type of another size passes too.
    return *type->Type() == MEDIATYPE_Video && *type->Subtype() == MEDIASUBTYPE_RGB32 ? S_OK : E_INVALIDARG;
}

HRESULT CheckVideoInputType(const CMediaType* type, bool require_format_block)
{
    if (!type)
        return E_POINTER;
    const GUID& format = *type->FormatType();
    if (*type->Type() != MEDIATYPE_Video || !IsVideoFormat(format) || CheckVideoAcceptFormat(*type->Subtype()) != S_OK)
        return E_INVALIDARG;
    // When the block is not required, a type that states a sufficient length but has no block
    // passes this check; Set still refuses it.
    if (require_format_block && !type->Format())
        return E_INVALIDARG;
    // The whole bitmap header must be inside the block, also for the longer VIDEOINFOHEADER2 layouts, or the
    // pin would read past the decoder's block.
    if (type->FormatLength() < HeaderOffset(format) + sizeof(BITMAPINFOHEADER)) {
        LogPrint("CVideoBridgeInputPin:ERROR Buffer Size !");
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT VideoInputFormat::Set(const CMediaType& type)
{
    const GUID& format = *type.FormatType();
    // Tested before any member is written, so a refused type leaves the earlier format in place.
    if (!type.Format() || !IsVideoFormat(format) ||
        type.FormatLength() < HeaderOffset(format) + sizeof(BITMAPINFOHEADER))
        return E_INVALIDARG;
    // Points into the type's own block; the type must stay alive and keep that block while this
    // format is used.
    header = reinterpret_cast<const BITMAPINFOHEADER*>(type.Format() + HeaderOffset(format));
    const GUID& subtype = *type.Subtype();
    alpha = IsAlpbaFormat(subtype);
    rgb = IsRgbFormat(subtype);
    // Stays null for RGB, which is how the converter tells the two paths apart.
    yuv2rgb = rgb ? nullptr : GetYuv2RgbFunction(subtype);
    return S_OK;
}

HRESULT VideoInputFormat::Accept(const CMediaType& type, bool require_format_block)
{
    const HRESULT hr = CheckVideoInputType(&type, require_format_block);
    return FAILED(hr) ? hr : Set(type);
}
