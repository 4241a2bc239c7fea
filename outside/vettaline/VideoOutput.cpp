/*
 * Turns decoded pictures into samples of one fixed size, timed from the start of the current run.
 * The size comes from the stream's first frame; the layout comes from SetMediaType and decides
 * both the buffer size and how convert writes. Restart sets the run's start, and Fill then pulls
 * frames, drops those that are over by then and ends the run at the stop position. convert copies
 * the planes of a picture that already matches and sends any other through the scaler.
 */
#include <outside/vettaline/VideoOutput.h>

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// 25 frames a second when the file names no rate.
constexpr REFERENCE_TIME kDefaultFrameTime = UNITS / 25;
// The first letter sits in the lowest byte, so the code reads I420 in little-endian memory.
constexpr DWORD kFourCcI420 = 'I' | '4' << 8 | '2' << 16 | '0' << 24;

// Rounds up, so an odd last column still has a chroma sample: a width of 5 gives 3.
int chromaWidth(int width)
{
    return (width + 1) / 2;
}

int chromaHeight(int height)
{
    return (height + 1) / 2;
}

// One full-size plane and two quarter-size ones, with no padding between rows; convert lays the
// planes out by the same sums. 640 x 480 gives 307200 + 2 * 76800 = 460800, and 5 x 3 gives 15 + 2
// * 6 = 27.
LONG i420Size(int width, int height)
{
    return width * height + 2 * chromaWidth(width) * chromaHeight(height);
}

// The bitmap header of a VIDEOINFOHEADER block, or NULL when the block is missing, of another kind or too short.
const BITMAPINFOHEADER* bitmapHeaderOf(const CMediaType& type)
{
    if (*type.FormatType() != FORMAT_VideoInfo || !type.Format() || type.FormatLength() < sizeof(VIDEOINFOHEADER))
        return nullptr;
    return &reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader;
}

bool isFullRange(const AVFrame* frame)
{
    // The YUVJ formats are full range by definition, whatever the frame's tag says. For the others
    // the tag decides, and an untagged frame counts as limited range.
    switch (frame->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return frame->color_range == AVCOL_RANGE_JPEG;
    }
}

} // namespace

VideoOutput::VideoOutput(const MediaStream& stream)
    : m_width(stream.firstFrame()->width),
      m_height(stream.firstFrame()->height),
      m_frameTime(stream.averageFrameTime() > 0 ? stream.averageFrameTime() : kDefaultFrameTime),
      m_path(stream.path())
{
}

LONG VideoOutput::imageSize() const
{
    // Follows the layout in force, so the answer changes with SetMediaType: 640 x 480 needs 460800
    // bytes as I420 and 1228800 as 32-bit RGB.
    if (m_layout == Layout::I420)
        return i420Size(m_width, m_height);
    return m_width * m_height * 4;
}

HRESULT VideoOutput::GetMediaType(int position, CMediaType* type) const
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    type->InitMediaType();
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&MEDIASUBTYPE_I420);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info)
        return E_OUTOFMEMORY;
    const LONG size = i420Size(m_width, m_height);
    info->rcSource = {0, 0, m_width, m_height};
    info->rcTarget = info->rcSource;
    info->AvgTimePerFrame = m_frameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = m_width;
    info->bmiHeader.biHeight = m_height;
    info->bmiHeader.biPlanes = 1;
    // Eight bits of luma per pixel, plus two 8-bit chroma samples shared by four pixels, which
    // adds 4.
    info->bmiHeader.biBitCount = 12;
    info->bmiHeader.biCompression = kFourCcI420;
    info->bmiHeader.biSizeImage = static_cast<DWORD>(size);
    type->SetSampleSize(static_cast<ULONG>(size));
    return S_OK;
}

HRESULT VideoOutput::CheckMediaType(const CMediaType* type) const
{
    if (*type->Type() != MEDIATYPE_Video)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* header = bitmapHeaderOf(*type);
    // The width must match exactly, because convert derives its row strides from m_width and
    // cannot leave room for a wider row.
    if (!header || header->biWidth != m_width)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (*type->Subtype() == MEDIASUBTYPE_I420)
        return header->biHeight == m_height && header->biCompression == kFourCcI420 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    // Both signs of the height are accepted here, since the sign only selects the row order; I420
    // is taken with a positive height only.
    if (*type->Subtype() == MEDIASUBTYPE_RGB32)
        return (header->biHeight == m_height || header->biHeight == -m_height) && header->biBitCount == 32 &&
                       header->biCompression == BI_RGB
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

void VideoOutput::SetMediaType(const CMediaType& type)
{
    // The header is used without a null check because CheckMediaType refuses a type that has none.
    // A negative height means that the top row comes first.
    if (*type.Subtype() == MEDIASUBTYPE_I420)
        m_layout = Layout::I420;
    else
        m_layout = bitmapHeaderOf(type)->biHeight < 0 ? Layout::Rgb32TopDown : Layout::Rgb32BottomUp;
}

void VideoOutput::DecideBufferSize(ALLOCATOR_PROPERTIES* request) const
{
    // Only ever raises what was asked for. With two buffers the worker can fill one while
    // downstream still holds the other.
    request->cBuffers = std::max<LONG>(request->cBuffers, 2);
    request->cbBuffer = std::max(request->cbBuffer, imageSize());
}

void VideoOutput::Restart(REFERENCE_TIME start)
{
    m_start = start;
}

Result<bool> VideoOutput::Fill(MediaStream& stream, IMediaSample* sample, REFERENCE_TIME stop)
{
    for (;;) {
        const AVFrame* frame = TRY(stream.next());
        // Also the result of a cancelled stream; the pin tells the two apart by asking the stream.
        if (!frame)
            return false;
        const REFERENCE_TIME start = stream.currentStart();
        const REFERENCE_TIME duration = stream.currentDuration();
        // A frame without a duration gets the nominal one; with a zero length, a frame starting
        // exactly at the run's start would be dropped.
        const REFERENCE_TIME end = start + (duration > 0 ? duration : m_frameTime);
        // Frames from the key frame up to the seek target only lead the decoder there.
        if (end <= m_start)
            continue;
        // The stop is exclusive: a frame starting exactly there is not delivered. It has been
        // taken from the stream, but the pin ends its run here and the next run seeks first.
        if (start >= stop)
            return false;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        // Checked before convert, which gets only a pointer and cannot tell how much room there
        // is.
        if (sample->GetSize() < imageSize())
            return Error("decode", m_path, "the sample buffer is smaller than a picture");
        TRY_VOID(convert(frame, data));
        sample->SetActualDataLength(imageSize());
        // The frame showing at the seek target starts the run, so it is stamped with the run's start.
        REFERENCE_TIME sample_start = std::max(start, m_start) - m_start;
        REFERENCE_TIME sample_end = end - m_start;
        sample->SetTime(&sample_start, &sample_end);
        // Each sample is a complete picture that needs no earlier one.
        sample->SetSyncPoint(TRUE);
        return true;
    }
}

Result<void> VideoOutput::convert(const AVFrame* frame, BYTE* target)
{
    const bool planar = m_layout == Layout::I420;
    // A plain copy will do only when format, range and size all match; full-range values have to
    // be compressed to limited range by the scaler.
    if (planar && frame->format == AV_PIX_FMT_YUV420P && !isFullRange(frame) && frame->width == m_width &&
        frame->height == m_height) {
        // For 640 x 480 the U plane starts at 307200 and the V plane at 384000. Each plane is
        // copied row by row, because the decoder's rows may be padded and the sample's are not.
        BYTE* u_plane = target + m_width * m_height;
        BYTE* v_plane = u_plane + chromaWidth(m_width) * chromaHeight(m_height);
        av_image_copy_plane(target, m_width, frame->data[0], frame->linesize[0], m_width, m_height);
        av_image_copy_plane(u_plane, chromaWidth(m_width), frame->data[1], frame->linesize[1], chromaWidth(m_width),
                            chromaHeight(m_height));
        av_image_copy_plane(v_plane, chromaWidth(m_width), frame->data[2], frame->linesize[2], chromaWidth(m_width),
                            chromaHeight(m_height));
        return {};
    }
    // 32-bit RGB lies in memory as blue, green, red and a fourth byte, which is BGRA here.
    const AVPixelFormat wanted = planar ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGRA;
    // A picture of another size or format (some streams change mid-way) is scaled to the connection's.
    // The cached context is reused or freed in favour of a new one.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), m_width, m_height, wanted,
                                        SWS_BICUBIC, nullptr, nullptr, nullptr));
    // The pointer was released before the call because the same context may come back, and a reset
    // that still owned it would free it.
    if (!m_scaler)
        return Error("convert the pictures of", m_path, "the picture format cannot be converted");
    // Frames tagged BT.709 use that matrix, all others the library's default.
    const int* coefficients =
        sws_getCoefficients(frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    // Set for each frame, since a reused context may carry the settings of a frame tagged
    // differently. The output is limited range for I420 and full range for RGB; brightness 0 and 1
    // << 16 for contrast and saturation, which is 1.0 in 16.16 fixed point, leave the picture
    // unadjusted.
    sws_setColorspaceDetails(m_scaler.get(), coefficients, isFullRange(frame) ? 1 : 0, coefficients, planar ? 0 : 1, 0,
                             1 << 16, 1 << 16);
    uint8_t* planes[4] = {};
    int strides[4] = {};
    if (planar) {
        planes[0] = target;
        planes[1] = target + m_width * m_height;
        planes[2] = planes[1] + chromaWidth(m_width) * chromaHeight(m_height);
        strides[0] = m_width;
        strides[1] = strides[2] = chromaWidth(m_width);
    } else if (m_layout == Layout::Rgb32TopDown) {
        planes[0] = target;
        strides[0] = m_width * 4;
    } else {
        // Bottom-up rows: the first picture row is the buffer's last.
        planes[0] = target + static_cast<size_t>(m_height - 1) * m_width * 4;
        // The negative stride walks back up the buffer: at 640 x 480 the first row goes to offset
        // 1226240, each next one 2560 bytes lower, and the last to 0.
        strides[0] = -m_width * 4;
    }
    // Takes the whole picture as one slice, so the height passed is the frame's own, not the
    // output's.
    sws_scale(m_scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    return {};
}
