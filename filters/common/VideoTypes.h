// The video media types the filter libraries share: the 32-bit top-down RGB type their output pins offer,
// and the test a video input pin (the video bridge's, the video edit filter's) makes of a decoder's type.
// Any thread; neither keeps anything.
#pragma once

#include <outside/quorrel/MediaSubtype.h>
#include <platform/dshow/CMediaType.h>

// Makes `type` MEDIATYPE_Video / MEDIASUBTYPE_RGB32 / FORMAT_VideoInfo with a VIDEOINFOHEADER of
// width x height top-down rows (biHeight negative), rcSource = rcTarget = the whole frame, the given time
// per frame, and fixed-size samples of width x height x 4 bytes. E_OUTOFMEMORY when the format block cannot
// be made.
HRESULT SetRgb32VideoType(CMediaType* type, LONG width, LONG height, REFERENCE_TIME time_per_frame);

// GetMediaType of an output pin that offers that one type: at position 0 the type as SetRgb32VideoType makes
// it; E_POINTER for NULL, E_INVALIDARG below 0, VFW_S_NO_MORE_ITEMS past it.
HRESULT GetRgb32VideoType(int position, CMediaType* type, LONG width, LONG height, REFERENCE_TIME time_per_frame);

// S_OK for MEDIATYPE_Video with MEDIASUBTYPE_RGB32, the only type the output pins deliver; E_POINTER for
// NULL; E_INVALIDARG otherwise.
HRESULT CheckRgb32VideoType(const CMediaType* type);

// What a video input pin accepts from a decoder: MEDIATYPE_Video in FORMAT_VideoInfo, FORMAT_MPEGVideo,
// FORMAT_VideoInfo2 or FORMAT_MPEG2Video, a subtype the bitmap library can make a frame of, and a format
// block that holds the bitmap header. E_POINTER for NULL; E_INVALIDARG for anything else, and a format
// block too short for its header is logged. `require_format_block`: a type without any format block is
// refused before its length is looked at.
HRESULT CheckVideoInputType(const CMediaType* type, bool require_format_block);

// What a video input pin keeps of its connection type: the bitmap header inside the type's format block and
// the kind of subtype, which decide how a decoded frame becomes a 32-bit bitmap.
struct VideoInputFormat {
    const BITMAPINFOHEADER* header = nullptr; // inside the connection type's format block
    BOOL rgb = FALSE;
    BOOL alpha = FALSE;
    Yuv2RgbFunction yuv2rgb = nullptr; // NULL for RGB subtypes

    // Reads an accepted type (see CheckVideoInputType); E_INVALIDARG when its block holds no bitmap header.
    // `type` must outlive the header pointer (the pin's connection type does, until BreakConnect).
    HRESULT Set(const CMediaType& type);
    // A pin's new connection type: checked as CheckVideoInputType does, then read.
    HRESULT Accept(const CMediaType& type, bool require_format_block);
    void Clear() { *this = VideoInputFormat{}; }
};
