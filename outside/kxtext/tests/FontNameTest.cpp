// Family names longer than the 100 characters the hosts' buffers hold. The font list is read once per
// process, so this program holds this one test: a font whose family fontconfig renames while it scans it,
// before anything in the process has asked for fonts.
#include <outside/kxtext/KX_Text.h>

#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path InstalledFont(const std::string& file_name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/fonts", error))
        if (entry.path().filename() == file_name)
            return entry.path();
    return {};
}

} // namespace

TEST(KxTextFontNames, ALongFamilyIsCutToTheHostsBuffer)
{
    const std::filesystem::path font = InstalledFont("DejaVuSansMono.ttf");
    ASSERT_FALSE(font.empty()) << "the DejaVu fonts are part of the build machine";
    TempFolder folder;
    std::filesystem::copy_file(font, folder.root() + "/fixture.ttf");
    std::string long_name;
    while (long_name.size() < 150)
        long_name += "Long Family " + std::to_string(long_name.size()) + " ";
    long_name.resize(150);
    std::ofstream(folder.root() + "/fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << folder.root() << "</dir>\n  <cachedir>" << folder.root() << "/cache</cachedir>\n"
        << "  <match target=\"scan\">\n    <edit name=\"family\" mode=\"assign_replace\"><string>" << long_name
        << "</string></edit>\n  </match>\n</fontconfig>\n";
    const ScopedEnvironment config("FONTCONFIG_FILE", folder.root() + "/fonts.conf");

    const int count = GetTextFontCount();
    ASSERT_GT(count, 0);
    const std::u16string expected(long_name.begin(), long_name.begin() + kMaxFontNameLength);
    constexpr WCHAR kGuard = 0xBEEF;
    bool found = false;
    for (int index = 0; index < count; ++index) {
        // The host's buffer of kMaxFontNameLength + 1, with guards after it long enough for the whole name.
        std::vector<WCHAR> buffer(kMaxFontNameLength + 1 + 64, kGuard);
        ASSERT_TRUE(GetTextFontName(index, buffer.data()));
        EXPECT_TRUE(std::all_of(buffer.begin() + kMaxFontNameLength + 1, buffer.end(), [](WCHAR unit) {
            return unit == kGuard;
        })) << "written past the host's buffer";
        if (std::u16string(buffer.data()) == expected) {
            found = true;
            EXPECT_EQ(buffer[kMaxFontNameLength], 0);
        }
    }
    EXPECT_TRUE(found) << "the 150-character family, cut to its first 100 characters";
}
