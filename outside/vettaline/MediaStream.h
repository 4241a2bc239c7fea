// One decoded stream of a media file: its own demuxer over the file and the stream's decoder.
//
// Each output pin of the file source owns one, so the pins decode on their own threads and never wait for
// each other; the demuxer skips the packets of every other stream. Times are media times: 100-ns units from
// the start of the file (the container's start time), the same origin for every stream of the file. Not
// thread-safe: one thread at a time (the pin's worker, or the loader before the worker exists).
#pragma once

#include <outside/common/MediaDecoder.h>
#include <platform/base/Result.h>
#include <platform/dshow/MediaTypes.h>
#include <platform/dshow/VfwErrors.h>
#include <platform/win32/Types.h>

#include <memory>
#include <string>

struct AVFrame;

class MediaStream {
public:
    // Opens `path` (UTF-8), picks the file's best stream of `kind` (a cover picture is no video), opens its
    // decoder and decodes the first frame, so a file that opens but cannot be decoded is refused here. An
    // Error says what failed on which file; its code is the AVERROR of a file that cannot be opened or read,
    // VFW_E_NOT_FOUND for a file without a stream of that kind, VFW_E_UNSUPPORTED_STREAM for one that does not
    // decode.
    static Result<std::unique_ptr<MediaStream>> open(const std::string& path, StreamKind kind);
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    // Positions the stream so that the next frames include the one showing at `target` (the key frame at or
    // before it); when the container cannot seek there, the file is read again from its start.
    Result<void> seek(REFERENCE_TIME target);
    // The next decoded frame, owned by the stream and valid until the next call; NULL at the end of the stream
    // and once cancelled. Damaged packets are skipped; a read error ends the stream as the end of the file does.
    Result<AVFrame*> next();
    // Interrupts the decoding of another thread (the pin's worker) and makes it end; false withdraws that.
    void cancel(bool cancelled) { m_decoder->cancel(cancelled); }
    bool cancelled() const { return m_decoder->cancelled(); }

    // The first frame decoded by open(), for the outputs to size themselves by.
    const AVFrame* firstFrame() const;
    // The media time the frame next() returned last starts at, and how long it lasts (0 when the stream does
    // not say). Frames follow on from one another: a stamp that strays from that by up to two frame times is
    // the container's guess (MPEG program streams stamp only some frames) and is not taken; a larger one is a
    // real jump in the stream.
    REFERENCE_TIME currentStart() const { return m_currentStart; }
    REFERENCE_TIME currentDuration() const { return m_currentDuration; }
    // The file's length in media time; 0 when the container does not know it.
    REFERENCE_TIME duration() const { return m_duration; }
    // The stream's nominal frame time (video), 0 when unknown.
    REFERENCE_TIME averageFrameTime() const { return m_averageFrameTime; }
    const std::string& path() const { return m_path; }

private:
    struct Frames;

    MediaStream();
    // The frame's own stamp in media time, or kNoStamp.
    REFERENCE_TIME stampOf(const AVFrame* frame) const;
    REFERENCE_TIME durationOf(const AVFrame* frame) const;
    void placeFrame(const AVFrame* frame);

    std::string m_path;
    StreamKind m_kind = StreamKind::Invalid;
    std::unique_ptr<MediaDecoder> m_decoder;
    std::unique_ptr<Frames> m_frames;
    bool m_hasPending = false;
    int64_t m_originUs = 0; // the container's start time, AV_TIME_BASE units
    REFERENCE_TIME m_duration = 0;
    REFERENCE_TIME m_averageFrameTime = 0;
    REFERENCE_TIME m_lastEnd = 0; // where the next frame follows on
    bool m_following = false;     // a frame was placed since the last seek, so the next one follows on
    REFERENCE_TIME m_currentStart = 0;
    REFERENCE_TIME m_currentDuration = 0;
};
