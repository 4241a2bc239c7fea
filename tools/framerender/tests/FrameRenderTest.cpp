// The frame renderer program: the frames it writes, its refusals, and the same frames rendered in process.
#include "../FrameRenderer.h"

#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>

#include "CompositionFixture.h"
#include "ProjectFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int exit_code;
    std::string errors;
};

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

    ToolRun run(const std::string& arguments) const
    {
        const fs::path errors = m_root.root() + "/errors.txt";
        const std::string command =
            std::string("'") + FRAME_RENDER_FILE + "' " + arguments + " 2> '" + errors.string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream written(errors);
        return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(written), {}) };
    }

    TempFolder m_root;
    DiskRec* m_disk = nullptr;
    fs::path m_project;
};

} // namespace

TEST_F(FrameRenderTool, WritesTheWantedFramesAsTheRendererComposesThem)
{
    const fs::path out = m_root.root() + "/out";
    const ToolRun run = this->run("--project '" + m_project.string() + "' --frames 25,0,100,150 --out '" +
                                  out.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_TRUE(fs::exists(out / "frame_00000.png"));
    EXPECT_TRUE(fs::exists(out / "frame_00100.png"));
    EXPECT_FALSE(fs::exists(out / "frame_00150.png"));
    EXPECT_NE(run.errors.find("frame 150 is beyond the album's last frame 100, left out"), std::string::npos);

    CBitMapEx written;
    ASSERT_EQ(written.LoadFile(ToUtf16((out / "frame_00025.png").string()).c_str()), Gdiplus::Ok);
    FrameRenderer renderer;
    renderer.useProject(m_disk);
    const Result<UINT> opened = renderer.open(0, false);
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened.value(), 100u);
    int compared = 0;
    const Result<void> rendered = renderer.render({ 25 }, [&](UINT, CBitMapEx& frame) -> Result<void> {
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

TEST_F(FrameRenderTool, RefusesWhatItCannotDo)
{
    struct Case {
        const char* name;
        std::string arguments;
        int exit_code;
        const char* error;
    };
    const std::string project = "--project '" + m_project.string() + "'";
    const std::string out = " --out '" + m_root.root() + "/out'";
    const Case kCases[] = {
        { "no output folder", project + " --frames 0", 2, "--project, --frames and --out are needed" },
        { "bad frame", project + " --frames 1,x" + out, 2, "'x' is not a frame number" },
        { "empty frame", project + " --frames 1,,2" + out, 2, "'' is not a frame number" },
        { "unknown argument", project + " --frames 1 --fast" + out, 2, "unknown or incomplete argument '--fast'" },
        { "missing project", "--project '" + m_root.root() + "/none.pss' --frames 0" + out, 3,
          "Cannot read the project" },
        { "no such album", project + " --album 3 --frames 0" + out, 4, "Cannot open 'album 3'" },
        { "no menus", project + " --menu --frames 0" + out, 4, "Cannot open 'menu 0'" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = this->run(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    }
}

TEST(FrameList, ParsesNumbersInOrder)
{
    const Result<std::vector<UINT>> frames = ParseFrameList("37,0,12,12");
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames.value(), (std::vector<UINT> { 0, 12, 37 }));
    EXPECT_FALSE(ParseFrameList(""));
    EXPECT_FALSE(ParseFrameList("-1"));
    EXPECT_FALSE(ParseFrameList("4294967296"));
}
