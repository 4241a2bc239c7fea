/*
 * Checks the decisions of the start-up through tables of cases, without creating a window: whether
 * the arguments ask for automatic output, what a language index selects, how the version caption
 * is joined and which path is handed to a running copy. Arguments are judged by position, the
 * project first and the switch second, and the program's own name is not among them. The tests
 * share no state, and only the hand-over cases need real files, as their answer depends on what is
 * on the disk.
 */
#include <gui/app/startup/Startup.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

namespace {

// The second argument must equal the switch character for character. In "switch first and second"
// the exact spelling stands first and the lower-case one second, so the answer is false; an empty
// project before the switch still gives true.
TEST(Startup, AutoOutputOnlyForTheExactSecondArgument)
{
    struct Case {
        const char* name;
        ProgramArguments arguments;
        bool expected;
    };
    const Case cases[] = {
        {"no arguments", {}, false},
        {"project only", {"Trip.pss"}, false},
        {"second argument", {"Trip.pss", "/P:01"}, true},
        {"empty project, switch second", {"", "/P:01"}, true},
        {"switch first", {"/P:01"}, false},
        {"switch first and second", {"/P:01", "/p:01"}, false},
        {"lower case", {"Trip.pss", "/p:01"}, false},
        {"trailing blank", {"Trip.pss", "/P:01 "}, false},
        {"other number", {"Trip.pss", "/P:02"}, false},
        {"third argument ignored", {"Trip.pss", "/P:01", "x"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAutoOutputRequest(c.arguments), c.expected);
    }
}

TEST(Startup, LanguageIndexChoosesLanguageAndSplashPicture)
{
    struct Case {
        int index;
        std::u16string_view name;
        std::u16string_view picture;
        int noticeLeft;
    };
    // Index 0 alone gets flash.jpg; 3, 7 and -1 fall back to English with about.bmp. A noticeLeft
    // of -1 is no position: the splash then leaves the label where the form has it.
    const Case cases[] = {
        {0, u"English", u"Res_iPod/En_Pic/flash.jpg", 112},    {1, u"Chinese", u"Res_iPod/CH_Pic/about.bmp", 141},
        {2, u"ChineseBIG", u"Res_iPod/HK_Pic/about.bmp", 141}, {3, u"English", u"Res_iPod/En_Pic/about.bmp", -1},
        {7, u"English", u"Res_iPod/En_Pic/about.bmp", -1},     {-1, u"English", u"Res_iPod/En_Pic/about.bmp", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const LanguageChoice choice = ChooseLanguage(c.index);
        EXPECT_EQ(choice.name, c.name);
        EXPECT_EQ(choice.splashPicture, c.picture);
        EXPECT_EQ(choice.noticeLeft, c.noticeLeft);
    }
}

TEST(Startup, SplashVersionCaptionWithAndWithoutLanguageFile)
{
    EXPECT_EQ(SplashVersionCaption(false, u"Ignored:", u"2.3.5"), u"Version : 2.3.5");
    EXPECT_EQ(SplashVersionCaption(true, u"Versión:", u"2.3.5"), u"Versión: 2.3.5");
    EXPECT_EQ(SplashVersionCaption(true, u"", u"2.3.5"), u" 2.3.5");
    // A language text longer than a short string is cut before the blank and the version.
    const std::u16string longPrefix(300, u'v');
    // Only the language text is cut: 300 characters become 255, and the blank and the five of the
    // version bring the caption to 261.
    EXPECT_EQ(SplashVersionCaption(true, longPrefix, u"1.0.0"), std::u16string(255, u'v') + u" 1.0.0");
}

TEST(Startup, HandsOverOnlyAnExistingFile)
{
    TempFolder folder;
    folder.write("Trip/Trip.pss", "<project/>");
    const std::string file = folder.root() + "/Trip/Trip.pss";
    const std::string directory = folder.root() + "/Trip";
    struct Case {
        const char* name;
        ProgramArguments arguments;
        std::optional<std::string> expected;
    };
    // Only the first argument is looked at, so a valid file behind the switch is not handed over.
    // A folder exists but is no file, and gives nothing either.
    const Case cases[] = {
        {"no argument", {}, std::nullopt},
        {"empty argument", {""}, std::nullopt},
        {"existing file", {file}, file},
        {"existing file with the switch", {file, "/P:01"}, file},
        {"folder", {directory}, std::nullopt},
        {"missing file", {folder.root() + "/Absent.pss"}, std::nullopt},
        {"switch first", {"/P:01", file}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandOverPath(c.arguments), c.expected);
    }
}

} // namespace
