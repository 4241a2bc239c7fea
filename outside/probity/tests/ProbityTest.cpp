/*
 * Runs the exported probe calls on real files and compares the answers with what ffprobe and
 * ffmpeg say about the same files. The suite makes its clips once with the ffmpeg program in a
 * temporary folder, so both programs must be on the path. Each test opens what it needs, and
 * TearDown closes it, because the probe's open file and log procedure are shared by the whole
 * process. Log lines gather in s_lines, where tests check that failures are explained.
 */
#include <outside/probity/Probity.h>

#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Global because a ProbityLogProc is a plain function pointer and cannot carry a capture. SetUp
// empties it for each test.
std::vector<std::string> s_lines;

// Makes its own copy, since the text is valid only during the call.
void CollectLine(const char* text)
{
    s_lines.emplace_back(text);
}

// The file's length as ffprobe gives it, in seconds; NAN when it gives none.
double ProbedSeconds(const std::string& file)
{
    // An answer such as "2.000000" and a line end becomes 2.0, as strtod stops at the line end.
    // The NAN of a missing length fails any EXPECT_NEAR it reaches, so such a file cannot pass by
    // accident.
    const std::string text = CommandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "'");
    return text.empty() || text.rfind("N/A", 0) == 0 ? NAN : std::strtod(text.c_str(), nullptr);
}

// Reads the size from text such as "320x240". If ffprobe prints nothing usable the result stays 0
// x 0, which matches no real picture.
std::pair<int, int> ProbedSize(const std::string& file)
{
    const std::string text = CommandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=width,height "
                                           "-of csv=p=0:s=x '" +
                                           file + "'");
    int width = 0;
    int height = 0;
    std::sscanf(text.c_str(), "%dx%d", &width, &height);
    return {width, height};
}

// The arguments go through the shell as they are, so a caller must quote names that hold spaces or
// special characters.
bool Ffmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -v error -y " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// 25 frames a second for 2 s gives 50 frames of 0.04 s each, the frameSeconds of the fixtures
// below.
constexpr const char* kPicture = "-f lavfi -i testsrc=s=320x240:r=25:d=2 ";
constexpr const char* kTone = "-f lavfi -i sine=f=440:d=2:sample_rate=44100 ";

struct Fixture {
    const char* name;
    const char* file;
    const char* options; // what ffmpeg makes the file from
    // Doubles as the tolerance of the length check: the measured video length may be off by one
    // frame.
    double frameSeconds; // 0: no video the probe should take
    bool hasAudio;
    bool alpha;
};

// clang-format off
const Fixture kFixtures[] = {
    {"MPEG-1 program stream", "mpeg1.mpg", "-c:v mpeg1video -c:a mp2 -f mpeg", 0.04, true, false},
    {"VCD file (.dat)", "vcd.dat", "-c:v mpeg1video -c:a mp2 -f mpeg", 0.04, true, false},
    {"MPEG-2 program stream, 16:9", "mpeg2.vob", "-c:v mpeg2video -s 720x480 -aspect 16:9 -c:a mp2 -f vob", 0.04, true, false},
    {"AVI with MPEG-4 and MP3", "mpeg4.avi", "-c:v mpeg4 -c:a libmp3lame", 0.04, true, false},
    {"WMV with WMA", "clip.wmv", "-c:v wmv2 -c:a wmav2", 0.04, true, false},
    {"MOV with H.264 and AAC", "clip.mov", "-c:v libx264 -pix_fmt yuv420p -c:a aac", 0.04, true, false},
    {"RealMedia", "clip.rm", "-c:v rv20 -c:a ac3 -f rm", 0.04, true, false},
    {"clip without sound", "silent.mp4", "-an -c:v libx264 -pix_fmt yuv420p", 0.04, false, false},
    {"clip with alpha", "alpha.mov", "-an -vf format=rgba,colorchannelmixer=aa=0.5 -c:v png -pix_fmt rgba", 0.04, false, true},
};
// clang-format on

class ProbityFiles : public ::testing::Test {
protected:
    // Making the files is slow, so it happens once for all tests; tests that need a changed file
    // work on a copy or a new name.
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        for (const Fixture& fixture : kFixtures) {
            const std::string audio = fixture.hasAudio ? kTone : "";
            // The order of the pieces matters to ffmpeg: inputs first, then the options of the
            // output, then its name. The closing `-t 2` caps the output's length.
            ASSERT_TRUE(Ffmpeg(std::string(kPicture) + audio + fixture.options + " -t 2 " + file(fixture.file)))
                << fixture.name;
        }
        ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc=s=64x48:r=10 -frames:v 3 " + file("three.gif")));
        ASSERT_TRUE(Ffmpeg(std::string(kTone) + "-c:a libmp3lame " + file("tone.mp3")));
        ASSERT_TRUE(Ffmpeg(std::string(kTone) + "-c:a pcm_s16le " + file("tone.wav")));
        ASSERT_TRUE(Ffmpeg(std::string(kTone) + "-c:a wmav2 " + file("tone.wma")));
        ASSERT_TRUE(Ffmpeg("-f lavfi -i color=red:s=64x64:d=1 -frames:v 1 " + file("cover.png")));
        // The tone is input 0 and the picture input 1, so cover.png must exist by now. The
        // attached_pic disposition marks the picture as a cover, which the probe must not take for
        // video.
        ASSERT_TRUE(Ffmpeg(std::string(kTone) + "-i " + file("cover.png") +
                           " -map 0 -map 1 -c:a libmp3lame -c:v png -disposition:v attached_pic " + file("cover.mp3")));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        s_lines.clear();
        SetProbityLogProc(CollectLine);
    }
    void TearDown() override
    {
        // Also runs after a test that stopped at an ASSERT, so no open file or log procedure
        // reaches the next test.
        FreeMedia();
        SetProbityLogProc(nullptr);
    }
    static std::string file(const std::string& name) { return s_folder->root() + "/" + name; }
    static std::u16string path(const std::string& name) { return ToUtf16(file(name)); }

    static TempFolder* s_folder;
};

TempFolder* ProbityFiles::s_folder = nullptr;

// What the probe should report for one file, without the recipe for making it. This lets files
// made outside the fixture table share the same checks.
struct Expectation {
    const char* name;
    const char* file;
    double frameSeconds;
    bool hasAudio;
    bool alpha;
};

std::vector<Expectation> AllExpectations()
{
    std::vector<Expectation> rows;
    for (const Fixture& fixture : kFixtures)
        rows.push_back({fixture.name, fixture.file, fixture.frameSeconds, fixture.hasAudio, fixture.alpha});
    // Ten frames a second make each frame 0.1 s long, so the tolerance is wider than for the other
    // clips.
    rows.push_back({"three-frame GIF", "three.gif", 0.1, false, false});
    rows.push_back({"MP3", "tone.mp3", 0, true, false});
    rows.push_back({"WAV", "tone.wav", 0, true, false});
    rows.push_back({"WMA", "tone.wma", 0, true, false});
    rows.push_back({"MP3 with a cover picture", "cover.mp3", 0, true, false});
    return rows;
}

TEST_F(ProbityFiles, MeasuresLikeFfprobeAndWritesThePictureItDescribes)
{
    for (const Expectation& row : AllExpectations()) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(SetMediaFile(path(row.file).c_str()), 0);

        int64_t video_length = -1;
        const int video_result = GetVideoLength(&video_length);
        if (row.frameSeconds > 0) {
            ASSERT_EQ(video_result, 0);
            // Lengths count 100-ns units: 20,000,000 / 1e7 is 2 s.
            EXPECT_NEAR(video_length / 1e7, ProbedSeconds(file(row.file)), row.frameSeconds);
        } else {
            EXPECT_EQ(video_result, kProbityFailed) << "a file without a real video stream is no clip";
        }

        int64_t audio_length = -1;
        const int audio_result = GetAudioLength(&audio_length);
        if (row.hasAudio) {
            ASSERT_EQ(audio_result, 0);
            // Sound has no frame length in the table, so a fixed 10 ms is allowed here.
            EXPECT_NEAR(audio_length / 1e7, ProbedSeconds(file(row.file)), 0.010);
        } else {
            EXPECT_EQ(audio_result, kProbityFailed);
        }

        int values[6] = {-1, -1, -1, -1, -1, -1};
        const int info_result = GetVideoInfo(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]);
        // The exact comparison is sound because 0 is stored as a literal mark for "no video". The
        // `continue` skips FreeMedia; the next SetMediaFile closes the file, and after the last
        // row TearDown does.
        if (row.frameSeconds == 0) {
            EXPECT_EQ(info_result, kProbityFailed);
            EXPECT_EQ(SaveVideoToFile(path("never.jpg").c_str()), kProbityFailed);
            // A refused save must not leave an empty file behind.
            EXPECT_FALSE(std::filesystem::exists(file("never.jpg")));
            continue;
        }
        ASSERT_EQ(info_result, 0);
        EXPECT_EQ(values[0], 0);
        EXPECT_EQ(values[3], row.alpha ? 1 : 0);
        EXPECT_EQ(std::make_pair(values[4], values[5]), ProbedSize(file(row.file))) << "the coded size";

        // The suffix is added to the full name, giving "alpha.mov.png" or "clip.mov.jpg", so clips
        // with the same stem do not overwrite each other. Clips with alpha get PNG because JPEG
        // cannot hold it.
        const std::string picture = file(std::string(row.file) + (row.alpha ? ".png" : ".jpg"));
        ASSERT_EQ(SaveVideoToFile(ToUtf16(picture).c_str()), 0);
        EXPECT_EQ(ProbedSize(picture), std::make_pair(values[1], values[2])) << "the written picture's size";
        // Asks for the codec of the content, since the file name alone would not show that the
        // right encoder ran.
        EXPECT_EQ(CommandOutput("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + picture + "'"),
                  row.alpha ? "png\n" : "mjpeg\n");
        // With -xerror ffmpeg exits with a failure on a decoding error instead of carrying on.
        EXPECT_TRUE(Ffmpeg("-xerror -i '" + picture + "' -f null -")) << "the written picture decodes";
        EXPECT_EQ(FreeMedia(), 0);
    }
    EXPECT_FALSE(s_lines.empty());
}

TEST_F(ProbityFiles, ShowsAnamorphicPicturesAtTheirDisplaySize)
{
    ASSERT_EQ(SetMediaFile(path("mpeg2.vob").c_str()), 0);
    int width = 0;
    int height = 0;
    // Passing null for the values not wanted also checks that they are skipped.
    ASSERT_EQ(GetVideoInfo(nullptr, &width, &height, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(height, 480);
    // The integer division gives 7680 / 9 = 853 where the exact width is 853.33, so one pixel of
    // rounding is allowed. The coded width is 720, which would fail here.
    EXPECT_NEAR(width, 480 * 16 / 9, 1);
}

TEST_F(ProbityFiles, TakesTheFrameAFewPercentIntoTheClip)
{
    // testsrc counts seconds in its picture; 10 % of 2 s is 0.2 s, so the frame must differ from the first.
    ASSERT_EQ(SetMediaFile(path("silent.mp4").c_str()), 0);
    // Saved as PNG because it is lossless; JPEG would change the pixels and the comparison below
    // could never be exact.
    ASSERT_EQ(SaveVideoToFile(path("inside.png").c_str()), 0);
    ASSERT_TRUE(Ffmpeg("-i " + file("silent.mp4") + " -frames:v 1 " + file("first.png")));
    // At 25 frames a second 0.2 s is 5 frames in, so this is the sixth frame.
    ASSERT_TRUE(Ffmpeg("-ss 0.2 -i " + file("silent.mp4") + " -frames:v 1 " + file("later.png")));
    auto difference = [&](const std::string& other) {
        // The psnr filter reports "average:inf" only for identical pictures. It does so in the log
        // at info level, hence `-v info` and the redirection of stderr into the pipe.
        const std::string text = CommandOutput("ffmpeg -nostdin -v info -i " + file("inside.png") + " -i " +
                                               file(other) + " -lavfi psnr -f null - 2>&1 | grep -o 'average:[^ ]*'");
        return text;
    };
    const std::string against_later = difference("later.png");
    const std::string against_first = difference("first.png");
    EXPECT_EQ(against_later, "average:inf\n") << against_later;
    EXPECT_NE(against_first, "average:inf\n") << against_first;
}

TEST_F(ProbityFiles, ReadsFileNamesWithAnyCharacters)
{
    // The colon could pass for a protocol prefix, and `#` and `?` have a meaning in URLs, so a
    // name handed over as a URL would go astray. The file is copied through std::filesystem
    // because the quotes would break the shell commands used elsewhere.
    const std::string odd = "x:é 名 'quoted' #1?.mov";
    std::filesystem::copy_file(file("clip.mov"), file(odd));
    ASSERT_EQ(SetMediaFile(path(odd).c_str()), 0);
    int64_t length = 0;
    EXPECT_EQ(GetVideoLength(&length), 0);
    EXPECT_EQ(SaveVideoToFile(path(odd + ".jpg").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(file(odd + ".jpg")));
}

TEST_F(ProbityFiles, ASecondFileClosesTheFirstEvenWhenItFails)
{
    ASSERT_EQ(SetMediaFile(path("clip.mov").c_str()), 0);
    EXPECT_EQ(SetMediaFile(path("missing.mov").c_str()), kProbityFailed);
    int64_t length = 0;
    EXPECT_EQ(GetVideoLength(&length), kProbityFailed) << "the first file must not answer any more";
    EXPECT_EQ(FreeMedia(), 0);
    EXPECT_EQ(FreeMedia(), 0) << "nothing open is harmless";
    EXPECT_EQ(GetAudioLength(&length), kProbityFailed);
    ASSERT_FALSE(s_lines.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(s_lines.front().rfind("Probity: ", 0), 0u) << s_lines.front();
}

TEST_F(ProbityFiles, RefusesBadInputWithItsFailureResult)
{
    const std::string truncated_mov = file("truncated.mov");
    {
        // ffmpeg writes a MOV's index after the media data by default, so the first half has
        // frames but no index and cannot be opened.
        const auto size = std::filesystem::file_size(file("clip.mov"));
        std::filesystem::copy_file(file("clip.mov"), truncated_mov);
        std::filesystem::resize_file(truncated_mov, size / 2);
    }
    s_folder->write("empty.mpg", "");
    s_folder->write("text.avi", "This is a note about the holidays, not a film.\n");
    s_folder->makeFolder("folder.avi");
    // Headers that declare pictures too large to allocate, then a few bytes of frame: one FFmpeg refuses
    // itself, one within its limits (16000 x 16000) that the probe must refuse.
    s_folder->write("huge.y4m", "YUV4MPEG2 W100000 H100000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(64, '\x10'));
    // One 4:2:0 frame of this size takes 16000 x 16000 x 1.5 = 384,000,000 bytes, while only 64
    // follow. The header itself is valid, so the file opens and the refusal has to come from the
    // queries.
    s_folder->write("large.y4m", "YUV4MPEG2 W16000 H16000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(64, '\x10'));
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait forever; the
    // case also shows that SetMediaFile returns at all.
    ASSERT_EQ(mkfifo(file("pipe.mpg").c_str(), 0600), 0);

    struct Case {
        const char* name;
        const char* file;
        bool opens; // whether SetMediaFile succeeds before the queries fail
    };
    const Case cases[] = {
        {"truncated file", "truncated.mov", false},
        {"empty file", "empty.mpg", false},
        {"folder", "folder.avi", false},
        {"text file named .avi", "text.avi", false},
        {"huge picture header", "huge.y4m", false},
        {"large picture header", "large.y4m", true},
        {"FIFO", "pipe.mpg", false},
        {"missing file", "nowhere.avi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so lines of an earlier case cannot satisfy the check at the end.
        s_lines.clear();
        const int opened = SetMediaFile(path(c.file).c_str());
        EXPECT_EQ(opened, c.opens ? 0 : kProbityFailed);
        int64_t length = 0;
        int width = 0;
        // Where the file did not open, these calls fail because nothing is open; for large.y4m
        // they fail on the file itself.
        EXPECT_EQ(GetVideoLength(&length), kProbityFailed);
        EXPECT_EQ(GetVideoInfo(nullptr, &width, nullptr, nullptr, nullptr, nullptr), kProbityFailed);
        EXPECT_EQ(SaveVideoToFile(path("bad.jpg").c_str()), kProbityFailed);
        EXPECT_FALSE(std::filesystem::exists(file("bad.jpg")));
        EXPECT_FALSE(s_lines.empty()) << "every failure says why";
        FreeMedia();
    }
}

TEST_F(ProbityFiles, FailsToWriteIntoAFolderThatDoesNotExist)
{
    ASSERT_EQ(SetMediaFile(path("clip.mov").c_str()), 0);
    EXPECT_EQ(SaveVideoToFile(path("no/such/folder/x.jpg").c_str()), kProbityFailed);
    // The opening has logged a line too, so the last line is the one about the failed write. It
    // must name the target, or the user could not tell which path was wrong.
    EXPECT_NE(s_lines.back().find("no/such/folder/x.jpg"), std::string::npos) << s_lines.back();
}

} // namespace
