/*
 * Checks the path text functions, the shell-style path calls and the folder lookups against
 * literal expected results. The text functions run mostly through tables, while the shell buffer
 * calls edit fixed WCHAR arrays and are judged by both the value returned and the text left
 * behind. Tests that need real files build them in a TempFolder, point environment variables such
 * as TOVARI_PROGRAM_DIR at it and then call the lookup. Those variables belong to the whole
 * process, so each change is held in a ScopedEnvironment local to its test.
 */
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One row of the text table. std::function gives lambdas of different types one common type, so a
// single array can mix all the operations.
struct TextCase {
    const char* name;
    std::function<std::u16string(std::u16string_view)> operation;
    const char16_t* input;
    const char16_t* expected;
};

TEST(Path, TextOperationsFollowTheTable)
{
    // Each lambda fits one path function to the signature that TextCase::operation holds, so the
    // rows below can name it directly.
    const auto trim = [](std::u16string_view p) { return path::Trim(p); };
    const auto with = [](std::u16string_view p) { return path::WithTrailingSeparator(p); };
    const auto without = [](std::u16string_view p) { return path::WithoutTrailingSeparator(p); };
    const auto canonical = [](std::u16string_view p) { return path::Canonical(p); };
    const auto file_name = [](std::u16string_view p) { return path::FileName(p); };
    const auto folder = [](std::u16string_view p) { return path::Folder(p); };
    const auto extension = [](std::u16string_view p) { return path::Extension(p); };
    const auto bare_extension = [](std::u16string_view p) { return path::ExtensionWithoutDot(p); };
    const TextCase kCases[] = {
        {"trim blanks", trim, u" \t a b.jpg \r\n", u"a b.jpg"},
        {"trim nothing but blanks", trim, u"   ", u""},
        {"add separator", with, u"/a/b", u"/a/b/"},
        {"add separator once", with, u"/a/b//", u"/a/b/"},
        {"backslash becomes one slash", with, u"C\\x\\", u"C\\x/"},
        {"add to empty", with, u"", u""},
        {"strip separators", without, u"/a/b//", u"/a/b"},
        {"strip keeps root", without, u"/", u"/"},
        {"strip backslash", without, u"a\\", u"a"},
        {"canonical backslashes", canonical, u"\\home\\a\\Resource\\x.png", u"/home/a/Resource/x.png"},
        {"canonical doubled", canonical, u"/a//b///c", u"/a/b/c"},
        {"canonical dots", canonical, u"/a/./b/../c", u"/a/c"},
        {"canonical above root", canonical, u"/../a", u"/a"},
        {"canonical relative keeps ..", canonical, u"../a/../../b", u"../../b"},
        {"canonical keeps trailing", canonical, u"a\\b\\", u"a/b/"},
        {"canonical of nothing left", canonical, u"a/..", u"."},
        {"file name", file_name, u"/a/b.jpg", u"b.jpg"},
        {"file name after backslash", file_name, u"C:\\x\\Pictrelle.xml", u"Pictrelle.xml"},
        {"file name of folder path", file_name, u"/a/b/", u"b"},
        {"file name without folder", file_name, u"b.jpg", u"b.jpg"},
        {"file name of root", file_name, u"/", u""},
        {"folder", folder, u"/a/b.jpg", u"/a"},
        {"folder with backslash", folder, u"Encoders\\Encodrift.dll", u"Encoders"},
        {"folder of top level", folder, u"/b", u"/"},
        {"folder of bare name", folder, u"b", u""},
        {"folder with doubled separator", folder, u"a//b", u"a"},
        {"extension", extension, u"/a/b.tar.GZ", u".GZ"},
        {"no extension", extension, u"/a.d/b", u""},
        {"dot in folder only", extension, u"a.b\\c", u""},
        {"blank after dot", extension, u"a.b c", u""},
        {"extension without dot", bare_extension, u"x/Clip.MPG", u"MPG"},
        {"none without dot", bare_extension, u"x/Clip", u""},
    };
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.operation(c.input), c.expected);
    }
}

TEST(Path, JoinWritesOneForwardSeparator)
{
    // Holds nothing but literal pointers, so this table can be constexpr, which TextCase with its
    // std::function cannot.
    struct JoinCase {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* expected;
    };
    // A name that starts with a separator is still taken as relative to the folder: /app/ and
    // \Resource\EffectImage give /app/Resource/EffectImage. When one side is empty no separator is
    // added, so a relative name does not turn into one at the root.
    constexpr JoinCase kCases[] = {
        {u"/app", u"pictrelle.xml", u"/app/pictrelle.xml"},
        {u"/app/", u"\\Resource\\EffectImage", u"/app/Resource/EffectImage"},
        {u"C\\temp\\", u"x.jpg", u"C/temp/x.jpg"},
        {u"/", u"tmp", u"/tmp"},
        {u"", u"a\\b", u"a/b"},
        {u"/app", u"", u"/app"},
    };
    for (const JoinCase& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.folder) + " + " + ToUtf8(c.name));
        EXPECT_EQ(path::Join(c.folder, c.name), c.expected);
    }
}

TEST(Path, ReplaceExtensionTakesItWithOrWithoutTheDot)
{
    // The dot is supplied when the caller leaves it out. A dot in a folder is no extension, so
    // /a.d/b gains .txt at its end, and of b.tar.gz the last part alone is touched.
    EXPECT_EQ(path::ReplaceExtension(u"/a/b.jpg", u".png"), u"/a/b.png");
    EXPECT_EQ(path::ReplaceExtension(u"/a/b.jpg", u"wav"), u"/a/b.wav");
    EXPECT_EQ(path::ReplaceExtension(u"/a.d/b", u".txt"), u"/a.d/b.txt");
    EXPECT_EQ(path::ReplaceExtension(u"b.tar.gz", u""), u"b.tar");
}

TEST(Path, ComparesIgnoringCaseSeparatorKindAndTrailingSeparator)
{
    EXPECT_TRUE(path::Equal(u"/App/Pictrelle.XML", u"/app/pictrelle.xml"));
    // Three differences at once: letter case, separator kind and a trailing separator on one side.
    EXPECT_TRUE(path::Equal(u"C\\Music\\", u"c/music"));
    // Case folding has to reach beyond ASCII: the two accented letters swap case between the
    // sides.
    EXPECT_TRUE(path::Equal(u"/x/\u00C9t\u00E9", u"/x/\u00E9T\u00C9"));
    EXPECT_FALSE(path::Equal(u"/a/b", u"/a/bc"));
    // Just the sign of the result counts. By raw code units B (0x42) sorts before a (0x61), so
    // this order holds only when case is folded first.
    EXPECT_LT(path::Compare(u"apple", u"Banana"), 0);
    EXPECT_GT(path::Compare(u"b", u"A"), 0);
    EXPECT_LT(path::Compare(u"a", u"ab"), 0);
}

TEST(Path, MatchesListingPatterns)
{
    struct MatchCase {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    };
    // "*.*" and "Make*.*" also match names without a dot, as Windows listings do. The pair for
    // "*abd" needs a matcher that goes back: in abcabd the star first stops before the leading ab,
    // fails at c, and must take in more characters until the second ab is reached.
    constexpr MatchCase kCases[] = {
        {u"photo.JPG", u"*.jpg", true},
        {u"photo.jpeg", u"*.jpg", false},
        {u"a1.png", u"a?.png", true},
        {u"a12.png", u"a?.png", false},
        {u"README", u"*.*", true},
        {u"x.y", u"*.*", true},
        {u"Makefile", u"Make*.*", true},
        {u"abc", u"*", true},
        {u"abcabd", u"*abd", true},
        {u"abcab", u"*abd", false},
        {u".", u"*", true},
        {u"Pictrelle.xml", u"pictrelle.XML", true},
    };
    for (const MatchCase& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.name) + " ~ " + ToUtf8(c.pattern));
        EXPECT_EQ(path::MatchesPattern(c.name, c.pattern), c.matches);
    }
}

TEST(Path, ResolveCaseFindsProgramResourcesSpeltAnotherWay)
{
    // This folder plays the program folder once TOVARI_PROGRAM_DIR names it; the fallback to
    // another spelling is tied to that folder.
    TempFolder program;
    program.write("pictrelle.xml");
    program.write("Resource/EffectImage/DemoPic/one.jpg");
    program.write("elsewhere/Other.txt");
    ScopedEnvironment environment("TOVARI_PROGRAM_DIR", program.root());

    // The spelling asked for does not exist yet, so the one on disk is returned. The same call
    // further down gives another answer once that exact name has been written.
    EXPECT_EQ(path::ResolveCase(program.path("Pictrelle.xml")), program.path("pictrelle.xml"));
    EXPECT_EQ(path::ResolveCase(program.path("resource\\effectimage/DEMOPIC/One.JPG")),
              program.path("Resource/EffectImage/DemoPic/one.jpg"));
    // ProgramResource takes a name relative to the program folder and gives back the full path in
    // its spelling on disk.
    EXPECT_EQ(ProgramResource(u"RESOURCE\\EffectImage"), program.path("Resource/EffectImage"));
    // Nothing matches: the caller's path comes back, and its open reports the missing file.
    EXPECT_EQ(path::ResolveCase(program.path("Resource/missing.png")), program.path("Resource/missing.png"));
    // An existing exact name is never replaced by another spelling.
    program.write("Pictrelle.xml");
    // Two files now differ by case alone, which needs a case-sensitive file system; the exact name
    // wins over pictrelle.xml.
    EXPECT_EQ(path::ResolveCase(program.path("Pictrelle.xml")), program.path("Pictrelle.xml"));

    // Outside the program folder the fallback does not apply.
    TempFolder other;
    // TOVARI_PROGRAM_DIR still names the first folder, so data.txt comes back as asked although
    // Data.txt lies beside it.
    other.write("Data.txt");
    EXPECT_EQ(path::ResolveCase(other.path("data.txt")), other.path("data.txt"));
}

TEST(Path, ShellExistenceChecksUseTheFallback)
{
    TempFolder program;
    program.write("Res_iPod/Skin.xml");
    ScopedEnvironment environment("TOVARI_PROGRAM_DIR", program.root());

    EXPECT_TRUE(PathFileExistsW(program.path("res_ipod\\skin.xml").c_str()));
    // The result for a folder is the attribute bit itself and not TRUE, so callers must test for
    // nonzero rather than compare with 1.
    EXPECT_EQ(PathIsDirectoryW(program.path("RES_IPOD").c_str()), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(PathIsDirectoryW(program.path("Res_iPod/Skin.xml").c_str()));
    EXPECT_FALSE(PathFileExistsW(program.path("Res_iPod/none.xml").c_str()));
    // The last error has to be read before another call can replace it. It tells a missing file in
    // an existing folder from a folder that is missing itself, as the next pair shows.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(PathFileExistsW(program.path("NoFolder/none.xml").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Path, ShellBufferFunctionsEditInPlace)
{
    WCHAR buffer[MAX_PATH] = u"/a/b";
    // The returned pointer is the new terminator: /a/b fills indexes 0 to 3, the separator goes to
    // 4 and the terminator to 5. A second call finds the separator in place, changes nothing and
    // returns the same address.
    EXPECT_EQ(PathAddBackslashW(buffer), buffer + 5);
    EXPECT_EQ(std::u16string(buffer), u"/a/b/");
    EXPECT_EQ(PathAddBackslashW(buffer), buffer + 5);
    // Returns the spot where the separator stood, index 4, which now holds the terminator.
    EXPECT_EQ(PathRemoveBackslashW(buffer), buffer + 4);
    EXPECT_EQ(std::u16string(buffer), u"/a/b");

    const WCHAR file[] = u"C\\pics\\Holiday.2024.jpg";
    EXPECT_EQ(std::u16string(PathFindFileNameW(file)), u"Holiday.2024.jpg");
    EXPECT_EQ(std::u16string(PathFindExtensionW(file)), u".jpg");
    const WCHAR folder_path[] = u"C\\pics\\";
    // The trailing separator stays with the last component, because the result points into the
    // caller's text and nothing is cut. path::FileName differs here and gives b for /a/b/.
    EXPECT_EQ(std::u16string(PathFindFileNameW(folder_path)), u"pics\\");
    const WCHAR no_extension[] = u"a.b/c";
    // Without an extension the pointer is to the terminator, not null, so it can be read without a
    // check.
    EXPECT_EQ(*PathFindExtensionW(no_extension), 0);

    WCHAR spec[MAX_PATH] = u"/a/b/c.txt";
    EXPECT_TRUE(PathRemoveFileSpecW(spec));
    EXPECT_EQ(std::u16string(spec), u"/a/b");
    WCHAR top[MAX_PATH] = u"/a";
    // The separator of the root is kept, so /a becomes / and not an empty text. The next call has
    // nothing left to remove and reports FALSE.
    EXPECT_TRUE(PathRemoveFileSpecW(top));
    EXPECT_EQ(std::u16string(top), u"/");
    EXPECT_FALSE(PathRemoveFileSpecW(top));

    WCHAR extension[MAX_PATH] = u"/x.y/name.wav";
    PathRemoveExtensionW(extension);
    EXPECT_EQ(std::u16string(extension), u"/x.y/name");

    WCHAR append[MAX_PATH] = u"/app/";
    // The leading backslash does not restart at the root. The joined text is made canonical as
    // well: Resource is cancelled by the ".." after it, which leaves /app/log/Log_1.log.
    EXPECT_TRUE(PathAppendW(append, u"\\Resource\\..\\log\\Log_1.log"));
    EXPECT_EQ(std::u16string(append), u"/app/log/Log_1.log");

    WCHAR combined[MAX_PATH];
    EXPECT_EQ(PathCombineW(combined, u"/app", u"Encoders\\x.dll"), combined);
    EXPECT_EQ(std::u16string(combined), u"/app/Encoders/x.dll");
    // Unlike PathAppendW, an absolute second part replaces the folder altogether.
    EXPECT_EQ(PathCombineW(combined, u"/app", u"/tmp/x"), combined);
    EXPECT_EQ(std::u16string(combined), u"/tmp/x");
    EXPECT_EQ(PathCombineW(combined, nullptr, nullptr), nullptr);

    WCHAR trimmed[MAX_PATH] = u"  \"name\"  ";
    // The second argument is a set of characters, so blanks and quotes go from both ends in
    // whatever order they stand. The result says whether something was removed, hence FALSE on the
    // second call.
    EXPECT_TRUE(StrTrimW(trimmed, u" \""));
    EXPECT_EQ(std::u16string(trimmed), u"name");
    EXPECT_FALSE(StrTrimW(trimmed, u" "));
}

TEST(Path, ShellBufferFunctionsRefuseToOverflow)
{
    WCHAR full[MAX_PATH];
    // MAX_PATH - 1 characters and the terminator fill the array exactly, so one more character
    // cannot fit.
    std::u16string long_path(MAX_PATH - 1, u'a');
    std::copy(long_path.begin(), long_path.end(), full);
    // std::copy brings no terminator over, so it is set by hand.
    full[MAX_PATH - 1] = 0;
    // Adding and appending leave the text untouched when they fail.
    EXPECT_EQ(PathAddBackslashW(full), nullptr);
    EXPECT_EQ(std::u16string(full), long_path);
    EXPECT_FALSE(PathAppendW(full, u"more"));
    EXPECT_EQ(std::u16string(full), long_path);
    WCHAR combined[MAX_PATH] = u"old";
    EXPECT_EQ(PathCombineW(combined, long_path.c_str(), u"more"), nullptr);
    // A failed combine empties its output, so the caller cannot take the old text for a result.
    EXPECT_EQ(combined[0], 0);
}

TEST(Folders, UserFolderComesFromTheEnvironmentAndIsCreated)
{
    TempFolder home;
    {
        // The trailing slash is there on purpose: the folder comes back without it.
        ScopedEnvironment user("TOVARI_USER_DIR", home.root() + "/explicit/");
        EXPECT_EQ(UserFolder(), home.path("explicit"));
        EXPECT_TRUE(PathIsDirectoryW(home.path("explicit").c_str()));
    }
    // From here the other source is tested: the folder is built from XDG_CONFIG_HOME with tovari
    // below it, and both missing levels are created.
    ScopedEnvironment no_user("TOVARI_USER_DIR", "");
    ScopedEnvironment config("XDG_CONFIG_HOME", home.root() + "/config");
    EXPECT_EQ(UserFolder(), home.path("config/tovari"));
    EXPECT_TRUE(PathIsDirectoryW(home.path("config/tovari").c_str()));
}

TEST(Folders, DocumentsFolderFollowsTheDesktopsUserFolders)
{
    TempFolder home;
    // Both variables are redirected, so the real desktop settings of whoever runs the test have no
    // say.
    ScopedEnvironment home_variable("HOME", home.root());
    ScopedEnvironment config("XDG_CONFIG_HOME", home.root() + "/config");
    // No settings file: the usual name under the home folder.
    EXPECT_EQ(DocumentsFolder(), home.path("Documents"));

    // An ofstream creates no folders, so the one for user-dirs.dirs has to exist before the first
    // write.
    std::filesystem::create_directories(home.root() + "/config");
    struct Case {
        const char* line;
        const char* expected;
    };
    // $HOME is expanded and a trailing slash dropped. A file that sets some other folder counts
    // like no file, so the last row falls back to Documents.
    const Case cases[] = {{"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", "Dokumente"},
                          {"XDG_DOCUMENTS_DIR=\"$HOME/Work/Papers/\"", "Work/Papers"},
                          {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "Documents"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the lookup. Each round overwrites it, which also shows that the lookup reads it anew.
        std::ofstream(home.root() + "/config/user-dirs.dirs") << "# written by the desktop\n" << test.line << "\n";
        EXPECT_EQ(DocumentsFolder(), home.path(test.expected));
    }
    std::ofstream(home.root() + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n";
    EXPECT_EQ(DocumentsFolder(), u"/srv/docs");
}

TEST(Folders, WritesGoToTheUserFolderWhenTheProgramFolderIsReadOnly)
{
    TempFolder root;
    const std::u16string program = root.makeFolder("program");
    ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", root.root() + "/program");
    ScopedEnvironment user("TOVARI_USER_DIR", root.root() + "/user");
    EXPECT_EQ(WritableProgramFolder(), program);

    // Root may write to any folder, so a folder without write bits only tells when we are not root.
    chmod((root.root() + "/program").c_str(), 0555);
    if (access((root.root() + "/program").c_str(), W_OK) != 0) {
        EXPECT_EQ(WritableProgramFolder(), root.path("user"));
    }
    // Gives the write bits back, so the next check turns on the missing folder and not on the
    // mode.
    chmod((root.root() + "/program").c_str(), 0755);

    // A program folder that does not exist counts as not writable, for root too.
    ScopedEnvironment unwritable("TOVARI_PROGRAM_DIR", root.root() + "/program/missing");
    EXPECT_EQ(WritableProgramFolder(), root.path("user"));
}

// What `cmake --install` makes is told by its marker, whoever runs it: root may write anywhere.
TEST(Folders, AnInstalledCopyWritesToTheUserFolderEvenWhenItsFolderIsWritable)
{
    TempFolder root;
    root.makeFolder("program");
    ScopedEnvironment program_dir("TOVARI_PROGRAM_DIR", root.root() + "/program");
    ScopedEnvironment user("TOVARI_USER_DIR", root.root() + "/user");
    EXPECT_FALSE(ProgramFolderIsInstalled());
    root.write("program/installed-copy");
    // Proves that the folder can be written to, so the user folder returned below can be due to
    // the marker alone.
    ASSERT_EQ(access((root.root() + "/program").c_str(), W_OK), 0);
    EXPECT_TRUE(ProgramFolderIsInstalled());
    EXPECT_EQ(WritableProgramFolder(), root.path("user"));
}

} // namespace
