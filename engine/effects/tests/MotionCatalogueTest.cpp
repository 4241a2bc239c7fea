/*
 * Checks the motion table, which joins 23 built-in motions at identifiers 0 to 22 with designed
 * ones at 100 to 299. The fixture initialises the catalogue without adding any library and saves
 * two designed motions; the tests then read names and records back, convert between identifiers
 * and list indexes, and finally fill the table. Lookups of unfilled slots are checked to leave the
 * caller's record untouched.
 */
#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>

#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Exact comparison works because the expected fractions, such as 0.0625 = 1/16, have exact float
// values. Failures are reported at these lines, so callers add a SCOPED_TRACE to show which motion
// was meant.
void expectRect(const EffectRect& actual, const EffectRect& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.w, expected.w);
    EXPECT_EQ(actual.h, expected.h);
}

// The catalogue with two designed motions, 100 and 101.
class Motions : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEffect();
        // Filling from 100 upwards without a gap matters to the tests below, which expect the
        // count to be 2 and the next free identifier to be 102.
        for (UINT id = 100; id < 102; ++id) {
            MotionRec motion{};
            motion.m_ID = id;
            CopyText(motion.m_szName, u"Designed " + ToUtf16(std::to_string(id)));
            motion.m_Type = 2;
            ASSERT_TRUE(SaveMotionInfomation(id, &motion));
        }
    }

    CatalogueFolder m_folder;
    LogCapture m_log;
};

} // namespace

TEST_F(Motions, BuiltInMotions)
{
    EXPECT_EQ(GetMotionIntramuralCount(), 23);
    for (UINT id = 0; id < 23; ++id) {
        SCOPED_TRACE("motion " + std::to_string(id));
        MotionRec motion{};
        ASSERT_EQ(GetMotionInfomation(&motion, id), &motion);
        EXPECT_EQ(motion.m_ID, id);
        // Type 0 is "None", type 1 covers motions 1 to 20, and type 5 covers the two rotating
        // ones, 21 and 22.
        EXPECT_EQ(motion.m_Type, id == 0 ? 0u : id < 21 ? 1u : 5u);
        expectRect(motion.ctrl1, {0, 0, 0, 0});
        expectRect(motion.ctrl3, {0, 0, 0, 0});
    }
    struct Case {
        UINT id;
        const char16_t* name;
        EffectRect from;
        EffectRect to;
        float angle;
    };
    // Motion 22 is 21 played backwards: from and to are swapped and the angle changes sign.
    const Case cases[] = {
        {0, u"None", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {1, u"Zoom In", {0, 0, 0, 0}, {0.0625f, 0.0625f, -0.125f, -0.125f}, 0},
        {3, u"Left To Right", {0.125f, 0.0625f, -0.125f, -0.125f}, {0.0625f, 0.0625f, -0.125f, -0.125f}, 0},
        {10, u"Left&Bottom To Right&Top", {0.125f, 0, -0.125f, -0.125f}, {0.0625f, 0.0625f, -0.125f, -0.125f}, 0},
        {11, u"Zoom In 2", {-0.0625f, -0.0625f, 0.125f, 0.125f}, {0, 0, 0, 0}, 0},
        {20, u"Left&Bottom To Right&Top 2", {0.125f, -0.125f, 0, 0}, {0, 0, 0, 0}, 0},
        {21, u"Rotato & Zoom in", {0.0625f, 0.0625f, -0.125f, -0.125f}, {0.125f, 0.125f, -0.25f, -0.25f}, 22.25f},
        {22, u"Rotato & Zoom Out", {0.125f, 0.125f, -0.25f, -0.25f}, {0.0625f, 0.0625f, -0.125f, -0.125f}, -22.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        MotionRec motion{};
        GetMotionInfomation(&motion, c.id);
        EXPECT_EQ(NameText(motion.m_szName), c.name);
        EXPECT_EQ(NameText(GetMotionName(c.id)), c.name);
        expectRect(motion.from, c.from);
        expectRect(motion.to, c.to);
        // The angle is kept in the x field of ctrl2; the other three fields stay 0, as does x for
        // motions that do not rotate.
        expectRect(motion.ctrl2, {c.angle, 0, 0, 0});
    }
}

TEST_F(Motions, NamesAndCopies)
{
    EXPECT_EQ(GetMotionCustomCount(), 2);
    EXPECT_EQ(NameText(GetMotionName(101)), u"Designed 101");
    // An unfilled slot gives an empty name, while an identifier past the table gives an error
    // text, matched here exactly as the function spells it.
    EXPECT_EQ(NameText(GetMotionName(50)), u"");
    EXPECT_EQ(NameText(GetMotionName(102)), u"");
    EXPECT_EQ(NameText(GetMotionName(300)), u"Ivaild Parameter");

    MotionRec motion{};
    ASSERT_EQ(GetMotionInfomation(&motion, 101), &motion);
    EXPECT_EQ(motion.m_ID, 101u);
    EXPECT_EQ(motion.m_Type, 2u);
    // Slots without a motion have nothing to copy; the destination stays.
    const UINT unfilled[] = {23, 50, 99, 102, 299, 300, 0xFFFFFFFFu};
    for (UINT id : unfilled) {
        SCOPED_TRACE("motion " + std::to_string(id));
        motion.m_Type = 9;
        EXPECT_EQ(GetMotionInfomation(&motion, id), nullptr);
        EXPECT_EQ(motion.m_Type, 9u);
    }
    EXPECT_EQ(GetMotionInfomation(nullptr, 1), nullptr);
}

TEST_F(Motions, IdentifiersAndIndexes)
{
    struct Case {
        UINT id;
        UINT checked;
        int index;
    };
    // Built-in motions map to id - 1 and designed ones to 22 + (id - 100), so 101 gives 23.
    // Unfilled identifiers are converted too, and 23 shares index 22 with 100, so check an
    // identifier before using its index.
    const Case cases[] = {
        {0, 0, -1},     {1, 1, 0},      {22, 22, 21}, {23, 0, 22},   {99, 0, 98},
        {100, 100, 22}, {101, 101, 23}, {102, 0, 24}, {299, 0, 221}, {300, 0, 222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("motion " + std::to_string(c.id));
        EXPECT_EQ(CheckMotionId(c.id), c.checked);
        EXPECT_EQ(ConvertMotionIdToIndex(c.id), c.index);
    }
    // Index 221 gives 299 although that slot is empty: unlike the transition conversion, this one
    // does not stop at the filled count.
    const int ids[][2] = {{0, 1}, {21, 22}, {22, 100}, {23, 101}, {221, 299}};
    for (const auto& pair : ids) {
        SCOPED_TRACE("index " + std::to_string(pair[0]));
        EXPECT_EQ(ConvertMotionIndexToId(static_cast<UINT>(pair[0])), pair[1]);
    }
}

TEST_F(Motions, NewIdentifierUntilTheTableIsFull)
{
    EXPECT_EQ(GetNewMotionInfomationId(), 102);
    MotionRec last{};
    last.m_ID = 299;
    ASSERT_TRUE(SaveMotionInfomation(299, &last));
    // Saving slot 299 raises the count to 299 - 100 + 1 = 200, gaps included, so no new identifier
    // is offered even though this test never saved 102 to 298.
    EXPECT_EQ(GetMotionCustomCount(), 200);
    EXPECT_EQ(GetNewMotionInfomationId(), -1);
}
