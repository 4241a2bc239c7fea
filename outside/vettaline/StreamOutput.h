// What an output pin of the file source makes of its decoded stream: the media types it offers and takes, the
// buffers it needs, and the samples themselves, cut to the pin's play window.
#pragma once

#include <outside/vettaline/MediaStream.h>
#include <platform/dshow/CMediaType.h>
#include <platform/dshow/Interfaces.h>

class StreamOutput {
public:
    virtual ~StreamOutput() = default;

    // The position-th type offered: S_OK, VFW_S_NO_MORE_ITEMS past the end, E_INVALIDARG below 0.
    virtual HRESULT GetMediaType(int position, CMediaType* type) const = 0;
    // S_OK for a type the output can fill: its own or one a downstream pin proposes. A format block shorter
    // than its record is refused, never read.
    virtual HRESULT CheckMediaType(const CMediaType* type) const = 0;
    // Takes the connection's type (already checked).
    virtual void SetMediaType(const CMediaType& type) = 0;
    // The buffer count and size the samples need.
    virtual void DecideBufferSize(ALLOCATOR_PROPERTIES* request) const = 0;

    // A new run from `start` (media time): what lies before it is dropped and sample times count from it.
    virtual void Restart(REFERENCE_TIME start) = 0;
    // Fills `sample` (data, length, times) with what comes next from `stream` before `stop` (media time).
    // false when nothing is left before `stop` or the stream ended; an Error when decoding failed.
    virtual Result<bool> Fill(MediaStream& stream, IMediaSample* sample, REFERENCE_TIME stop) = 0;
};
