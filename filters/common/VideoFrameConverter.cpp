/*
 * Turns the samples of a video connection into 32-bit bitmap pixels. Size comes first: it checks
 * the dimensions, works out how many bytes a frame needs and makes the bitmap. Convert then
 * measures each sample against that byte count and hands it to the YUV function or to
 * ConvertRgbRows. Clear, which Size also runs before anything else is set, brings back the unsized
 * state in which Convert fails.
 */
#include <filters/common/VideoFrameConverter.h>

#include <filters/common/LogPrint.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes of one frame of a YUV subtype as the converters read it (see Yuv2RgbFunction).
LONG YuvFrameBytes(const GUID& subtype, LONG width, LONG height)
{
    // An odd width rounds up to a whole chroma sample: 5 x 3 gives 3, so the packed subtypes take
    // 3 * 4 * 3 = 36 bytes and the planar ones 15 + 2 * 3 * 2 = 27.
    const LONG chroma_width = (width + 1) / 2;
    if (subtype == MEDIASUBTYPE_YUY2 || subtype == MEDIASUBTYPE_UYVY)
        return chroma_width * 4 * height;
    return width * height + 2 * chroma_width * ((height + 1) / 2);
}

// Rows of an RGB frame in a bitmap header: DWORD-aligned.
LONG RgbStride(LONG width, int bytes_per_pixel)
{
    // Five pixels of 3 bytes are 15 bytes, padded to 16.
    return (width * bytes_per_pixel + 3) / 4 * 4;
}

} // namespace

HRESULT VideoFrameConverter::Size(const VideoInputFormat& format, const GUID& subtype, CVideoAllocator* own,
                                  CBitMapEx& bitmap)
{
    const BITMAPINFOHEADER* header = format.header;
    if (!header)
        return VFW_E_NOT_CONNECTED;
    Clear();
    const LONG width = header->biWidth;
    // The sign of biHeight only tells the row order, so the size uses its magnitude.
    const LONG height = std::labs(header->biHeight);
    // Pictures larger than this are no video frame; the bound keeps the size arithmetic in range.
    constexpr LONG kMaxSide = 16384;
    // At the limit a 32-bit frame is 16384 * 16384 * 4 = 1,073,741,824 bytes, which still fits a
    // LONG.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        bitmap.UnInstance();
        LogPrint("FAILD(%d) to Create Bitmap !!", static_cast<int>(Gdiplus::InvalidParameter));
        return E_FAIL;
    }
    // This keeps a pointer to the bitmap header, not a copy, and ConvertRgbRows reads it for every
    // frame, so the media type behind it must outlive the sizing.
    m_Format = format;
    m_Subtype = subtype;
    m_nWidth = width;
    m_nHeight = height;
    Mode mode = kPerSample;
    if (format.rgb) {
        m_cbFrame = RgbStride(width, GetFormatGdiPlusBytes(subtype)) * height;
        if (own) {
            ALLOCATOR_PROPERTIES properties{};
            own->GetProperties(&properties);
            // The larger of what the allocator's properties ask for, prefix included, and one
            // whole frame; a negative prefix counts as zero.
            const LONG size = std::max<LONG>(properties.cbBuffer + std::max<LONG>(properties.cbPrefix, 0), m_cbFrame);
            m_Staging.assign(static_cast<size_t>(size) + 256, 0);
            own->SetPointer(m_Staging.data(), size);
            mode = kStaging;
        }
    } else {
        m_cbFrame = YuvFrameBytes(subtype, width, height);
    }
    const Gdiplus::Status status = bitmap.Instance(
        width, height, format.alpha ? Gdiplus::PixelFormat32bppARGB : Gdiplus::PixelFormat32bppRGB, 0, nullptr, 0);
    if (status != Gdiplus::Ok) {
        bitmap.UnInstance();
        Clear();
        LogPrint("FAILD(%d) to Create Bitmap !!", static_cast<int>(status));
        return E_FAIL;
    }
    // Set last, so that Convert keeps refusing samples until the bitmap exists.
    m_nMode = mode;
    return S_OK;
}

void VideoFrameConverter::Clear()
{
    m_nMode = kNotSized;
    m_Format.Clear();
    m_Staging.clear();
    // Emptying the vector keeps its capacity; this asks for the memory back.
    m_Staging.shrink_to_fit();
}

HRESULT VideoFrameConverter::Convert(IMediaSample* sample, CBitMapEx& bitmap) const
{
    BYTE* data = nullptr;
    if (m_nMode == kNotSized || !bitmap.Bits() || FAILED(sample->GetPointer(&data)) || !data)
        return E_FAIL;
    // A sample shorter than a frame of the connection's layout is refused rather than read past its end.
    if (sample->GetActualDataLength() < m_cbFrame || sample->GetSize() < m_cbFrame)
        return E_INVALIDARG;
    if (m_Format.yuv2rgb) {
        m_Format.yuv2rgb(bitmap.Bits(), data, m_nWidth, m_nHeight);
        return S_OK;
    }
    // A subtype that is neither RGB nor has a YUV function cannot be read.
    if (!m_Format.rgb)
        return E_FAIL;
    ConvertRgbRows(data, bitmap);
    return S_OK;
}

void VideoFrameConverter::ConvertRgbRows(const BYTE* source, CBitMapEx& bitmap) const
{
    const int bytes = GetFormatGdiPlusBytes(m_Subtype);
    const LONG stride = RgbStride(m_nWidth, bytes);
    // Uncompressed rows with a positive height run bottom-up.
    const bool bottom_up = m_Format.header->biHeight > 0 && m_Format.header->biCompression == BI_RGB;
    const bool keep_alpha = m_Format.alpha;
    const bool rgb555 = m_Subtype == MEDIASUBTYPE_RGB555;
    for (int y = 0; y < m_nHeight; ++y) {
        // For a bottom-up frame of 3 rows, target row 0 reads source row 2 and target row 2 reads
        // source row 0.
        const BYTE* row = source + static_cast<size_t>(bottom_up ? m_nHeight - 1 - y : y) * stride;
        BYTE* target = bitmap.Bits() + static_cast<size_t>(y) * bitmap.Stride();
        if (bytes == 4) {
            std::memcpy(target, row, static_cast<size_t>(m_nWidth) * 4);
            // Without an alpha subtype the fourth source byte carries no meaning, so the pixel is
            // made opaque.
            if (!keep_alpha) {
                for (int x = 0; x < m_nWidth; ++x)
                    target[x * 4 + 3] = 0xFF;
            }
            continue;
        }
        for (int x = 0; x < m_nWidth; ++x, target += 4) {
            if (bytes == 3) {
                std::memcpy(target, row + x * 3, 3);
                target[3] = 0xFF;
            } else {
                const unsigned pixel = row[x * 2] | (row[x * 2 + 1] << 8);
                const unsigned blue = pixel & 0x1F;
                const unsigned green = rgb555 ? (pixel >> 5) & 0x1F : (pixel >> 5) & 0x3F;
                const unsigned red = rgb555 ? (pixel >> 10) & 0x1F : (pixel >> 11) & 0x1F;
                // The top bits are repeated in the low ones so that the full range is reached: 31
                // becomes 248 | 7 = 255, where a plain shift would stop at 248. Six-bit green does
                // the same with 63: 252 | 3 = 255.
                target[0] = static_cast<BYTE>(blue << 3 | blue >> 2);
                target[1] = static_cast<BYTE>(rgb555 ? (green << 3 | green >> 2) : (green << 2 | green >> 4));
                target[2] = static_cast<BYTE>(red << 3 | red >> 2);
                target[3] = 0xFF;
            }
        }
    }
}
