/*
 * Checks that designed transitions and motions survive a trip through the registry and that
 * refused or failed saves change nothing. A test typically starts the catalogue with InitEffect,
 * saves records through the exports, then plays a restart with UnInitEffect and a second
 * InitEffect and compares what the getters return. Between the two it may overwrite the tables,
 * which are fixed storage and would otherwise still hold the saved data. The captured log is the
 * second witness: its lines show which registry call stopped a load or a save.
 */
#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>

#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The line a table's load leaves when it reaches an identifier without a key; error 2 is
// ERROR_FILE_NOT_FOUND.
const std::string kOpenFailed = "FAILED on RegOpenKeyEx(HKEY_LOCAL_MACHINE, t, 0, KEY_QUERY_VALUE, &hKey), LastError=2";

// The lines of the log without the ", FILE:..., LINE:..." that ends the failed-call lines.
std::vector<std::string> withoutPlace(const std::vector<std::string>& lines)
{
    // Source line numbers change with every edit of CustomEffects.cpp, so they are cut off before
    // comparing, after a check that the file named is the right one. A line without a place is
    // kept whole, because substr then runs to the end.
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        const size_t place = line.find(", FILE:");
        if (place != std::string::npos) {
            EXPECT_NE(line.find("CustomEffects.cpp, LINE:", place), std::string::npos) << line;
        }
        result.push_back(line.substr(0, place));
    }
    return result;
}

template<typename Rec>
bool sameBytes(const Rec& a, const Rec& b)
{
    // Compares the text units behind a terminator as well, so a loader that leaves old garbage
    // there fails. This relies on the make functions starting from zeroed records.
    return std::memcmp(&a, &b, sizeof(Rec)) == 0;
}

// Runs through 26 letters and starts again, so a text cut or shifted by one unit is noticed: 64
// units from 'a' end in 'l', and the first 63 end in 'k'.
std::u16string filled(size_t units, char16_t first)
{
    std::u16string text;
    for (size_t i = 0; i < units; ++i)
        text += static_cast<char16_t>(first + i % 26);
    return text;
}

// Designed effects with every field set to something of its own.
CustomFadeRec makeFade()
{
    CustomFadeRec record{};
    record.m_ID = 4000;
    // The accented letter shows that names are kept as 16-bit text and not narrowed on the way.
    CopyText(record.m_szName, u"Soft \u00e9toile");
    CopyText(record.m_szThunbail, u"/masks/star.png");
    record.m_Mixed = 128;
    record.m_Blackness = 1;
    record.m_FillScreen = 1;
    return record;
}

CombineTransitionRec makeCombine()
{
    CombineTransitionRec record{};
    record.m_ID = 3000;
    CopyText(record.m_szName, u"Slide through a circle");
    CopyText(record.m_szThunbail, u"/thumbs/combine.png");
    record.m_SlideID = 61;
    record.m_FadeID = 32;
    return record;
}

PathTransitionRec makePath()
{
    PathTransitionRec record{};
    record.m_ID = 1000;
    CopyText(record.m_szName, u"Swoop");
    CopyText(record.m_szThunbail, u"/thumbs/swoop.png");
    record.m_FadeID = 1;
    record.from = {0.1f, 0.2f, -0.3f, -0.4f};
    record.center = {0.5f, 0.6f, 0.7f, 0.8f};
    record.m = {-22.25f, 0.125f, 0.375f};
    // One third has no exact float, so the byte comparison fails if the value is rounded on its
    // way through the registry.
    record.m2 = {45.0f, -0.5f, 1.0f / 3.0f};
    return record;
}

MotionRec makeMotion(UINT id)
{
    MotionRec record{};
    record.m_ID = id;
    // The identifier is part of the name, so two motions that changed places would be noticed.
    CopyText(record.m_szName, u"Drift " + ToUtf16(std::to_string(id)));
    record.m_Type = 4;
    record.from = {0.01f, 0.02f, 0.03f, 0.04f};
    record.to = {0.05f, 0.06f, 0.07f, 0.08f};
    record.ctrl1 = {0.09f, 0.1f, 0.11f, 0.12f};
    record.ctrl2 = {0.13f, 0.14f, 0.15f, 0.16f};
    // The last value would turn into zero if it were stored as text with six decimals.
    record.ctrl3 = {-0.17f, -0.18f, -0.19f, -1e-7f};
    return record;
}

// Garbage over every table, so only what the registry gives back can make them right again.
void scribbleOverTables()
{
    // Clears nothing: the counts inside the three transition tables are overwritten too, so the
    // loader has to set them again. Of the motions only the slots from 100 on are hit, and the
    // built-in ones stay intact.
    CustomEffectTables& tables = CustomEffects();
    std::memset(&tables.m_Path, 0xAB, sizeof(tables.m_Path));
    std::memset(&tables.m_Combine, 0xAB, sizeof(tables.m_Combine));
    std::memset(&tables.m_Fade, 0xAB, sizeof(tables.m_Fade));
    std::memset(&tables.m_Motions[kCustomMotionBase], 0xAB, sizeof(MotionRec) * (kMotionSlots - kCustomMotionBase));
}

// Writes a value past the save exports, which allows types and sizes they would not produce. The
// ASSERT macros need a void function, and a failure leaves only this helper, not the test that
// called it.
void setValue(const std::u16string& key, const WCHAR* value, DWORD type, const void* data, DWORD size)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, key.c_str(), &handle), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(handle, value, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(handle);
}

bool keyExists(const std::u16string& key)
{
    HKEY handle = nullptr;
    // Opens without creating, so asking for a key does not bring it into being.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// The save exports under one signature, for a table of cases.
BOOL saveMotion(UINT id, const void* record)
{
    return SaveMotionInfomation(id, static_cast<const MotionRec*>(record));
}
BOOL saveFade(UINT id, const void* record)
{
    return SaveCustomFadeTransitionData(id, static_cast<const CustomFadeRec*>(record));
}
BOOL saveCombine(UINT id, const void* record)
{
    return SaveCombineTransitionData(id, static_cast<const CombineTransitionRec*>(record));
}
BOOL savePath(UINT id, const void* record)
{
    return SavePathTransitionData(id, static_cast<const PathTransitionRec*>(record));
}

// GoogleTest builds a new fixture for each test, so folder and log start anew. Several tests also
// count on a registry without designed effects, as they expect exact counts.
class CustomEffectsTest : public ::testing::Test {
protected:
    CatalogueFolder m_folder;
    LogCapture m_log;
};

} // namespace

TEST_F(CustomEffectsTest, EmptyRegistryLogsOneFailedOpenPerTable)
{
    EXPECT_EQ(InitEffect(), 1);
    // One line each for the paths, combines, fades and motions, and no other line from the
    // start-up.
    EXPECT_EQ(withoutPlace(m_log.lines()), std::vector<std::string>(4, kOpenFailed));
    EXPECT_EQ(GetMotionCustomCount(), 0);
    EXPECT_EQ(GetPathInTransitionCount(), 0);
    EXPECT_EQ(GetCombineTransitionCount(), 0);
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 0);
}

TEST_F(CustomEffectsTest, SavedEffectsReadBackAfterRestart)
{
    InitEffect();
    const CustomFadeRec fade = makeFade();
    const CombineTransitionRec combine = makeCombine();
    const PathTransitionRec path = makePath();
    // Two motions, so the load has to go past the first slot and still stop at 102.
    const MotionRec motions[] = {makeMotion(100), makeMotion(101)};
    ASSERT_TRUE(SaveCustomFadeTransitionData(4000, &fade));
    ASSERT_TRUE(SaveCombineTransitionData(3000, &combine));
    ASSERT_TRUE(SavePathTransitionData(1000, &path));
    for (const MotionRec& motion : motions)
        ASSERT_TRUE(SaveMotionInfomation(motion.m_ID, &motion));

    UnInitEffect();
    scribbleOverTables();
    // Drops the lines of the first start, so the comparison below sees the second one alone.
    m_log.clear();
    InitEffect();
    // Each table ends at its first free identifier.
    EXPECT_EQ(withoutPlace(m_log.lines()), std::vector<std::string>(4, kOpenFailed));

    ASSERT_EQ(GetCustomFadeInTransitionCount(), 1);
    CustomFadeRec fade_back;
    ASSERT_NE(GetCustomFadeTransitionData(&fade_back, 4000), nullptr);
    EXPECT_TRUE(sameBytes(fade_back, fade));
    ASSERT_EQ(GetCombineTransitionCount(), 1);
    CombineTransitionRec combine_back;
    ASSERT_NE(GetCombineTransitionData(&combine_back, 3000), nullptr);
    EXPECT_TRUE(sameBytes(combine_back, combine));
    ASSERT_EQ(GetPathInTransitionCount(), 1);
    PathTransitionRec path_back;
    ASSERT_NE(GetPathTransitionData(&path_back, 1000), nullptr);
    EXPECT_TRUE(sameBytes(path_back, path));
    ASSERT_EQ(GetMotionCustomCount(), 2);
    for (const MotionRec& motion : motions) {
        MotionRec back;
        ASSERT_NE(GetMotionInfomation(&back, motion.m_ID), nullptr);
        EXPECT_TRUE(sameBytes(back, motion)) << motion.m_ID;
    }
}

TEST_F(CustomEffectsTest, TextsThatFillTheirFieldKeepATerminator)
{
    InitEffect();
    CustomFadeRec fade = makeFade();
    // Exactly the 64 and 260 units of the two fields, which leaves no room for a zero.
    const std::u16string name = filled(64, u'a');
    const std::u16string picture = filled(260, u'A');
    std::copy(name.begin(), name.end(), fade.m_szName); // no terminator within the field
    std::copy(picture.begin(), picture.end(), fade.m_szThunbail);
    ASSERT_TRUE(SaveCustomFadeTransitionData(4000, &fade));
    MotionRec motion = makeMotion(100);
    std::copy(name.begin(), name.end(), motion.m_szName); // runs up to m_Type
    ASSERT_TRUE(SaveMotionInfomation(100, &motion));

    // The first pass reads the table as the save left it, the second what the registry gave back;
    // the restart at the end of the body lies between them.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as saved" : "after a restart");
        EXPECT_EQ(std::u16string(GetCustomFadeInTransitionName(0)), name.substr(0, 63));
        CustomFadeRec back;
        ASSERT_NE(GetCustomFadeTransitionData(&back, 4000), nullptr);
        EXPECT_EQ(std::u16string(back.m_szThunbail), picture.substr(0, 259));
        EXPECT_EQ(back.m_Mixed, fade.m_Mixed);
        EXPECT_EQ(std::u16string(GetMotionName(100)), name.substr(0, 63));
        MotionRec motion_back;
        ASSERT_NE(GetMotionInfomation(&motion_back, 100), nullptr);
        // The name borders on m_Type, so a terminator written one unit too far would damage the
        // type.
        EXPECT_EQ(motion_back.m_Type, 4u);
        UnInitEffect();
        scribbleOverTables();
        InitEffect();
    }
}

TEST_F(CustomEffectsTest, SavingAgainReplacesTheSlot)
{
    InitEffect();
    CustomFadeRec fade = makeFade();
    ASSERT_TRUE(SaveCustomFadeTransitionData(4000, &fade));
    fade.m_Mixed = 7;
    ASSERT_TRUE(SaveCustomFadeTransitionData(4000, &fade));
    // Still 1: saving under a filled identifier does not raise the count.
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 1);
    CustomFadeRec back;
    GetCustomFadeTransitionData(&back, 4000);
    EXPECT_EQ(back.m_Mixed, 7u);

    // An identifier beyond the next free one raises the count over the slots between.
    ASSERT_TRUE(SaveCustomFadeTransitionData(4002, &fade));
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 3);
    // The registry has no 4001, so a restart ends the table there.
    UnInitEffect();
    InitEffect();
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 1);
}

TEST_F(CustomEffectsTest, RefusedSaves)
{
    InitEffect();
    // The records are valid in themselves, so each refusal comes from the identifier or from the
    // null pointer in its case.
    const CustomFadeRec fade = makeFade();
    const CombineTransitionRec combine = makeCombine();
    const PathTransitionRec path = makePath();
    MotionRec motion = makeMotion(100);
    struct Case {
        const char* name;
        BOOL (*save)(UINT, const void*);
        UINT id;
        const void* record;
        const char* line;
    };
    // The motion record has the identifier 100 throughout, yet 22, 99 and 300 must log the range
    // message, which fixes the range check ahead of the comparison with m_ID. 4256 and its like
    // are the first identifiers past a table of 256 slots, and 5000 and 2000 show that reversed
    // forms cannot be saved.
    const Case cases[] = {
        {"built-in motion", saveMotion, 22, &motion, "Can't Chang Intramural Motion !!!"},
        {"motion below 100", saveMotion, 99, &motion, "Can't Chang Intramural Motion !!!"},
        {"motion 300", saveMotion, 300, &motion, "ERROR Motion Index !!!"},
        {"motion of another id", saveMotion, 101, &motion, "Index NOT equ ID !!!"},
        {"no motion", saveMotion, 100, nullptr, "Index NOT equ ID !!!"},
        {"fade below its range", saveFade, 3999, &fade,
         "ERROR: Custom Transition ID=3999 is not in 4000..4255, or no record !!!"},
        {"fade beyond its table", saveFade, 4256, &fade,
         "ERROR: Custom Transition ID=4256 is not in 4000..4255, or no record !!!"},
        {"reversed fade", saveFade, 5000, &fade,
         "ERROR: Custom Transition ID=5000 is not in 4000..4255, or no record !!!"},
        {"no fade", saveFade, 4000, nullptr, "ERROR: Custom Transition ID=4000 is not in 4000..4255, or no record !!!"},
        {"combine beyond its table", saveCombine, 3256, &combine,
         "ERROR: Custom Transition ID=3256 is not in 3000..3255, or no record !!!"},
        {"combine below its range", saveCombine, 0, &combine,
         "ERROR: Custom Transition ID=0 is not in 3000..3255, or no record !!!"},
        {"path beyond its table", savePath, 1256, &path,
         "ERROR: Custom Transition ID=1256 is not in 1000..1255, or no record !!!"},
        {"reversed path", savePath, 2000, &path,
         "ERROR: Custom Transition ID=2000 is not in 1000..1255, or no record !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        EXPECT_EQ(c.save(c.id, c.record), FALSE);
        // Refusals carry no file and line, so the log is compared as it stands, and exactly one
        // line is allowed.
        EXPECT_EQ(m_log.lines(), std::vector<std::string>{c.line});
        // Looks under both parents, whichever kind of save the case made, to show that the refusal
        // came before any key was created.
        EXPECT_FALSE(keyExists(u"SOFTWARE\\Corvellan\\mvq\\Transition\\" + ToUtf16(std::to_string(c.id))));
        EXPECT_FALSE(keyExists(u"SOFTWARE\\Corvellan\\mvq\\Motion\\" + ToUtf16(std::to_string(c.id))));
    }
    EXPECT_EQ(GetMotionCustomCount(), 0);
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 0);
    EXPECT_EQ(GetCombineTransitionCount(), 0);
    EXPECT_EQ(GetPathInTransitionCount(), 0);
}

TEST_F(CustomEffectsTest, ReadOnlyRegistryLeavesTheTablesAlone)
{
    InitEffect();
    CustomFadeRec fade = makeFade();
    ASSERT_TRUE(SaveCustomFadeTransitionData(4000, &fade));
    MotionRec motion = makeMotion(100);
    ASSERT_TRUE(SaveMotionInfomation(100, &motion));
    // Set only after both saves, so that there are existing keys for the later attempts to fail
    // on.
    ASSERT_EQ(SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, true), ERROR_SUCCESS);
    m_log.clear();

    // A new key cannot be made; an existing one fails at its first value.
    EXPECT_EQ(SaveCustomFadeTransitionData(4001, &fade), FALSE);
    // Differs from the saved 128, so the check below would notice a table updated before the
    // registry accepted the record.
    fade.m_Mixed = 1;
    EXPECT_EQ(SaveCustomFadeTransitionData(4000, &fade), FALSE);
    motion.m_Type = 1;
    EXPECT_EQ(SaveMotionInfomation(100, &motion), FALSE);
    // Error 5 is ERROR_ACCESS_DENIED. One line per attempt shows that a save stops at its first
    // failed call, which is the picture for a fade and the name for a motion.
    EXPECT_EQ(withoutPlace(m_log.lines()),
              (std::vector<std::string>{
                  "FAILED on RegCreateKey(HKEY_LOCAL_MACHINE, t, &hKey), LastError=5",
                  "FAILED on RegSetValueEx(hKey, L\"Thunbail\", 0, REG_SZ, (BYTE *)info->m_szThunbail, "
                  "lstrlen(info->m_szThunbail) * 2), LastError=5",
                  "FAILED on RegSetValueEx(hKey, L\"Name\", 0, REG_SZ, (BYTE *)info->m_szName, "
                  "lstrlen(info->m_szName) * 2), LastError=5",
              }));
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 1);
    CustomFadeRec back;
    GetCustomFadeTransitionData(&back, 4000);
    EXPECT_EQ(back.m_Mixed, 128u);
    MotionRec motion_back;
    GetMotionInfomation(&motion_back, 100);
    EXPECT_EQ(motion_back.m_Type, 4u);
    // The switch applies to the hive and not to this test alone, so it is put back for whatever
    // runs next.
    SetRegistryHiveReadOnly(HKEY_LOCAL_MACHINE, false);
}

TEST_F(CustomEffectsTest, UnreadableValueEndsItsTable)
{
    InitEffect();
    const CustomFadeRec fade = makeFade();
    const PathTransitionRec path = makePath();
    // Three entries per table, so a damaged one in the middle or at the end leaves a count that
    // differs from both 0 and 3.
    for (UINT k = 0; k < 3; ++k) {
        ASSERT_TRUE(SaveCustomFadeTransitionData(4000 + k, &fade));
        ASSERT_TRUE(SavePathTransitionData(1000 + k, &path));
        const MotionRec motion = makeMotion(100 + k);
        ASSERT_TRUE(SaveMotionInfomation(100 + k, &motion));
    }
    const std::u16string transitions = u"SOFTWARE\\Corvellan\\mvq\\Transition\\";
    const std::u16string too_long(300, u'x');
    const UINT eight_bytes[2] = {1, 2};
    struct Case {
        const char* name;
        std::u16string key;
        const WCHAR* value;
        DWORD type;
        const void* data;
        DWORD size;
        int (*count)();
        int expected_count;
        const char* line;
    };
    // The damage adds up from case to case, so the order matters: 4002 is spoiled first and leaves
    // two fades, then 4001 leaves one. Turned round, the 4002 case would find one fade instead of
    // two. The 130 bytes are 65 units, one more than the name field holds, and error 234 is
    // ERROR_MORE_DATA.
    const Case cases[] = {
        {"a name of more than 128 bytes", transitions + u"4002", u"Name", REG_SZ, too_long.c_str(), 130,
         GetCustomFadeInTransitionCount, 2,
         "FAILED on RegQueryValueEx(hKey, L\"Name\", NULL, NULL, (BYTE *)(&info->m_szName), &len1), "
         "LastError=234"},
        {"a picture of more than 520 bytes", transitions + u"4001", u"Thunbail", REG_SZ, too_long.c_str(), 600,
         GetCustomFadeInTransitionCount, 1,
         "FAILED on RegQueryValueEx(hKey, L\"Thunbail\", NULL, NULL, (BYTE *)(&info->m_szThunbail), &len3), "
         "LastError=234"},
        {"a number of eight bytes", transitions + u"1001", u"xCenter", REG_BINARY, eight_bytes, 8,
         GetPathInTransitionCount, 1,
         "FAILED on RegQueryValueEx(hKey, L\"xCenter\", NULL, NULL, (BYTE *)(&info->center.x), &len2), "
         "LastError=234"},
        {"a motion rectangle of eight bytes", u"SOFTWARE\\Corvellan\\mvq\\Motion\\101", u"hCtrl3", REG_BINARY,
         eight_bytes, 8, GetMotionCustomCount, 1,
         "FAILED on RegQueryValueEx(hKey, L\"hCtrl3\", NULL, NULL, (BYTE *)(&info->ctrl3.h), &len2), "
         "LastError=234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setValue(c.key, c.value, c.type, c.data, c.size);
        UnInitEffect();
        m_log.clear();
        InitEffect();
        EXPECT_EQ(c.count(), c.expected_count);
        const std::vector<std::string> lines = withoutPlace(m_log.lines());
        // Searches the log instead of comparing it whole, because the other tables write their own
        // closing lines on the same start.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    }
}
