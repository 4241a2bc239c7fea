/*
 * Runs MediaDecoder on real files that the ffmpeg command line tool makes in a temporary folder.
 * The tests check the refusals at opening, the full run of frames, seeking and rewinding, and the
 * two ways to stop a reader: the decoder's own cancel and the interrupt of all media reads. The
 * frame counts they expect follow from the clip that makeClip() writes. The interrupt reaches
 * beyond a single decoder, so the tests that raise it also lift it.
 */
#include <outside/common/FFmpegInternal.h>
#include <outside/common/MediaDecoder.h>
#include <platform/base/MediaInterrupt.h>
#include <platform/dshow/VfwErrors.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>

namespace {

// A 2-second clip at 25 frames a second with a key frame every 10 frames, and a 44.1 kHz tone.
bool makeClip(const std::string& path)
{
    // The tests count on these numbers: 2 seconds at 25 frames give 50 frames with key frames at
    // 0, 10, 20, 30 and 40, and the sound has 88200 samples. The path stands in single quotes for
    // the shell, so it must contain none itself.
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=2 "
                                "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 "
                                "-c:v mpeg4 -g 10 -c:a pcm_s16le '" +
                                path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Gives each test a clip of its own in its own folder; the tests need the ffmpeg tool on the PATH,
// and SetUp() fails the test without it.
class MediaDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clip = m_folder.root() + "/clip.avi";
        ASSERT_TRUE(makeClip(m_clip));
    }

    // A failed open is recorded with its message and gives null, so the caller must still assert
    // the pointer before using it.
    std::unique_ptr<MediaDecoder> open(StreamKind kind)
    {
        Result<std::unique_ptr<MediaDecoder>> decoder = MediaDecoder::open(m_clip, kind);
        EXPECT_TRUE(decoder.ok()) << (decoder.ok() ? "" : decoder.error().message());
        return decoder.ok() ? std::move(decoder.value()) : nullptr;
    }

    TempFolder m_folder;
    std::string m_clip;
};

TEST_F(MediaDecoderTest, RefusesWhatItCannotDecodeWithTheFileAndTheCause)
{
    const std::string missing = m_folder.root() + "/missing.avi";
    const std::string garbage = m_folder.root() + "/garbage.avi";
    const std::string tone = m_folder.root() + "/tone.wav";
    {
        std::ofstream out(garbage, std::ios::binary);
        // The same bytes on every run; the largest product, 49999 * 7919, is about 396 million and
        // fits an int.
        for (int i = 0; i < 50000; ++i)
            out.put(static_cast<char>((i * 7919) >> 3));
    }
    ASSERT_EQ(
        std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=1 '" + tone + "' 2>/dev/null").c_str()), 0);
    struct Case {
        const char* name;
        std::string path;
        StreamKind kind;
        long code; // 0: any failure code
    };
    // A pipe would block the open until a writer comes; addresses would reach the network or standard input.
    const std::string pipe = m_folder.root() + "/pipe.avi";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The pipe and the folder exist, so their file type decides the code. The two addresses name
    // no file, so stat() fails with ENOENT and that code is kept. The garbage is a regular file
    // and gets as far as FFmpeg, whose choice of code is left open.
    const Case cases[] = {
        {"missing", missing, StreamKind::Audio, AVERROR(ENOENT)},
        {"not media", garbage, StreamKind::Video, 0},
        {"no picture in a tone", tone, StreamKind::Video, VFW_E_NOT_FOUND},
        {"pipe", pipe, StreamKind::Video, AVERROR(EINVAL)},
        {"folder", m_folder.root(), StreamKind::Audio, AVERROR(EISDIR)},
        {"network address", "tcp://127.0.0.1:9/clip.avi", StreamKind::Video, AVERROR(ENOENT)},
        {"standard input", "pipe:0", StreamKind::Audio, AVERROR(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::unique_ptr<MediaDecoder>> decoder = MediaDecoder::open(c.path, c.kind);
        ASSERT_FALSE(decoder.ok());
        // The message must hold the path in single quotes, exactly as it was passed in.
        EXPECT_NE(decoder.error().message().find("'" + c.path + "'"), std::string::npos) << decoder.error().message();
        if (c.code != 0)
            EXPECT_EQ(decoder.error().code(), c.code);
        else
            EXPECT_NE(decoder.error().code(), 0);
    }
}

TEST_F(MediaDecoderTest, GivesEveryFrameOfTheChosenStreamInOrder)
{
    struct Case {
        const char* name;
        StreamKind kind;
    };
    for (const Case& c : {Case{"video", StreamKind::Video}, Case{"audio", StreamKind::Audio}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MediaDecoder> decoder = open(c.kind);
        ASSERT_TRUE(decoder);
        int frames = 0;
        // Sound is counted in samples, since how many of them a frame holds depends on how the
        // demuxer cuts the packets.
        int64_t samples = 0;
        int64_t last_stamp = INT64_MIN;
        while (AVFrame* frame = decoder->next().value()) {
            ++frames;
            samples += frame->nb_samples;
            // Strictly rising stamps rule out a repeated frame as well as a swapped one.
            EXPECT_GT(frame->best_effort_timestamp, last_stamp);
            last_stamp = frame->best_effort_timestamp;
        }
        if (c.kind == StreamKind::Video)
            EXPECT_EQ(frames, 50);
        else
            EXPECT_EQ(samples, 2 * 44100);
        EXPECT_EQ(decoder->damagedPackets(), 0);
        EXPECT_EQ(decoder->readError(), 0);
        // The end stays the end.
        EXPECT_EQ(decoder->next().value(), nullptr);
    }
}

TEST_F(MediaDecoderTest, SeeksToTheKeyFrameAtOrBeforeTheTargetAndRewindsToTheStart)
{
    std::unique_ptr<MediaDecoder> decoder = open(StreamKind::Video);
    ASSERT_TRUE(decoder);
    // A copy, because rewind() below frees the format context that the stream belongs to.
    const AVRational base = decoder->stream()->time_base;
    // Frame 23 lies after the key frame 20.
    const int64_t target = av_rescale_q(23, AVRational{1, 25}, base);
    ASSERT_TRUE(decoder->seek(target));
    // The first frame after the seek is the key frame itself, not the target: a caller who wants
    // frame 23 decodes on from 20.
    AVFrame* frame = decoder->next().value();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(av_rescale_q(frame->best_effort_timestamp, base, AVRational{1, 25}), 20);

    // Rewinding opens the file anew but keeps the codec context, which is only flushed, so no
    // frame from around the seek may come out first.
    ASSERT_TRUE(decoder->rewind().ok());
    frame = decoder->next().value();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->best_effort_timestamp, 0);
}

TEST_F(MediaDecoderTest, ACancelEndsTheStreamUntilItIsWithdrawn)
{
    std::unique_ptr<MediaDecoder> decoder = open(StreamKind::Video);
    ASSERT_TRUE(decoder);
    // A frame before the cancel shows that the stream was running, so the null that follows comes
    // from the cancel.
    ASSERT_NE(decoder->next().value(), nullptr);
    decoder->cancel(true);
    EXPECT_EQ(decoder->next().value(), nullptr);
    EXPECT_EQ(decoder->readError(), 0) << "a cancel is no read error";

    decoder->cancel(false);
    // One frame has been taken already; going back to 0 makes the count the full 50 again.
    ASSERT_TRUE(decoder->seek(0));
    int frames = 0;
    while (decoder->next().value())
        ++frames;
    EXPECT_EQ(frames, 50);
}

// The run's cancel interrupts every decoder opened before it while it lasts; one opened meanwhile reads normally,
// and once the interruption is over the decoders opened before it go on where they stopped.
TEST_F(MediaDecoderTest, AnInterruptOfMediaReadsHoldsTheDecodersOpenedBeforeItUntilItIsOver)
{
    std::unique_ptr<MediaDecoder> before = open(StreamKind::Video);
    ASSERT_TRUE(before);
    ASSERT_NE(before->next().value(), nullptr);
    InterruptMediaReads();
    EXPECT_TRUE(before->interrupted());
    EXPECT_EQ(before->next().value(), nullptr);
    EXPECT_EQ(before->readError(), 0) << "an interrupt is no read error";

    // Opened while the interruption lasts, which counts only against decoders that were open when
    // it began.
    std::unique_ptr<MediaDecoder> after = open(StreamKind::Video);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->interrupted());
    int frames = 0;
    while (after->next().value())
        ++frames;
    EXPECT_EQ(frames, 50);

    ResumeMediaReads();
    EXPECT_FALSE(before->interrupted());
    // No seek here, unlike after the cancel above. next() checks for the interruption before it
    // touches the codec, so the interrupted call lost nothing and 50 - 1 = 49 frames remain.
    frames = 0;
    while (before->next().value())
        ++frames;
    EXPECT_EQ(frames, 49) << "the stream goes on after its first frame";
    EXPECT_EQ(before->readError(), 0);
}

// The cancel and the run's interrupt come from another thread than the one that reads: the reader's next read
// after either gives up. Run under ThreadSanitizer too, which checks the hand-over between the two threads.
TEST_F(MediaDecoderTest, ACancelFromAnotherThreadEndsTheReadersStream)
{
    struct Case {
        const char* name;
        std::function<void(MediaDecoder&)> stop;
    };
    const Case cases[] = {
        {"cancel", [](MediaDecoder& decoder) { decoder.cancel(true); }},
        {"interrupt of media reads", [](MediaDecoder&) { InterruptMediaReads(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MediaDecoder> decoder = open(StreamKind::Video);
        ASSERT_TRUE(decoder);
        // Two signals fix the order: the reader decodes one frame, this thread stops the decoder,
        // and only then does the reader go on. Without them the number of frames read before the
        // stop would depend on timing.
        std::promise<void> first_read;
        std::promise<void> stopped;
        std::future<int> frames_after_stop = std::async(std::launch::async, [&] {
            const bool read = decoder->next().value() != nullptr;
            // Set before the result is looked at, so a failed first read cannot leave the other
            // thread waiting forever; -1 then tells it apart from 0 frames.
            first_read.set_value();
            if (!read)
                return -1;
            stopped.get_future().wait();
            int frames = 0;
            while (decoder->next().value())
                ++frames;
            return frames;
        });
        first_read.get_future().wait();
        c.stop(*decoder);
        stopped.set_value();
        // get() also waits for the reader to finish, so the decoder is not destroyed while it is
        // in use.
        EXPECT_EQ(frames_after_stop.get(), 0);
        EXPECT_TRUE(decoder->interrupted());
        // The interruption is not tied to this decoder and would outlast it. In the cancel case
        // there is none to lift.
        ResumeMediaReads();
    }
}

} // namespace
