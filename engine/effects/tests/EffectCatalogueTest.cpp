/*
 * Exercises the transition, caption and filter lists that InitEffect fills from effect libraries,
 * and the identifier arithmetic that joins library transitions with custom ones. A test first puts
 * real or fake libraries into a CatalogueFolder, then calls InitEffect, and only then reads the
 * lists. Tests on real libraries load the same library a second time through LibraryRows and
 * compare entry by entry, with entry 0 being "None" and so shifting the numbering by one. The last
 * tests use a fixture that also saves path, combine and custom fade records, whose slots are
 * reached through fixed identifier ranges.
 */
#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>

#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// An effect library loaded by the test itself, to hold the catalogue against the rows as the library gives them.
template<typename Row>
struct LibraryRows {
    // The export names differ per library, so the caller passes them, and the casts trust Row to
    // match what the library returns. A missing export leaves its pointer null, which is why tests
    // assert loaded() before calling through either pointer.
    LibraryRows(const WCHAR* name, const char* count_export, const char* row_export) : module(LoadLibraryW(name))
    {
        rows = reinterpret_cast<int32_t (*)()>(GetProcAddress(module, count_export));
        row = reinterpret_cast<const Row* (*)(uint32_t)>(GetProcAddress(module, row_export));
    }
    // Gives back the load made in the constructor. Row pointers and the two function pointers must
    // not be used after this, and copying is deleted so that one load is never freed twice.
    ~LibraryRows() { FreeLibrary(module); }
    LibraryRows(const LibraryRows&) = delete;
    LibraryRows& operator=(const LibraryRows&) = delete;
    bool loaded() const { return rows && row; }

    HMODULE module;
    int32_t (*rows)() = nullptr;
    const Row* (*row)(uint32_t) = nullptr;
};

// The braces zero the whole record before the name goes in, and CustomNamesAndData relies on that
// when it expects m_Mixed to be 0 in a copy.
CustomFadeRec fade(const std::u16string& name)
{
    CustomFadeRec record{};
    CopyText(record.m_szName, name);
    return record;
}

PathTransitionRec path(const std::u16string& name)
{
    PathTransitionRec record{};
    CopyText(record.m_szName, name);
    return record;
}

CombineTransitionRec combine(const std::u16string& name)
{
    CombineTransitionRec record{};
    CopyText(record.m_szName, name);
    return record;
}

} // namespace

TEST(EffectCatalogue, WithoutLibrariesEveryListIsEmpty)
{
    CatalogueFolder folder;
    // Having no library at all is not a failure: InitEffect still returns 1, and the lists are
    // simply empty, without even a "None" entry.
    EXPECT_EQ(InitEffect(), 1);
    EXPECT_EQ(GetTransitionCount(), 0);
    EXPECT_EQ(GetTransitionName(0), nullptr);
    EXPECT_EQ(GetTransitionType(0), -1);
    EXPECT_EQ(CheckTransitionId(1), 0u);
    EXPECT_EQ(GetTextEntranceEffectCount(), 0);
    EXPECT_EQ(GetTextExitEffectCount(), 0);
    EXPECT_EQ(GetTextEmphasisEffectCount(), 0);
    EXPECT_EQ(GetTextEntranceEffectName(0), nullptr);
    EXPECT_EQ(GetTextExitEffectName(0), nullptr);
    EXPECT_EQ(GetTextEmphasisEffectName(0), nullptr);
    EXPECT_EQ(GetFilterCount(), 0);
    EXPECT_EQ(GetFilterName(0), nullptr);
    // The nines make the zeros below meaningful: GetFilterParaInfo returns 0 for an index outside
    // the list, yet it still overwrites all its outputs.
    int count = 9;
    int32_t description[4] = {9, 9, 9, 9};
    FilterRec defaults{7, {9, 9, 9, 9}};
    EXPECT_EQ(GetFilterParaInfo(0, &count, description, &defaults), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(description[3], 0);
    EXPECT_EQ(defaults.m_ID, 0);
    EXPECT_EQ(defaults.m_Param[0], 0);
    // With nothing loaded, each unload call reports FALSE instead of TRUE.
    EXPECT_EQ(UnloadTransitionLibrary(), FALSE);
    EXPECT_EQ(UnloadFilterLibrary(), FALSE);
    EXPECT_EQ(UnloadCaptionEffectLibrary(), FALSE);
}

TEST(EffectCatalogue, CaptionListsSortTheCaptionLibraryByKind)
{
    CatalogueFolder folder;
    folder.add(BuildProgramFolder() / "libGlyphwash.so", "libGlyphwash.so");
    ASSERT_EQ(InitEffect(), 1);

    // Comparing callback addresses further down works only because this load and the catalogue's
    // own load yield the same functions. The object is declared after the folder, so it is
    // released before the folder is destroyed.
    const LibraryRows<CaptionEffectInfo> library(u"Glyphwash.dll", "GetGlyphwashCount", "GetGlyphwashInfo");
    ASSERT_TRUE(library.loaded());
    const auto& rows = library.rows;
    const auto& row = library.row;
    // Ties a kind to the two accessors of its list, so one loop can check all three lists against
    // the same library rows.
    struct List {
        CaptionEffectKind kind;
        int (*count)();
        const CaptionEffectEntry* (*entry)(UINT);
    };
    const List lists[] = {
        {CaptionEffectKind::Entrance, GetTextEntranceEffectCount, GetTextEntranceEffectName},
        {CaptionEffectKind::Exit, GetTextExitEffectCount, GetTextExitEffectName},
        {CaptionEffectKind::Emphasis, GetTextEmphasisEffectCount, GetTextEmphasisEffectName},
    };
    for (const List& list : lists) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(list.kind)));
        // Starts at 1 because entry 0 is "None". Three matching rows would take entries 1, 2 and 3
        // and leave index at 4, which must then equal the list's count and be the first position
        // that returns null.
        UINT index = 1;
        for (int i = 0; i < rows(); ++i) {
            const CaptionEffectInfo* info = row(static_cast<uint32_t>(i));
            // Skipping a row does not advance index, so each list is expected to be dense and to
            // keep the library's order within its kind.
            if (info->Kind != list.kind)
                continue;
            SCOPED_TRACE(ToUtf8(info->Name));
            const CaptionEffectEntry* entry = list.entry(index++);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(NameText(entry->Name), NameText(info->Name));
            EXPECT_EQ(entry->Mode, info->Mode);
            EXPECT_EQ(entry->Callback.render, info->Callback.render);
        }
        // Each kind has effects in the library, so each list starts with "None".
        EXPECT_GT(index, 1u);
        EXPECT_EQ(list.count(), static_cast<int>(index));
        EXPECT_EQ(list.entry(index), nullptr);
        const CaptionEffectEntry* none = list.entry(0);
        EXPECT_EQ(NameText(none->Name), u"None");
        EXPECT_EQ(none->Mode, CaptionEffectMode::None);
        EXPECT_EQ(none->Callback.render, nullptr);
    }
    // Comes last because unloading empties the lists that the checks above read.
    EXPECT_EQ(UnloadCaptionEffectLibrary(), TRUE);
    EXPECT_EQ(GetTextEntranceEffectCount(), 0);
}

TEST(EffectCatalogue, FilterListCopiesThePictureFilterLibrary)
{
    CatalogueFolder folder;
    folder.add(BuildProgramFolder() / "libTintmill.so", "libTintmill.so");
    ASSERT_EQ(InitEffect(), 1);

    const LibraryRows<PictureFilterInfo> library(u"Tintmill.dll", "GetTintmillCount", "GetTintmillInfo");
    ASSERT_TRUE(library.loaded());
    const auto& rows = library.rows;
    const auto& row = library.row;
    ASSERT_GE(rows(), 7); // the editors rely on rows 0, 1 and 6
    // One more than the library's rows, for the "None" entry at identifier 0.
    ASSERT_EQ(GetFilterCount(), rows() + 1);
    EXPECT_EQ(NameText(GetFilterName(0)->Name), u"None");
    EXPECT_EQ(GetFilterName(0)->Apply, nullptr);
    EXPECT_EQ(GetFilterName(0)->ParamInfo, nullptr);
    for (UINT id = 1; id < static_cast<UINT>(GetFilterCount()); ++id) {
        SCOPED_TRACE("filter " + std::to_string(id));
        // Identifier 1 is library row 0, hence the shift by one.
        const PictureFilterInfo* info = row(id - 1);
        const PictureFilterEntry* entry = GetFilterName(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(NameText(entry->Name), NameText(info->Name));
        EXPECT_EQ(entry->Apply, info->Apply);
        EXPECT_EQ(entry->ParamInfo, info->ParamInfo);

        int32_t expected_count = 0;
        int32_t expected_description[4] = {};
        // Five values for at most four parameters: the comparison below starts at element 1 and
        // leaves element 0 out.
        int32_t expected_values[5] = {};
        info->ParamInfo(&expected_count, expected_description, expected_values);
        int count = -1;
        int32_t description[4] = {};
        FilterRec defaults{};
        EXPECT_EQ(GetFilterParaInfo(id, &count, description, &defaults), 1);
        EXPECT_EQ(count, expected_count);
        EXPECT_EQ(defaults.m_ID, static_cast<int>(id));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(description[k], expected_description[k]);
            // With a count of 2, m_Param[0] and m_Param[1] must hold expected_values[1] and [2],
            // while m_Param[2] and [3] must be 0.
            EXPECT_EQ(defaults.m_Param[k], k < count ? expected_values[k + 1] : 0);
        }
    }
    EXPECT_EQ(GetFilterName(static_cast<UINT>(GetFilterCount())), nullptr);
}

TEST(EffectCatalogue, OddCaptionAndFilterRows)
{
    CatalogueFolder folder;
    folder.addLibrariesFrom(FakeLibraryFolder("odd-rows"));
    InitEffect();
    // Entrance and emphasis rows only: the exit list does not even hold "None". Rows of another kind and rows
    // the library does not give are left out.
    EXPECT_EQ(GetTextExitEffectCount(), 0);
    EXPECT_EQ(GetTextExitEffectName(0), nullptr);
    // "None" plus the single entrance row. The emphasis list below holds 3 for the same reason:
    // "None", "Glow" and "Throb".
    ASSERT_EQ(GetTextEntranceEffectCount(), 2);
    EXPECT_EQ(NameText(GetTextEntranceEffectName(0)->Name), u"None");
    EXPECT_EQ(NameText(GetTextEntranceEffectName(1)->Name), u"Rise");
    ASSERT_EQ(GetTextEmphasisEffectCount(), 3);
    EXPECT_EQ(NameText(GetTextEmphasisEffectName(1)->Name), u"Glow");
    EXPECT_EQ(GetTextEmphasisEffectName(1)->Mode, CaptionEffectMode::Render);
    EXPECT_EQ(NameText(GetTextEmphasisEffectName(2)->Name), u"Throb");
    EXPECT_EQ(GetTextEmphasisEffectName(2)->Mode, CaptionEffectMode::Geometry);

    // A filter row the library does not give stays as an empty entry, so the later identifiers keep theirs.
    ASSERT_EQ(GetFilterCount(), 5);
    EXPECT_EQ(NameText(GetFilterName(2)->Name), u"");
    EXPECT_EQ(GetFilterName(2)->Apply, nullptr);
    EXPECT_EQ(NameText(GetFilterName(3)->Name), u"Greedy");
    // The expected result says only whether the index lies in the list: it is 1 even for an empty
    // row or a row without a parameter callback, and 0 for index 5. A library that claims nine
    // parameters is cut to the four that description and m_Param can hold.
    struct Case {
        const char* name;
        UINT index;
        int result;
        int count;
        int32_t description[4];
        int params[4];
    };
    const Case cases[] = {
        {"none", 0, 1, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"two parameters", 1, 1, 2, {100, 50, 0, 0}, {30, 70, 0, 0}},
        {"row not given", 2, 1, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"claims nine", 3, 1, 4, {100, 100, 100, 100}, {1, 2, 3, 4}},
        {"no parameter callback", 4, 1, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"beyond the list", 5, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Presetting everything to -1 shows that each output is written in each case. Even the
        // index beyond the list comes back in m_ID, so m_ID alone does not prove that the filter
        // exists.
        int count = -1;
        int32_t description[4] = {-1, -1, -1, -1};
        FilterRec defaults{-1, {-1, -1, -1, -1}};
        EXPECT_EQ(GetFilterParaInfo(c.index, &count, description, &defaults), c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(defaults.m_ID, static_cast<int>(c.index));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(description[k], c.description[k]);
            EXPECT_EQ(defaults.m_Param[k], c.params[k]);
        }
        // Every output pointer may be null, and the result does not change, so a caller can use
        // this form just to test an index.
        EXPECT_EQ(GetFilterParaInfo(c.index, nullptr, nullptr, nullptr), c.result);
    }

    UnInitEffect();
    EXPECT_EQ(GetTextEntranceEffectCount(), 0);
    EXPECT_EQ(GetTextEmphasisEffectCount(), 0);
    EXPECT_EQ(GetFilterCount(), 0);
    EXPECT_EQ(GetTransitionCount(), 0);
}

TEST(EffectCatalogue, TransitionListCopiesTheTransitionLibrary)
{
    CatalogueFolder folder;
    folder.add(BuildProgramFolder() / "libWipewerk.so", "libWipewerk.so");
    ASSERT_EQ(InitEffect(), 1);
    // 129 library rows plus "None", so the valid identifiers run from 0 to 129 and 130 is the
    // first one outside.
    ASSERT_EQ(GetTransitionCount(), 130);

    const TransitionEntry* none = GetTransitionName(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(NameText(none->Name), u"None");
    EXPECT_EQ(none->Kind, EffectKind::None);
    EXPECT_EQ(none->Callback.mask, nullptr);
    EXPECT_EQ(none->DefaultFade, 0u);

    // The rows as the library itself gives them.
    const LibraryRows<EffectInfo> library(u"Wipewerk.dll", "GetWipewerkCount", "GetWipewerkInfo");
    ASSERT_TRUE(library.loaded());
    const auto& row = library.row;
    for (UINT id = 1; id < 130; ++id) {
        SCOPED_TRACE("transition " + std::to_string(id));
        const EffectInfo* info = row(id - 1);
        const TransitionEntry* entry = GetTransitionName(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(NameText(entry->Name), NameText(info->name));
        EXPECT_EQ(entry->Kind, info->kind);
        EXPECT_EQ(entry->Callback.mask, info->callback.mask);
        EXPECT_EQ(entry->DefaultFade, info->defaultFade);
        EXPECT_EQ(GetTransitionType(id), static_cast<int>(info->kind));
        // A valid identifier comes back unchanged and an invalid one becomes 0, which is also the
        // identifier of "None".
        EXPECT_EQ(CheckTransitionId(id), id);
    }
    EXPECT_EQ(NameText(GetTransitionName(1)->Name), u"Fade");
    // The 99 tells a written kind from an untouched one: entry 61 sets it, while the failed lookup
    // of 130 leaves it alone. GetFilterParaInfo differs here, since it clears its outputs on
    // failure.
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

TEST(EffectCatalogue, OddTransitionRows)
{
    // The count is the whole list including "None", so 4 means three library rows, and 0 means
    // that not even "None" is added.
    struct Case {
        const char* name;
        std::filesystem::path library;
        int count;
    };
    const Case cases[] = {
        {"no rows", FakeLibrary("no-rows", "libWipewerk.so"), 0},
        {"no exports", BuildProgramFolder() / "libKX_Log.so", 0},
        {"odd rows", FakeLibrary("odd-rows", "libWipewerk.so"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueFolder folder;
        // Whatever file a case names, it is stored as libWipewerk.so, so the catalogue finds it in
        // place of the real transition library.
        folder.add(c.library, "libWipewerk.so");
        EXPECT_EQ(InitEffect(), 1);
        EXPECT_EQ(GetTransitionCount(), c.count);
        // A library that gave no rows leaves nothing to unload, even though its file was present.
        // For the odd rows, this call also drops the library before the next InitEffect below.
        EXPECT_EQ(UnloadTransitionLibrary(), c.count > 0 ? TRUE : FALSE);
    }

    CatalogueFolder folder;
    folder.add(FakeLibrary("odd-rows", "libWipewerk.so"), "libWipewerk.so");
    InitEffect();
    // A name that fills all 64 units keeps its first 63.
    EXPECT_EQ(NameText(GetTransitionName(1)->Name), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
    // A row the library does not give is an empty entry; the identifiers after it stay.
    const TransitionEntry* missing = GetTransitionName(2);
    // Kind None with an empty name marks a row that was not given; the real "None" entry at
    // identifier 0 carries its name.
    EXPECT_EQ(NameText(missing->Name), u"");
    EXPECT_EQ(missing->Kind, EffectKind::None);
    EXPECT_EQ(missing->Callback.mask, nullptr);
    EXPECT_EQ(NameText(GetTransitionName(3)->Name), u"Slide and fade");
    EXPECT_EQ(GetTransitionName(3)->DefaultFade, 1u);
}

// Four catalogue entries (T = 4), two path transitions, one combine and three custom fades.
class TransitionIdentifiers : public ::testing::Test {
protected:
    // InitEffect has to follow the folder setup, because T comes from the library it finds. The
    // records then fill slots from the start of each range without gaps, so a range's count is
    // also its next free slot.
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
    // checked is what CheckTransitionId returns, the identifier or 0. index is the position in one
    // continuous list, where each range follows the filled slots of the one before.
    struct Case {
        UINT id;
        UINT checked;
        int index;
    };
    // Catalogue identifiers map to id - 1, and path transitions start at T = 4. The second path
    // range at 2000 starts at 4 + 2 = 6, combines at 3000 start at 8, fades at 4000 start at 9,
    // and the second fade range at 5000 starts at 12.
    const Case cases[] = {
        {0, 0, -1},       {1, 1, 0},     {3, 3, 2},       {4, 0, 3},        {999, 0, 998},        {1000, 1000, 4},
        {1001, 1001, 5},  {1002, 0, 6},  {1500, 0, 504},  {2000, 2000, 6},  {2001, 2001, 7},      {2002, 0, 8},
        {3000, 3000, 8},  {3001, 0, 9},  {4000, 4000, 9}, {4002, 4002, 11}, {4003, 0, 12},        {5000, 5000, 12},
        {5002, 5002, 14}, {5003, 0, 15}, {5999, 0, 1011}, {6000, 0, -1},    {0xFFFFFFFFu, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        EXPECT_EQ(CheckTransitionId(c.id), c.checked);
        // The conversion does not check that a slot is filled: 1002 gives 6, the same index as
        // 2000. An index is therefore unambiguous only for an identifier that CheckTransitionId
        // accepts.
        EXPECT_EQ(ConvertTransitionIdToIndex(c.id), c.index);
    }
    // Index T - 1 belongs to no entry and still maps to T.
    const int ids[] = {1, 2, 3, 4, 1000, 1001, 2000, 2001, 3000, 4000, 4001, 4002, 5000, 5001, 5002, -1, -1};
    // The reverse direction does respect the filled counts, so indexes 15 and 16, past the last
    // fade, give -1.
    for (UINT index = 0; index < std::size(ids); ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ(ConvertTransitionIndexToId(index), ids[index]);
    }
}

TEST_F(TransitionIdentifiers, CustomNamesAndData)
{
    // The three saved fades are counted in both the "In" and the "Out" list, and so are the two
    // paths: each record serves two identifier ranges.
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
    EXPECT_EQ(NameText(fade_out), u"Fade 1 (Fade Out)");
    const WCHAR* path_out = GetPathOutTransitionName(0);
    EXPECT_EQ(path_out, fade_out);
    // Read through the older pointer on purpose: the second call has replaced the fade text. A
    // caller that needs both names must copy the first before asking for the second.
    EXPECT_EQ(NameText(fade_out), u"Path 0 2");

    // A longer text is cut to 63 units.
    const CustomFadeRec long_name = fade(std::u16string(60, u'x'));
    // 4003 is the first free fade slot, so the save raises the count to 4 and makes name index 3
    // valid. The 60 letters leave room for three units of the suffix, " (F".
    ASSERT_TRUE(SaveCustomFadeTransitionData(4003, &long_name));
    EXPECT_EQ(NameText(GetCustomFadeOutTransitionName(3)), std::u16string(60, u'x') + u" (F");

    CustomFadeRec fade_copy{};
    // The saved record has m_Mixed at 0, so seeing 77 replaced shows that the copy covers more
    // than the name.
    fade_copy.m_Mixed = 77;
    EXPECT_EQ(GetCustomFadeTransitionData(&fade_copy, 4001), &fade_copy);
    EXPECT_EQ(NameText(fade_copy.m_szName), u"Fade 1");
    EXPECT_EQ(fade_copy.m_Mixed, 0u);
    PathTransitionRec path_copy{};
    EXPECT_EQ(GetPathTransitionData(&path_copy, 1001), &path_copy);
    EXPECT_EQ(NameText(path_copy.m_szName), u"Path 1");
    CombineTransitionRec combine_copy{};
    EXPECT_EQ(GetCombineTransitionData(&combine_copy, 3000), &combine_copy);
    EXPECT_EQ(NameText(combine_copy.m_szName), u"Mixed");

    // Outside the filled slots there is nothing to copy, and the destination stays as it was.
    const UINT unfilled_fades[] = {4004, 3999, 5000, 0};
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

    // A new identifier is the start of the range plus its count: 4000 + 4 after the extra save
    // above, 3000 + 1 and 1000 + 2.
    EXPECT_EQ(GetNewCustomFadeTransitionDataId(), 4004);
    EXPECT_EQ(GetNewCombineTransitionDataId(), 3001);
    EXPECT_EQ(GetNewPathTransitionDataId(), 1002);
}

TEST_F(TransitionIdentifiers, FullTablesHaveNoNewIdentifier)
{
    // Saving the last slot raises the count over the slots between.
    const CustomFadeRec last_fade = fade(u"Last");
    // 4255 is slot 255, so the count becomes 256. New identifiers follow from the count, not from
    // a search for gaps, so none is left although this test never wrote slots 3 to 254.
    ASSERT_TRUE(SaveCustomFadeTransitionData(4255, &last_fade));
    EXPECT_EQ(GetCustomFadeInTransitionCount(), 256);
    EXPECT_EQ(GetNewCustomFadeTransitionDataId(), -1);
    const CombineTransitionRec last_combine = combine(u"Last");
    ASSERT_TRUE(SaveCombineTransitionData(3255, &last_combine));
    EXPECT_EQ(GetNewCombineTransitionDataId(), -1);
    const PathTransitionRec last_path = path(u"Last");
    ASSERT_TRUE(SavePathTransitionData(1255, &last_path));
    EXPECT_EQ(GetNewPathTransitionDataId(), -1);
    // The "Out" range has the same 256 slots, which makes 5000 + 255 its last valid identifier.
    EXPECT_EQ(CheckTransitionId(5255), 5255u);
    EXPECT_EQ(CheckTransitionId(5256), 0u);
}
