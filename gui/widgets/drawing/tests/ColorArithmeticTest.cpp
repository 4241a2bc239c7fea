// The colour arithmetic in hue, saturation and lightness, and the small text and rectangle helpers.
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TRegistry.h>

#include <gtest/gtest.h>

namespace {

// A colour with its expected hue, saturation and lightness on a scale reaching 240, where the
// primaries lie 80 hue steps apart.
struct HslCase {
    TColor color;
    int h, s, l;
};

// Greys must come out with hue and saturation 0. For clBtnFace the largest and smallest channels
// are 212 and 200, so its lightness is 412 / 510 * 240, which rounds to 194.
TEST(ColorArithmetic, ColorToHslTakesRgbOrSystemColours)
{
    const HslCase cases[] = {
        {clBlack, 0, 0, 0},     {clWhite, 0, 0, 240},     {clRed, 0, 240, 120},
        {clLime, 80, 240, 120}, {clBlue, 160, 240, 120},  {clGray, 0, 0, 120},
        {clMaroon, 0, 240, 60}, {clBtnFace, 27, 29, 194}, // D4D0C8 from the system colour table
    };
    for (const HslCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        BYTE h, s, l;
        ColorToHSL(c.color, h, s, l);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(ColorHue(c.color), c.h);
    }
}

// The way back is not an exact inverse: clLime has hue 80, but 80 / 239 is slightly over a third,
// which leaves a blue of 2. TColor holds blue in its high byte, so that shows as 0x02FF00. With
// saturation 0 the hue has no effect, as the white case with hue 120 checks.
TEST(ColorArithmetic, HslToColorTakesTheHueOver239)
{
    struct Case {
        int h, s, l;
        TColor expected;
    };
    const Case cases[] = {
        {0, 240, 120, clRed},      {80, 240, 120, 0x02FF00}, // green, with a trace of blue from the 239
        {160, 240, 120, 0xFF0004},                           // blue, with a trace of red
        {120, 0, 240, clWhite},    {0, 0, 0, clBlack},       {0, 240, 180, 0x8080FF}, // 127.5 rounds to the even 128
        {0, 240, 60, clMaroon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.s << "," << c.l);
        EXPECT_EQ(HSLToColor(BYTE(c.h), BYTE(c.s), BYTE(c.l)), c.expected);
    }
}

// The amounts are steps of lightness on the 240 scale. Red has 120, so 60 more gives 180
// (0x8080FF) and 60 less gives 60 (maroon). Results below 0 stop at black, and AdjustColor takes
// its direction from the sign.
TEST(ColorArithmetic, DarkerLighterAndAdjust)
{
    EXPECT_EQ(LighterColor(clWhite, 20), clWhite) << "lightness past 240 saturates to white";
    EXPECT_EQ(LighterColor(clRed, 60), 0x8080FF);
    EXPECT_EQ(DarkerColor(clRed, 60), clMaroon);
    EXPECT_EQ(DarkerColor(clRed, 240), clBlack);
    EXPECT_EQ(DarkerColor(clBtnFace, 240), clBlack);
    EXPECT_EQ(AdjustColor(clBtnFace, 0), clBtnFace) << "0 keeps a system colour as it is";
    EXPECT_EQ(AdjustColor(clRed, -60), clMaroon);
    EXPECT_EQ(AdjustColor(clRed, 60), 0x8080FF);
    EXPECT_EQ(AdjustColor(clBtnFace, 30), LighterColor(clBtnFace, 30));
}

// The third argument of BlendColors is the weight of the first colour out of 255: 51 is a fifth,
// so red gives 51 (0x33) and blue 204 (0xCC).
TEST(ColorArithmetic, BlendsCloseColoursAndComplements)
{
    EXPECT_EQ(BlendColors(clWhite, clBlack, 255), clWhite);
    EXPECT_EQ(BlendColors(clWhite, clBlack, 0), clBlack);
    EXPECT_EQ(BlendColors(clWhite, clBlack, 128), clGray);
    EXPECT_EQ(BlendColors(clRed, clBlue, 51), 0xCC0033);
    EXPECT_EQ(BlendColors(clBtnHighlight, clBtnShadow, 255), clWhite) << "system colours are resolved first";

    struct Case {
        TColor a, b;
        bool close;
    };
    // The lightness limit is pinned from both sides: white and silver differ by 59 and count as
    // close, red and maroon by 60 and do not.
    const Case pairs[] = {
        {clGray, clRed, true},     // same hue and lightness; saturation does not count
        {clRed, clLime, false},    // hues 80 apart
        {clRed, clMaroon, false},  // lightness exactly 60 apart
        {clWhite, clSilver, true}, // lightness 240 and 181
    };
    for (const Case& c : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        EXPECT_EQ(ColorsTooClose(c.a, c.b), c.close);
    }

    // The hue moves by 120 and wraps at 240: red goes from 0 to 120, blue from 160 past 240 to 40.
    // The channels miss pure cyan and yellow by a few units because of the division by 239.
    EXPECT_EQ(ComplementaryColor(clRed, 120), 0xFFFC00);
    EXPECT_EQ(ComplementaryColor(clBlue, 120), 0x00FFFE);
}

// The expected shades are built with the same colour routines, so the test pins which base colours
// and amounts are used, not their final values. The 77 is about 30% of 255.
TEST(ColorArithmetic, ThemeColoursTakeTheSystemBranch)
{
    EXPECT_EQ(GetXPThemeColor(0), clBtnFace);
    EXPECT_EQ(GetXPThemeColor(6), clBtnFace);
    EXPECT_TRUE(IsHighColorDisplay());
    TColor frame, fill1, fill2;
    GetXPHotColors(1, frame, fill1, fill2);
    EXPECT_EQ(frame, clHighlight);
    EXPECT_EQ(fill2, BlendColors(clHighlight, clWindow, 77));
    EXPECT_EQ(fill1, LighterColor(fill2, 20));
    TColor light, dark, line;
    GetXPFaceColors(1, light, dark);
    EXPECT_EQ(light, clWindow);
    EXPECT_EQ(dark, DarkerColor(clBtnFace, 10));
    // The out parameters run dark, light, line here but light, dark in GetXPFaceColors; swapping
    // them would still compile.
    GetXPGroupColors(0, dark, light, line);
    EXPECT_EQ(dark, DarkerColor(clBtnFace, 20));
    EXPECT_EQ(light, clWindow);
    EXPECT_EQ(line, DarkerColor(clBtnFace, 40));
}

// The read without a value must come before the loop, which writes one. Names outside the known
// schemes fall back to 0, and so does "METALLIC " with its trailing space.
TEST(ColorArithmetic, ColourSchemeFromTheRegistryAsWritten)
{
    TempFolder folder;
    ScopedEnvironment user("TOVARI_USER_DIR", folder.root());
    EXPECT_EQ(GetXPColorScheme(), 0) << "no value: the normal scheme";
    const std::pair<String, int> cases[] = {
        {u"HomeStead", 1}, {u"metallic", 2}, {u"NormalColor", 0}, {u"", 0}, {u"METALLIC ", 0},
    };
    for (const auto& [name, scheme] : cases) {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        // The key is created when missing, and the assertion ends the test if it cannot be opened,
        // since the reads after it would prove nothing.
        ASSERT_TRUE(registry.OpenKey(u"\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", true));
        registry.WriteString(u"ColorName", name);
        registry.CloseKey();
        EXPECT_EQ(GetXPColorScheme(), scheme);
    }
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(u"\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", true));
    // The number 2 is the one that "metallic" yields, so a reader that accepted an integer would
    // return 2 here and be caught.
    registry.WriteInteger(u"ColorName", 2);
    EXPECT_EQ(GetXPColorScheme(), 0) << "a value of another type names no scheme";
}

// For -5..0 and width 2 the left edge is -7 / 2, which integer division makes -3; rounding down
// would give -4. The version loop goes one past the last version RunningUnder names.
TEST(TextRoutines, CenterRectAndRemoveAccelerators)
{
    EXPECT_EQ(CenterRect(Rect(0, 0, 10, 10), 4, 4), Rect(3, 3, 7, 7));
    EXPECT_EQ(CenterRect(Rect(0, 0, 5, 5), 2, 2), Rect(1, 1, 3, 3));
    EXPECT_EQ(CenterRect(Rect(-5, 0, 0, 4), 2, 2), Rect(-3, 1, -1, 3)) << "halves round toward zero";

    const std::pair<String, String> cases[] = {
        {u"&Open", u"Open"}, {u"A&&B", u"A&B"}, {u"Save&", u"Save&"}, {u"&&", u"&"}, {u"", u""}, {u"a&b&c", u"abc"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RemoveAccelerators(text), expected);
    for (int version = 0; version <= 7; ++version)
        EXPECT_FALSE(RunningUnder(version));
}

} // namespace
