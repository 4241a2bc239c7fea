// How a video input pin (the video edit filter's) turns each decoded frame of its connection into its 32-bit
// bitmap: RGB rows of 15, 16, 24 or 32 bits (bottom-up ones turned over) or YUV through the bitmap library's
// converters. With the pin's own allocator the decoder writes into a staging buffer of the converter, never
// into the bitmap that the engine reads.
//
// Sized on the graph's thread while no frame flows; Convert on the streaming thread. The caller's lock
// serialises them.
#pragma once

#include <filters/common/VideoTypes.h>
#include <outside/quorrel/CBitMapEx.h>
#include <outside/quorrel/CVideoAllocator.h>

#include <vector>

class VideoFrameConverter {
public:
    // Sizes `bitmap` for the connection's frames and, for RGB input through `own` (may be NULL), points the own
    // allocator at the staging buffer. VFW_E_NOT_CONNECTED without a format; E_FAIL (logged "FAILD(%d) to Create
    // Bitmap !!") for a frame without size or a bitmap that cannot be made.
    HRESULT Size(const VideoInputFormat& format, const GUID& subtype, CVideoAllocator* own, CBitMapEx& bitmap);
    // The sample's frame into `bitmap`. E_INVALIDARG for a sample shorter than a frame, E_FAIL before sizing.
    HRESULT Convert(IMediaSample* sample, CBitMapEx& bitmap) const;
    // Forgets the sizing (the connection ended).
    void Clear();

private:
    void ConvertRgbRows(const BYTE* source, CBitMapEx& bitmap) const;

    enum Mode { kNotSized, kStaging, kPerSample };
    Mode m_nMode = kNotSized;
    VideoInputFormat m_Format;
    GUID m_Subtype{};
    int m_nWidth = 0;
    int m_nHeight = 0;
    LONG m_cbFrame = 0;
    std::vector<BYTE> m_Staging;
};
