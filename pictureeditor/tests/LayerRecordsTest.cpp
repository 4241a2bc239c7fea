/*
 * Pins the byte layout of the text record and checks its conversion to a drawing block and back.
 * The way back is no full inverse: caption length, both alignments, the second colour and the text
 * type return as zero, though the record set them.
 */
#include <pictureeditor/LayerRecords.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

// A moved field stops the build here. The caption takes 512 units of 2 bytes, hence 1024; each
// rectangle takes 16 bytes, so 1036 leads to 1052 and then 1068.
static_assert(sizeof(PictureTextRec) == 1380);
static_assert(offsetof(PictureTextRec, m_CaptionLength) == 1024 && offsetof(PictureTextRec, m_Rect) == 1036);
static_assert(offsetof(PictureTextRec, m_RectEx) == 1052 && offsetof(PictureTextRec, m_Font) == 1068);
static_assert(offsetof(PictureTextRec, m_Font.m_Size) == 1196 && offsetof(PictureTextRec, m_Font.m_Color2) == 1208);
static_assert(offsetof(PictureTextRec, m_IsShadow) == 1212 && offsetof(PictureTextRec, m_IsHalation) == 1236);
static_assert(offsetof(PictureTextRec, m_TextType) == 1248 && offsetof(PictureTextRec, m_Id) == 1252);

TEST(LayerRecords, RecordAndBlockConvert)
{
    PictureTextRec record{};
    std::fill(std::begin(record.m_Caption), std::end(record.m_Caption), u'x'); // no terminating zero
    // Copies 11 units without a terminator; the zero after them comes from the record's value
    // initialisation.
    std::copy_n(u"DejaVu Sans", 11, record.m_Font.m_Name);
    // Disagrees with the 512 filled units on purpose: the block's text still runs to the end of
    // the field.
    record.m_CaptionLength = 7;
    record.m_Alignment = 2;
    record.m_LineAlignment = 1;
    record.m_Font.m_Size = 12.7f;
    record.m_Font.m_Color = 0x500000FFu;
    record.m_Font.m_Style = 3;
    record.m_Font.m_Color2 = 0x12345678u;
    record.m_IsShadow = -1;
    record.m_ShadowColor = 0xFF000000u;
    record.m_ShadowOpacity = 20;
    record.m_ShadowFaintness = 10;
    record.m_ShadowOffsetX = 3;
    record.m_ShadowOffsetY = -4;
    record.m_IsHalation = 0;
    record.m_Halation = 5;
    record.m_HalationColor = 0xFF00FF00u;
    record.m_TextType = 2;

    const TextDrawRec block = BlockFromRecord(record);
    EXPECT_EQ(block.Size, 12) << "truncated";
    EXPECT_EQ(block.GlowStrength, 0) << "no glow without IsHalation";
    EXPECT_EQ(block.Text[510], u'x');
    EXPECT_EQ(block.Text[511], u'x');
    EXPECT_EQ(block.Text[512], 0) << "the caption is read to its field's end only";
    EXPECT_EQ(block.ShadowOffsetY, -4);
    EXPECT_EQ(block.ShadowSoftness, 10);

    // The 512 units leave no room for a terminator, so the last one gives way to the zero.
    const PictureTextRec back = RecordFromBlock(block);
    EXPECT_EQ(back.m_Caption[511], 0) << "a text always ends with a zero";
    EXPECT_EQ(back.m_CaptionLength, 0);
    EXPECT_EQ(back.m_Alignment, 0);
    EXPECT_EQ(back.m_LineAlignment, 0);
    EXPECT_EQ(back.m_Font.m_Color2, 0u);
    EXPECT_EQ(back.m_TextType, 0);
    EXPECT_EQ(back.m_IsHalation, 0);
    EXPECT_EQ(back.m_Halation, 0);
    EXPECT_EQ(back.m_Font.m_Size, 12.0f);
    EXPECT_EQ(back.m_Font.m_Color, 0x500000FFu);
    EXPECT_EQ(back.m_IsShadow, -1);
    EXPECT_EQ(std::u16string(back.m_Font.m_Name), u"DejaVu Sans");

    // The block has no separate flag in these checks: a strength of 5 comes back as m_IsHalation
    // 1.
    record.m_IsHalation = 1;
    EXPECT_EQ(BlockFromRecord(record).GlowStrength, 5);
    EXPECT_EQ(RecordFromBlock(BlockFromRecord(record)).m_IsHalation, 1);
    // An int cannot hold this value and converting it would be undefined, so the limit must apply
    // before the conversion.
    record.m_Font.m_Size = 1e30f;
    EXPECT_EQ(BlockFromRecord(record).Size, 100000) << "a corrupt size stays in range";
}
