// One stream of a local media file, decoded: the demuxer over the file, the stream's decoder and the frames it
// gives, with seeking and a cancel that interrupts a read in progress. The one way the outside libraries decode
// (the music of Tunewick, the clips and their sound in Vettaline).
//
// One thread at a time, except cancel(), which any thread may call. Owns every FFmpeg object it opened; the
// destructor closes the file.
#pragma once

#include <platform/base/Result.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;

enum class StreamKind { Invalid, Video, Audio };

class MediaDecoder {
public:
    // Opens `path` (UTF-8; only a regular local file, see OpenLocalInput), picks its best stream of `kind` (a cover
    // picture is no video) and opens its decoder; no frame is decoded yet. Every other stream is left out of the
    // demuxing. An Error names the file; its code is the AVERROR of a file that cannot be opened or read,
    // VFW_E_NOT_FOUND for a file without a stream of that kind, VFW_E_UNSUPPORTED_STREAM for one without a decoder.
    static Result<std::unique_ptr<MediaDecoder>> open(const std::string& path, StreamKind kind);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // The next decoded frame, owned by the decoder and valid until the next call; null at the end of the stream
    // and once cancelled. Damaged packets are skipped and counted; a stream that gives nothing but damage for
    // long is ended. A read error ends the stream as the end of the file does (after the decoder has given out
    // what it holds) and is kept in readError(). Out of memory is an Error.
    Result<AVFrame*> next();
    // Moves to the key frame at or before `timestamp` (in the stream's time base) and empties the decoder. false
    // when the container cannot seek there; the position is then where it was.
    bool seek(int64_t timestamp);
    // Opens the file again and starts from its beginning: the seek of a container that cannot seek.
    Result<void> rewind();

    // Makes a read in progress and every later next() give up (null) until the cancel is withdrawn. Any thread.
    void cancel(bool cancelled) { m_cancelled = cancelled; }
    bool cancelled() const { return m_cancelled; }
    // Cancelled, or interrupted by InterruptMediaReads() after the decoder was opened and until ResumeMediaReads():
    // reads give up meanwhile.
    bool interrupted() const;

    // Packets or frames the decoder refused as damaged since the file was opened.
    int damagedPackets() const { return m_damagedPackets; }
    // The AVERROR that ended the reading of the file early; 0 when it was read to its end (or not yet).
    int readError() const { return m_readError; }

    const std::string& path() const { return m_path; }
    AVFormatContext* format() const;
    const AVStream* stream() const;
    AVCodecContext* codec() const;

private:
    struct State;

    MediaDecoder() = default;
    Result<void> openFile();
    Result<void> openDecoder(StreamKind kind);

    std::string m_path;
    std::unique_ptr<State> m_state;
    int m_damagedPackets = 0;
    int m_readError = 0;
    std::atomic<bool> m_cancelled{false};
    uint64_t m_generation = 0; // the media read generation at open
};
