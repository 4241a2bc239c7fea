// Settings files and the registry through the framework's classes.
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TIniFile.h>
#include <platform/vcl/TRegistry.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Takes an ini file and the registry through writing, reading, listing and deleting, and checks
// how missing or unsuitable values are answered. The ini file lives in a temporary folder, and the
// registry test points an environment variable at one. Within a test the steps depend on each
// other, as later listings and deletions expect the earlier writes.
TEST(IniFile, RoundTripKeepsOtherLinesAndComments)
{
    TempFolder folder;
    const String path = folder.write("settings.ini", "; made by hand\n[Window]\nLeft=10\n\n[Recent]\nFile1=a.pss\n");
    TIniFile ini(path);
    // Keys match regardless of case: "left" finds the line "Left=10".
    EXPECT_EQ(ini.ReadInteger(u"Window", u"left", 0), 10);
    EXPECT_EQ(ini.ReadInteger(u"Window", u"Top", -1), -1);
    EXPECT_EQ(ini.ReadString(u"Recent", u"File1", u""), u"a.pss");
    ini.WriteInteger(u"Window", u"Left", 42);
    ini.WriteBool(u"Window", u"Maximized", true);
    ini.WriteString(u"Recent", u"File2", u"b.pss");
    ini.WriteInteger(u"Window", u"Hex", 0);
    // Replaces the number just written with text. ReadInteger takes "$" as a hexadecimal prefix,
    // so "$1F" reads as 16 + 15 = 31.
    ini.WriteString(u"Window", u"Hex", u"$1F");
    EXPECT_EQ(ini.ReadInteger(u"Window", u"Hex", 0), 31);
    EXPECT_TRUE(ini.ReadBool(u"Window", u"Maximized", false));
    EXPECT_FALSE(ini.ReadBool(u"Window", u"Missing", false));

    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_EQ(sections.Text(), u"Window\r\nRecent\r\n");
    TStringList values;
    ini.ReadSectionValues(u"Recent", &values);
    EXPECT_EQ(values.Text(), u"File1=a.pss\r\nFile2=b.pss\r\n");
    EXPECT_TRUE(ini.ValueExists(u"Recent", u"file2"));
    ini.DeleteKey(u"Recent", u"File1");
    EXPECT_FALSE(ini.ValueExists(u"Recent", u"File1"));

    // Read from disk while ini is still alive, so the writes must have reached the file already.
    // Left changes on its own line, below the comment.
    std::ifstream in(folder.root() + "/settings.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("; made by hand\n[Window]\nLeft=42\n"), std::string::npos) << text;
    ini.EraseSection(u"Recent");
    EXPECT_FALSE(ini.SectionExists(u"Recent"));
    EXPECT_TRUE(ini.SectionExists(u"Window"));

    // Constructing on an impossible path must not raise; the failure comes with the first write.
    TIniFile unwritable(u"/proc/no/such/folder/settings.ini");
    EXPECT_THROW(unwritable.WriteString(u"a", u"b", u"c"), EIniFileException);
}

TEST(RegistryClass, ReadsAndWritesValuesOfOneKeyAtATime)
{
    TempFolder folder;
    // Set before the registry object is made and, being declared earlier, destroyed after it.
    ScopedEnvironment user("TOVARI_USER_DIR", folder.root());
    TRegistry registry;
    // The second argument says whether to create a missing key; with false the call fails instead.
    EXPECT_FALSE(registry.OpenKey(u"Software\\Tovari\\Missing", false));
    ASSERT_TRUE(registry.OpenKey(u"\\Software\\Tovari\\Settings", true));
    // The leading backslash of the path is dropped.
    EXPECT_EQ(registry.CurrentPath(), u"Software\\Tovari\\Settings");
    registry.WriteString(u"Skin", u"Blue");
    registry.WriteInteger(u"Volume", -5);
    registry.WriteBool(u"Tips", true);
    EXPECT_EQ(registry.ReadString(u"Skin"), u"Blue");
    EXPECT_EQ(registry.ReadInteger(u"Volume"), -5);
    EXPECT_TRUE(registry.ReadBool(u"Tips"));
    EXPECT_EQ(registry.ReadString(u"None"), u"") << "a missing string reads as empty";
    // A missing number raises, unlike a missing string, and so does reading a value as the wrong
    // type.
    EXPECT_THROW(registry.ReadInteger(u"None"), ERegistryException);
    EXPECT_THROW(registry.ReadInteger(u"Skin"), ERegistryException);
    EXPECT_THROW(registry.ReadString(u"Volume"), ERegistryException);
    TStringList names;
    registry.GetValueNames(&names);
    // Sorted here so that the check does not depend on the order in which names are listed.
    names.SetSorted(true);
    EXPECT_EQ(names.Text(), u"Skin\r\nTips\r\nVolume\r\n");
    EXPECT_TRUE(registry.DeleteValue(u"Tips"));
    EXPECT_FALSE(registry.ValueExists(u"Tips"));
    registry.CloseKey();

    ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Tovari"));
    // Reuses the list that held the value names; they must be replaced, not added to.
    registry.GetKeyNames(&names);
    EXPECT_EQ(names.Text(), u"Settings\r\n");
    EXPECT_TRUE(registry.KeyExists(u"Settings"));
    registry.CloseKey();
    // Deletes the key together with the Settings key below it.
    EXPECT_TRUE(registry.DeleteKey(u"Software\\Tovari"));
    EXPECT_FALSE(registry.KeyExists(u"Software\\Tovari\\Settings"));
}

} // namespace
