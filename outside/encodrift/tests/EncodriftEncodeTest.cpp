// Real encodes through the encoder graph, checked with ffprobe and by decoding a frame back with ffmpeg.
#include "EncoderGraph.h"

#include <outside/encodrift/EncoderPlan.h>

#include <gtest/gtest.h>

#include <platform/testing/CapturedDiagnostics.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

constexpr int kFrames = 12;

class EncodriftEncode : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }

    TempFolder m_temp;
    const std::filesystem::path m_folder{m_temp.root()};
};

std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    pclose(pipe);
    return output;
}

// ffprobe's flat output: "streams.stream.1.codec_name" -> "mp2".
std::map<std::string, std::string> Probe(const std::filesystem::path& file)
{
    const std::string text = Run("ffprobe -v error -count_frames -show_entries format=format_name:stream=codec_type,"
                                 "codec_name,width,height,r_frame_rate,display_aspect_ratio,nb_read_frames,sample_rate,"
                                 "channels -of flat '" +
                                 file.string() + "'");
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            std::string value = line.substr(equals + 1);
            if (value.size() >= 2 && value.front() == '"')
                value = value.substr(1, value.size() - 2);
            fields[line.substr(0, equals)] = value;
        }
        start = end + 1;
    }
    return fields;
}

// The fields of the first stream of `type` ("video", "audio"), keys without their prefix; empty when none.
std::map<std::string, std::string> StreamOf(const std::map<std::string, std::string>& probe, const std::string& type)
{
    for (int index = 0; index < 4; ++index) {
        const std::string prefix = "streams.stream." + std::to_string(index) + ".";
        const auto found = probe.find(prefix + "codec_type");
        if (found == probe.end() || found->second != type)
            continue;
        std::map<std::string, std::string> stream;
        for (const auto& [key, value] : probe) {
            if (key.rfind(prefix, 0) == 0)
                stream[key.substr(prefix.size())] = value;
        }
        return stream;
    }
    return {};
}

double Psnr(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    double squared = 0;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            const double d = double(a[i + c]) - double(b[i + c]);
            squared += d * d;
            ++count;
        }
    }
    const double mse = squared / double(count);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::vector<BYTE> DecodeFrame(const std::filesystem::path& file, int k)
{
    const std::string text = Run("ffmpeg -v error -i '" + file.string() + "' -vf 'select=eq(n\\," + std::to_string(k) +
                                 ")' -frames:v 1 -pix_fmt bgra -f rawvideo -");
    return std::vector<BYTE>(text.begin(), text.end());
}

struct Movie {
    const char* name;
    FileOptionRec option;
    MovieVideoRec video;
    const MovieAudioRec* audio;
    WAVEFORMATEX input;
    bool silence; // the sound comes as one sample of silence, as a disc stream without music does
    // Expected.
    const char* format_name;
    const char* video_codec;
    const char* display_aspect; // "" not checked
    const char* audio_codec;    // "" no sound stream
    int sample_rate;
    int channels;
};

// Pushes kFrames pictures from this thread and the matching tone from another, as the frame source's two
// streaming threads do, and checks what the graph reported.
void EncodeMovie(EncoderGraph& graph, const Movie& m, const std::u16string& file)
{
    ASSERT_EQ(graph.encoder->NewJob(file.c_str(), &m.option, &m.video, m.audio), S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    std::thread sound([&] {
        const std::vector<BYTE> tone = TestTone(m.input, double(kFrames) * m.video.m_FrameRateB / m.video.m_FrameRateA);
        if (m.silence) {
            EXPECT_EQ(graph.source->audio()->pushSilence(static_cast<LONG>(tone.size())), S_OK);
        }
        for (size_t offset = 0; offset < tone.size() && !m.silence; offset += 16384)
            EXPECT_EQ(graph.source->audio()->push(tone.data() + offset, std::min<size_t>(16384, tone.size() - offset)),
                      S_OK);
        EXPECT_EQ(graph.source->audio()->end(), S_OK);
    });
    for (int k = 0; k < kFrames; ++k) {
        const std::vector<BYTE> frame = TestFrame(m.video.m_Width, m.video.m_Height, k);
        EXPECT_EQ(graph.source->video()->push(frame.data(), frame.size()), S_OK);
    }
    EXPECT_EQ(graph.source->video()->end(), S_OK);
    sound.join();

    const std::vector<GraphEvent> events = graph.drainEvents();
    std::vector<LONG_PTR> progress;
    for (const GraphEvent& e : events) {
        if (e.code == 0x1009)
            progress.push_back(e.param1);
    }
    // The engine's bar moves by what it is told: the first frame, counts that only grow, and the exact last one.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), kFrames);
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<>()), progress.end());
    EXPECT_TRUE(HasEvent(events, EC_COMPLETE));
    EXPECT_FALSE(HasEvent(events, EC_ERRORABORT));
    ASSERT_EQ(graph.control->Stop(), S_OK);
    EXPECT_EQ(graph.encoder->StopJob(), S_OK);
}

const MovieAudioRec kMp2{MakeFourCC('M', 'P', '2', ' '), 1, 1, 0};
const MovieAudioRec kAac{MakeFourCC('A', 'A', 'C', ' '), 1, 1, 0};
const MovieAudioRec kWma{MakeFourCC('W', 'M', 'A', ' '), 1, 1, 0};
const MovieAudioRec kMp3{MakeFourCC('M', 'P', '3', ' '), 1, 1, 0};
const MovieAudioRec kAmr{MakeFourCC('A', 'M', 'R', 'N'), 1, 1, 0};
const MovieAudioRec kAc3{MakeFourCC('A', 'C', '3', ' '), 1, 1, 0};

// The mux rate of a program stream's first pack header, in bits per second; 0 when the file has none.
int64_t PackMuxRate(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 13 < b.size(); ++i) {
        if (b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 1 || b[i + 3] != 0xBA)
            continue;
        const bool mpeg2 = (b[i + 4] & 0xC0) == 0x40;
        const int64_t units = mpeg2 ? (int64_t(b[i + 10]) << 14 | b[i + 11] << 6 | b[i + 12] >> 2)
                                    : (int64_t(b[i + 9] & 0x7F) << 15 | b[i + 10] << 7 | b[i + 11] >> 1);
        return units * 50 * 8;
    }
    return 0;
}

MovieVideoRec Video(const char (&fourcc)[5], int width, int height, int rate_a, int rate_b, int aspect = 2)
{
    return MovieVideoRec{
        MakeFourCC(fourcc[0], fourcc[1], fourcc[2], fourcc[3]), width, height, rate_a, rate_b, 2, 0, 8, 2, aspect, 0};
}

constexpr const char* kMp4Family = "mov,mp4,m4a,3gp,3g2,mj2";

// An MP4 with H.264 picture and AAC stereo sound at 44.1 kHz, for the tests that look into its video stream.
Movie H264Movie(const char* name, int device_mode, const MovieVideoRec& video)
{
    return Movie{
        name, {kOutMp4, device_mode}, video, &kAac, PcmFormat(44100, 2), false, kMp4Family, "h264", "", "aac", 44100,
        2};
}

} // namespace

TEST_F(EncodriftEncode, WritesEveryOutputKind)
{
    // clang-format off
    const Movie movies[] = {
        {"DVD from 44.1 kHz silence", {kOutDvd, 0}, Video("MPG2", 720, 480, 30000, 1001), &kMp2, PcmFormat(44100, 2), true, "mpeg",
         "mpeg2video", "4:3", "mp2", 48000, 2},
        // MPEG-1 stores a pixel shape from a fixed table, so its display aspect is only near 4:3.
        {"VCD", {kOutVcd, 0}, Video("MPG1", 352, 240, 30000, 1001), &kMp2, PcmFormat(44100, 2), false, "mpeg", "mpeg1video", "",
         "mp2", 44100, 2},
        {"SVCD", {kOutSvcd, 0}, Video("MPG2", 480, 576, 25, 1), &kMp2, PcmFormat(44100, 2), false, "mpeg", "mpeg2video", "4:3", "mp2",
         44100, 2},
        {"MPG", {kOutMpeg1, 0}, Video("MPG1", 352, 288, 25, 1, 1), &kMp2, PcmFormat(48000, 2), false, "mpeg", "mpeg1video", "", "mp2",
         48000, 2},
        {"MPEG-2 program stream", {kOutMpeg2, 0}, Video("MPG2", 352, 288, 25, 1), &kAc3, PcmFormat(48000, 2), false, "mpeg",
         "mpeg2video", "", "ac3", 48000, 2},
        {"MP4", {kOutMp4, 0}, Video("H264", 320, 240, 30, 1), &kAac, PcmFormat(44100, 2), false, kMp4Family, "h264", "", "aac", 44100,
         2},
        {"WMV", {kOutWmv, 0}, Video("WMV2", 320, 240, 30, 1), &kWma, PcmFormat(44100, 2), false, "asf", "wmv2", "", "wmav2", 44100, 2},
        {"WMV3 without sound", {kOutWmv, 0}, Video("WMV3", 320, 240, 30, 1), nullptr, PcmFormat(44100, 2), false, "asf", "wmv2", "",
         "", 0, 0},
        {"AVI", {kOutAvi, 0}, Video("XVID", 320, 240, 25, 1), &kMp3, PcmFormat(44100, 2), false, "avi", "mpeg4", "", "mp3", 44100, 2},
        {"3GP with AMR sound", {kOut3gp, 0}, Video("H264", 176, 144, 15, 1), &kAmr, PcmFormat(8000, 1), false, kMp4Family, "h264", "",
         "aac", 8000, 1},
    };
    // clang-format on
    for (const Movie& m : movies) {
        SCOPED_TRACE(m.name);
        const std::filesystem::path file = m_folder / (std::string(m.name) + ".out");
        {
            EncoderGraph graph;
            ASSERT_EQ(graph.build(m.input, m.video.m_Width, m.video.m_Height), S_OK);
            EncodeMovie(graph, m, ToUtf16(file.string()));
        }
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_TRUE(PartialFiles(file).empty());

        const auto probe = Probe(file);
        EXPECT_EQ(probe.count("format.format_name") ? probe.at("format.format_name") : "", m.format_name);
        auto video = StreamOf(probe, "video");
        EXPECT_EQ(video["codec_name"], m.video_codec);
        EXPECT_EQ(video["width"], std::to_string(m.video.m_Width));
        EXPECT_EQ(video["height"], std::to_string(m.video.m_Height));
        EXPECT_EQ(video["r_frame_rate"],
                  std::to_string(m.video.m_FrameRateA) + "/" + std::to_string(m.video.m_FrameRateB));
        EXPECT_EQ(video["nb_read_frames"], std::to_string(kFrames));
        if (*m.display_aspect) {
            EXPECT_EQ(video["display_aspect_ratio"], m.display_aspect);
        }
        auto audio = StreamOf(probe, "audio");
        if (*m.audio_codec) {
            EXPECT_EQ(audio["codec_name"], m.audio_codec);
            EXPECT_EQ(audio["sample_rate"], std::to_string(m.sample_rate));
            EXPECT_EQ(audio["channels"], std::to_string(m.channels));
        } else {
            EXPECT_TRUE(audio.empty());
        }

        const int k = kFrames / 2;
        const double psnr = Psnr(DecodeFrame(file, k), TestFrame(m.video.m_Width, m.video.m_Height, k));
        EXPECT_GE(psnr, 30.0) << "frame " << k;
    }
}

// A movie for a portable player decodes on the players its profiles name: H.264 Constrained Baseline (CAVLC, no B
// slices) at the level its size and rate need, as ffprobe and the stream's own headers tell. The same movie for a
// computer keeps x264's High profile.
TEST_F(EncodriftEncode, APortablePlayerMovieIsBaselineAtTheLevelOfItsSize)
{
    const struct {
        const char* name;
        int device_mode;
        MovieVideoRec video;
        const char* stream; // ffprobe's profile, B-frame delay and level
        bool cabac;
    } cases[] = {
        {"320 x 240 for a player", 1, Video("H264", 320, 240, 30, 1), "Constrained Baseline,0,13", false},
        {"480 x 320 for a phone", 1, Video("H264", 480, 320, 30, 1), "Constrained Baseline,0,21", false},
        {"320 x 240 for a computer", 0, Video("H264", 320, 240, 30, 1), "High,2,13", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Movie m = H264Movie(c.name, c.device_mode, c.video);
        const std::filesystem::path file = m_folder / (std::string(c.name) + ".mp4");
        {
            EncoderGraph graph;
            ASSERT_EQ(graph.build(m.input, m.video.m_Width, m.video.m_Height), S_OK);
            EncodeMovie(graph, m, ToUtf16(file.string()));
        }
        EXPECT_EQ(::Run("ffprobe -v error -select_streams v:0 -show_entries stream=profile,has_b_frames,level -of "
                        "csv=p=0 '" +
                        file.string() + "'"),
                  std::string(c.stream) + "\n");
        // "entropy_coding_mode_flag 0 = 0", "slice_type 00110 = 5": the value after the '='.
        const std::string headers = ::Run("ffmpeg -hide_banner -nostdin -i '" + file.string() +
                                          "' -map 0:v -c copy -bsf:v trace_headers -f null - 2>&1");
        std::vector<int> entropy;
        std::vector<int> slices;
        size_t start = 0;
        for (size_t end = headers.find('\n'); end != std::string::npos;
             start = end + 1, end = headers.find('\n', start)) {
            const std::string line = headers.substr(start, end - start);
            const size_t equals = line.rfind("= ");
            if (equals == std::string::npos)
                continue;
            const int value = std::atoi(line.c_str() + equals + 2);
            if (line.find(" entropy_coding_mode_flag ") != std::string::npos)
                entropy.push_back(value);
            if (line.find(" slice_type ") != std::string::npos)
                slices.push_back(value % 5);
        }
        ASSERT_FALSE(entropy.empty()) << headers;
        EXPECT_EQ(std::count(entropy.begin(), entropy.end(), 1), c.cabac ? int(entropy.size()) : 0);
        EXPECT_EQ(slices.size(), size_t(kFrames));
        // Slice type 1 is B.
        EXPECT_EQ(std::count(slices.begin(), slices.end(), 1) > 0, c.cabac);
    }
}

// x264 gets one and a half threads per core it may run on (its frame threads wait on each other's rows), as x264
// and the ffmpeg tool choose themselves; its settings in the stream say how many it ran.
TEST_F(EncodriftEncode, X264RunsOneAndAHalfThreadsPerCore)
{
    const struct {
        int cores;
        const char* threads; // in x264's settings written into the stream
    } cases[] = {{1, " threads=1 "}, {2, " threads=3 "}, {6, " threads=9 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cores);
        const Movie m = H264Movie("H.264", 0, Video("H264", 640, 480, 30, 1));
        const std::filesystem::path file = m_folder / ("cores-" + std::to_string(c.cores) + ".mp4");
        {
            EncoderGraph graph;
            ASSERT_EQ(graph.build(m.input, m.video.m_Width, m.video.m_Height), S_OK);
            ASSERT_EQ(graph.encoder->SetCpuInfo(0, c.cores), S_OK);
            EncodeMovie(graph, m, ToUtf16(file.string()));
        }
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t settings = bytes.find("x264 - core");
        ASSERT_NE(settings, std::string::npos);
        const std::string line = bytes.substr(settings, bytes.find('\0', settings) - settings);
        EXPECT_NE(line.find(c.threads), std::string::npos) << line;
        EXPECT_NE(line.find(" lookahead_threads=1 "), std::string::npos) << line;
    }
}

TEST_F(EncodriftEncode, CompletesOnlyAfterBothStreamsEnded)
{
    const std::filesystem::path file = m_folder / "slide1.mpg";
    const WAVEFORMATEX wave = PcmFormat(48000, 2);
    const MovieVideoRec video = Video("MPG2", 720, 480, 25, 1);
    const FileOptionRec dvd{kOutDvd, 0};
    EncoderGraph graph;
    ASSERT_EQ(graph.build(wave, 720, 480), S_OK);
    ASSERT_EQ(graph.encoder->NewJob(ToUtf16(file.string()).c_str(), &dvd, &video, &kMp2), S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    for (int k = 0; k < 4; ++k) {
        const std::vector<BYTE> frame = TestFrame(720, 480, k);
        ASSERT_EQ(graph.source->video()->push(frame.data(), frame.size()), S_OK);
    }
    ASSERT_EQ(graph.source->video()->end(), S_OK);
    EXPECT_FALSE(HasEvent(graph.drainEvents(), EC_COMPLETE));

    const std::vector<BYTE> tone = TestTone(wave, 4 / 25.0);
    ASSERT_EQ(graph.source->audio()->push(tone.data(), tone.size()), S_OK);
    ASSERT_EQ(graph.source->audio()->end(), S_OK);
    EXPECT_TRUE(HasEvent(graph.drainEvents(), EC_COMPLETE));
    ASSERT_EQ(graph.control->Stop(), S_OK);
    EXPECT_EQ(graph.encoder->StopJob(), S_OK);
    EXPECT_EQ(StreamOf(Probe(file), "video")["nb_read_frames"], "4");
}

TEST_F(EncodriftEncode, LeavesNoFileWhenAbortedOrStoppedEarly)
{
    const WAVEFORMATEX wave = PcmFormat(48000, 2);
    const MovieVideoRec video = Video("MPG2", 720, 480, 25, 1);
    const FileOptionRec dvd{kOutDvd, 0};
    struct Case {
        const char* name;
        bool abort;
        HRESULT stop_result;
    };
    const Case cases[] = {
        {"aborted mid-stream", true, S_FALSE},
        {"stopped before the sound ended", false, E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = m_folder / "slide1.mpg";
        EncoderGraph graph;
        ASSERT_EQ(graph.build(wave, 720, 480), S_OK);
        ASSERT_EQ(graph.encoder->NewJob(ToUtf16(file.string()).c_str(), &dvd, &video, &kMp2), S_OK);
        ASSERT_EQ(graph.control->Run(), S_OK);
        for (int k = 0; k < 3; ++k) {
            const std::vector<BYTE> frame = TestFrame(720, 480, k);
            ASSERT_EQ(graph.source->video()->push(frame.data(), frame.size()), S_OK);
        }
        EXPECT_EQ(PartialFiles(file).size(), 1u);
        if (c.abort) {
            ASSERT_EQ(graph.encoder->AbortJob(), S_OK);
            const std::vector<BYTE> frame = TestFrame(720, 480, 3);
            EXPECT_TRUE(FAILED(graph.source->video()->push(frame.data(), frame.size())));
            const std::vector<GraphEvent> events = graph.drainEvents();
            EXPECT_TRUE(HasEvent(events, EC_USERABORT));
            EXPECT_FALSE(HasEvent(events, EC_COMPLETE));
        } else {
            ASSERT_EQ(graph.source->video()->end(), S_OK);
        }
        ASSERT_EQ(graph.control->Stop(), S_OK);
        EXPECT_EQ(graph.encoder->StopJob(), c.stop_result);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(PartialFiles(file).empty());
    }
}

namespace {

// Frame k of noise that costs the encoder many bits, so the video outweighs the muxer's buffers.
std::vector<BYTE> NoisyFrame(int width, int height, int k)
{
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    uint32_t state = 2654435761u * uint32_t(k + 1);
    for (size_t i = 0; i < pixels.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = i % 4 == 3 ? 0xFF : static_cast<BYTE>(state >> 24);
    }
    return pixels;
}

} // namespace

// Music shorter than the album: the sound goes on as silence to the last picture, so a program stream muxer
// (which writes nothing while one stream has no data) keeps writing instead of holding every later picture
// in memory until the end.
TEST_F(EncodriftEncode, SoundEndingBeforeThePicturesGoesOnAsSilence)
{
    constexpr int kPictures = 125; // 5 s at 25 frames/s
    constexpr double kSoundSeconds = 0.5;
    struct Case {
        const char* name;
        FileOptionRec option;
        MovieVideoRec video;
        const MovieAudioRec* audio;
    };
    const MovieAudioRec ac3{MakeFourCC('A', 'C', '3', ' '), 1, 1, 0};
    const Case cases[] = {
        {"MPEG-2 program stream", {kOutMpeg2, 0}, Video("MPG2", 352, 288, 25, 1), &ac3},
        {"MP4", {kOutMp4, 0}, Video("H264", 352, 288, 25, 1), &kAac},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = m_folder / (std::string(c.name) + ".out");
        const WAVEFORMATEX wave = PcmFormat(48000, 2);
        EncoderGraph graph;
        ASSERT_EQ(graph.build(wave, 352, 288), S_OK);
        ASSERT_EQ(graph.encoder->NewJob(ToUtf16(file.string()).c_str(), &c.option, &c.video, c.audio), S_OK);
        ASSERT_EQ(graph.control->Run(), S_OK);
        const std::vector<BYTE> tone = TestTone(wave, kSoundSeconds);
        ASSERT_EQ(graph.source->audio()->push(tone.data(), tone.size()), S_OK);
        ASSERT_EQ(graph.source->audio()->end(), S_OK);
        for (int k = 0; k < kPictures; ++k) {
            const std::vector<BYTE> frame = NoisyFrame(352, 288, k);
            ASSERT_EQ(graph.source->video()->push(frame.data(), frame.size()), S_OK);
        }
        const std::vector<std::filesystem::path> partial = PartialFiles(file);
        ASSERT_EQ(partial.size(), 1u);
        const uintmax_t written_before_end = std::filesystem::file_size(partial.front());
        ASSERT_EQ(graph.source->video()->end(), S_OK);
        EXPECT_TRUE(HasEvent(graph.drainEvents(), EC_COMPLETE));
        ASSERT_EQ(graph.control->Stop(), S_OK);
        ASSERT_EQ(graph.encoder->StopJob(), S_OK);

        if (c.option.m_Format == kOutMpeg2) {
            // All but the last few pictures (the encoder's queue and delay) are in the file before the end.
            EXPECT_GT(written_before_end, std::filesystem::file_size(file) / 2);
        }
        // The sound's packets span the pictures' 5 s (from the first packet's time to the last one's).
        const std::string times = ::Run("ffprobe -v error -select_streams a:0 -show_entries packet=pts_time -of "
                                        "csv=p=0 '" +
                                        file.string() + "' | sed -n '1p;$p'");
        const size_t newline = times.find('\n');
        ASSERT_NE(newline, std::string::npos) << times;
        EXPECT_GT(std::atof(times.c_str() + newline + 1) - std::atof(times.c_str()), 4.8) << times;
        EXPECT_EQ(StreamOf(Probe(file), "video")["nb_read_frames"], std::to_string(kPictures));
    }
}

// Pictures that cost many bits go out in packs at least as fast as their peak rate: by the average rate alone
// the large pictures would reach a player after their decoding time (the muxer complains of each such packet).
TEST_F(EncodriftEncode, AProgramStreamGoesOutAtThePicturesPeakRate)
{
    constexpr int kPictures = 50;
    const FileOptionRec option{kOutMpeg2, 0};
    const MovieVideoRec video = Video("MPG2", 352, 288, 25, 1);
    const WAVEFORMATEX wave = PcmFormat(48000, 2);
    const auto plan = PlanEncoding(option, video, &kAc3, &wave);
    ASSERT_TRUE(plan);
    ASSERT_GT(plan->video.max_rate, plan->video.bit_rate);
    const std::filesystem::path file = m_folder / "peaks.mpg";
    CapturedDiagnostics diagnostics;
    {
        EncoderGraph graph;
        ASSERT_EQ(graph.build(wave, 352, 288), S_OK);
        ASSERT_EQ(graph.encoder->NewJob(ToUtf16(file.string()).c_str(), &option, &video, &kAc3), S_OK);
        ASSERT_EQ(graph.control->Run(), S_OK);
        const std::vector<BYTE> tone = TestTone(wave, double(kPictures) / 25);
        ASSERT_EQ(graph.source->audio()->push(tone.data(), tone.size()), S_OK);
        ASSERT_EQ(graph.source->audio()->end(), S_OK);
        for (int k = 0; k < kPictures; ++k) {
            const std::vector<BYTE> frame = NoisyFrame(352, 288, k);
            ASSERT_EQ(graph.source->video()->push(frame.data(), frame.size()), S_OK);
        }
        ASSERT_EQ(graph.source->video()->end(), S_OK);
        EXPECT_TRUE(HasEvent(graph.drainEvents(), EC_COMPLETE));
        ASSERT_EQ(graph.control->Stop(), S_OK);
        ASSERT_EQ(graph.encoder->StopJob(), S_OK);
    }
    EXPECT_GE(PackMuxRate(file), plan->video.max_rate);
    size_t late_packets = 0;
    for (const CapturedDiagnostic& line : diagnostics.lines())
        late_packets += line.m_text.find("buffer underflow") != std::string::npos;
    EXPECT_EQ(late_packets, 0u);
}

// Two jobs aimed at one file at the same time (two runs of one project) each write a partial file of their
// own: the file under the name is whole, the one of the job that finished last, never a mix of both.
TEST_F(EncodriftEncode, TwoJobsForOneFileWriteApart)
{
    const std::filesystem::path file = m_folder / "slide1.mpg";
    const WAVEFORMATEX wave = PcmFormat(48000, 2);
    const MovieVideoRec video = Video("MPG2", 720, 480, 25, 1);
    const FileOptionRec dvd{kOutDvd, 0};
    EncoderGraph first;
    EncoderGraph second;
    for (EncoderGraph* graph : {&first, &second}) {
        ASSERT_EQ(graph->build(wave, 720, 480), S_OK);
        ASSERT_EQ(graph->encoder->NewJob(ToUtf16(file.string()).c_str(), &dvd, &video, &kMp2), S_OK);
        ASSERT_EQ(graph->control->Run(), S_OK);
    }
    const int frames[] = {4, 6};
    for (int k = 0; k < 6; ++k) {
        const std::vector<BYTE> frame = TestFrame(720, 480, k);
        if (k < frames[0]) {
            ASSERT_EQ(first.source->video()->push(frame.data(), frame.size()), S_OK);
        }
        ASSERT_EQ(second.source->video()->push(frame.data(), frame.size()), S_OK);
    }
    EXPECT_EQ(PartialFiles(file).size(), 2u);
    int index = 0;
    for (EncoderGraph* graph : {&first, &second}) {
        SCOPED_TRACE(index);
        ASSERT_EQ(graph->source->video()->end(), S_OK);
        const std::vector<BYTE> tone = TestTone(wave, frames[index++] / 25.0);
        ASSERT_EQ(graph->source->audio()->push(tone.data(), tone.size()), S_OK);
        ASSERT_EQ(graph->source->audio()->end(), S_OK);
        ASSERT_EQ(graph->control->Stop(), S_OK);
        EXPECT_EQ(graph->encoder->StopJob(), S_OK);
    }
    EXPECT_TRUE(PartialFiles(file).empty());
    EXPECT_EQ(StreamOf(Probe(file), "video")["nb_read_frames"], "6");
}

// The partial file's name is known before the job starts, so a writer of the folder can plant a symbolic link
// there: the job passes over every taken name and makes its own file, leaving the link's target as it was.
TEST_F(EncodriftEncode, PassesOverALinkPlantedAtThePartialName)
{
    const std::filesystem::path file = m_folder / "slide1.mpg";
    const std::filesystem::path elsewhere = m_folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    const std::filesystem::path target = elsewhere / "precious.txt";
    std::ofstream(target) << "keep me";
    // The job numbers of this process start at 0; enough names are taken for the first job to meet them.
    for (int n = 0; n < 40; ++n) {
        const std::string name = file.string() + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".part";
        std::filesystem::create_symlink(target, name);
    }
    const WAVEFORMATEX wave = PcmFormat(48000, 2);
    const MovieVideoRec video = Video("MPG2", 720, 480, 25, 1);
    const FileOptionRec dvd{kOutDvd, 0};
    EncoderGraph graph;
    ASSERT_EQ(graph.build(wave, 720, 480), S_OK);
    ASSERT_EQ(graph.encoder->NewJob(ToUtf16(file.string()).c_str(), &dvd, &video, &kMp2), S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    for (int k = 0; k < 3; ++k) {
        const std::vector<BYTE> frame = TestFrame(720, 480, k);
        ASSERT_EQ(graph.source->video()->push(frame.data(), frame.size()), S_OK);
    }
    ASSERT_EQ(graph.source->video()->end(), S_OK);
    const std::vector<BYTE> tone = TestTone(wave, 3 / 25.0);
    ASSERT_EQ(graph.source->audio()->push(tone.data(), tone.size()), S_OK);
    ASSERT_EQ(graph.source->audio()->end(), S_OK);
    ASSERT_EQ(graph.control->Stop(), S_OK);
    EXPECT_EQ(graph.encoder->StopJob(), S_OK);

    std::ifstream in(target);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    EXPECT_EQ(StreamOf(Probe(file), "video")["nb_read_frames"], "3");
}
