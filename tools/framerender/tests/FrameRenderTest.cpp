// The frame renderer program: the frames it writes, its refusals, and the same frames rendered in process.
#include "../FrameRenderer.h"

#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/testing/CommandOutput.h>
#include <platform/win32/Text.h>
#include <tools/common/tests/ToolRun.h>

#include "CompositionFixture.h"
#include "LogCapture.h"
#include "PictureFixtures.h"
#include "ProjectFixtures.h"

#include <outside/quorrel/FrameResampler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fixture album saved as a project file in a folder of its own.
class FrameRenderTool : public ::testing::Test {
protected:
    FrameRenderTool()
    {
        EXPECT_TRUE(InitGdiPlusFunctions());
        m_disk = MakeFixtureAlbum(m_root.root(), 160, 120);
        m_project = m_root.root() + "/fixture.pss";
        EXPECT_EQ(SaveDiskToXmlFile(m_disk, ToUtf16(m_project.string()).c_str()), 1);
    }
    ~FrameRenderTool() override
    {
        FreeRec(m_disk);
        UnInitGdiPlusFunctions();
    }

    ToolRun run(const std::string& arguments) const { return RunTool(FRAME_RENDER_FILE, arguments, m_root.root()); }

    TempFolder m_root;
    DiskRec* m_disk = nullptr;
    fs::path m_project;
};

} // namespace

TEST_F(FrameRenderTool, WritesTheWantedFramesAsTheRendererComposesThem)
{
    const fs::path out = m_root.root() + "/out";
    const ToolRun run =
        this->run("--project '" + m_project.string() + "' --frames 25,0,100,150 --out '" + out.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_TRUE(fs::exists(out / "frame_00000.png"));
    EXPECT_TRUE(fs::exists(out / "frame_00100.png"));
    EXPECT_FALSE(fs::exists(out / "frame_00150.png"));
    // Its one notice, and nothing of the engine's log or of Qt.
    EXPECT_EQ(run.errors, "FrameRender: frame 150 is beyond the album's last frame 100, left out\n");
    EXPECT_EQ(run.output, "");

    CBitMapEx written;
    ASSERT_EQ(written.LoadFile(ToUtf16((out / "frame_00025.png").string()).c_str()), Gdiplus::Ok);
    FrameRenderer renderer;
    renderer.useProject(m_disk);
    const Result<UINT> opened = renderer.open(0, false);
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened.value(), 100u);
    int compared = 0;
    const Result<void> rendered = renderer.render({25}, [&](UINT, CBitMapEx& frame) -> Result<void> {
        EXPECT_EQ(frame.Width(), written.Width());
        EXPECT_EQ(frame.Height(), written.Height());
        for (int y = 0; y < frame.Height(); ++y)
            compared += std::memcmp(frame.Bits() + size_t(y) * frame.Stride(),
                                    written.Bits() + size_t(y) * written.Stride(), size_t(frame.Width()) * 4) == 0;
        return {};
    });
    ASSERT_TRUE(rendered) << rendered.error().message();
    EXPECT_EQ(compared, 120);
}

// --raw: the frames of the pictures, byte for byte, in frame order whatever the list's order, one after the
// other without a stride's padding or anything between them; no picture files beside them.
TEST_F(FrameRenderTool, WritesTheWantedFramesIntoOneRawFileInFrameOrder)
{
    const fs::path pictures = m_root.root() + "/pictures";
    const fs::path raw = m_root.root() + "/raw";
    ToolRun run = this->run("--project '" + m_project.string() + "' --frames 0,25 --out '" + pictures.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    run = this->run("--project '" + m_project.string() + "' --raw --frames 25,0 --out '" + raw.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    constexpr size_t kFrameBytes = 160 * 120 * 4;
    std::ifstream file(raw / "frames.bgra", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 2 * kFrameBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(raw), fs::directory_iterator()), 1);
    const char* frames[] = {"frame_00000.png", "frame_00025.png"};
    for (size_t i = 0; i < 2; ++i) {
        CBitMapEx picture;
        ASSERT_EQ(picture.LoadFile(ToUtf16((pictures / frames[i]).string()).c_str()), Gdiplus::Ok);
        ASSERT_EQ(picture.Width(), 160);
        int rows_equal = 0;
        for (int y = 0; y < picture.Height(); ++y)
            rows_equal += std::memcmp(bytes.data() + i * kFrameBytes + size_t(y) * 160 * 4,
                                      picture.Bits() + size_t(y) * picture.Stride(), 160 * 4) == 0;
        EXPECT_EQ(rows_equal, 120) << frames[i];
    }
}

TEST_F(FrameRenderTool, DrawsTwoDimensionalTransitionsOfTheLibrary)
{
    // Picture A (red) hands over to picture B (quadrants) through "Push" (identifier 73), to the right, over
    // frames 20 to 30. Halfway the incoming picture's right half lies on the left, the outgoing picture on the
    // right; the captions and the frame's border stay clear of the points looked at.
    m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[0]->m_Transition = {73, 0, 1, 0, kSecond, 0};
    const LogCapture log;
    FrameRenderer renderer;
    renderer.useProject(m_disk);
    const Result<UINT> opened = renderer.open(0, false);
    ASSERT_TRUE(opened) << opened.error().message();
    int looked_at = 0;
    const Result<void> rendered = renderer.render({25}, [&](UINT, CBitMapEx& frame) -> Result<void> {
        EXPECT_EQ(PixelAt(frame, 40, 40), kFixtureQuadrants[1]);
        EXPECT_EQ(PixelAt(frame, 20, 100), kFixtureQuadrants[3]);
        EXPECT_EQ(PixelAt(frame, 120, 40), kFixtureRed);
        EXPECT_EQ(PixelAt(frame, 140, 100), kFixtureRed);
        ++looked_at;
        return {};
    });
    ASSERT_TRUE(rendered) << rendered.error().message();
    EXPECT_EQ(looked_at, 1);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("has no drawing yet"), std::string::npos) << line;
}

// An album that opens with a clip draws the clip's frames in step with the album, as the movie shows them: each
// frame k of the clip (64 x 48, 10 a second) is painted flat in a colour that codes k.
TEST_F(FrameRenderTool, DrawsTheClipsOfTheAlbum)
{
    const std::string clip = m_root.root() + "/clip.avi";
    ASSERT_EQ(CommandOutput("ffmpeg -nostdin -v error -y -f lavfi -i \"color=black:s=64x48:r=10:d=2,format=gbrp,"
                            "geq=r='16+32*mod(N,8)':g='16+32*floor(N/64)':b='16+32*mod(floor(N/8),8)'\" "
                            "-c:v mpeg4 -q:v 2 -f avi '" +
                            clip + "' && echo ok"),
              "ok\n");
    MediaRec& first = *m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[0];
    FreeRec(static_cast<PictureParameterRec*>(first.m_Parameter));
    auto* video = NewRec<VideoParameterRec>();
    CopyText(video->m_File, ToUtf16(clip));
    video->m_Length = 2 * kSecond;
    video->m_MediaStop = 2 * kSecond;
    first.m_Parameter = video;
    first.m_Type = kMediaVideo;
    first.m_Width = 64;
    first.m_Height = 48;
    EXPECT_EQ(SaveDiskToXmlFile(m_disk, ToUtf16(m_project.string()).c_str()), 1);

    const fs::path out = m_root.root() + "/out";
    const ToolRun run =
        this->run("--project '" + m_project.string() + "' --frames 0,5,15 --out '" + out.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    for (const int frame : {0, 5, 15}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        CBitMapEx written;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", frame);
        ASSERT_EQ(written.LoadFile(ToUtf16((out / name).string()).c_str()), Gdiplus::Ok);
        const uint32_t pixel = PixelAt(written, 80, 60);
        const auto level = [](int code_digit) { return 16 + 32 * code_digit; };
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), level(frame % 8), 12);
        EXPECT_NEAR(int(pixel >> 8 & 0xFF), level(frame / 64), 12);
        EXPECT_NEAR(int(pixel & 0xFF), level(frame / 8 % 8), 12);
    }
}

// Each outcome short of the frames: its exit code, and the cause on standard error, for a render in the
// engine's own words (the missing picture); --help and --version answer on standard output.
// --size: each frame at the encoder's size, as the output run hands it over, in frame order: the frame at the output
// size resampled, or a photo alone drawn straight at that size, within the levels that differs by.
TEST_F(FrameRenderTool, WritesTheFramesAtTheEncodersSizeAsTheRunHandsThemOver)
{
    // Two photos, the second moving, at quality 1: the smooth (bilinear) draws of a movie, under which the frames of
    // a photo alone, and of the fade between the two, are drawn straight at the encoder's size.
    DiskRec* photos = MakePhotoAlbum(m_root.root(), 2, 160, 120);
    photos->m_Setting.m_Quality = 1;
    const fs::path project = m_root.root() + "/photos.pss";
    ASSERT_EQ(SaveDiskToXmlFile(photos, ToUtf16(project.string()).c_str()), 1);
    FreeRec(photos);
    const fs::path pictures = m_root.root() + "/pictures";
    const fs::path raw = m_root.root() + "/raw";
    ToolRun run =
        this->run("--project '" + project.string() + "' --frames 0,60,90,120 --out '" + pictures.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    run = this->run("--project '" + project.string() + "' --raw --size 136x120 --frames 120,0,90,60 --out '" +
                    raw.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;

    constexpr size_t kFrameBytes = 136 * 120 * 4;
    std::ifstream file(raw / "frames.bgra", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 4 * kFrameBytes);
    const char* frames[] = {"frame_00000.png", "frame_00060.png", "frame_00090.png", "frame_00120.png"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(frames[i]);
        CBitMapEx picture;
        ASSERT_EQ(picture.LoadFile(ToUtf16((pictures / frames[i]).string()).c_str()), Gdiplus::Ok);
        CBitMapEx expected;
        ASSERT_EQ(expected.Instance(136, 120, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
        FrameResampler store;
        ASSERT_EQ(store.Resample(expected, picture), Gdiplus::Ok);
        int largest_green = 0;
        double sum = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 136; ++x) {
                const auto* pixel =
                    reinterpret_cast<const uint8_t*>(bytes.data() + i * kFrameBytes + (size_t(y) * 136 + x) * 4);
                const uint32_t wanted = PixelAt(expected, x, y);
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(pixel[c]) - int((wanted >> (8 * c)) & 0xFF));
                largest_green = std::max(largest_green, std::abs(int(pixel[1]) - int((wanted >> 8) & 0xFF)));
            }
        }
        // Measured: the same bytes where the frame is composed and stored (0, 60); drawn straight (90, halfway
        // through the fade, and 120), 0.5 and 0.77 levels on average over the photos' fine pattern and 2 at most in
        // their smooth green ramp.
        EXPECT_LE(largest_green, 4);
        EXPECT_LE(sum / (136.0 * 120 * 3), 1.5);
    }
}

TEST_F(FrameRenderTool, SaysWhyItWritesNothingWithItsExitCode)
{
    const fs::path garbage = m_root.root() + "/garbage.pss";
    std::ofstream(garbage) << "this is no project";
    // Only a render loads the pictures: the rows before the last one fail earlier.
    const std::string missingPicture = m_root.root() + "/Temp/b.png";
    fs::remove(missingPicture);
    const std::string project = "--project '" + m_project.string() + "'";
    const std::string out = " --out '" + m_root.root() + "/out'";
    const std::vector<ToolCase> cases = {
        {"help",
         "--help",
         0,
         {"usage: FrameRender --project FILE [--album N] [--menu] [--raw] [--size WxH] --frames LIST --out DIR\n",
          "  6    the album cannot be opened", "  130  stopped with Ctrl-C\n"}},
        {"version", "--version", 0, {"FrameRender 1.1.0.2\n"}},
        {"no output folder", project + " --frames 0", 2, {"FrameRender: --out is needed\n", "usage: FrameRender"}},
        {"bad frame", project + " --frames 1,x" + out, 2, {"'x' is not a frame number"}},
        {"empty frame", project + " --frames 1,,2" + out, 2, {"'' is not a frame number"}},
        {"bad album", project + " --album two --frames 1" + out, 2, {"'two' is not an album number"}},
        {"bad size", project + " --size 720 --frames 1" + out, 2, {"'720' is not a frame size (WxH)"}},
        {"unknown option", project + " --frames 1 --fast" + out, 2, {"unknown option '--fast'"}},
        {"missing project",
         "--project '" + m_root.root() + "/none.pss' --frames 0" + out,
         3,
         {"there is no project file '" + m_root.root() + "/none.pss'"}},
        {"not a project",
         "--project '" + garbage.string() + "' --frames 0" + out,
         4,
         {"is not a readable project file"}},
        {"no such album", project + " --album 3 --frames 0" + out, 6, {"Cannot open 'album 3'"}},
        {"no menus", project + " --menu --frames 0" + out, 6, {"Cannot open 'menu 0'"}},
        {"missing picture",
         project + " --frames 0" + out,
         7,
         {"Cannot prepare 'album 0': its first pictures cannot be loaded; the engine says:\n", missingPicture,
          "the whole log: "}},
    };
    ExpectToolCases(FRAME_RENDER_FILE, m_root.root(), cases);
    EXPECT_FALSE(fs::exists(m_root.root() + "/out/frame_00000.png"));
}

// Ctrl-C during a long render, once its progress shows: exit 130, and no picture under the wanted frame's name
// nor any other file in the folder.
TEST_F(FrameRenderTool, InterruptStopsTheRender)
{
    // Long enough that the render cannot end before the interrupt, however slowly the test reads the progress.
    m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[3]->m_Length = 3600 * kSecond;
    EXPECT_EQ(SaveDiskToXmlFile(m_disk, ToUtf16(m_project.string()).c_str()), 1);
    const fs::path out = m_root.root() + "/out";

    const ToolRun result = InterruptAtFirstProgress(
        FRAME_RENDER_FILE, "--project \"" + m_project.string() + "\" --frames 100000 --out \"" + out.string() + "\"");
    EXPECT_EQ(result.exit_code, 130) << result.output;
    EXPECT_NE(result.output.find("FrameRender: stopped"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(out / "frame_100000.png"));
    EXPECT_TRUE(fs::is_empty(out));
}

TEST(FrameList, ParsesNumbersInOrder)
{
    const Result<std::vector<UINT>> frames = ParseFrameList("37,0,12,12");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames.value(), (std::vector<UINT>{0, 12, 37}));
    EXPECT_FALSE(ParseFrameList(""));
    EXPECT_FALSE(ParseFrameList("-1"));
    EXPECT_FALSE(ParseFrameList("4294967296"));
}
