// The common tools on temporary trees, a stub probe and a versioned program built beside the tests.
#include <gui/components/CommUnt.h>

#include <outside/probewell/ProbeBlock.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// Checks the common helpers by their visible effects: text they return, entries they add to a
// list, and files they leave on disk. The folder tests build a small tree under a TempFolder, call
// one helper and compare the outcome, with Names and Tree turning lists and folders into values
// that compare in one step. Helpers that look for a program or a home folder are steered through
// environment variables, so the ScopedEnvironment objects must be alive before the call. The
// DirectX tests also share a named memory block with the code under test, and its name comes from
// the current process id.
std::vector<std::u16string> Names(const TStringList& list)
{
    std::vector<std::u16string> names;
    for (int index = 0; index < list.Count(); ++index)
        names.push_back(list.Strings(index));
    return names;
}

// Every path below `root`, relative, with a trailing "/" for folders and "@" for links.
std::set<std::string> Tree(const std::string& root)
{
    // A set makes two trees compare equal whatever order the file system lists their entries in.
    std::set<std::string> paths;
    // By default this iterator doesn't enter linked folders, so a link gives one entry and nothing
    // below it.
    for (auto walk = fs::recursive_directory_iterator(root); walk != fs::recursive_directory_iterator(); ++walk) {
        const std::string relative = fs::relative(walk->path(), root).string();
        // The link question must come first: is_directory follows links, so a link to a folder
        // would otherwise be listed as a real folder.
        if (walk->is_symlink())
            paths.insert(relative + "@");
        else
            paths.insert(relative + (walk->is_directory() ? "/" : ""));
    }
    return paths;
}

TEST(CommUntTest, DurationText)
{
    struct Case {
        int64_t time_100ns;
        const char16_t* text;
    };
    // The unit is 100 ns and the text is cut to hundredths, not rounded: 99'999 is just short of
    // 0.01 s and shows .00. 1'234'500'000 is 123.45 s, so 2 minutes and 3.45 s. Hours don't wrap
    // at 24, as the 100-hour row shows. The LL in the last row is needed because 600'000'000 * 34
    // overflows a 32-bit int.
    const Case cases[] = {
        {0, u"00:00:00.00"},
        {99'999, u"00:00:00.00"},
        {100'000, u"00:00:00.01"},
        {1'234'500'000, u"00:02:03.45"},
        {36'000'000'000, u"01:00:00.00"},
        {3'600'000'000'000, u"100:00:00.00"},
        {36'000'000'000 * 12 + 600'000'000LL * 34 + 10'000'000 * 56 + 100'000 * 78, u"12:34:56.78"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.time_100ns);
        EXPECT_EQ(FormatDuration(test.time_100ns), test.text);
    }
}

TEST(CommUntTest, ColourConversions)
{
    EXPECT_EQ(SwapRedBlue(0x00112233u), 0x00332211u);
    // The top byte is dropped, not carried over: 0xAB goes in and 0x00 comes out.
    EXPECT_EQ(SwapRedBlue(0xAB112233u), 0x00332211u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00C0FFEEu)), 0x00C0FFEEu);
    // COLORREF red 0x33, green 0x22, blue 0x11.
    EXPECT_EQ(ColorToARGB(0x00112233u), 0xFF332211u);
    // A COLORREF keeps red in its lowest byte, so pure red moves up to bits 16 to 23 and gets the
    // opaque alpha 0xFF.
    EXPECT_EQ(ColorToARGB(0x000000FFu), 0xFFFF0000u);
}

TEST(CommUntTest, FileListSkipsHelperFilesAndIsSorted)
{
    TempFolder folder;
    // Thumbs.db, x.scc, y.alp and mask.msk must go. The others look similar but stay: MASK.MSK and
    // c.DB differ in case, and photo.db.jpg has ".db" only in the middle.
    for (const char* name :
         {"b.jpg", "a.png", "Thumbs.db", "x.scc", "y.alp", "mask.msk", "MASK.MSK", "plain", "c.DB", "photo.db.jpg"})
        folder.write(name);
    folder.makeFolder("sub2");
    folder.makeFolder("sub1.msk");

    TStringList files;
    files.Add(u"kept");
    ASSERT_TRUE(GetFileList(folder.path(), &files, false));
    // "kept" was in the list before the call and stays first, although it would sort after "c.DB":
    // new names are sorted among themselves and appended. Capitals come before small letters.
    EXPECT_EQ(Names(files), (std::vector<std::u16string>{u"kept", u"MASK.MSK", u"a.png", u"b.jpg", u"c.DB",
                                                         u"photo.db.jpg", u"plain"}));

    TStringList folders;
    ASSERT_TRUE(GetFileList(folder.path() + u"/", &folders, true));
    // The ending filter is for files only, so the folder sub1.msk is listed. The path with a
    // trailing slash works too.
    EXPECT_EQ(Names(folders), (std::vector<std::u16string>{u"sub1.msk", u"sub2"}));

    EXPECT_FALSE(GetFileList(folder.path(), nullptr, false));
    TStringList none;
    // A missing folder counts as success with no entries, so a caller can't use the result to find
    // out whether the folder exists.
    EXPECT_TRUE(GetFileList(folder.path("missing"), &none, false));
    EXPECT_EQ(none.Count(), 0);
}

TEST(CommUntTest, CopyFolderCopiesTheTreeButNotThroughLinks)
{
    TempFolder root;
    root.write("outside/secret.txt", "do not copy");
    root.write("project/a.txt", "a");
    root.write("project/sub/b.txt", "b");
    root.write("project/.hidden/c.txt", "c");
    root.makeFolder("project/empty");
    fs::create_directory_symlink(root.root() + "/outside", root.root() + "/project/link");
    // A folder without write bits for others and with the sticky bit: more than the plain folder bit.
    fs::permissions(root.root() + "/project/sub", fs::perms::sticky_bit, fs::perm_options::add);

    // The second destination ends in a slash, which must give the same tree as the first.
    for (const char* destination : {"copy", "copy-slash/"}) {
        SCOPED_TRACE(destination);
        EXPECT_TRUE(CopyFolder(root.path("project"), root.path(destination)));
        // One comparison covers the hidden folder, the empty folder and the link. Had the copy
        // gone through the link, "link/" and "link/secret.txt" would stand here instead of
        // "link@".
        EXPECT_EQ(Tree(root.root() + "/" + destination), Tree(root.root() + "/project"));
        EXPECT_EQ(fs::read_symlink(root.root() + "/" + destination + "/link"), root.root() + "/outside");
    }
    // Copying again overwrites.
    root.write("project/a.txt", "changed");
    // The destination now holds everything from the loop above, its link included, so an entry
    // that already exists must not make the copy fail.
    EXPECT_TRUE(CopyFolder(root.path("project"), root.path("copy")));
    std::ifstream copied(root.root() + "/copy/a.txt");
    std::string content;
    copied >> content;
    EXPECT_EQ(content, "changed");

    // A missing source, and a destination whose parent is missing: nothing is copied, and it is said.
    EXPECT_FALSE(CopyFolder(root.path("no-such"), root.path("copy2")));
    EXPECT_FALSE(CopyFolder(root.path("project"), root.path("missing/parent")));
    // Missing parents of the destination are not created on the way to the failure.
    EXPECT_FALSE(fs::exists(root.root() + "/missing"));
}

TEST(CommUntTest, DeleteFolderRemovesLinksNotWhatTheyPointTo)
{
    for (const char* suffix : {"", "/"}) {
        SCOPED_TRACE(suffix);
        // Each pass needs a fresh tree because the deletion uses up the last one.
        TempFolder root;
        root.write("outside/keep.txt");
        root.write("tree/a.txt");
        root.write("tree/.hidden/b.txt");
        root.write("tree/sub/deeper/c.txt");
        fs::create_directory_symlink(root.root() + "/outside", root.root() + "/tree/sub/link");
        fs::create_symlink(root.root() + "/outside/keep.txt", root.root() + "/tree/file-link");

        EXPECT_TRUE(DeleteFolder(root.path("tree") + ToUtf16(suffix)));
        EXPECT_FALSE(fs::exists(root.root() + "/tree"));
        EXPECT_TRUE(fs::exists(root.root() + "/outside/keep.txt"));
        // Deleting a folder that is already gone reports failure, unlike GetFileList, which
        // accepts a missing folder.
        EXPECT_FALSE(DeleteFolder(root.path("tree")));
    }
}

TEST(CommUntTest, DeleteFolderSaysWhenSomethingStays)
{
    TempFolder root;
    root.write("tree/locked/file.txt");
    const std::string locked = root.root() + "/tree/locked";
    // On POSIX systems removing a file needs write permission on its folder, not on the file, so
    // this keeps file.txt in place.
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root ignores these permission bits. Trying a real write finds that out whatever the reason,
    // and the test is then skipped since nothing would stop the deletion.
    if (std::ofstream(locked + "/probe.txt")) {
        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
        GTEST_SKIP() << "this user may write into a folder without write permission";
    }
    EXPECT_FALSE(DeleteFolder(root.path("tree")));
    EXPECT_TRUE(fs::exists(locked + "/file.txt"));
    // Write permission comes back so that the temporary tree can be removed.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}

TEST(CommUntTest, GuidFileNamesAreFreshAndBraced)
{
    const std::string first = ToUtf8(GetGuidFileName(u".jpg"));
    const std::string second = ToUtf8(GetGuidFileName(u".jpg"));
    // regex_match needs the whole name to fit: capital hex digits in groups of 8-4-4-4-12 inside
    // braces, then the extension exactly as it was passed.
    const std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}\.jpg)");
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_NE(first, second);
}

TEST(CommUntTest, FileVersionTextAndMajorVersion)
{
    const std::u16string versioned = ToUtf16(TOVARI_STUB_PROBE_DIR "/Probewell");
    EXPECT_EQ(GetFileVersionText(versioned), u"9.4.2");
    EXPECT_TRUE(CheckFileMajorVersion(versioned, 9));
    EXPECT_FALSE(CheckFileMajorVersion(versioned, 10));

    TempFolder folder;
    const std::u16string plain = folder.write("plain.bin", "no version here");
    EXPECT_EQ(GetFileVersionText(plain), u"");
    EXPECT_EQ(GetFileVersionText(folder.path("missing")), u"");
    // Without a version the text is empty, and turning it into a number throws instead of
    // answering false. Callers with arbitrary files have to expect the exception.
    EXPECT_THROW(CheckFileMajorVersion(plain, 9), EConvertError);
}

TEST(CommUntTest, DriveAndDocumentsFolders)
{
    TempFolder folder;
    EXPECT_TRUE(IsNotCDRomDrive(folder.path()));
    ScopedEnvironment home("HOME", folder.root());
    // Pointing this at a folder that doesn't exist keeps the real user's folder settings out, so
    // the answer falls back to Documents below HOME.
    ScopedEnvironment config("XDG_CONFIG_HOME", folder.root() + "/none");
    EXPECT_EQ(GetMyDocumentsPath(), folder.path("Documents/"));
}

TEST(CommUntTest, LastErrorText)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastErrorText(), u"The file does not exist.");
}

class DirectXCheck : public testing::Test {
protected:
    ScopedEnvironment m_programFolder{"TOVARI_PROGRAM_DIR", TOVARI_STUB_PROBE_DIR};
};

TEST_F(DirectXCheck, ExitCodeDecidesAndTheBlockIsCleared)
{
    // The block exists already with bytes in it: the check opens it, and must clear the first 256.
    HANDLE held = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x10080,
                                     ProbeBlockName(GetCurrentProcessId()).c_str());
    ASSERT_NE(held, nullptr);
    auto* view = static_cast<unsigned char*>(MapViewOfFile(held, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* exit_code;
        bool ok;
    };
    for (const Case& test : {Case{"0", true}, Case{"3", false}}) {
        SCOPED_TRACE(test.exit_code);
        // Refilled for each case, so zeros left by the first check can't pass for the second. The
        // 300 bytes reach past the cleared 256, and byte 256 shows where the clearing stops.
        std::fill_n(view, 300, 0xAB);
        ScopedEnvironment exit_code("TOVARI_TEST_PROBE_EXIT", test.exit_code);
        EXPECT_EQ(CheckDirectX(), test.ok);
        EXPECT_EQ(view[0], 0);
        EXPECT_EQ(view[255], 0);
        EXPECT_EQ(view[256], 0xAB);
    }
    UnmapViewOfFile(view);
    CloseHandle(held);
}

TEST_F(DirectXCheck, BlockIsReleasedAfterTheCheck)
{
    ScopedEnvironment exit_code("TOVARI_TEST_PROBE_EXIT", "0");
    EXPECT_TRUE(CheckDirectX());
    // A named mapping lives until its last handle and view are closed. Nothing here holds it, so
    // the open fails only if the check released its own.
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, ProbeBlockName(GetCurrentProcessId()).c_str()), nullptr);
}

TEST(CommUntTest, DirectXCheckWithoutAProbeFails)
{
    TempFolder empty;
    ScopedEnvironment program_folder("TOVARI_PROGRAM_DIR", empty.root());
    EXPECT_FALSE(CheckDirectX());
}

TEST(CommUntTest, BrowseForFolderTakesTheChosenFolder)
{
    testkit::ScriptedDesktop desktop;
    std::u16string path = u"/start";
    // No chosen folder stands for a cancelled dialog: the result is false and the path keeps its
    // old value.
    desktop.answerFolder(std::nullopt);
    EXPECT_FALSE(BrowseForFolder(nullptr, u"Pick", path));
    EXPECT_EQ(path, u"/start");
    desktop.answerFolder(u"/home/user/Pictures");
    EXPECT_TRUE(BrowseForFolder(nullptr, u"Pick", path));
    EXPECT_EQ(path, u"/home/user/Pictures");
}

} // namespace
