// The demo project maker program: its answers, its refusals with their exit codes, and a quiet success; the
// demo run of `make demo` (the maker, then the output driver on its project).
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>
#include <tools/common/tests/ToolRun.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class MakeDemoProjectTool : public ::testing::Test {
protected:
    ToolRun run(const std::string& arguments) const
    {
        return RunTool(MAKE_DEMO_PROJECT_FILE, arguments, m_root.root());
    }

    TempFolder m_root;
};

// The files below `folder` whose bytes hold `text`, but for the logs of the runs the folder has seen.
std::vector<fs::path> FilesHolding(const fs::path& folder, const std::string& text)
{
    std::vector<fs::path> found;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->is_directory() && entry->path() == folder / "log") {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file())
            continue;
        std::ifstream in(entry->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos)
            found.push_back(entry->path());
    }
    return found;
}

} // namespace

TEST_F(MakeDemoProjectTool, AnswersAndRefusesWithItsExitCode)
{
    const std::string out = " --out '" + m_root.root() + "/demo'";
    const std::vector<ToolCase> cases = {
        {"help",
         "--help",
         0,
         {"usage: MakeDemoProject --out DIR [--format mp4|mpg]\n", "Exit codes:\n",
          "  7    the pictures or the project cannot be written\n"}},
        {"version", "--version", 0, {"MakeDemoProject 1.1.0.2\n"}},
        {"no folder", "--format mpg", 2, {"MakeDemoProject: --out is needed\n", "usage: MakeDemoProject"}},
        {"unknown option", "--fast" + out, 2, {"MakeDemoProject: unknown option '--fast'\n"}},
        {"unknown format", "--format avi" + out, 2, {"'avi' is not a movie kind of the demo (mp4 or mpg)"}},
    };
    ExpectToolCases(MAKE_DEMO_PROJECT_FILE, m_root.root(), cases);
    EXPECT_FALSE(fs::exists(m_root.root() + "/demo"));
}

// A folder in the way: exit 7 and the folder's name on standard error.
TEST_F(MakeDemoProjectTool, SaysWhatItCannotWrite)
{
    std::ofstream(m_root.root() + "/demo") << "a file where the folder goes";
    const ToolRun result = run("--out '" + m_root.root() + "/demo'");
    EXPECT_EQ(result.exit_code, 7);
    EXPECT_NE(result.errors.find("cannot make the folder '" + m_root.root() + "/demo/Temp'"), std::string::npos)
        << result.errors;
}

// The project and its pictures, with one line on standard output and nothing on standard error: neither the
// engine's log lines nor Qt's start-up notes.
TEST_F(MakeDemoProjectTool, WritesTheProjectQuietly)
{
    const ToolRun result = run("--out '" + m_root.root() + "/demo'");
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, "Demo project: " + m_root.root() + "/demo/Demo.xml\n");
    EXPECT_TRUE(fs::exists(m_root.root() + "/demo/Demo.xml"));
    EXPECT_TRUE(fs::exists(m_root.root() + "/demo/Temp/landscape8.jpg"));
}

// Each picture names its original, as a picture the program imports does: the slide editor edits the original,
// and without one it said the file "" could not be found and showed nothing to edit.
TEST_F(MakeDemoProjectTool, EveryPictureNamesItsOriginal)
{
    const std::string demo = m_root.root() + "/demo";
    const ToolRun made = run("--out '" + demo + "'");
    ASSERT_EQ(made.exit_code, 0) << made.errors;
    pugi::xml_document project;
    ASSERT_TRUE(project.load_file((demo + "/Demo.xml").c_str()));
    int pictures = 0;
    for (const pugi::xpath_node& node : project.select_nodes("//Media[Type='0']")) {
        const pugi::xml_node media = node.node();
        const pugi::xml_node picture = media.child("PictureParameter");
        const std::string original = picture.child_value("OldFile");
        SCOPED_TRACE(media.child_value("TempFile"));
        EXPECT_EQ(original, demo + "/Temp/" + media.child_value("TempFile"));
        EXPECT_TRUE(fs::is_regular_file(original));
        EXPECT_STREQ(picture.child_value("Width"), media.child_value("Width"));
        EXPECT_STREQ(picture.child_value("Height"), media.child_value("Height"));
        ++pictures;
    }
    EXPECT_EQ(pictures, 8);
}

// The whole demo as `make demo` makes it says nothing on standard error: the engine's lines and every house
// diagnostic of the run go to its log.
TEST_F(MakeDemoProjectTool, DemoRunLeavesStandardErrorEmpty)
{
    const ScopedEnvironment userFolder{"TOVARI_USER_DIR", m_root.root() + "/user"};
    const std::string demo = m_root.root() + "/demo";
    const ToolRun made = run("--out '" + demo + "'");
    ASSERT_EQ(made.exit_code, 0) << made.errors;
    const ToolRun movie = RunTool(OUTPUT_DRIVER_FILE, "--project '" + demo + "/Demo.xml'", m_root.root());
    EXPECT_EQ(movie.exit_code, 0) << movie.output << movie.errors;
    EXPECT_EQ(made.errors + movie.errors, "");
    EXPECT_GT(fs::file_size(demo + "/Demo.MP4"), 0u);
}

// A copy of the program folder works alone: no file of it names the folder it was copied from, or the build's
// program folder, and with the folder it was copied from gone the copy makes the demo with its own libraries. The
// copied folder is a copy of the build's program folder made here, so it can be removed while other tests use the
// build's; the user's copy of it is made of hard links, which give every file its own place in the copy at no cost.
TEST_F(MakeDemoProjectTool, ACopiedProgramFolderMakesTheDemoAlone)
{
    const fs::path built = fs::path(OUTPUT_DRIVER_FILE).parent_path();
    const fs::path original = m_root.root() + "/program";
    const fs::path copy = m_root.root() + "/copied-program";
    fs::copy(built, original, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::copy(original, copy,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::create_hard_links);
    fs::remove_all(original);
    for (const fs::path& folder : {built, original})
        EXPECT_EQ(FilesHolding(copy, folder.string()), std::vector<fs::path>{}) << "these name " << folder;

    const ScopedEnvironment program_folder{"TOVARI_PROGRAM_DIR", copy.string()};
    const ScopedEnvironment user_folder{"TOVARI_USER_DIR", m_root.root() + "/user"};
    const std::string demo = m_root.root() + "/demo";
    const ToolRun made = RunTool((copy / "MakeDemoProject").string(), "--out '" + demo + "'", m_root.root());
    ASSERT_EQ(made.exit_code, 0) << made.errors;
    const ToolRun movie = RunTool((copy / "OutputDriver").string(), "--project '" + demo + "/Demo.xml'", m_root.root());
    EXPECT_EQ(movie.exit_code, 0) << movie.output << movie.errors;
    EXPECT_GT(fs::file_size(demo + "/Demo.MP4"), 0u);
    EXPECT_FALSE(fs::exists(original));
    for (const fs::path& folder : {built, original})
        EXPECT_EQ(FilesHolding(copy, folder.string()), std::vector<fs::path>{})
            << "after the run, these name " << folder;
}
