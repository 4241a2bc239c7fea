// The registry settings: what is read, what is written back, the item list and the hives that refuse changes.
#include <gui/app/base/RegInfo.h>

#include <gui/app/base/IniFile.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both paths start at the root of their hive. The user key holds what belongs to one user
// (TVNormal, Aspect, the two paths); the machine key holds the pages, the language and the items.
constexpr char16_t kUserKey[] = u"\\SOFTWARE\\Corvellan\\Orlavue\\ProInfo";
constexpr char16_t kMachineKey[] = u"\\Software\\corvellan\\mvq";

// Machine and user hives of their own for each test.
class RegInfoTest : public ::testing::Test {
protected:
    // Opens `key` of `root` (made when missing) in a registry object of the test's own.
    TRegistry& open(HKEY root, const String& key)
    {
        // One registry object serves both hives, so the key left open by an earlier call is closed
        // before the root changes.
        m_registry.CloseKey();
        m_registry.SetRootKey(root);
        // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a
        // reference cannot do.
        EXPECT_TRUE(m_registry.OpenKey(key, true));
        return m_registry;
    }
    // False when the key is missing as well as when only the value is. It opens for reading and
    // creates nothing, so it also suits a hive that refuses changes.
    bool exists(HKEY root, const String& key, const String& name)
    {
        m_registry.CloseKey();
        m_registry.SetRootKey(root);
        return m_registry.OpenKeyReadOnly(key) && m_registry.ValueExists(name);
    }
    // Copies the list into a vector, so that one comparison covers the length, the order and the
    // empty entries.
    std::vector<String> items(const TRegInfo& settings)
    {
        std::vector<String> entries;
        for (int index = 0; index < settings.ItemList.Count(); ++index)
            entries.push_back(settings.ItemList[index]);
        return entries;
    }

    // Members are made in this order: the folders must exist before the environment variables take
    // their paths. Destruction runs backwards, so the registry object goes first and the folders
    // last.
    TempFolder m_program;
    TempFolder m_user;
    ScopedEnvironment m_programDir{"TOVARI_PROGRAM_DIR", m_program.root()};
    ScopedEnvironment m_userDir{"TOVARI_USER_DIR", m_user.root()};
    TRegistry m_registry;
};

TEST_F(RegInfoTest, EmptyHivesGiveTheDefaultsAndGetTheWrittenValues)
{
    {
        // The block destroys the settings before the hives are checked, since the destructor
        // writes values back: the item list test adds entries without calling Save and still finds
        // them stored.
        const TRegInfo settings;
        EXPECT_EQ(settings.TVNormal, 2);
        EXPECT_EQ(settings.Aspect, 2);
        EXPECT_EQ(settings.TmpPath, u"");
        EXPECT_EQ(settings.OutPath, u"");
        EXPECT_EQ(settings.HomePage, kMakerHomePage);
        EXPECT_EQ(settings.SupportPage, kMakerSupportPage);
        EXPECT_EQ(settings.Language, 0);
        EXPECT_TRUE(settings.CanBalloonHint);
        EXPECT_EQ(settings.DefaultProjectPath, u"");
        EXPECT_EQ(settings.Items, u"");
        EXPECT_EQ(settings.ItemList.Count(), 0);
    }
    TRegistry& user = open(HKEY_CURRENT_USER, kUserKey);
    EXPECT_EQ(user.ReadInteger(u"TVNormal"), 2);
    EXPECT_EQ(user.ReadInteger(u"Aspect"), 2);
    EXPECT_TRUE(user.ValueExists(u"TmpPath"));
    EXPECT_TRUE(user.ValueExists(u"OutPath"));
    // `user` and `machine` name the same object. From here on `user` would read the machine key,
    // so the user checks have to come first.
    TRegistry& machine = open(HKEY_LOCAL_MACHINE, kMachineKey);
    EXPECT_TRUE(machine.ValueExists(u"Items"));
    // These values have defaults in memory only: reading them from an empty hive must not create
    // them.
    for (const char16_t* unwritten :
         {u"Homepageurl", u"Supporturl", u"Language", u"CanBalloonHint", u"DefaultProjectPath"}) {
        SCOPED_TRACE(ToUtf8(unwritten));
        EXPECT_FALSE(machine.ValueExists(unwritten));
    }
}

TEST_F(RegInfoTest, ReadsStoredValuesAndKeepsTheDefaultForAValueOfAnotherType)
{
    // Three values are stored with the wrong type: TVNormal and Language as strings, OutPath as a
    // number. Each differs from its default, so a silent conversion would show: "1" would give 1
    // where 2 is expected. The correctly typed values differ from their defaults too, which proves
    // that they were read.
    TRegistry& user = open(HKEY_CURRENT_USER, kUserKey);
    user.WriteString(u"TVNormal", u"1");
    user.WriteInteger(u"Aspect", 3);
    user.WriteString(u"TmpPath", u"/tmp/work");
    user.WriteInteger(u"OutPath", 9);
    TRegistry& machine = open(HKEY_LOCAL_MACHINE, kMachineKey);
    machine.WriteString(u"Homepageurl", u"http://home/");
    machine.WriteString(u"Supporturl", u"http://help/");
    machine.WriteString(u"Language", u"2");
    machine.WriteBool(u"CanBalloonHint", false);
    machine.WriteString(u"DefaultProjectPath", u"/srv/projects/");
    machine.WriteString(u"Items", u"x;y");
    m_registry.CloseKey();

    const TRegInfo settings;
    EXPECT_EQ(settings.TVNormal, 2);
    EXPECT_EQ(settings.Aspect, 3);
    EXPECT_EQ(settings.TmpPath, u"/tmp/work");
    EXPECT_EQ(settings.OutPath, u"");
    EXPECT_EQ(settings.HomePage, u"http://home/");
    EXPECT_EQ(settings.SupportPage, u"http://help/");
    EXPECT_EQ(settings.Language, 0);
    EXPECT_FALSE(settings.CanBalloonHint);
    EXPECT_EQ(settings.DefaultProjectPath, u"/srv/projects/");
    EXPECT_EQ(items(settings), (std::vector<String>{u"x", u"y"}));
}

TEST_F(RegInfoTest, ItemListIsSplitWithoutRepeatsAndJoinedBack)
{
    // `stored` goes into the hive, `entries` is what the settings make of it, and `written` is
    // what the hive holds once the settings are destroyed.
    struct Case {
        const char* name;
        String stored;
        std::vector<String> entries;
        String written;
    };
    // A separator ends an entry: "a;b;" has two entries, not three, and ";" has one empty entry.
    // That single empty entry joins to an empty string, which the next start reads as no entries
    // at all. Of repeated entries the first keeps its place.
    const std::vector<Case> cases = {
        {"repeats go", u"a;b;a;a", {u"a", u"b"}, u"a;b"},
        {"two separators keep an empty entry", u"a;;b", {u"a", u"", u"b"}, u"a;;b"},
        {"a trailing separator adds nothing", u"a;b;", {u"a", u"b"}, u"a;b"},
        {"case counts", u"A;a;A", {u"A", u"a"}, u"A;a"},
        {"empty", u"", {}, u""},
        {"one separator", u";", {u""}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(HKEY_LOCAL_MACHINE, kMachineKey).WriteString(u"Items", c.stored);
        m_registry.CloseKey();
        {
            // Ends before the hive is read again, so that the destructor has written the joined
            // list.
            const TRegInfo settings;
            EXPECT_EQ(items(settings), c.entries);
        }
        EXPECT_EQ(open(HKEY_LOCAL_MACHINE, kMachineKey).ReadString(u"Items"), c.written);
    }

    // Entries added during the run are joined without their repeats.
    open(HKEY_LOCAL_MACHINE, kMachineKey).WriteString(u"Items", u"a");
    m_registry.CloseKey();
    {
        // The list holds a, b, a, c when it is destroyed; the second "a" is dropped only on
        // joining, which gives "a;b;c".
        TRegInfo settings;
        settings.ItemList.Add(u"b");
        settings.ItemList.Add(u"a");
        settings.ItemList.Add(u"c");
    }
    EXPECT_EQ(open(HKEY_LOCAL_MACHINE, kMachineKey).ReadString(u"Items"), u"a;b;c");
}

TEST_F(RegInfoTest, ReadOnlyMachineHiveKeepsItsDefaultsSilently)
{
    // ASSERT, because with a writable hive the checks below would prove nothing.
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, true), 0);
    {
        TRegInfo settings;
        EXPECT_EQ(settings.HomePage, kMakerHomePage);
        EXPECT_TRUE(settings.CanBalloonHint);
        // Gives the list something to write, so that both Save and the destructor meet the
        // refusing hive.
        settings.ItemList.Add(u"a");
        settings.TVNormal = 1;
        EXPECT_NO_THROW(settings.Save());
    }
    EXPECT_FALSE(exists(HKEY_LOCAL_MACHINE, kMachineKey, u"Items"));
    // The user hive still accepts writes: a refusal by the machine hive must not stop the user's
    // values from being saved.
    EXPECT_EQ(open(HKEY_CURRENT_USER, kUserKey).ReadInteger(u"TVNormal"), 1);

    // A key that exists is read, and its Items stay as they were.
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, false), 0);
    open(HKEY_LOCAL_MACHINE, kMachineKey).WriteString(u"Items", u"old");
    // The machine key is still open from the line above. Language is stored as a number here, so
    // it is read as 1.
    m_registry.WriteInteger(u"Language", 1);
    m_registry.CloseKey();
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, true), 0);
    {
        TRegInfo settings;
        EXPECT_EQ(settings.Language, 1);
        settings.ItemList.Add(u"new");
    }
    // Opened by hand for reading, because open() asks for a key that it may create.
    m_registry.CloseKey();
    m_registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(m_registry.OpenKeyReadOnly(kMachineKey));
    EXPECT_EQ(m_registry.ReadString(u"Items"), u"old");
}

} // namespace
