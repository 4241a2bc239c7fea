// One output file being written: the muxer, the video and audio encoders and the conversions in front of them.
//
// The file is written under its name plus a suffix unique to the job, ending in ".part", and renamed into place by
// commit(), so a file that failed half-way, was aborted or was never committed does not exist under its name. Video
// calls come from one thread and audio calls from another (the two streaming threads); they may run at the same time.
// finish() follows both ends; commit() and discard() are called when neither stream is active.
//
// A picture is converted within the caller's call, on the caller's thread, and encoded on the job's own video
// thread, a few pictures behind, so the conversion of one picture overlaps the encoding of the ones before it; a
// failure of the video thread is returned by the next addVideoFrame or by endVideo.
#pragma once

#include <outside/common/FFmpegOwners.h>
#include <outside/encodrift/EncoderPlan.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct AVCodec;
struct AVStream;

class EncodeJob {
public:
    // Opens the file, the encoders and the conversions and writes the container header. `input` is the PCM
    // of the audio pin (read when the plan has audio). `threads` 0 lets each encoder choose.
    static Result<std::unique_ptr<EncodeJob>> create(const std::u16string& path, const EncoderPlan& plan,
                                                     const WAVEFORMATEX* input, int threads);
    // Discards the file unless it was committed.
    ~EncodeJob();

    // One top-down B, G, R, X picture of the plan's size; `num_bytes` is the size of the buffer holding it.
    Result<void> addVideoFrame(const BYTE* pixels, size_t num_bytes);
    // PCM bytes in the input format; a trailing partial sample frame is kept for the next call.
    Result<void> addAudio(const BYTE* pcm, size_t num_bytes);
    // The stream ended: the encoder gives out what it still holds (for the video, once the video thread has
    // encoded every picture before it).
    Result<void> endVideo();
    Result<void> endAudio();
    // Both streams ended: writes the container's index and closes the file.
    Result<void> finish();
    // Renames the finished file into place.
    Result<void> commit();
    // Closes and removes the unfinished file.
    void discard();

    // Told each time the pictures waiting for the video thread reach half the room in front of an encoder that takes
    // each frame as it comes (true: it can go on for a while without new ones) or fall below half again (false), on
    // the thread that changed them, under the queue's lock; never where the room is too small to mean anything (x264
    // holds frames of its own). Set before the first picture.
    void setBacklogSink(std::function<void(bool ahead)> sink);

    bool finished() const { return m_finished; }
    bool hasAudio() const { return m_audio != nullptr; }
    int64_t videoFrames() const { return m_videoFrames; }
    const std::string& path() const { return m_path; }

private:
    struct Stream;
    struct AudioInput;

    EncodeJob() = default;
    Result<void> open(const EncoderPlan& plan, const WAVEFORMATEX* input, int threads);
    // A stream's encoder context, frame and packet for the named encoder, once the container takes it.
    Result<const AVCodec*> newStream(Stream& stream, const std::string& encoder, const char* what);
    // Opens the encoder as set up and adds its stream to the file.
    Result<void> openStream(Stream& stream, const AVCodec* codec);
    Result<void> openVideo(const VideoPlan& plan, int threads);
    Result<void> openAudio(const AudioPlan& plan, const WAVEFORMATEX& input);
    Result<void> encode(Stream& stream, AVFrame* frame);
    Result<void> encodeAudioFrames(bool flush);
    // With m_audioLock held: silence into the sound FIFO until `until_samples` samples have come in.
    Result<void> padAudioWithSilence(int64_t until_samples);
    // The sound samples up to the start of picture `frames`.
    int64_t audioSamplesUntilVideoFrame(int64_t frames) const;
    // On the video thread: once the sound ended, silence up to the end of picture `video_frames` - 1.
    Result<void> keepAudioGoing(int64_t video_frames);
    // With m_audioLock held: the last frames of sound and what the encoder still holds.
    Result<void> flushAudio();
    Error ffmpegError(const std::string& operation, int code) const;
    // The video thread: encodes the queued pictures in order; a null picture ends the stream.
    void encodeQueuedVideo();
    // Queues a picture (null: the end) for the video thread, waiting while the queue is full.
    Result<void> queueVideo(FFmpegFrame frame);
    // Ends the video thread (after the picture it is encoding) and frees what is still queued.
    void stopVideoThread();
    // With m_queueLock held: tells the backlog's sink when the queue crossed its mark.
    void reportBacklog();

    std::string m_path;         // the final name, UTF-8
    std::string m_partPath;     // where it is written until commit()
    bool m_partCreated = false; // m_partPath was made by this job
    FFmpegOutput m_format;
    bool m_finished = false;
    bool m_committed = false;
    std::mutex m_muxLock; // the muxer is shared by both streaming threads
    std::unique_ptr<Stream> m_video;
    std::unique_ptr<Stream> m_audio;
    FFmpegBufferPool m_picturePool; // converted pictures for the encoder
    int m_pictureBytes = 0;
    int64_t m_videoFrames = 0;
    std::unique_ptr<AudioInput> m_audioInput;
    // The sound's encoder and FIFO: the audio streaming thread feeds them, the video thread pads them with
    // silence once the sound ended before the pictures.
    std::mutex m_audioLock;
    bool m_audioHeld = false; // the sound ended; the video thread keeps it going with silence
    bool m_videoDone = false; // every picture is encoded

    std::thread m_videoThread;
    size_t m_queuedPictures = 2; // pictures that may wait for the video thread
    std::mutex m_queueLock;      // guards the four members below
    std::condition_variable m_queueChanged;
    std::deque<FFmpegFrame> m_videoQueue; // converted pictures; null is the end of the stream
    std::optional<Error> m_videoError;    // the video thread's failure
    bool m_videoEnded = false;            // the video thread encoded the end of the stream
    bool m_stopVideo = false;
    std::function<void(bool ahead)> m_backlogSink;
    bool m_ahead = false; // what the sink was last told
};
