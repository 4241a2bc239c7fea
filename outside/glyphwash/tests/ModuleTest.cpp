// The catalogue as the engine sees it: every row's name, kind, mode and callback.
#include "GlyphwashTestSupport.h"

#include <array>

namespace {

// Checks the catalogue that the loaded library hands out against a fixed table, position by
// position. The base fixture loads the library before each test and fills m_count and m_info,
// through which both tests read. The first test settles the count and then compares row by row;
// the second probes the indexes around and beyond the end.
struct RowCase {
    const char16_t* name;
    CaptionEffectKind kind;
    CaptionEffectMode mode;
};

constexpr auto kEntrance = CaptionEffectKind::Entrance;
constexpr auto kExit = CaptionEffectKind::Exit;
constexpr auto kEmphasis = CaptionEffectKind::Emphasis;
constexpr auto kGeometry = CaptionEffectMode::Geometry;
constexpr auto kRender = CaptionEffectMode::Render;

// Captions store positions within a kind: this order is what stored projects mean.
constexpr std::array<RowCase, 19> kRows = {{
    {u"Fade In", kEntrance, kGeometry},
    {u"Fly In From Left", kEntrance, kGeometry},
    {u"Fly In From Top", kEntrance, kGeometry},
    {u"Fly In From Right", kEntrance, kGeometry},
    {u"Fly In From Bottom", kEntrance, kGeometry},
    {u"Zoom In", kEntrance, kRender},
    {u"Typewriter", kEntrance, kRender},
    {u"Wipe In", kEntrance, kRender},
    {u"Fade Out", kExit, kGeometry},
    {u"Fly Out To Left", kExit, kGeometry},
    {u"Fly Out To Top", kExit, kGeometry},
    {u"Fly Out To Right", kExit, kGeometry},
    {u"Fly Out To Bottom", kExit, kGeometry},
    {u"Zoom Out", kExit, kRender},
    {u"Wipe Out", kExit, kRender},
    {u"Blink", kEmphasis, kGeometry},
    {u"Shake", kEmphasis, kGeometry},
    {u"Pulse", kEmphasis, kRender},
    {u"Color Cycle", kEmphasis, kGeometry},
}};

using Catalogue = GlyphwashLibrary;

TEST_F(Catalogue, ListsEveryRowWithItsKindModeAndCallback)
{
    // Fatal on purpose: with a differing count the loop below would compare shifted rows or ask
    // for rows that do not exist.
    ASSERT_EQ(m_count(), int32_t(kRows.size()));
    for (uint32_t index = 0; index < kRows.size(); ++index) {
        SCOPED_TRACE("row " + std::to_string(index) + " " + Utf8(kRows[index].name));
        const CaptionEffectInfo* row = m_info(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::u16string(row->Name), std::u16string(kRows[index].name));
        // The rest of the 64 characters must be zero, terminator included: for "Blink" that is 5
        // to 63.
        for (size_t i = std::char_traits<char16_t>::length(row->Name); i < 64; ++i)
            EXPECT_EQ(row->Name[i], u'\0') << "after the name at " << i;
        EXPECT_EQ(row->Kind, kRows[index].kind);
        EXPECT_EQ(row->Mode, kRows[index].mode);
        EXPECT_NE(row->Callback.geometry, nullptr);
    }
}

TEST_F(Catalogue, GivesNullPastTheLastRow)
{
    EXPECT_EQ(Utf8(m_info(18)->Name), "Color Cycle");
    EXPECT_EQ(m_info(19), nullptr);
    // The largest index is -1 when taken as signed, so a bounds check in signed arithmetic would
    // let it through.
    EXPECT_EQ(m_info(0xFFFFFFFFu), nullptr);
}

} // namespace
