// The wide file functions on temporary files, and the text helpers on tables.
#include <gui/components/WideFiles.h>

#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

namespace {

// A folder does not count as a file, either for existence or for the modified time.
TEST(WideFilesTest, FactsAboutFiles)
{
    TempFolder folder;
    const std::u16string file = folder.write("data.bin", "12345");
    const std::u16string sub = folder.makeFolder("sub");
    const std::u16string missing = folder.path("missing");

    EXPECT_TRUE(WideFileExists(file));
    EXPECT_FALSE(WideFileExists(sub));
    EXPECT_FALSE(WideFileExists(missing));
    EXPECT_EQ(WideGetFileAttributes(missing), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(WideGetFileAttributes(sub) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(WideFileSize(file), 5);
    // Zero is also the size of an empty file, so a caller that must tell the two apart has to test
    // for existence.
    EXPECT_EQ(WideFileSize(missing), 0);

    double modified = 0;
    EXPECT_TRUE(WideFileModifiedTime(file, modified));
    // Some day after 2020-01-01 (43831) and before 2100.
    EXPECT_GT(modified, 43831.0);
    EXPECT_LT(modified, 73051.0);
    EXPECT_FALSE(WideFileModifiedTime(sub, modified));
    EXPECT_FALSE(WideFileModifiedTime(missing, modified));
}

// A blank name is never locked, yet a missing file is, because the test is whether opening for
// reading fails.
TEST(WideFilesTest, LockedMeansCannotBeOpenedForReading)
{
    TempFolder folder;
    EXPECT_FALSE(WideFileIsLocked(u""));
    EXPECT_FALSE(WideFileIsLocked(u"  \t\r\n"));
    EXPECT_TRUE(WideFileIsLocked(folder.path("missing")));
    EXPECT_FALSE(WideFileIsLocked(folder.write("free.txt")));
}

TEST(WideFilesTest, NamesAndDelimiters)
{
    struct Case {
        const char16_t* path;
        const char16_t* name;
    };
    // Only the slash separates folders. A colon or a backslash belongs to the name, and a path
    // ending in a slash has an empty name.
    const Case cases[] = {{u"/home/user/a.jpg", u"a.jpg"},
                          {u"a.jpg", u"a.jpg"},
                          {u"/folder/", u""},
                          {u"/photos/12:30 party\\1.jpg", u"12:30 party\\1.jpg"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::u16string(test.path).size());
        EXPECT_EQ(WideExtractFileName(test.path), test.name);
    }
    // Positions count from 1, so 0 can mean "not found". In "/a/b.c" the dot is the fifth
    // character and comes after the last slash.
    EXPECT_EQ(WideLastDelimiter(u"/.", u"/a/b.c"), 5);
    EXPECT_EQ(WideLastDelimiter(u"/", u"/a/bc"), 3);
    EXPECT_EQ(WideLastDelimiter(u"/", u"abc"), 0);
    EXPECT_EQ(WideLastDelimiter(u"", u"abc"), 0);
}

TEST(WideFilesTest, ScanAndCopy)
{
    const WCHAR text[] = u"abcabc";
    EXPECT_EQ(WideStrScan(text, u'c'), text + 2);
    EXPECT_EQ(WideStrScan(text, u'z'), nullptr);
    // Searching for zero finds the terminator, one place past the six letters.
    EXPECT_EQ(WideStrScan(text, 0), text + 6);

    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(WideStrLCopy(buffer, u"abcdef", 3), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // The limit counts characters without the terminator: three letters fill 0 to 2, the zero goes
    // to 3, and index 4 must be untouched. The buffer therefore needs limit + 1 places.
    EXPECT_EQ(buffer[4], u'#');
    WideStrLCopy(buffer, u"ab", 5);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    WideStrLCopy(buffer, std::u16string_view(u"xyz123"), 4);
    EXPECT_EQ(std::u16string(buffer), u"xyz1");
    WideStrCopy(buffer, u"whole");
    EXPECT_EQ(std::u16string(buffer), u"whole");
}

} // namespace
