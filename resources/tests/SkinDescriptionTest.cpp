// The skin description's reader: a good description gives each window its entries with their looks merged, and
// every authoring fault stops the generator with the file and line that holds it.
#include <tools/resgen/SkinDescription.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// These are seven lines, so a case that appends a faulty line to them expects the fault at
// Shared.skin:8, while one that puts a line in front expects Shared.skin:1. Adding or removing a
// line here shifts every expected place of the first kind.
constexpr char kShared[] = "colour slate 77 87 94\n"
                           "colour white 255 255 255\n"
                           "font title 9 white\n"
                           "look close TRzBmpButton font=title face=D/Close size=20x20 base=slate behind=slate\n"
                           "group frame\n"
                           "ImgPLT TImage picture=D/PLT.bmp draw=frame-lt\n"
                           "end\n";

// Writes Shared.skin and one window file into a fresh folder and reads them.
Result<skin::SkinDescription> read(const QTemporaryDir& folder, const std::string& shared, const std::string& window)
{
    // The files are opened without text mode, so each \n is written as it stands and the line
    // numbers the tests expect follow directly from the strings. A failed open is reported with
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    for (const auto& [name, text] : {std::pair{"Shared.skin", shared}, std::pair{"Window.skin", window}}) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    return skin::ReadSkinDescription(folder.path());
}

} // namespace

// The window file has five lines but gives three entries: "use frame" brings in ImgPLT, then come
// btnClose and RzLabel1. The order of the entries follows the order of the lines, which is what
// the indexes below rely on.
TEST(SkinDescription, MergesLooksAndGroupsIntoTheWindowsEntries)
{
    QTemporaryDir folder;
    const Result<skin::SkinDescription> description =
        read(folder, kShared,
             "# the window\n"
             "module FrmTest bg=slate\n"
             "use frame\n"
             "btnClose TRzBmpButton look=close glyph=close   # a comment\n"
             "RzLabel1 TRzLabel font=title behind=slate\n");
    // A failed read must end the test here, because the checks below look inside the description.
    // The error's message is only evaluated when the check fails.
    ASSERT_TRUE(description) << description.error().message();
    ASSERT_EQ(description->modules.size(), 1u);
    const skin::SkinModule& module = description->modules[0];
    EXPECT_EQ(module.name, "FrmTest");
    EXPECT_EQ(module.background, QColor(77, 87, 94));
    ASSERT_EQ(module.entries.size(), 3u);
    EXPECT_EQ(module.entries[0].name, "ImgPLT");
    // This entry writes just look and glyph itself. Its face comes from the look "close" in the
    // shared file, while the glyph stays its own and the look key reads as empty once it has been
    // merged.
    const skin::SkinEntry& close = module.entries[1];
    EXPECT_EQ(close.key("face"), "D/Close");
    EXPECT_EQ(close.key("glyph"), "close");
    EXPECT_EQ(close.key("look"), "");
    EXPECT_TRUE(close.where.endsWith("Window.skin:4"));
    // The button names no font on its own line, so this follows two steps: font=title from the
    // look, then size 9 and colour white from the shared font line.
    EXPECT_EQ(description->font(close).size, 9);
    EXPECT_EQ(description->font(close).colour, QColor(255, 255, 255));
}

TEST(SkinDescription, NamesTheFileAndLineOfEveryFault)
{
    struct Case {
        const char* name;
        std::string shared;
        std::string window;
        const char* where; // the end of the place named
        const char* cause;
    };
    // These three lines are free of faults, so a line added after them is Window.skin:4. They also
    // use the shared group, since a group that no window uses is a fault of its own and could be
    // reported in place of the one a case is about.
    const std::string usesAll = "module FrmTest bg=slate\nuse frame\nb TRzBmpButton look=close\n";
    const Case cases[] = {
        {"unknown colour", kShared, usesAll + "p TRzPanel flat=slate bg=navy\n", "Window.skin:4",
         "unknown colour 'navy'"},
        {"unknown style", kShared, usesAll + "p TRzThing bg=slate\n", "Window.skin:4", "unknown style 'TRzThing'"},
        {"missing size", kShared, usesAll + "c TRzBmpButton font=title face=D/X base=slate behind=slate\n",
         "Window.skin:4", "has no size"},
        {"bad size", kShared, usesAll + "c TRzBmpButton font=title face=D/X size=20 base=slate behind=slate\n",
         "Window.skin:4", "not WIDTHxHEIGHT"},
        {"missing colour", kShared, usesAll + "p TRzPanel flat=slate\n", "Window.skin:4", "has no bg"},
        {"label without background", kShared, usesAll + "l TRzLabel font=title\n", "Window.skin:4", "has no behind"},
        {"unknown font", kShared, usesAll + "l TRzLabel font=body behind=slate\n", "Window.skin:4",
         "unknown font 'body'"},
        {"key the style does not read", kShared, usesAll + "t TRzTabSheet bg=slate flat=slate\n", "Window.skin:4",
         "takes no key 'flat'"},
        {"face and given pictures", kShared, usesAll + "c TRzBmpButton look=close up=x.bmp\n", "Window.skin:4",
         "takes up only without a face"},
        {"path out of the skin folder", kShared, usesAll + "i TImage picture=../x.bmp draw=frame-top\n",
         "Window.skin:4", "leaves the skin folder"},
        {"same name in another case", kShared, usesAll + "B TRzBmpButton look=close\n", "Window.skin:4",
         "already written"},
        {"colour part out of range", std::string("colour red 256 0 0\n") + kShared, usesAll, "Shared.skin:1",
         "'256' is not a colour part"},
        {"font too small", std::string(kShared) + "font tiny 7 white\n", usesAll, "Shared.skin:8", "8 points or more"},
        {"module in the shared file", std::string(kShared) + "module X bg=slate\n", usesAll, "Shared.skin:8",
         "belongs in a window's file"},
        {"component before the module", kShared, "use frame\n", "Window.skin:1", "before the module line"},
        {"window without module", kShared, "# nothing\n", "Window.skin:1", "needs a module line"},
        {"unknown look", kShared, usesAll + "c TRzBmpButton look=open\n", "Window.skin:4", "unknown look 'open'"},
        {"look of another style", kShared, usesAll + "c TRzLabel look=close behind=slate\n", "Window.skin:4",
         "is for TRzBmpButton"},
        {"look's face drawn over", kShared, usesAll + "c TRzBmpButton look=close face=D/Y\n", "Window.skin:4",
         "already draws face"},
        {"unused group", std::string(kShared) + "group spare\nend\n", usesAll, "Shared.skin:8", "used by no window"},
        {"bad flip", kShared, usesAll + "c TRzBmpButton look=close flip=no\n", "Window.skin:4", "flip=yes"},
        {"look with an unknown colour", std::string(kShared) + "look spare TRzPanel bg=navy\n", usesAll,
         "Shared.skin:8", "unknown colour 'navy'"},
        {"unclosed group", std::string(kShared) + "group open\n", usesAll, "Shared.skin:8", "has no 'end'"},
        {"not key=value", kShared, usesAll + "p TRzPanel flat=slate bg\n", "Window.skin:4", "is not key=value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const Result<skin::SkinDescription> description = read(folder, c.shared, c.window);
        ASSERT_FALSE(description);
        const std::string message = description.error().message();
        // The closing quote is part of the search, so the number must match whole:
        // "Window.skin:1'" is not found in a message that names Window.skin:12.
        EXPECT_NE(message.find(std::string(c.where) + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
}

TEST(SkinDescription, ReadsSizesOnlyAsTwoPositiveWholeNumbers)
{
    EXPECT_EQ(skin::ParseSkinSize("66x28"), QSize(66, 28));
    // QSize::isEmpty holds as soon as one side is zero or less. The refused texts include a
    // missing side, a sign, spaces, a capital X and a number of five digits.
    for (const char* bad : {"", "66", "0x28", "66x", "x28", "-1x2", "6 x 2", "66X28", "12345x1"})
        EXPECT_TRUE(skin::ParseSkinSize(bad).isEmpty()) << bad;
}
