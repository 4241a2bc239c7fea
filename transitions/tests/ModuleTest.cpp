// The catalogue as the engine sees it: loaded by name from the program folder and walked row by row.
#include <transitions/Wipewerk.h>

#include <platform/d3d9/D3D9Testing.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// Loads the catalogue library at run time and compares its rows with a hand-kept table, where a
// name's position is its row number. The fixture opens the library and looks up the count and row
// functions for each test, then frees it, so row pointers and function addresses must not outlive
// the test. Row ranges carry meaning throughout: 0 to 59 are masks, 60 to 71 slides, 72 to 97
// two-dimensional frame effects and 98 to 128 Direct3D ones. Inserting or moving a name therefore
// also means changing the index limits in the helpers and tests.
constexpr std::array<const char16_t*, 129> kNames = {
    u"Fade",
    u"Down",
    u"Fade Down",
    u"Smooth Down",
    u"In",
    u"Fade In",
    u"Smooth In",
    u"Out",
    u"Fade Out",
    u"Smooth Out",
    u"Rect In",
    u"Fade Rect In",
    u"Smooth Rect In",
    u"Rect Out",
    u"Fade Rect Out",
    u"Smooth Rect Out",
    u"Diagonal",
    u"Fade Diagonal",
    u"Smooth Diagonal",
    u"Diagonal In",
    u"Fade Diagonal In",
    u"Smooth Diagonal In",
    u"Diagonal Out",
    u"Fade Diagonal Out",
    u"Smooth Diagonal Out",
    u"Diamond In",
    u"Fade Diamond In",
    u"Smooth Diamond In",
    u"Diamond Out",
    u"Diamond Fade Out",
    u"Smooth Diamond Out",
    u"Circle",
    u"Fade Circle",
    u"Smooth Circle",
    u"Circle In",
    u"Fade Circle In",
    u"Smooth Circle In",
    u"Circle Out",
    u"Fade Circle Out",
    u"Smooth Circle Out",
    u"Cross In",
    u"Fade Cross In",
    u"Smooth Cross In",
    u"Cross Out",
    u"Fade Cross Out",
    u"Smooth Cross Out",
    u"Rotate",
    u"Fade Rotate",
    u"Smooth Rotate",
    u"Stream",
    u"Fade Stream",
    u"Smooth Stream",
    u"Pixel",
    u"Fade Pixel",
    u"Smooth Pixel",
    u"Interlace",
    u"Fade Interlace",
    u"Smooth Interlace",
    u"Pixel Line",
    u"Plasma",
    u"Slide",
    u"Slide Zoom Out & Fade",
    u"Slide Zoom In",
    u"Slide Crush In",
    u"Slide Corner Crush In",
    u"Slide Corner",
    u"Slide 1",
    u"Slide Zoom In & Fade 1",
    u"Slide Zoom Out 1",
    u"Slide Crush In 1",
    u"Slide Corner Crush In 1",
    u"Slide Corner 1",
    u"Push",
    u"Slide Interlace",
    u"Page",
    u"Rotate In",
    u"Rotate Out",
    u"Rotate In 2",
    u"Rotate Out 2",
    u"Roll Rect Out",
    u"Roll Rect In",
    u"Roll Star In",
    u"Roll Star Out",
    u"Rotate Zoom In",
    u"Rotate Zoom Out",
    u"Open Door",
    u"Close Door",
    u"Open Two Door",
    u"Close Two Door",
    u"Rotate Door",
    u"Overturn",
    u"Bar2",
    u"Fly In",
    u"Canvas",
    u"Four Cross",
    u"Blur",
    u"Bar",
    u"BarnDoor",
    u"3D Rotate",
    u"3D Rotate Horizontal",
    u"3D Rotate 3",
    u"3D Rotate 4",
    u"3D Rotate 5",
    u"3D Open Door",
    u"3D Open Two Door",
    u"3D Cube",
    u"3D Cube2",
    u"3D Cube Fly Out",
    u"3D Cube Fly In",
    u"3D Cube And Door",
    u"3D Cube Fly3",
    u"3D Plane Fly Out",
    u"3D Plane Fly In",
    u"3D Plane Fly3",
    u"3D Fly",
    u"3D Static Disslove",
    u"3D Crunch",
    u"3D Speed Crunch",
    u"3D Swirl",
    u"3D Warp",
    u"3D Warp Disslove",
    u"3D Melt",
    u"3D Rotate In",
    u"3D Fly In",
    u"3D Water",
    u"3D Cell Fly Out",
    u"3D Cell Rotate",
    u"3D Cell Rotate2",
    u"3D Cell Fly In",
};

using GetCountFn = int32_t (*)();
using GetInfoFn = const EffectInfo* (*)(uint32_t);

// The library loaded the way the engine loads it, by its Windows name.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryW(u"Wipewerk.dll");
        // A fatal failure here makes GoogleTest skip the test body, so the tests use both function
        // pointers without checking them again.
        ASSERT_NE(m_module, nullptr) << "libWipewerk.so not found in the program folder";
        m_count = reinterpret_cast<GetCountFn>(GetProcAddress(m_module, "GetWipewerkCount"));
        m_info = reinterpret_cast<GetInfoFn>(GetProcAddress(m_module, "GetWipewerkInfo"));
        ASSERT_NE(m_count, nullptr);
        ASSERT_NE(m_info, nullptr);
    }
    void TearDown() override
    {
        // TearDown still runs after a failed SetUp, when the module may be null.
        if (m_module)
            FreeLibrary(m_module);
    }

    HMODULE m_module = nullptr;
    GetCountFn m_count = nullptr;
    GetInfoFn m_info = nullptr;
};

// The kind follows from the row's position alone: 59 is still a mask, 60 to 65 slide in, 66 to 71
// slide out, and everything from 72 on is a frame effect, two-dimensional or Direct3D alike.
EffectKind ExpectedKind(uint32_t index)
{
    if (index < 60)
        return EffectKind::Mask;
    if (index < 66)
        return EffectKind::SlideIn;
    if (index < 72)
        return EffectKind::SlideOut;
    return EffectKind::FrameEffect;
}

// Narrows each UTF-16 unit to one char up to the terminator, which gives valid UTF-8 only for
// ASCII. The names in the table are all ASCII; one with an accent would come out garbled.
std::string Utf8Name(const char16_t* name)
{
    std::string text;
    for (; *name; ++name)
        text += static_cast<char>(*name);
    return text;
}

} // namespace

TEST_F(Catalogue, ListsEveryRowWithItsNameKindAndFlag)
{
    ASSERT_EQ(m_count(), 129);
    for (uint32_t index = 0; index < 129; ++index) {
        SCOPED_TRACE("row " + std::to_string(index) + " " + Utf8Name(kNames[index]));
        const EffectInfo* row = m_info(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::u16string(row->name), std::u16string(kNames[index]));
        const size_t length = std::char_traits<char16_t>::length(row->name);
        // Fewer than 64 units leaves room for at least one terminator, and the loop below then
        // requires zeros from there to unit 63.
        ASSERT_LT(length, 64u);
        for (size_t i = length; i < 64; ++i)
            EXPECT_EQ(row->name[i], u'\0') << "byte after the name at " << i;
        EXPECT_EQ(row->kind, ExpectedKind(index));
        // Only the two "& Fade" slides have the flag set: row 61 and its slide-out partner, row
        // 67.
        EXPECT_EQ(row->defaultFade, (index == 61 || index == 67) ? 1u : 0u);
        EXPECT_EQ(row->reserved[0], 0u);
        EXPECT_EQ(row->reserved[1], 0u);
        // Every row draws now.
        EXPECT_NE(row->callback.mask, nullptr);
    }
}

TEST_F(Catalogue, SlideOutRowsShareTheSlideInCallbacks)
{
    for (uint32_t index = 60; index < 66; ++index) {
        SCOPED_TRACE(Utf8Name(kNames[index]));
        // Each slide-out row sits six after its slide-in partner, so 60 pairs with 66 and 65 with
        // 71. A shared callback leaves the row's kind to tell the two apart.
        EXPECT_EQ(m_info(index)->callback.slide, m_info(index + 6)->callback.slide);
        for (uint32_t other = 60; other < 66; ++other) {
            if (other != index) {
                EXPECT_NE(m_info(index)->callback.slide, m_info(other)->callback.slide);
            }
        }
    }
}

TEST_F(Catalogue, GivesNullPastTheLastRow)
{
    EXPECT_EQ(Utf8Name(m_info(128)->name), "3D Cell Fly In");
    EXPECT_EQ(m_info(129), nullptr);
    // The largest index would be -1 if taken as signed and would slip past a plain upper-bound
    // check.
    EXPECT_EQ(m_info(0xFFFFFFFFu), nullptr);
}

TEST_F(Catalogue, MaskRowsHaveDistinctCallbacks)
{
    for (uint32_t index = 0; index < 60; ++index) {
        for (uint32_t other = index + 1; other < 60; ++other)
            EXPECT_NE(m_info(index)->callback.mask, m_info(other)->callback.mask) << index << " and " << other;
    }
}

TEST_F(Catalogue, TwoDimensionalRowsHaveDistinctCallbacks)
{
    // Stops before row 98, so the Direct3D rows are not compared with one another.
    for (uint32_t index = 72; index < 98; ++index) {
        for (uint32_t other = index + 1; other < 98; ++other)
            EXPECT_NE(m_info(index)->callback.frame, m_info(other)->callback.frame) << index << " and " << other;
    }
}

TEST_F(Catalogue, PreparesDevicesAheadOnlyForTheDirect3DRowsAndReleasesThem)
{
    using PrepareFn = void (*)(uint32_t, int32_t, int32_t);
    using ReleaseFn = void (*)();
    const auto prepare = reinterpret_cast<PrepareFn>(GetProcAddress(m_module, "PrepareWipewerkFrames"));
    const auto release = reinterpret_cast<ReleaseFn>(GetProcAddress(m_module, "ReleaseWipewerkFrames"));
    ASSERT_NE(prepare, nullptr);
    ASSERT_NE(release, nullptr);
    // Counts are compared with this starting value rather than zero, so objects already alive do
    // not matter.
    const int baseline = d3d9_testing::LiveObjectCount();
    // One index from each group that must create nothing: a mask, a slide, the last
    // two-dimensional row and the first index past the end.
    for (const uint32_t index : {0u, 60u, 97u, 129u}) {
        prepare(index, 64, 48);
        EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline) << "row " << index;
    }
    // Row 98 is the first Direct3D row, right after the 97 that left the count alone.
    prepare(98, 64, 48);
    const int prepared = d3d9_testing::LiveObjectCount();
    EXPECT_GT(prepared, baseline);
    // The same size again keeps the device there; the last row of the catalogue takes it as well.
    prepare(128, 64, 48);
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), prepared);
    release();
    EXPECT_EQ(d3d9_testing::LiveObjectCount(), baseline);
}
