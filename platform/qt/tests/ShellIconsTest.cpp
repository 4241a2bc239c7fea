// The system image lists: one index per file type (by name, or by content for a name that tells nothing),
// small and large pictures at the same index, and the plain page where the theme has no icon.
#include <platform/gdi/ImageList.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/ShellIcons.h>

#include <gtest/gtest.h>

namespace {

// Returns the index the call puts in iIcon. The preset -1 makes a successful call that leaves the
// field alone show up as an index below 0.
int IconIndex(const std::u16string& path, UINT flags = 0)
{
    SHFILEINFOW info{};
    info.iIcon = -1;
    EXPECT_NE(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | flags), 0u);
    return info.iIcon;
}

TEST(ShellIcons, OneIndexPerFileType)
{
    testkit::EnsureGuiApplication();
    TempFolder folder;
    // The length is given because the text holds zero bytes: 8 signature bytes, 4 length bytes and
    // the 4 letters of IHDR make 16, where a plain C string would end after the first 8.
    const std::string png_signature("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    const int text = IconIndex(folder.write("notes.txt", "hello"));
    const int picture = IconIndex(folder.write("photo.png", png_signature));
    EXPECT_GE(text, 0);
    EXPECT_GE(picture, 0);
    EXPECT_NE(text, picture);
    EXPECT_EQ(IconIndex(folder.write("more.txt", "again")), text) << "the same type, the same index";
    EXPECT_EQ(IconIndex(folder.write("no-extension", png_signature)), picture) << "known by its content";
    EXPECT_EQ(IconIndex(u"/nowhere/missing.txt", SHGFI_USEFILEATTRIBUTES), text) << "by its name alone";

    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the handle of the list itself; leaving out
    // SHGFI_SMALLICON gives the large one.
    const auto small =
        reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(u"", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    const auto large = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(u"", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(small, large);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(small, &width, &height));
    EXPECT_EQ(width, 16);
    ASSERT_TRUE(ImageList_GetIconSize(large, &width, &height));
    EXPECT_EQ(width, 32);
    // Valid indices end at count - 1, so the count must exceed both. The two counts must agree
    // because one index serves both lists.
    EXPECT_GT(ImageList_GetImageCount(small), std::max(text, picture));
    EXPECT_EQ(ImageList_GetImageCount(small), ImageList_GetImageCount(large));

    EXPECT_NE(SHGetFileInfoW(u"a.txt", 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES), 0u);
    EXPECT_NE(info.szTypeName[0], 0) << "the type's description";
    EXPECT_EQ(SHGetFileInfoW(u"a.txt", 0, nullptr, 0, SHGFI_SYSICONINDEX), 0u);
}

TEST(ShellIcons, PlainPageWhereTheThemeHasNoIcon)
{
    testkit::EnsureGuiApplication();
    const FileTypePicture page = FileTypeIcon(u"x-no-such-icon-anywhere", 32);
    EXPECT_FALSE(page.fromTheme);
    ASSERT_EQ(page.pixels.size(), 32u * 32u);
    // Pixels are addressed as y * 32 + x: 16 * 32 + 16 is the middle, 16 * 32 + 4 is column 4 of
    // the same row, and 0 is the corner, where only alpha is checked.
    EXPECT_EQ(page.pixels[16 * 32 + 16], 0xFFFFFFFFu) << "a white sheet";
    EXPECT_EQ(page.pixels[16 * 32 + 4], 0xFF808080u) << "with a grey edge";
    EXPECT_EQ(page.pixels[0] >> 24, 0u) << "on nothing";
}

} // namespace
