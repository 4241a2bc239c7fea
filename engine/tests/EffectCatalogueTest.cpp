/*
 * Checks how the effect catalogue fills its transition list from the library in the program
 * folder, and how it numbers, names and stores the path, combine and custom fade transitions saved
 * beside that list. Each test works in a CatalogueFolder, which redirects the program folder and
 * calls UnInitEffect when it goes; libraries have to be put there before InitEffect, which loads
 * them. Saved records are addressed by base plus slot (1000 path, 3000 combine, 4000 fade), and
 * the identifiers from 2000 and 5000 are the "Out" forms of the path and fade records.
 */
#include "CatalogueFolder.h"
#include "LogCapture.h"

#include <engine/CustomEffects.h>
#include <engine/EffectCatalogue.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The record starts zeroed, so every field but the name is 0. CustomNamesAndData relies on this
// when it expects m_Mixed to come back as 0.
CustomFadeRec fade(const std::u16string& name)
{
    CustomFadeRec record {};
    CopyText(record.m_szName, name);
    return record;
}

PathTransitionRec path(const std::u16string& name)
{
    PathTransitionRec record {};
    CopyText(record.m_szName, name);
    return record;
}

CombineTransitionRec combine(const std::u16string& name)
{
    CombineTransitionRec record {};
    CopyText(record.m_szName, name);
    return record;
}

} // namespace

// InitEffect reports 1 even when no library loads. The list then lacks even the "None" entry, so
// identifier 0 has no name either.
TEST(EffectCatalogue, WithoutLibrariesEveryListIsEmpty)
{
    CatalogueFolder folder;
    EXPECT_EQ(InitEffect(), 1);
    EXPECT_EQ(GetTransitionCount(), 0);
    EXPECT_EQ(GetTransitionName(0), nullptr);
    EXPECT_EQ(GetTransitionType(0), -1);
    EXPECT_EQ(CheckTransitionId(1), 0u);
    EXPECT_EQ(UnloadTransitionLibrary(), FALSE);
}

TEST(EffectCatalogue, TransitionListCopiesTheTransitionLibrary)
{
    CatalogueFolder folder;
    folder.add(BuildProgramFolder() / "libWipewerk.so", "libWipewerk.so");
    ASSERT_EQ(InitEffect(), 1);
    // The library's 129 rows plus the "None" entry the catalogue puts at identifier 0.
    ASSERT_EQ(GetTransitionCount(), 130);

    const TransitionEntry* none = GetTransitionName(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(NameText(none->Name), u"None");
    EXPECT_EQ(none->Kind, EffectKind::None);
    EXPECT_EQ(none->Callback.mask, nullptr);
    EXPECT_EQ(none->DefaultFade, 0u);

    // The rows as the library itself gives them.
    HMODULE library = LoadLibraryW(u"Wipewerk.dll");
    // Loading the same library again gives the module already in the process, so the callback
    // addresses compared below can be equal.
    ASSERT_NE(library, nullptr);
    auto row = reinterpret_cast<const EffectInfo* (*)(uint32_t)>(GetProcAddress(library, "GetWipewerkInfo"));
    ASSERT_NE(row, nullptr);
    for (UINT id = 1; id < 130; ++id) {
        SCOPED_TRACE("transition " + std::to_string(id));
        // Identifier 0 is not a library row, so rows lag by one: identifier 1 is row 0 and 129 is
        // row 128.
        const EffectInfo* info = row(id - 1);
        const TransitionEntry* entry = GetTransitionName(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(NameText(entry->Name), NameText(info->name));
        EXPECT_EQ(entry->Kind, info->kind);
        EXPECT_EQ(entry->Callback.mask, info->callback.mask);
        EXPECT_EQ(entry->DefaultFade, info->defaultFade);
        EXPECT_EQ(GetTransitionType(id), static_cast<int>(info->kind));
        EXPECT_EQ(CheckTransitionId(id), id);
    }
    FreeLibrary(library);
    EXPECT_EQ(NameText(GetTransitionName(1)->Name), u"Fade");
    // The 99 is a marker: a known identifier replaces it, and one past the end (130) must leave it
    // untouched.
    int kind = 99;
    EXPECT_EQ(GetTransitionNameEx(61, &kind), GetTransitionName(61));
    EXPECT_EQ(kind, static_cast<int>(EffectKind::SlideIn));
    kind = 99;
    EXPECT_EQ(GetTransitionNameEx(130, &kind), nullptr);
    EXPECT_EQ(kind, 99);
    EXPECT_EQ(GetTransitionName(130), nullptr);
    EXPECT_EQ(GetTransitionType(130), -1);
    EXPECT_EQ(CheckTransitionId(130), 0u);

    UnInitEffect();
    EXPECT_EQ(GetTransitionCount(), 0);
    EXPECT_EQ(GetTransitionName(0), nullptr);
}

// A library that loads but offers no rows, or lacks the exports altogether, gives an empty list
// without failing InitEffect. Nothing is then left to unload, hence FALSE for a count of 0.
TEST(EffectCatalogue, OddTransitionRows)
{
    struct Case {
        const char* name;
        std::filesystem::path library;
        int count;
    };
    const Case cases[] = {
        { "no rows", FakeLibrary("no-rows", "libWipewerk.so"), 0 },
        { "no exports", BuildProgramFolder() / "libKX_Log.so", 0 },
        { "odd rows", FakeLibrary("odd-rows", "libWipewerk.so"), 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so its destructor unloads the previous library before the next
        // one is put in place.
        CatalogueFolder folder;
        folder.add(c.library, "libWipewerk.so");
        EXPECT_EQ(InitEffect(), 1);
        EXPECT_EQ(GetTransitionCount(), c.count);
        EXPECT_EQ(UnloadTransitionLibrary(), c.count > 0 ? TRUE : FALSE);
    }

    CatalogueFolder folder;
    folder.add(FakeLibrary("odd-rows", "libWipewerk.so"), "libWipewerk.so");
    InitEffect();
    // A name that fills all 64 units keeps its first 63.
    EXPECT_EQ(NameText(GetTransitionName(1)->Name), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
    // A row the library does not give is an empty entry; the identifiers after it stay.
    const TransitionEntry* missing = GetTransitionName(2);
    // The entry itself exists, so it can be read without a null check, unlike an identifier past
    // the end.
    EXPECT_EQ(NameText(missing->Name), u"");
    EXPECT_EQ(missing->Kind, EffectKind::None);
    EXPECT_EQ(missing->Callback.mask, nullptr);
    EXPECT_EQ(NameText(GetTransitionName(3)->Name), u"Slide and fade");
    EXPECT_EQ(GetTransitionName(3)->DefaultFade, 1u);
}

// Four catalogue entries (T = 4), two path transitions, one combine and three custom fades.
class TransitionIdentifiers : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test framework skip the test body, so the tests can count on
    // all six records being saved.
    void SetUp() override
    {
        m_folder.add(FakeLibrary("odd-rows", "libWipewerk.so"), "libWipewerk.so");
        InitEffect();
        for (UINT k = 0; k < 2; ++k) {
            const PathTransitionRec record = path(u"Path " + ToUtf16(std::to_string(k)));
            ASSERT_TRUE(SavePathTransitionData(kPathTransitionBase + k, &record));
        }
        const CombineTransitionRec mixed = combine(u"Mixed");
        ASSERT_TRUE(SaveCombineTransitionData(kCombineTransitionBase, &mixed));
        for (UINT k = 0; k < 3; ++k) {
            const CustomFadeRec record = fade(u"Fade " + ToUtf16(std::to_string(k)));
            ASSERT_TRUE(SaveCustomFadeTransitionData(kCustomFadeBase + k, &record));
        }
    }

    CatalogueFolder m_folder;
    LogCapture m_log;
};

TEST_F(TransitionIdentifiers, CheckAndConvert)
{
    struct Case {
        UINT id;
        UINT checked;
        int index;
    };
    // The index runs through the groups in order: catalogue from 0, path in from 4, path out from
    // 6, combine from 8, fade in from 9, fade out from 12. So 5002 is 12 + 2 = 14. Conversion does
    // not check that the slot is filled: 1500 gives 4 + 500 = 504, and 1002 gives 6, the index of
    // 2000. Only CheckTransitionId tells whether an identifier is in use.
    const Case cases[] = {
        { 0, 0, -1 },
        { 1, 1, 0 },
        { 3, 3, 2 },
        { 4, 0, 3 },
        { 999, 0, 998 },
        { 1000, 1000, 4 },
        { 1001, 1001, 5 },
        { 1002, 0, 6 },
        { 1500, 0, 504 },
        { 2000, 2000, 6 },
        { 2001, 2001, 7 },
        { 2002, 0, 8 },
        { 3000, 3000, 8 },
        { 3001, 0, 9 },
        { 4000, 4000, 9 },
        { 4002, 4002, 11 },
        { 4003, 0, 12 },
        { 5000, 5000, 12 },
        { 5002, 5002, 14 },
        { 5003, 0, 15 },
        { 5999, 0, 1011 },
        { 6000, 0, -1 },
        { 0xFFFFFFFFu, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        EXPECT_EQ(CheckTransitionId(c.id), c.checked);
        EXPECT_EQ(ConvertTransitionIdToIndex(c.id), c.index);
    }
    // Index T - 1 belongs to no entry and still maps to T.
    const int ids[] = { 1, 2, 3, 4, 1000, 1001, 2000, 2001, 3000, 4000, 4001, 4002, 5000, 5001, 5002, -1, -1 };
    // The groups hold 4 + 2 + 2 + 1 + 3 + 3 = 15 indexes, so 15 and 16 are past the end and give
    // -1.
    for (UINT index = 0; index < std::size(ids); ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ(ConvertTransitionIndexToId(index), ids[index]);
    }
}

TEST_F(TransitionIdentifiers, CustomNamesAndData)
{
    // Each saved fade or path record counts once as "In" and once as "Out", so both counts agree.
    // The name functions take the slot from 0, not the identifier.
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 3);
    EXPECT_EQ(GetCustomFadeOutTransitionCount(), 3);
    EXPECT_EQ(GetCombineTransitionCount(), 1);
    EXPECT_EQ(GetPathInTransitionCount(), 2);
    EXPECT_EQ(GetPathOutTransitionCount(), 2);
    EXPECT_EQ(NameText(GetCustomFadeInTransitionName(2)), u"Fade 2");
    EXPECT_EQ(NameText(GetCombineTransitionName(0)), u"Mixed");
    EXPECT_EQ(NameText(GetPathInTransitionName(1)), u"Path 1");
    EXPECT_EQ(GetCustomFadeInTransitionName(3), nullptr);
    EXPECT_EQ(GetCustomFadeOutTransitionName(3), nullptr);
    EXPECT_EQ(GetCombineTransitionName(1), nullptr);
    EXPECT_EQ(GetPathInTransitionName(2), nullptr);
    EXPECT_EQ(GetPathOutTransitionName(2), nullptr);

    // The two "Out" names share one buffer.
    const WCHAR* fade_out = GetCustomFadeOutTransitionName(1);
    // Has to be checked before the next "Out" name is asked for, because that call overwrites the
    // text behind this pointer.
    EXPECT_EQ(NameText(fade_out), u"Fade 1 (Fade Out)");
    const WCHAR* path_out = GetPathOutTransitionName(0);
    EXPECT_EQ(path_out, fade_out);
    EXPECT_EQ(NameText(fade_out), u"Path 0 2");

    // A longer text is cut to 63 units.
    const CustomFadeRec long_name = fade(std::u16string(60, u'x'));
    ASSERT_TRUE(SaveCustomFadeTransitionData(4003, &long_name));
    // The 60 letters and the 11 units of " (Fade Out)" make 71; the cut at 63 leaves room for
    // three units of the suffix. The record saved for this fills slot 3, so there are four fades
    // from here on.
    EXPECT_EQ(NameText(GetCustomFadeOutTransitionName(3)), std::u16string(60, u'x') + u" (F");

    CustomFadeRec fade_copy {};
    // A marker that must be overwritten, which shows that the copy covers more than the name.
    fade_copy.m_Mixed = 77;
    EXPECT_EQ(GetCustomFadeTransitionData(&fade_copy, 4001), &fade_copy);
    EXPECT_EQ(NameText(fade_copy.m_szName), u"Fade 1");
    EXPECT_EQ(fade_copy.m_Mixed, 0u);
    PathTransitionRec path_copy {};
    EXPECT_EQ(GetPathTransitionData(&path_copy, 1001), &path_copy);
    EXPECT_EQ(NameText(path_copy.m_szName), u"Path 1");
    CombineTransitionRec combine_copy {};
    EXPECT_EQ(GetCombineTransitionData(&combine_copy, 3000), &combine_copy);
    EXPECT_EQ(NameText(combine_copy.m_szName), u"Mixed");

    // Outside the filled slots there is nothing to copy, and the destination stays as it was.
    const UINT unfilled_fades[] = { 4004, 3999, 5000, 0 };
    // One past the last filled slot, one below the base, the "Out" form of slot 0, and 0. Data is
    // thus found under the "In" identifier only, although 5000 is a valid transition.
    for (UINT id : unfilled_fades) {
        SCOPED_TRACE("id " + std::to_string(id));
        fade_copy.m_Mixed = 77;
        EXPECT_EQ(GetCustomFadeTransitionData(&fade_copy, id), nullptr);
        EXPECT_EQ(fade_copy.m_Mixed, 77u);
    }
    EXPECT_EQ(GetPathTransitionData(&path_copy, 1002), nullptr);
    EXPECT_EQ(GetCombineTransitionData(&combine_copy, 3001), nullptr);
    // Slot 4000 is filled, so the null result comes from the missing destination alone.
    EXPECT_EQ(GetCustomFadeTransitionData(nullptr, 4000), nullptr);

    // The new identifier is the base plus the current count: 4000 + 4, 3000 + 1 and 1000 + 2.
    EXPECT_EQ(GetNewCustomFadeTransitionDataId(), 4004);
    EXPECT_EQ(GetNewCombineTransitionDataId(), 3001);
    EXPECT_EQ(GetNewPathTransitionDataId(), 1002);
}

// Each table has 256 slots, so base + 255 is the last. The new identifier follows the count and
// not the gaps: with only slots 0 to 2 and 255 saved, the fade count is 256 and no identifier is
// offered.
TEST_F(TransitionIdentifiers, FullTablesHaveNoNewIdentifier)
{
    // Saving the last slot raises the count over the slots between.
    const CustomFadeRec last_fade = fade(u"Last");
    ASSERT_TRUE(SaveCustomFadeTransitionData(4255, &last_fade));
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 256);
    EXPECT_EQ(GetNewCustomFadeTransitionDataId(), -1);
    const CombineTransitionRec last_combine = combine(u"Last");
    ASSERT_TRUE(SaveCombineTransitionData(3255, &last_combine));
    EXPECT_EQ(GetNewCombineTransitionDataId(), -1);
    const PathTransitionRec last_path = path(u"Last");
    ASSERT_TRUE(SavePathTransitionData(1255, &last_path));
    EXPECT_EQ(GetNewPathTransitionDataId(), -1);
    // The "Out" range follows the same count, so saving 4255 also makes 5255 valid, while 5256
    // lies beyond the table.
    EXPECT_EQ(CheckTransitionId(5255), 5255u);
    EXPECT_EQ(CheckTransitionId(5256), 0u);
}
