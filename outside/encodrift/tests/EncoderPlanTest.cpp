/*
 * Checks the decisions of PlanEncoding without encoding anything or writing a file. The function
 * takes an output kind, a video record, an optional audio record and the format of the incoming
 * PCM, and returns either a plan (container, video, audio and a list of substitutions) or an error
 * whose message names the cause. The tests feed it tables of records and compare the plan's fields
 * with literal values. They share only constants and the small record builder below, so they can
 * run in any order. The result is tested with ok() before the plan or the error is read.
 */
#include <outside/encodrift/EncoderPlan.h>

#include "EncoderGraph.h"

#include <gtest/gtest.h>

namespace {

// Codes of three letters are padded with a space at the end, which is part of the value.
constexpr UINT kMpg1 = MakeFourCC('M', 'P', 'G', '1');
constexpr UINT kMpg2 = MakeFourCC('M', 'P', 'G', '2');
constexpr UINT kH264 = MakeFourCC('H', '2', '6', '4');
constexpr UINT kXvid = MakeFourCC('X', 'V', 'I', 'D');
constexpr UINT kWmv3 = MakeFourCC('W', 'M', 'V', '3');
constexpr UINT kMp2 = MakeFourCC('M', 'P', '2', ' ');
constexpr UINT kAac = MakeFourCC('A', 'A', 'C', ' ');
constexpr UINT kAmrn = MakeFourCC('A', 'M', 'R', 'N');
constexpr UINT kWma = MakeFourCC('W', 'M', 'A', ' ');
constexpr UINT kMp3 = MakeFourCC('M', 'P', '3', ' ');

// A record with the fields most tests leave alone already filled in. Aspect 2 stands for 4:3 and 3
// for 16:9, and progressive 0 asks for interlaced pictures, as the disc test below shows. Tests
// that need another quality or a constant rate set those fields by name afterwards.
MovieVideoRec Video(UINT fourcc, int width, int height, int rate_a, int rate_b, int aspect = 2, int progressive = 1)
{
    return MovieVideoRec{fourcc, width, height, rate_a, rate_b, 1, 0, 8, 2, aspect, progressive};
}

} // namespace

TEST(EncoderPlan, ChoosesContainerCodecsAndRatesPerOutputKind)
{
    // Here input is what the source delivers, and sample_rate and channels are what the plan must
    // make of it. The DVD row turns 44100 Hz into 48000, the VCD row turns one channel into two,
    // and the 3GP row keeps 8000 Hz mono.
    struct Case {
        const char* name;
        FileOptionRec option;
        MovieVideoRec video;
        UINT audio_fourcc;
        WAVEFORMATEX input;
        const char* muxer;
        const char* video_encoder;
        const char* audio_encoder;
        int sample_rate;
        int channels;
    };
    // clang-format off
    const Case cases[] = {
        {"DVD", {kOutDvd, 0}, Video(kMpg2, 720, 480, 30000, 1001), kMp2, PcmFormat(48000, 2), "dvd", "mpeg2video", "mp2", 48000, 2},
        {"DVD at 44.1 kHz is resampled to 48 kHz", {kOutDvd, 0}, Video(kMpg2, 720, 576, 25, 1), kMp2, PcmFormat(44100, 2), "dvd",
         "mpeg2video", "mp2", 48000, 2},
        {"SVCD", {kOutSvcd, 0}, Video(kMpg2, 480, 576, 25, 1), kMp2, PcmFormat(44100, 2), "svcd", "mpeg2video", "mp2", 44100, 2},
        {"VCD from mono", {kOutVcd, 0}, Video(kMpg1, 352, 240, 30000, 1001), kMp2, PcmFormat(44100, 1), "vcd", "mpeg1video",
         "mp2", 44100, 2},
        {"MPEG-1", {kOutMpeg1, 0}, Video(kMpg1, 352, 288, 25, 1), kMp2, PcmFormat(48000, 2), "mpeg", "mpeg1video", "mp2", 48000, 2},
        {"MPEG-2 with AC-3", {kOutMpeg2, 0}, Video(kMpg2, 720, 480, 30000, 1001), MakeFourCC('A', 'C', '3', ' '),
         PcmFormat(48000, 2), "vob", "mpeg2video", "ac3", 48000, 2},
        {"MP4", {kOutMp4, 0}, Video(kH264, 640, 480, 30, 1), kAac, PcmFormat(44100, 2), "mp4", "libx264", "aac", 44100, 2},
        {"MP4 for a player", {kOutMp4, 1}, Video(kH264, 320, 240, 30, 1), kAac, PcmFormat(22050, 2), "ipod", "libx264", "aac",
         22050, 2},
        {"WMV", {kOutWmv, 0}, Video(MakeFourCC('W', 'M', 'V', '1'), 320, 240, 30, 1), kWma, PcmFormat(44100, 2), "asf", "wmv1",
         "wmav2", 44100, 2},
        {"AVI", {kOutAvi, 0}, Video(kXvid, 640, 480, 25, 1), kMp3, PcmFormat(44100, 2), "avi", "mpeg4", "libmp3lame", 44100, 2},
        {"3GP with AMR sound", {kOut3gp, 0}, Video(kH264, 176, 144, 15, 1), kAmrn, PcmFormat(8000, 1), "3gp", "libx264", "aac",
         8000, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MovieAudioRec audio{c.audio_fourcc, 1, 1, 0};
        Result<EncoderPlan> plan = PlanEncoding(c.option, c.video, &audio, &c.input);
        ASSERT_TRUE(plan.ok()) << plan.error().message();
        EXPECT_EQ(plan->container.muxer, c.muxer);
        EXPECT_EQ(plan->video.encoder, c.video_encoder);
        EXPECT_EQ(plan->video.width, c.video.m_Width);
        EXPECT_EQ(plan->video.height, c.video.m_Height);
        // Compares the two rates as fractions by cross-multiplying, so a plan may reduce them:
        // 50/2 would match 25/1, since 50 * 1 = 2 * 25. The 64-bit products leave room for large
        // numerators.
        EXPECT_EQ(int64_t(plan->video.rate_num) * c.video.m_FrameRateB,
                  int64_t(plan->video.rate_den) * c.video.m_FrameRateA);
        ASSERT_TRUE(plan->audio.present);
        EXPECT_EQ(plan->audio.encoder, c.audio_encoder);
        EXPECT_EQ(plan->audio.sample_rate, c.sample_rate);
        EXPECT_EQ(plan->audio.channels, c.channels);
        // Only that a rate was chosen; the disc test checks an exact value.
        EXPECT_GT(plan->audio.bit_rate, 0);
    }
}

TEST(EncoderPlan, KeepsDiscStreamsWithinTheirStandards)
{
    const MovieAudioRec mp2{kMp2, 1, 2, 0};
    // The one input for all the discs here: VCD and SVCD take 44.1 kHz, while DVD has to resample
    // it, which is the substitution expected further down.
    const WAVEFORMATEX cd = PcmFormat(44100, 2);

    // VCD: MPEG-1 at exactly 1150 kbit/s whatever the quality, 224 kbit/s MP2, CD-rate multiplex.
    MovieVideoRec vcd = Video(kMpg1, 352, 240, 30000, 1001);
    vcd.m_Quality = 2;
    Result<EncoderPlan> plan = PlanEncoding({kOutVcd, 0}, vcd, &mp2, &cd);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan->video.bit_rate, 1150000);
    // Minimum, average and maximum are equal, which makes the rate constant.
    EXPECT_EQ(plan->video.min_rate, 1150000);
    EXPECT_EQ(plan->video.max_rate, 1150000);
    // 18 frames at 30000/1001 last about 0.6 s, as do the 15 frames at 25 per second expected for
    // SVCD.
    EXPECT_EQ(plan->video.gop_frames, 18);
    EXPECT_EQ(plan->audio.bit_rate, 224000);
    EXPECT_EQ(plan->container.packet_size, 2324);
    // The data rate of CD sound: 44100 samples x 2 channels x 16 bits = 1411200.
    EXPECT_EQ(plan->container.mux_rate, 1411200);

    // SVCD: the scan offset space and the 2.5 Mbit/s ceiling.
    plan = PlanEncoding({kOutSvcd, 0}, Video(kMpg2, 480, 576, 25, 1), &mp2, &cd);
    ASSERT_TRUE(plan.ok());
    EXPECT_TRUE(plan->video.scan_offset);
    EXPECT_EQ(plan->video.max_rate, 2516000);
    EXPECT_EQ(plan->video.gop_frames, 15);

    // DVD: under 9.8 Mbit/s, 2048-byte packs, 4:3 pixels of 8:9 at 720 x 480, interlaced unless progressive.
    plan = PlanEncoding({kOutDvd, 0}, Video(kMpg2, 720, 480, 30000, 1001, 2, 0), &mp2, &cd);
    ASSERT_TRUE(plan.ok());
    EXPECT_LE(plan->video.max_rate, 9800000);
    EXPECT_EQ(plan->container.packet_size, 2048);
    EXPECT_EQ(plan->container.mux_rate, 10080000);
    // 720 pixels of shape 8:9 are as wide as 640 square ones, and 640 x 480 is 4:3.
    EXPECT_EQ(plan->video.sar_num, 8);
    EXPECT_EQ(plan->video.sar_den, 9);
    EXPECT_TRUE(plan->video.interlaced);
    // Fatal on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(plan->substitutions.size(), 1u);
    EXPECT_NE(plan->substitutions[0].find("48 kHz"), std::string::npos);

    // 16:9 at 720 x 576.
    plan = PlanEncoding({kOutDvd, 0}, Video(kMpg2, 720, 576, 25, 1, 3), &mp2, &cd);
    ASSERT_TRUE(plan.ok());
    // 720 x 64 / 45 = 1024, and 1024 x 576 is 16:9.
    EXPECT_EQ(plan->video.sar_num, 64);
    EXPECT_EQ(plan->video.sar_den, 45);
    EXPECT_FALSE(plan->video.interlaced);
}

// The quality levels as the README gives them: the middle level is x264's own default (preset medium, CRF
// 23), the high one a lower CRF at the same speed; a DVD's average rate rises under its fixed peak.
TEST(EncoderPlan, QualityLevelsMapToDocumentedEncoderSettings)
{
    struct Case {
        int quality;
        const char* preset;
        int crf;
        int64_t dvd_rate;
    };
    // Levels outside 0 to 2 are clamped and not refused: -1 gives the plan of 0, and 7 the plan of
    // 2.
    const Case cases[] = {
        {-1, "veryfast", 26, 4500000}, {0, "veryfast", 26, 4500000}, {1, "medium", 23, 6000000},
        {2, "medium", 20, 8000000},    {7, "medium", 20, 8000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        MovieVideoRec h264 = Video(kH264, 1280, 720, 30, 1);
        h264.m_Quality = c.quality;
        Result<EncoderPlan> plan = PlanEncoding({kOutMp4, 0}, h264, nullptr, nullptr);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(plan->video.preset, c.preset);
        EXPECT_EQ(plan->video.crf, c.crf);
        // With a CRF there is no average rate to aim at, and the plan says so with 0.
        EXPECT_EQ(plan->video.bit_rate, 0);

        MovieVideoRec dvd = Video(kMpg2, 720, 480, 30000, 1001);
        dvd.m_Quality = c.quality;
        plan = PlanEncoding({kOutDvd, 0}, dvd, nullptr, nullptr);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(plan->video.bit_rate, c.dvd_rate);
        // The peak is the same in every row, while the average moves between 4.5 and 8 Mbit/s
        // beneath it.
        EXPECT_EQ(plan->video.max_rate, 9000000);
    }
}

// A movie for a portable player is what the players of its profiles decode: H.264 Baseline without B-frames at the
// level its size and rate need, from the 1.3 of the first players up, its rate held to that level's peak and
// buffer; MPEG-4 without B-frames (Simple profile). The same movie for a computer keeps the encoder's defaults.
TEST(EncoderPlan, APortablePlayerMovieStaysWithinItsProfileAndLevel)
{
    struct Case {
        const char* name;
        MovieVideoRec video;
        int cbr;
        // Ten times the level's number, so 13 is level 1.3. The level follows from the 16 x 16
        // blocks in a picture and per second. 320 x 240 has 300 blocks, or 9000 a second at 30
        // frames, which fits 1.3. 480 x 320 has 600 blocks, too many for 1.3, and needs 2.1. 640 x
        // 480 has 1200: 18000 a second at 15 frames fit 2.2, about 36000 at 30 frames need 3.0.
        int level;
        int64_t max_rate;
        // At a constant rate the buffer holds one second of it (768000 bits) instead of the
        // level's full 2000000.
        int buffer_bits;
        int64_t bit_rate; // with a constant rate
    };
    const Case cases[] = {
        {"smallest picture", Video(kH264, 128, 96, 12, 1), 0, 13, 768000, 2000000, 0},
        {"the player's own size", Video(kH264, 320, 240, 30, 1), 0, 13, 768000, 2000000, 0},
        {"its own size at a constant rate", Video(kH264, 320, 240, 30, 1), 1, 13, 768000, 768000, 768000},
        {"a phone's size", Video(kH264, 480, 320, 30, 1), 0, 21, 4000000, 4000000, 0},
        {"a larger size at 15 frames", Video(kH264, 640, 480, 15, 1), 0, 22, 4000000, 4000000, 0},
        {"a larger size at 30 frames", Video(kH264, 640, 480, 30000, 1001), 0, 30, 10000000, 10000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieVideoRec video = c.video;
        // Quality 2 is what leads to the CRF of 20 expected below.
        video.m_Quality = 2;
        video.m_IsCBR = c.cbr;
        Result<EncoderPlan> plan = PlanEncoding({kOutMp4, 1}, video, nullptr, nullptr);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(plan->video.profile, "baseline");
        EXPECT_EQ(plan->video.level, c.level);
        EXPECT_EQ(plan->video.max_b_frames, 0);
        EXPECT_EQ(plan->video.max_rate, c.max_rate);
        EXPECT_EQ(plan->video.buffer_bits, c.buffer_bits);
        EXPECT_EQ(plan->video.bit_rate, c.bit_rate);
        // A constant rate and a CRF exclude each other; -1 marks the CRF as unused.
        EXPECT_EQ(plan->video.crf, c.cbr ? -1 : 20);

        // The same record with device mode 0. An empty profile and level 0 mean that the plan sets
        // no limit and leaves both to the encoder.
        plan = PlanEncoding({kOutMp4, 0}, video, nullptr, nullptr);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(plan->video.profile, "");
        EXPECT_EQ(plan->video.level, 0);
        EXPECT_EQ(plan->video.max_b_frames, 3);
    }
    Result<EncoderPlan> plan = PlanEncoding({kOutMp4, 1}, Video(kXvid, 320, 240, 30, 1), nullptr, nullptr);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan->video.encoder, "mpeg4");
    EXPECT_EQ(plan->video.max_b_frames, 0);
}

// Whatever the plan replaces has to be told in its substitutions, with the requested codec named
// in the text. Both parts expect exactly one entry, so needless notes fail too.
TEST(EncoderPlan, NamesEverySubstitution)
{
    const WAVEFORMATEX radio = PcmFormat(16000, 1);
    const MovieAudioRec amr{MakeFourCC('A', 'M', 'R', 'W'), 0, 1, 0};
    // Without an audio record the plan has no sound, and that alone isn't listed as a
    // substitution.
    Result<EncoderPlan> plan = PlanEncoding({kOutWmv, 0}, Video(kWmv3, 320, 240, 30, 1), nullptr, nullptr);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan->video.encoder, "wmv2");
    EXPECT_FALSE(plan->audio.present);
    ASSERT_EQ(plan->substitutions.size(), 1u);
    EXPECT_NE(plan->substitutions[0].find("WMV3"), std::string::npos);

    plan = PlanEncoding({kOut3gp, 0}, Video(kH264, 176, 144, 15, 1), &amr, &radio);
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan->audio.encoder, "aac");
    // Only the codec is replaced: the 16 kHz of the input stays.
    EXPECT_EQ(plan->audio.sample_rate, 16000);
    ASSERT_EQ(plan->substitutions.size(), 1u);
    EXPECT_NE(plan->substitutions[0].find("AMR"), std::string::npos);
}

TEST(EncoderPlan, RefusesWhatNoEncoderServes)
{
    const WAVEFORMATEX cd = PcmFormat(44100, 2);
    // The block size is changed along with the depth (2 channels x 3 bytes = 6), so that the
    // refusal is about 24-bit samples and not about a block size that contradicts them.
    WAVEFORMATEX odd_pcm = cd;
    odd_pcm.wBitsPerSample = 24;
    odd_pcm.nBlockAlign = 6;
    const MovieAudioRec aac{kAac, 1, 1, 0};
    const MovieAudioRec unknown_audio{MakeFourCC('O', 'G', 'G', 'V'), 1, 1, 0};
    struct Case {
        const char* name;
        FileOptionRec option;
        MovieVideoRec video;
        // A null record asks for no sound and is fine. A record with a null input is an error, as
        // the last row shows.
        const MovieAudioRec* audio;
        const WAVEFORMATEX* input;
        // A piece of text the message must contain, mostly the offending value itself, such as
        // "321 x 240" or "30/0". The rest of the wording is free to change.
        const char* cause_part;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown video FourCC", {kOutMp4, 0}, Video(MakeFourCC('D', 'I', 'V', '3'), 320, 240, 30, 1), nullptr, nullptr, "DIV3"},
        {"DVD with H.264", {kOutDvd, 0}, Video(kH264, 720, 480, 25, 1), nullptr, nullptr, "H264"},
        {"VCD with MPEG-2", {kOutVcd, 0}, Video(kMpg2, 352, 240, 25, 1), nullptr, nullptr, "MPG2"},
        {"MP4 with MPEG-2", {kOutMp4, 0}, Video(kMpg2, 320, 240, 25, 1), nullptr, nullptr, "MPG2"},
        {"odd width", {kOutMp4, 0}, Video(kH264, 321, 240, 30, 1), nullptr, nullptr, "321 x 240"},
        {"no size", {kOutMp4, 0}, Video(kH264, 0, 0, 30, 1), nullptr, nullptr, "0 x 0"},
        {"no frame rate", {kOutMp4, 0}, Video(kH264, 320, 240, 30, 0), nullptr, nullptr, "30/0"},
        {"unknown audio FourCC", {kOutMp4, 0}, Video(kH264, 320, 240, 30, 1), &unknown_audio, &cd, "OGGV"},
        {"24-bit PCM", {kOutMp4, 0}, Video(kH264, 320, 240, 30, 1), &aac, &odd_pcm, "PCM"},
        {"sound without an audio format", {kOutMp4, 0}, Video(kH264, 320, 240, 30, 1), &aac, nullptr, "PCM"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<EncoderPlan> plan = PlanEncoding(c.option, c.video, c.audio, c.input);
        // Fatal, because the error may be read only from a failed result.
        ASSERT_FALSE(plan.ok());
        EXPECT_NE(plan.error().message().find(c.cause_part), std::string::npos) << plan.error().message();
    }
}
