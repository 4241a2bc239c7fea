/*
 * Checks how the default encoder records are derived from the current project's settings: wave
 * format, movie audio, movie video, file option and format name. The fixture publishes one project
 * and fills the encoder size globals; a test then edits the settings through setting() and calls
 * the getter, which takes at most a flag and reads the rest from that shared state. Edits
 * therefore have to come before the call, and they persist from one table row to the next within a
 * test.
 */
#include <engine/graph/EncoderRecords.h>

#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/records/ProjectBuilder.h>

#include <engine/tests/LogCapture.h>

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace {

constexpr UINT kMpg1 = MakeFourCC('M', 'P', 'G', '1');
constexpr UINT kMpg2 = MakeFourCC('M', 'P', 'G', '2');
constexpr UINT kAmrn = MakeFourCC('A', 'M', 'R', 'N');
constexpr UINT kAmrw = MakeFourCC('A', 'M', 'R', 'W');
// The trailing space is part of the code, since a FourCC takes four characters.
constexpr UINT kMp3 = MakeFourCC('M', 'P', '3', ' ');
constexpr UINT kH264 = MakeFourCC('H', '2', '6', '4');

// GoogleTest builds a new fixture for each test, so edits to the settings in one test don't reach
// the next.
class EncoderRecordsTest : public ::testing::Test {
protected:
    EncoderRecordsTest()
    {
        m_disk = NewProject(u"", {0, kH264, kMp3, 640, 360, 25, 1, 2, 8, 2, 3});
        SettingRec& setting = m_disk->m_Setting;
        setting.m_IsCBR = 1;
        setting.m_Fidelity = 0;
        setting.m_AudioQuality = 1;
        setting.m_AudioIsCBR = 1;
        setting.m_DeviceMode = 3;
        setting.m_Progressive = 1;
        SetDisk(m_disk);
        // These sizes differ from each other and from the project's 640x360, so a checked width or
        // height shows which source it came from.
        g_MpegEncWidth = 720;
        g_MpegEncHeight = 480;
        g_MenuEncWidth = 704;
        g_MenuEncHeight = 576;
        g_MenuFormat = 9;
    }
    ~EncoderRecordsTest() override
    {
        // Cleared before the record is freed, so that the current project never points at freed
        // memory.
        SetDisk(nullptr);
        FreeRec(m_disk);
    }
    SettingRec& setting() { return m_disk->m_Setting; }

    DiskRec* m_disk;
};

} // namespace

TEST_F(EncoderRecordsTest, WaveFormatForEveryKindAndFidelity)
{
    // One row per decision. Kinds 0, 4 and 10 follow the sample setting, with 32000 becoming
    // 48000; kinds 1, 2, 3 and 9 give 44100 even when 48000 is set. For kinds 5 to 8 an AMR codec
    // decides first, so fidelity 7 with AMRW logs nothing; otherwise fidelity 0 gives 22050, 1
    // gives 44100, and 2 or -1 falls back to 44100 with a log line.
    struct Case {
        const char* name;
        int outFormat;
        int audioSamples;
        UINT fourCC;
        int fidelity;
        DWORD rate;
        WORD channels;
        bool unknownLogged;
    };
    const Case kCases[] = {
        {"DVD 44100", 0, 44100, kMp3, 0, 44100, 2, false},
        {"DVD 48000", 0, 48000, kMp3, 0, 48000, 2, false},
        {"DVD other", 0, 32000, kMp3, 0, 48000, 2, false},
        {"MPEG2 44100", 4, 44100, kMp3, 5, 44100, 2, false},
        {"HD-DVD 48000", 10, 48000, kMp3, 5, 48000, 2, false},
        {"SVCD", 1, 48000, kMp3, 0, 44100, 2, false},
        {"VCD", 2, 48000, kMp3, 0, 44100, 2, false},
        {"MPEG1", 3, 48000, kMp3, 0, 44100, 2, false},
        {"unknown kind 9", 9, 48000, kMp3, 0, 44100, 2, false},
        {"MPEG4 AMRN", 5, 0, kAmrn, 1, 8000, 1, false},
        {"3GP AMRW", 8, 0, kAmrw, 7, 16000, 1, false},
        {"WMV fidelity 0", 6, 0, kMp3, 0, 22050, 2, false},
        {"AVI fidelity 1", 7, 0, kMp3, 1, 44100, 2, false},
        {"AVI fidelity 2", 7, 0, kMp3, 2, 44100, 2, true},
        {"MPEG4 fidelity -1", 5, 0, kMp3, -1, 44100, 2, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setting().m_OutFormat = c.outFormat;
        setting().m_DefaultAudioSamples = c.audioSamples;
        setting().m_AudioFourCC = c.fourCC;
        setting().m_Fidelity = c.fidelity;
        // Made inside the loop and before the call, so a line logged for an earlier row can't
        // count for this one.
        LogCapture log;
        const WAVEFORMATEX* wave = GetDefaultSampleRate();
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(wave->nSamplesPerSec, c.rate);
        EXPECT_EQ(wave->nChannels, c.channels);
        EXPECT_EQ(wave->wBitsPerSample, 16);
        EXPECT_EQ(wave->nBlockAlign, c.channels * 2);
        // Two bytes per sample and channel: 8000 mono gives 16000 bytes a second, 44100 stereo
        // gives 176400.
        EXPECT_EQ(wave->nAvgBytesPerSec, c.rate * c.channels * 2);
        EXPECT_EQ(wave->cbSize, 0);
        EXPECT_EQ(log.has("ERROR : Unkow WAVE format !!!"), c.unknownLogged);
    }
}

TEST_F(EncoderRecordsTest, MovieAudioFidelityAndPresence)
{
    struct Case {
        const char* name;
        int outFormat;
        int audioSamples;
        BOOL flag;
        bool present;
        // Not compared in rows where present is false, as the loop moves on before reading it.
        int fidelity;
    };
    const Case kCases[] = {
        {"DVD 44100", 0, 44100, FALSE, true, 1},
        {"DVD 48000", 0, 48000, FALSE, true, 2},
        {"HD-DVD 48000", 10, 48000, TRUE, true, 2},
        {"MPEG2 flag set", 4, 44100, TRUE, true, 1},
        {"MPEG2 flag clear", 4, 44100, FALSE, false, 0},
        {"MPEG1 flag set", 3, 48000, TRUE, true, 1},
        {"MPEG1 flag clear", 3, 48000, FALSE, false, 0},
        {"SVCD", 1, 48000, FALSE, true, 1},
        {"VCD", 2, 48000, FALSE, true, 1},
        {"WMV flag set keeps fidelity", 6, 48000, TRUE, true, 7},
        {"WMV flag clear", 6, 48000, FALSE, false, 0},
    };
    // 7 is a value no derived row expects, so the WMV row proves the setting was passed through,
    // while the disc and MPEG rows prove it was replaced by 1 or 2.
    setting().m_Fidelity = 7;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setting().m_OutFormat = c.outFormat;
        setting().m_DefaultAudioSamples = c.audioSamples;
        const MovieAudioRec* audio = GetDefaultMovieAudio(c.flag);
        ASSERT_EQ(audio != nullptr, c.present);
        if (!audio)
            continue;
        EXPECT_EQ(audio->m_FourCC, kMp3);
        EXPECT_EQ(audio->m_Fidelity, c.fidelity);
        EXPECT_EQ(audio->m_Quality, 1);
        EXPECT_EQ(audio->m_IsCBR, 1);
    }
}

TEST_F(EncoderRecordsTest, MovieVideoFromTheFormatTableOrTheSettings)
{
    setting().m_OutFormat = kOutDvd;
    // Copied by value, so the checks hold even if a later call reuses the record behind the
    // pointer.
    const MovieVideoRec album = *GetDefaultMovieVideo(FALSE);
    EXPECT_EQ(album.m_FourCC, kMpg2);
    EXPECT_EQ(album.m_Width, 720);
    EXPECT_EQ(album.m_Height, 480);
    EXPECT_EQ(album.m_FrameRateA, 25);
    EXPECT_EQ(album.m_Quality, 2);
    EXPECT_EQ(album.m_Format, 8);
    EXPECT_EQ(album.m_Norm, 2);
    EXPECT_EQ(album.m_Aspect, 3);
    EXPECT_EQ(album.m_Progressive, 1);

    // TRUE selects the menu globals for a disc: 704x576 and format 9. The aspect is 2 here, though
    // the album gets 3 from the same settings.
    const MovieVideoRec menu = *GetDefaultMovieVideo(TRUE);
    EXPECT_EQ(menu.m_Width, 704);
    EXPECT_EQ(menu.m_Height, 576);
    EXPECT_EQ(menu.m_Format, 9);
    EXPECT_EQ(menu.m_Aspect, 2);

    for (int format : {0, 1, 101}) {
        SCOPED_TRACE(format);
        // Only this field differs from the album case above, and it alone turns MPG2 into MPG1.
        setting().m_DefaultFormat = format;
        EXPECT_EQ(GetDefaultMovieVideo(FALSE)->m_FourCC, kMpg1);
    }

    // A movie file after a disc stream: the settings' own stream, and no disc fields left from before.
    setting().m_OutFormat = kOutMp4;
    // TRUE is passed on purpose: for a movie file it must not bring in the menu size.
    const MovieVideoRec movie = *GetDefaultMovieVideo(TRUE);
    EXPECT_EQ(movie.m_FourCC, kH264);
    EXPECT_EQ(movie.m_Width, 640);
    EXPECT_EQ(movie.m_Height, 360);
    EXPECT_EQ(movie.m_IsCBR, 1);
    EXPECT_EQ(movie.m_Format, 0);
    EXPECT_EQ(movie.m_Norm, 0);
    EXPECT_EQ(movie.m_Aspect, 0);
    // Zero although the fixture sets m_Progressive to 1, so this field isn't copied for a movie
    // file.
    EXPECT_EQ(movie.m_Progressive, 0);
}

TEST_F(EncoderRecordsTest, FileOptionAndFormatNames)
{
    // Pairs of output format and expected file format: 10 is folded into 0, the others stay as
    // they are.
    const std::pair<int, int> kFormats[] = {{0, 0}, {10, 0}, {2, 2}, {7, 7}};
    for (const auto& [outFormat, expected] : kFormats) {
        SCOPED_TRACE(outFormat);
        setting().m_OutFormat = outFormat;
        EXPECT_EQ(GetDefaultFileOption()->m_Format, expected);
        EXPECT_EQ(GetDefaultFileOption()->m_DeviceMode, 3);
    }

    // Indexed by output format, so the order matters. Slot 9 has no name and gives the same text
    // as a number out of range.
    const char16_t* kNames[] = {u"DVD", u"SVCD", u"VCD", u"MPEG1", u"MPEG2", u"MPEG4",
                                u"WMV", u"AVI",  u"3GP", u"????",  u"HD-DVD"};
    for (int format = 0; format <= 10; ++format) {
        SCOPED_TRACE(format);
        // Wrapped in a string to compare the characters; two bare char16_t pointers would be
        // compared by address.
        EXPECT_EQ(std::u16string(GetFormatName(format)), kNames[format]);
    }
    EXPECT_EQ(std::u16string(GetFormatName(11)), u"????");
    EXPECT_EQ(std::u16string(GetFormatName(-1)), u"????");
}
