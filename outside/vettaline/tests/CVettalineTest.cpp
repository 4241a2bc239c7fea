// The file source on real files: found by RenderFile, every frame with its time and picture, accurate seeks,
// the formats the program takes, files it must refuse, and stops that never wait forever.
#include "Fixtures.h"
#include "Recorder.h"

#include <platform/base/Diagnostics.h>
#include <platform/dshow/DShow.h>
#include <platform/testing/GraphFixture.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const CLSID CLSID_Vettaline = {0x6B2A9FA2, 0x9E4F, 0x4058, {0x9F, 0x14, 0xF1, 0xF2, 0x27, 0x2C, 0x67, 0xE3}};
// Guards against a graph that never completes; nothing waits this long when things work.
constexpr LONG kHangGuardMs = 120000;
constexpr REFERENCE_TIME kMillisecond = 10000;
constexpr double kMuxerOffset = 100 * kMillisecond;
constexpr int kToneThreshold = 1000;

class Vettaline : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        m_video = add(new Recorder(MEDIATYPE_Video), u"Video Recorder");
        m_audio = add(new Recorder(MEDIATYPE_Audio), u"Audio Recorder");
    }

    std::string fixture(const std::string& name, const std::string& options, bool with_video = true)
    {
        const std::string file = m_folder.root() + "/" + name;
        std::string log;
        EXPECT_TRUE(MakeFixture(file, options, with_video, &log)) << log;
        return file;
    }
    // Samples are handed on at once, without waiting for their time.
    void runToCompletion()
    {
        runWithoutClock();
        ASSERT_EQ(m_control->Run(), S_OK);
        LONG code = 0;
        ASSERT_EQ(m_events->WaitForCompletion(kHangGuardMs, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        ASSERT_EQ(m_control->Stop(), S_OK);
    }
    // Frame k of the fixture from `first` on, each a frame time after the one before.
    void expectFrames(int first, int count)
    {
        const std::vector<Recorder::Frame> frames = m_video->frames();
        ASSERT_EQ(static_cast<int>(frames.size()), count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(frames[i].code, first + i);
            // Containers store times in their own units (milliseconds for some): within a millisecond. The first
            // frame of a run that starts inside it is stamped from the run's start, so it may be shorter.
            if (i == 1) {
                EXPECT_EQ(frames[i].start, frames[0].end);
            } else if (i > 1) {
                EXPECT_NEAR(static_cast<double>(frames[i].start - frames[i - 1].start), kFixtureFrameTime,
                            kMillisecond);
            }
        }
        // The file's own offset of the video from its start (muxers delay one stream behind the other).
        EXPECT_NEAR(static_cast<double>(frames[0].start), 0.0, kMuxerOffset);
    }
    // The tone: `seconds` long from time 0 and at 440 Hz, counted by its rising zero crossings.
    void expectTone(double seconds)
    {
        const std::vector<int16_t> pcm = m_audio->pcm();
        ASSERT_GT(m_audio->channels(), 0);
        const size_t frames = pcm.size() / m_audio->channels();
        EXPECT_NEAR(static_cast<double>(frames) / m_audio->rate(), seconds, 0.1);
        EXPECT_NEAR(static_cast<double>(m_audio->firstSoundTime()), 0.0, kMuxerOffset);
        // Rising crossings with some hysteresis, so coding noise around zero counts no extra ones.
        int crossings = 0;
        bool low = false;
        for (size_t i = 0; i < frames; ++i) {
            const int value = pcm[i * m_audio->channels()];
            if (value < -kToneThreshold)
                low = true;
            else if (value > kToneThreshold && low) {
                ++crossings;
                low = false;
            }
        }
        EXPECT_NEAR(crossings / seconds, 440.0, 440.0 * 0.05);
    }

    TempFolder m_folder;
    Recorder* m_video = nullptr;
    Recorder* m_audio = nullptr;
};

struct FormatCase {
    const char* name;
    const char* file;
    const char* options;
    bool video;
};

// Each input format the program takes that this FFmpeg can write.
constexpr FormatCase kFormats[] = {
    {"MPEG-1", "clip.mpg", "-c:v mpeg1video -q:v 2 -c:a mp2 -f mpeg", true},
    {"VOB", "clip.vob", "-c:v mpeg2video -q:v 2 -c:a mp2 -f vob", true},
    {"VCD DAT", "clip.dat", "-c:v mpeg1video -q:v 2 -c:a mp2 -f vcd", true},
    {"AVI", "clip.avi", "-c:v mpeg4 -q:v 2 -c:a mp2", true},
    {"WMV", "clip.wmv", "-c:v wmv2 -q:v 2 -c:a wmav2 -f asf", true},
    {"ASF", "clip.asf", "-c:v wmv1 -q:v 2 -c:a wmav2 -f asf", true},
    {"MOV", "clip.mov", "-c:v mpeg4 -q:v 2 -c:a aac", true},
    {"MP4", "clip.mp4", "-c:v libx264 -pix_fmt yuv420p -crf 10 -c:a aac", true},
    {"RealMedia", "clip.rm", "-c:v rv20 -q:v 2 -c:a ac3 -f rm", true},
    {"MP3", "music.mp3", "-c:a libmp3lame", false},
    {"WMA", "music.wma", "-c:a wmav2 -f asf", false},
    {"WAV", "music.wav", "-c:a pcm_s16le", false},
    {"RealAudio", "music.ra", "-c:a real_144 -ar 8000 -ac 1 -f rm", false},
    {"AAC", "music.aac", "-c:a aac -f adts", false},
    {"M4A", "music.m4a", "-c:a aac -f mp4", false},
    {"OGG", "music.ogg", "-c:a libvorbis", false},
    {"FLAC", "music.flac", "-c:a flac", false},
};

TEST_F(Vettaline, RenderFileDecodesEveryFormatWithFramesInOrderAtTheirTimes)
{
    for (const FormatCase& row : kFormats) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        const std::string file = fixture(row.file, row.options, row.video);
        ASSERT_EQ(m_graph->RenderFile(ToUtf16(file).c_str(), nullptr), S_OK);
        EXPECT_EQ(
            m_video->pin() != nullptr &&
                [&] {
                    ComPtr<IPin> peer;
                    return SUCCEEDED(m_video->pin()->ConnectedTo(peer.put()));
                }(),
            row.video);
        runToCompletion();
        if (row.video) {
            expectFrames(0, kFixtureFrames);
        }
        expectTone(4.0);
    }
}

TEST_F(Vettaline, AMusicFileWithACoverPictureOffersOnlyItsSound)
{
    const std::string cover = m_folder.root() + "/cover.png";
    std::string log;
    ASSERT_TRUE(MakeFixture(cover, "-frames:v 1", true, &log)) << log;
    const std::string file = m_folder.root() + "/song.mp3";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=4 -i '" + cover +
                           "' -map 0 -map 1 -c:a libmp3lame -c:v png -disposition:v attached_pic '" + file + "'")
                              .c_str()),
              0);
    ComPtr<IBaseFilter> source;
    ASSERT_EQ(CoCreateInstance(CLSID_Vettaline, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, source.putVoid()),
              S_OK);
    ComPtr<IFileSourceFilter> loader = source.as<IFileSourceFilter>(IID_IFileSourceFilter);
    ASSERT_EQ(loader->Load(ToUtf16(file).c_str(), nullptr), S_OK);
    ComPtr<IPin> pin;
    EXPECT_EQ(source->FindPin(u"Video", pin.put()), VFW_E_NOT_FOUND);
    EXPECT_EQ(source->FindPin(u"Audio", pin.put()), S_OK);
}

TEST_F(Vettaline, ASeekBeforeRunStartsAtTheFrameShowingThere)
{
    struct SeekCase {
        const char* name;
        const char* file;
        const char* options;
        REFERENCE_TIME start;
        int first_frame;
    };
    // 3.2 s is frame 80 where the video starts with the file; 3.23 s lies inside frame 80 also where the
    // muxer set the video up to 25 ms behind the sound. The MP4 has one key frame, so the decoder starts at the
    // beginning and drops what leads to the target. (An MPEG program stream of frames this small is left out:
    // FFmpeg's demuxer hands a key frame the stamp of the next frame, which packs into the same packet.)
    const SeekCase cases[] = {
        {"AVI at 3.2 s", "clip.avi", "-c:v mpeg4 -q:v 2 -g 12 -c:a mp2", 32000000, 80},
        {"MP4 with one key frame", "clip.mp4", "-c:v libx264 -pix_fmt yuv420p -g 250 -c:a aac", 32300000, 80},
    };
    for (const SeekCase& row : cases) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        const std::string file = fixture(row.file, row.options);
        ASSERT_EQ(m_graph->RenderFile(ToUtf16(file).c_str(), nullptr), S_OK);
        LONGLONG start = row.start;
        ASSERT_EQ(m_seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                  S_OK);
        runToCompletion();
        expectFrames(row.first_frame, kFixtureFrames - row.first_frame);
        expectTone(4.0 - row.start / 1e7);
    }
}

TEST_F(Vettaline, AStopPositionEndsTheStreamThere)
{
    const std::string file = fixture("clip.avi", "-c:v mpeg4 -q:v 2 -c:a mp2");
    ASSERT_EQ(m_graph->RenderFile(ToUtf16(file).c_str(), nullptr), S_OK);
    LONGLONG start = 10000000;
    LONGLONG stop = 20000000;
    ASSERT_EQ(m_seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning),
              S_OK);
    LONGLONG duration = 0;
    EXPECT_EQ(m_seeking->GetDuration(&duration), S_OK);
    // The sound's last frame is padded to its full length.
    EXPECT_NEAR(static_cast<double>(duration), 4e7, 50 * kMillisecond);
    runToCompletion();
    expectFrames(25, 25);
    expectTone(1.0);
}

TEST_F(Vettaline, FilesThatCannotBePlayedAreRefusedWithALineNamingThem)
{
    const std::string missing = m_folder.root() + "/missing.mpg";
    const std::string garbage = m_folder.root() + "/garbage.avi";
    const std::string empty = m_folder.root() + "/empty.mp3";
    const std::string folder = m_folder.root() + "/folder.mpg";
    {
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out.put(static_cast<char>((i * 7919) >> 3));
    }
    std::ofstream(empty).close();
    std::filesystem::create_directory(folder);
    struct RefusedCase {
        const char* name;
        std::string file;
        HRESULT expected;
    };
    const RefusedCase cases[] = {
        {"missing", missing, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"garbage", garbage, VFW_E_UNSUPPORTED_STREAM},
        {"empty", empty, VFW_E_UNSUPPORTED_STREAM},
        {"a folder", folder, VFW_E_UNSUPPORTED_STREAM},
    };
    for (const RefusedCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The library's errors, one line each.
        std::string log;
        const DiagnosticSink previous =
            SetDiagnosticSink([&log](DiagnosticLevel level, std::string_view module, std::string_view text) {
                if (level == DiagnosticLevel::Error && module == "vettaline")
                    log.append(text).append("\n");
            });
        const HRESULT hr = m_graph->RenderFile(ToUtf16(row.file).c_str(), nullptr);
        SetDiagnosticSink(previous);
        EXPECT_EQ(hr, row.expected);
        EXPECT_EQ(log.rfind("Cannot ", 0), 0u) << log;
        EXPECT_NE(log.find("'" + row.file + "'"), std::string::npos) << log;
    }
}

TEST_F(Vettaline, ShortOrForeignFormatBlocksAreRefusedWithoutBeingRead)
{
    const std::string file = fixture("clip.mpg", "-c:v mpeg1video -q:v 2 -c:a mp2 -f mpeg");
    ComPtr<IBaseFilter> source;
    ASSERT_EQ(CoCreateInstance(CLSID_Vettaline, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, source.putVoid()),
              S_OK);
    ASSERT_EQ(source.as<IFileSourceFilter>(IID_IFileSourceFilter)->Load(ToUtf16(file).c_str(), nullptr), S_OK);
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    ASSERT_EQ(source->FindPin(u"Video", video.put()), S_OK);
    ASSERT_EQ(source->FindPin(u"Audio", audio.put()), S_OK);
    AM_MEDIA_TYPE* offered = nullptr;
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(video->EnumMediaTypes(types.put()), S_OK);
    ASSERT_EQ(types->Next(1, &offered, nullptr), S_OK);
    CMediaType picture(*offered);
    DeleteMediaType(offered);
    EXPECT_EQ(*picture.Subtype(), MEDIASUBTYPE_I420);
    EXPECT_EQ(video->QueryAccept(&picture), S_OK);
    CMediaType rgb(picture);
    rgb.SetSubtype(&MEDIASUBTYPE_RGB32);
    auto* header = &reinterpret_cast<VIDEOINFOHEADER*>(rgb.Format())->bmiHeader;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    header->biHeight = -header->biHeight;
    EXPECT_EQ(video->QueryAccept(&rgb), S_OK);

    types.reset();
    ASSERT_EQ(audio->EnumMediaTypes(types.put()), S_OK);
    ASSERT_EQ(types->Next(1, &offered, nullptr), S_OK);
    CMediaType sound(*offered);
    DeleteMediaType(offered);
    EXPECT_EQ(audio->QueryAccept(&sound), S_OK);

    struct BlockCase {
        const char* name;
        IPin* pin;
        CMediaType type;
    };
    std::vector<BlockCase> cases;
    CMediaType short_video(picture);
    short_video.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) - 1);
    cases.push_back({"a video block one byte short", video.get(), short_video});
    CMediaType no_video_block(picture);
    no_video_block.ResetFormatBuffer();
    cases.push_back({"no video block", video.get(), no_video_block});
    CMediaType other_size(picture);
    reinterpret_cast<VIDEOINFOHEADER*>(other_size.Format())->bmiHeader.biWidth = 65;
    cases.push_back({"another width", video.get(), other_size});
    CMediaType short_sound(sound);
    short_sound.ReallocFormatBuffer(sizeof(WAVEFORMATEX) - 4);
    cases.push_back({"a sound block four bytes short", audio.get(), short_sound});
    CMediaType float_sound(sound);
    reinterpret_cast<WAVEFORMATEX*>(float_sound.Format())->wFormatTag = 3;
    cases.push_back({"floating-point sound", audio.get(), float_sound});
    cases.push_back({"sound on the video pin", video.get(), sound});
    for (const BlockCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(row.pin->QueryAccept(&row.type), S_OK);
    }
}

TEST_F(Vettaline, StoppingMidStreamNeverWaitsForTheStream)
{
    const std::string file = fixture("clip.mpg", "-c:v mpeg1video -q:v 2 -c:a mp2 -f mpeg");
    ASSERT_EQ(m_graph->RenderFile(ToUtf16(file).c_str(), nullptr), S_OK);
    // With the clock the renderers hold each sample until its time, so the workers sit in Receive when Stop
    // comes; a pause first leaves them blocked behind the poster frames.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ResetEvent(m_video->arrived());
        ASSERT_EQ(m_control->Pause(), S_FALSE);
        ASSERT_EQ(WaitForSingleObject(m_video->arrived(), kHangGuardMs), WAIT_OBJECT_0);
        if (round > 0) {
            ASSERT_EQ(m_control->Run(), S_OK);
        }
        EXPECT_EQ(m_control->Stop(), S_OK);
    }
    // A seek while paused flushes the renderers and starts again at the new place.
    ASSERT_EQ(m_control->Pause(), S_FALSE);
    LONGLONG start = 20000000;
    EXPECT_EQ(m_seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    EXPECT_EQ(m_control->Stop(), S_OK);
}

} // namespace
