// The catalogue as its callers see it: rows, names and the parameter descriptions.
#include "TintmillTestSupport.h"

#include <array>

namespace {

struct RowCase {
    const char16_t* name;
    int32_t count;
    std::array<int32_t, 4> defaults;
};

// Rows 0, 1 and 6 are the ones the editors fix; the rest may only ever be appended to.
constexpr std::array<RowCase, 13> kRows = {{
    {u"Brightness and Contrast", 2, {50, 50, 0, 0}},
    {u"Color", 3, {50, 50, 50, 0}},
    {u"Sepia", 1, {100, 0, 0, 0}},
    {u"Blur", 1, {3, 0, 0, 0}},
    {u"Sharpen", 1, {50, 0, 0, 0}},
    {u"Emboss", 1, {50, 0, 0, 0}},
    {u"Negative", 0, {0, 0, 0, 0}},
    {u"Mosaic", 1, {10, 0, 0, 0}},
    {u"Posterize", 1, {4, 0, 0, 0}},
    {u"Vignette", 1, {50, 0, 0, 0}},
    {u"Old Photo", 1, {50, 0, 0, 0}},
    {u"Hue", 1, {50, 0, 0, 0}},
    {u"Color Balance", 3, {50, 50, 50, 0}},
}};

using Catalogue = TintmillLibrary;

TEST_F(Catalogue, ListsEveryRowWithNameCallbacksAndParameters)
{
    ASSERT_EQ(m_count(), int32_t(kRows.size()));
    for (uint32_t index = 0; index < kRows.size(); ++index) {
        const RowCase& expected = kRows[index];
        SCOPED_TRACE("row " + std::to_string(index) + " " + Utf8(expected.name));
        const PictureFilterInfo* row = m_info(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::u16string(row->Name), std::u16string(expected.name));
        for (size_t i = std::char_traits<char16_t>::length(row->Name); i < 64; ++i)
            EXPECT_EQ(row->Name[i], u'\0') << "after the name at " << i;
        ASSERT_NE(row->Apply, nullptr);
        ASSERT_NE(row->ParamInfo, nullptr);

        // The outputs start dirty, as the callers' locals may.
        int32_t count = -7;
        int32_t description[4] = {-7, -7, -7, -7};
        int32_t values[5] = {-7, -7, -7, -7, -7};
        row->ParamInfo(&count, description, values);
        EXPECT_EQ(count, expected.count);
        EXPECT_EQ(values[0], -7) << "values[0] is not the library's";
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(description[k], k < expected.count ? 100 : 0) << "range of parameter " << k;
            EXPECT_EQ(values[k + 1], expected.defaults[size_t(k)]) << "default of parameter " << k;
        }
        // The engine may ask without a count or a description block.
        row->ParamInfo(nullptr, nullptr, values);
        row->ParamInfo(&count, nullptr, nullptr);
    }
}

TEST_F(Catalogue, GivesNullPastTheLastRow)
{
    EXPECT_EQ(Utf8(m_info(12)->Name), "Color Balance");
    EXPECT_EQ(m_info(13), nullptr);
    EXPECT_EQ(m_info(0xFFFFFFFFu), nullptr);
}

} // namespace
