/*
 * Exercises the private profile calls on small INI files, reading values and lists back and
 * comparing written files byte for byte. Tests write a starting file into a TempFolder, call the
 * API with its path and then look at the result through Get, which uses the API itself, or through
 * Contents, which bypasses it. The long write test is one chain: each step edits the same file and
 * the same expected text, so its steps cannot be reordered or removed singly.
 */
#include <platform/win32/PrivateProfile.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

// Each oddity serves a check: blanks around "=", a quoted value with blanks after it, a note and
// an empty line after the last key of a section, and a number with a letter behind it.
const char kFile[] = "; settings of the program\r\n"
                     "[Main]\r\n"
                     "Width = 640\r\n"
                     "Title=\"Slide show\"  \r\n"
                     "; a note\r\n"
                     "\r\n"
                     "[Recent]\r\n"
                     "File1=a.xml\r\n"
                     "Count=-3x\r\n";

// Reads the raw bytes, so line ends, byte order mark and zero bytes all show up in comparisons.
std::string Contents(const TempFolder& folder, const std::string& name)
{
    std::ifstream in(folder.root() + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads through GetPrivateProfileStringW and makes its lists printable: a zero inside the list
// becomes "|", two zeros in a row end it. The names Main and Recent have zeros at 4, 11 and 12;
// the one at 4 is followed by R and turns into "|", the one at 11 stops the loop. The size must
// not exceed the 64 characters of the buffer.
std::u16string Get(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, const std::u16string& file, DWORD size = 64,
                   DWORD* returned = nullptr)
{
    // The zero fill lets a single value end like a list, with at least two zeros when it is short
    // enough.
    WCHAR buffer[64] = {};
    const DWORD count = GetPrivateProfileStringW(section, key, fallback, buffer, size, file.c_str());
    if (returned)
        *returned = count;
    std::u16string text;
    for (DWORD i = 0; i < 64 && !(buffer[i] == 0 && (i + 1 >= 64 || buffer[i + 1] == 0)); ++i)
        text.push_back(buffer[i] ? buffer[i] : u'|');
    return text;
}

TEST(PrivateProfile, ReadsValuesListsAndNumbers)
{
    TempFolder folder;
    const std::u16string file = folder.write("settings.ini", kFile);
    struct Case {
        const char* name;
        LPCWSTR section;
        LPCWSTR key;
        LPCWSTR fallback;
        std::u16string expected;
    };
    // Names match in any letter case, one pair of quotes is removed, and the fallback loses its
    // trailing blanks as well. A null section asks for the section names, a null key for the keys
    // of one section.
    const Case cases[] = {
        {"trimmed", u"Main", u"Width", u"", u"640"},
        {"case and quotes", u"main", u"TITLE", u"", u"Slide show"},
        {"missing key", u"Main", u"Height", u"480  ", u"480"},
        {"missing section", u"Other", u"Width", nullptr, u""},
        {"sections", nullptr, nullptr, u"", u"Main|Recent"},
        {"keys", u"Recent", nullptr, u"", u"File1|Count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Get(c.section, c.key, c.fallback, file), c.expected);
    }
    DWORD returned = 0;
    // Six characters hold five of "Slide show" and the terminator, which the returned count leaves
    // out.
    EXPECT_EQ(Get(u"Main", u"Title", u"", file, 6, &returned), u"Slide");
    EXPECT_EQ(returned, 5u) << "cut to the buffer";
    EXPECT_EQ(GetPrivateProfileIntW(u"Main", u"Width", 7, file.c_str()), 640u);
    // The function returns an unsigned number, so the cast brings the sign back. Reading stops at
    // the x.
    EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntW(u"Recent", u"Count", 7, file.c_str())), -3);
    // The fallback stands in for a missing key; a value with no leading number gives 0 instead.
    EXPECT_EQ(GetPrivateProfileIntW(u"Recent", u"File1", 7, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(u"Recent", u"None", 7, file.c_str()), 7u);
    WCHAR section[64] = {};
    // 22 is 11 characters and a zero for File1=a.xml, then 9 and a zero for Count=-3x; the zero
    // closing the list is not counted. The second entry therefore starts at 12.
    EXPECT_EQ(GetPrivateProfileSectionW(u"Recent", section, 64, file.c_str()), 22u);
    EXPECT_EQ(std::u16string(section), u"File1=a.xml");
    EXPECT_EQ(std::u16string(section + 12), u"Count=-3x");
    EXPECT_EQ(GetPrivateProfileStringW(u"Main", u"Width", u"", nullptr, 4, file.c_str()), 0u);
}

TEST(PrivateProfile, WritesKeepTheOtherLinesAsWritten)
{
    TempFolder folder;
    const std::u16string file = folder.write("settings.ini", kFile);
    // The line found as Width is rewritten with the caller's spelling and without the blanks,
    // while the header keeps its own.
    ASSERT_TRUE(WritePrivateProfileStringW(u"MAIN", u"width", u"800", file.c_str()));
    std::string expected = kFile;
    expected.replace(expected.find("Width = 640"), 11, "width=800");
    EXPECT_EQ(Contents(folder, "settings.ini"), expected) << "one line changed";
    ASSERT_TRUE(WritePrivateProfileStringW(u"Main", u"Height", u"600", file.c_str()));
    expected.insert(expected.find("; a note"), "Height=600\r\n");
    EXPECT_EQ(Contents(folder, "settings.ini"), expected) << "a new key after the section's last one";
    // A null value deletes the key together with its line end: 11 characters and CR LF make the 13
    // erased below.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Recent", u"File1", nullptr, file.c_str()));
    expected.erase(expected.find("File1=a.xml\r\n"), 13);
    EXPECT_EQ(Contents(folder, "settings.ini"), expected);
    ASSERT_TRUE(WritePrivateProfileStringW(u"New", u"Key", u"é", file.c_str()));
    expected += "[New]\r\nKey=\xC3\xA9\r\n";
    EXPECT_EQ(Contents(folder, "settings.ini"), expected);
    // A null key deletes the section with its header. Count is all that is left in it, as File1
    // went before.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Recent", nullptr, nullptr, file.c_str()));
    expected.erase(expected.find("[Recent]"), std::string("[Recent]\r\nCount=-3x\r\n").size());
    EXPECT_EQ(Contents(folder, "settings.ini"), expected) << "the whole section gone";
    EXPECT_EQ(Get(u"New", u"Key", u"", file), u"é");
}

TEST(PrivateProfile, KeepsUtf16AndLineFeedsAndStartsMissingFiles)
{
    TempFolder folder;
    // Little-endian byte order mark; each ASCII character then takes two bytes, the second zero.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[A]\r\nk=v\r\n")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    const std::u16string wide = folder.write("wide.ini", utf16);
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"k", u"w", wide.c_str()));
    // The length is given because the expected bytes end in a zero, where a plain literal would
    // stop.
    EXPECT_EQ(Contents(folder, "wide.ini").substr(0, 4), std::string("\xFF\xFE[\0", 4));
    EXPECT_EQ(Get(u"A", u"k", u"", wide), u"w");
    const std::u16string unix_file = folder.write("unix.ini", "[A]\nk=v\n");
    ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"j", u"x", unix_file.c_str()));
    // New lines follow the line ends already in the file; a file started from nothing gets CR LF.
    EXPECT_EQ(Contents(folder, "unix.ini"), "[A]\nk=v\nj=x\n");
    const std::u16string fresh = folder.path("fresh.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"1", fresh.c_str()));
    EXPECT_EQ(Contents(folder, "fresh.ini"), "[S]\r\nk=1\r\n");
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"1", folder.path("no/such/folder.ini").c_str()));
}

TEST(PrivateProfile, FolderInTheFilesPlaceReadsAsEmptyAndRefusesWrites)
{
    TempFolder folder;
    const std::u16string file = folder.makeFolder("settings.ini");
    EXPECT_EQ(Get(u"A", u"k", u"fallback", file), u"fallback");
    EXPECT_EQ(GetPrivateProfileIntW(u"A", u"k", 7, file.c_str()), 7u);
    EXPECT_FALSE(WritePrivateProfileStringW(u"A", u"k", u"v", file.c_str()));
}

// The write goes through a file beside the target whose name is known in advance: a link planted under that name,
// to a stranger's file or to a place no file is yet, is never written through.
TEST(PrivateProfile, WriteNeverFollowsALinkPlantedUnderItsWorkingName)
{
    TempFolder folder;
    const std::u16string file = folder.write("settings.ini", "[A]\r\nk=v\r\n");
    // Has to equal the name the write picks, process number included, or the planted link would
    // not be in its way.
    const std::string working = folder.root() + "/settings.ini.part" + std::to_string(getpid());
    struct Case {
        const char* name;
        bool target_exists;
    };
    for (const Case& c : {Case{"existing file", true}, Case{"no file yet", false}}) {
        SCOPED_TRACE(c.name);
        // The flag prints as 1 or 0, so the first round aims at stranger-1, the second at
        // stranger-0, which is not created.
        const std::string target = folder.root() + "/stranger-" + std::to_string(c.target_exists);
        if (c.target_exists)
            folder.write("stranger-1", "not yours");
        std::filesystem::create_symlink(target, working);
        ASSERT_TRUE(WritePrivateProfileStringW(u"A", u"k", ToUtf16(c.name).c_str(), file.c_str()));
        EXPECT_EQ(Get(u"A", u"k", u"", file), ToUtf16(c.name));
        // In the second round the link dangles: writing through it would have created the file,
        // and this would see it.
        EXPECT_EQ(std::filesystem::exists(target), c.target_exists);
        if (c.target_exists) {
            EXPECT_EQ(Contents(folder, "stranger-1"), "not yours");
        }
        EXPECT_FALSE(std::filesystem::is_symlink(folder.root() + "/settings.ini")) << "the name stays a file";
        std::error_code ignored;
        // Clears the name for the next round, since create_symlink throws when it is taken. The
        // link may be gone already, so the result is ignored.
        std::filesystem::remove(working, ignored);
    }
}

} // namespace
