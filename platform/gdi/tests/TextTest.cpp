// Text: DrawText's layout and TextOut's anchors on the fixed-metrics test font (6 px a character, cell 10 px),
// and the real fonts' extents, metrics, faces and families.
#include <platform/gdi/Gdi.h>
#include <platform/testing/CanvasFixture.h>
#include <platform/testing/GuiTestKit.h>

#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

namespace {

// Tests text drawing from two sides. A DcTrace opened before the call records each text run with
// its string, cell origin and escapement, which pins the layout down to numbers; the pixels of a
// CanvasFixture show what was painted, where clipping stopped it and what stayed at the sentinel
// colour. The first tests use the fixed-metrics font, so positions can be worked out by hand,
// while the last two use named fonts and check relations between ink, extents and metrics, or the
// face names reported. Fonts made inside a test are swapped for a stock font before they are
// deleted.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Makes a new fixed font for each test. The canvases are locals of the test bodies, so they are
// gone by the time TearDown deletes the font they had selected.
class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        m_font = testkit::CreateFixedFont();
    }
    void TearDown() override { DeleteObject(m_font); }
    HFONT m_font = nullptr;
};

// Narrows each UTF-16 unit to one char, which is right for ASCII only; the strings passed in this
// file stay within that.
std::string Utf8(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

TEST_F(Text, DrawTextFlagTable)
{
    // The height counts from the rectangle's top to the bottom of the text, so vertical alignment
    // adds its offset: centring one line in 40 pixels starts it at (40 - 10) / 2 = 15 and returns
    // 25, and bottom alignment starts it at 30 and returns 40.
    struct Case {
        const char* name;
        const char16_t* text;
        UINT format;
        RECT rect;
        int height;                                      // what DrawTextW returns
        std::vector<std::pair<std::string, POINT>> runs; // the text drawn and where its cell starts
    };
    // "abc" is 18 pixels wide, so in 60 it starts at 21 when centred and at 42 when right-aligned.
    // A width of 45 holds seven characters, so the break falls after "aaa bbb" and the space there
    // is not drawn. A tab stop is eight characters, 48 pixels. A width of 40 holds six characters,
    // three of them the dots of "abc..."; 90 holds exactly the fifteen of "c:/.../file.txt", which
    // keeps the file name whole.
    const Case cases[] = {
        {"left", u"abc", DT_LEFT | DT_SINGLELINE, {0, 0, 60, 40}, 10, {{"abc", {0, 0}}}},
        {"centre", u"abc", DT_CENTER | DT_SINGLELINE, {0, 0, 60, 40}, 10, {{"abc", {21, 0}}}},
        {"right", u"abc", DT_RIGHT | DT_SINGLELINE, {0, 0, 60, 40}, 10, {{"abc", {42, 0}}}},
        {"single line centred vertically", u"abc", DT_VCENTER | DT_SINGLELINE, {0, 0, 60, 40}, 25, {{"abc", {0, 15}}}},
        {"bottom", u"abc", DT_BOTTOM | DT_SINGLELINE, {0, 0, 60, 40}, 40, {{"abc", {0, 30}}}},
        {"word break", u"aaa bbb ccc", DT_WORDBREAK, {0, 0, 45, 40}, 20, {{"aaa bbb", {0, 0}}, {"ccc", {0, 10}}}},
        {"line breaks", u"ab\r\ncd\ne", 0, {0, 0, 60, 40}, 30, {{"ab", {0, 0}}, {"cd", {0, 10}}, {"e", {0, 20}}}},
        {"tabs", u"a\tb", DT_EXPANDTABS | DT_SINGLELINE, {0, 0, 100, 40}, 10, {{"a", {0, 0}}, {"b", {48, 0}}}},
        {"prefix", u"&File a&&b", DT_SINGLELINE, {0, 0, 100, 40}, 10, {{"File a&b", {0, 0}}}},
        {"no prefix", u"&File", DT_SINGLELINE | DT_NOPREFIX, {0, 0, 100, 40}, 10, {{"&File", {0, 0}}}},
        {"end ellipsis", u"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, {0, 0, 40, 40}, 10, {{"abc...", {0, 0}}}},
        {"path ellipsis",
         u"c:/folder/sub/file.txt",
         DT_SINGLELINE | DT_PATH_ELLIPSIS,
         {0, 0, 90, 40},
         10,
         {{"c:/.../file.txt", {0, 0}}}},
        {"offset rectangle", u"ab", DT_SINGLELINE, {7, 5, 60, 40}, 10, {{"ab", {7, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture canvas(120, 50);
        SelectObject(canvas.dc(), m_font);
        // Opened before DrawTextW so that it records that call's output.
        testkit::DcTrace trace;
        // A copy, because DrawTextW takes a rectangle it may write to and the case is const.
        RECT rect = c.rect;
        EXPECT_EQ(DrawTextW(canvas.dc(), c.text, -1, &rect, c.format), c.height);
        const std::vector<DcTraceEntry> drawn = trace.of(DcTraceKind::Text);
        // Stops the test on a mismatch, since the loop below indexes both lists with one counter.
        ASSERT_EQ(drawn.size(), c.runs.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(Utf8(drawn[i].text), c.runs[i].first);
            EXPECT_EQ(drawn[i].origin.x, c.runs[i].second.x) << c.runs[i].first;
            EXPECT_EQ(drawn[i].origin.y, c.runs[i].second.y) << c.runs[i].first;
        }
    }
}

TEST_F(Text, DrawTextCalculatesItsRectangleAndUnderlinesThePrefixedCharacter)
{
    CanvasFixture canvas(60, 30);
    SelectObject(canvas.dc(), m_font);
    // The height starts at zero and is grown to two lines of 10. The width shrinks from 45 to the
    // widest line, "aaa bbb" at 7 * 6 = 42.
    RECT rect{0, 0, 45, 0};
    EXPECT_EQ(DrawTextW(canvas.dc(), u"aaa bbb ccc", 11, &rect, DT_WORDBREAK | DT_CALCRECT), 20);
    EXPECT_EQ(rect, (RECT{0, 0, 42, 20}));
    EXPECT_TRUE(canvas.untouchedOutside(RECT{0, 0, 0, 0})) << "measuring draws nothing";
    RECT explicit_count{0, 0, 100, 0};
    RECT terminated{0, 0, 100, 0};
    DrawTextW(canvas.dc(), u"abcd", 4, &explicit_count, DT_CALCRECT | DT_SINGLELINE);
    DrawTextW(canvas.dc(), u"abcd", -1, &terminated, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(terminated, explicit_count) << "-1 reads to the terminator";
    EXPECT_EQ(terminated.right, 24);

    // In transparent mode only glyphs and the underline leave ink; an opaque cell would fill the
    // whole box and hide the difference.
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT line{0, 0, 60, 30};
    // The ampersand is dropped, leaving "abc" with "b" in columns 6 to 11. Row 9 is therefore
    // inked at x = 7 and untouched at 1 and 13, under "a" and "c".
    DrawTextW(canvas.dc(), u"a&bc", -1, &line, DT_SINGLELINE);
    // Glyph boxes: one pixel under the cell's top to the baseline (rows 1-7); the underline under "b" only.
    EXPECT_EQ(canvas.inkBox(), (RECT{0, 1, 17, 10}));
    EXPECT_EQ(canvas.pixel(7, 9), kBlack);
    EXPECT_EQ(canvas.pixel(1, 9), CanvasFixture::kSentinel);
    EXPECT_EQ(canvas.pixel(13, 9), CanvasFixture::kSentinel);
}

// The recorded origin is the top left corner of the first cell in the text's own directions.
// Alignment moves it back from the reference point along the run and across it, and both moves
// turn with the font. Unturned, right and baseline give (50 - 24, 50 - 8) = (26, 42). At 900 the
// run goes up and the cell's down direction points right, so the same flags give (50 - 8, 50 + 24)
// = (42, 74); at 2700 both moves change sign, giving (58, 26).
TEST_F(Text, TextOutAnchorsTurnWithTheEscapement)
{
    struct Case {
        int escapement;
        UINT align;
        POINT origin;
    };
    // "abcd" is 24 px wide, ascent 8, descent 2, drawn at (50, 50).
    const Case cases[] = {
        {0, TA_LEFT | TA_TOP, {50, 50}},         {0, TA_RIGHT | TA_BASELINE, {26, 42}},
        {0, TA_CENTER | TA_BOTTOM, {38, 40}},    {900, TA_LEFT | TA_TOP, {50, 50}},
        {900, TA_RIGHT | TA_BASELINE, {42, 74}}, {900, TA_CENTER | TA_BOTTOM, {40, 62}},
        {2700, TA_LEFT | TA_TOP, {50, 50}},      {2700, TA_RIGHT | TA_BASELINE, {58, 26}},
        {2700, TA_CENTER | TA_BOTTOM, {60, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "escapement " << c.escapement << ", align " << c.align);
        CanvasFixture canvas(100, 100);
        // Escapement belongs to the font and not to the DC, so each case needs a font of its own.
        const HFONT turned = testkit::CreateFixedFont(c.escapement);
        SelectObject(canvas.dc(), turned);
        SetTextAlign(canvas.dc(), c.align);
        testkit::DcTrace trace;
        ASSERT_TRUE(TextOutW(canvas.dc(), 50, 50, u"abcd", 4));
        ASSERT_EQ(trace.of(DcTraceKind::Text).size(), 1u);
        const DcTraceEntry entry = trace.of(DcTraceKind::Text)[0];
        EXPECT_EQ(entry.origin.x, c.origin.x);
        EXPECT_EQ(entry.origin.y, c.origin.y);
        EXPECT_EQ(entry.escapement, c.escapement);
        // The font must leave the DC before it is deleted, and the canvas is still alive here.
        SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(turned);
    }
    // Turned a quarter to the left the text runs upwards, its glyphs right of the reference point.
    CanvasFixture canvas(100, 100);
    const HFONT up = testkit::CreateFixedFont(900);
    SelectObject(canvas.dc(), up);
    SetBkMode(canvas.dc(), TRANSPARENT);
    TextOutW(canvas.dc(), 50, 50, u"abcd", 4);
    // The run is 24 pixels long and starts at y = 50, so its ink lies roughly between rows 26 and
    // 50. A height of at least 20 rules out unturned text, whose cell is only 10 high.
    const RECT ink = canvas.inkBox();
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 59);
    EXPECT_GE(ink.top, 25);
    EXPECT_LE(ink.bottom, 51);
    EXPECT_GE(ink.bottom - ink.top, 20);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(up);
}

TEST_F(Text, OpaqueBackgroundsAndClipping)
{
    CanvasFixture canvas(40, 20);
    SelectObject(canvas.dc(), m_font);
    SetBkColor(canvas.dc(), kWhite);
    // The background mode has not been set, so the default, opaque, applies: two cells of 6 x 10
    // from (2, 3) reach (14, 13).
    TextOutW(canvas.dc(), 2, 3, u"ab", 2);
    EXPECT_EQ(canvas.inkBox(), (RECT{2, 3, 14, 13})) << "the opaque cell";
    canvas.fill(CanvasFixture::kSentinel);
    const RECT box{0, 0, 30, 15};
    // The text would run from x = 20 to 56, past the box's right edge at 30, while the fill also
    // has to cover the part left of the text.
    ExtTextOutW(canvas.dc(), 20, 0, ETO_OPAQUE | ETO_CLIPPED, &box, u"abcdef", 6, nullptr);
    EXPECT_EQ(canvas.inkBox(), box) << "the opaque rectangle, text clipped to it";
    canvas.fill(CanvasFixture::kSentinel);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // The clip from 5 to 11 cuts through both "a" (0 to 6) and "b" (6 to 12), so partly visible
    // glyphs are tested. The count of black pixels below keeps a call that draws nothing from
    // passing.
    IntersectClipRect(canvas.dc(), 5, 0, 11, 20);
    TextOutW(canvas.dc(), 0, 0, u"abcdef", 6);
    EXPECT_TRUE(canvas.untouchedOutside(RECT{5, 0, 11, 20}));
    EXPECT_GT(canvas.count(kBlack), 0);
}

TEST_F(Text, ARegionOfTwoPartsWithAHoleCutsTextAsItCutsFills)
{
    // The opaque cell covers every pixel of the clip inside it, so a text path that clipped to the bounding
    // box alone, or to one part of the region, would paint the gap between the parts or the hole.
    CanvasFixture canvas(40, 12);
    SelectObject(canvas.dc(), m_font);
    SetBkColor(canvas.dc(), kWhite);
    const HRGN clip = CreateRectRgn(2, 1, 14, 9);
    const HRGN second = CreateRectRgn(20, 3, 32, 6);
    EXPECT_EQ(CombineRgn(clip, clip, second, RGN_OR), COMPLEXREGION);
    SelectClipRgn(canvas.dc(), clip);
    // SelectClipRgn works on a copy of the region, so both handles can go at once and the hole is
    // then cut from the DC's own clip.
    DeleteObject(second);
    DeleteObject(clip);
    ExcludeClipRect(canvas.dc(), 5, 4, 8, 6);
    TextOutW(canvas.dc(), 0, 0, u"abcdef", 6);
    // Repeats the region's numbers by hand, with right and bottom edges exclusive; it must change
    // together with the rectangles above.
    const auto inside_clip = [](int x, int y) {
        const bool hole = x >= 5 && x < 8 && y >= 4 && y < 6;
        return !hole && ((x >= 2 && x < 14 && y >= 1 && y < 9) || (x >= 20 && x < 32 && y >= 3 && y < 6));
    };
    // A pixel counts as wrong when it is inside the clip and still the sentinel, or outside and
    // painted. The six cells cover 36 x 10 pixels from the origin, enough to reach both parts, so
    // 96 + 36 - 6 = 126 pixels must be painted.
    int wrong = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            wrong += inside_clip(x, y) == (canvas.pixel(x, y) == CanvasFixture::kSentinel);
    }
    EXPECT_EQ(wrong, 0) << canvas.picture({{'w', kWhite}, {'#', kBlack}});
}

TEST_F(Text, MeasuredExtentsHoldTheInk)
{
    struct Case {
        const char16_t* face;
        int height;
        const char16_t* text;
    };
    const Case cases[] = {{u"Tahoma", -11, u"Hello"},
                          {u"Tahoma", -11, u"Wg|jy"},
                          {u"Arial", -16, u"Qpj_"},
                          {u"Times New Roman", 20, u"fgj"},
                          {u"Verdana", -13, u"MMMM"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        CanvasFixture canvas(120, 40);
        canvas.fill(kWhite);
        const HFONT font = CreateFontW(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
        SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), c.text, int(std::u16string_view(c.text).size()), &size));
        TextOutW(canvas.dc(), 4, 4, c.text, int(std::u16string_view(c.text).size()));
        // Starts inverted, so the first inked pixel sets all four sides. If there is none, left
        // stays greater than right and the assertion below stops the case.
        RECT ink{40, 40, 0, 0};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                if (canvas.pixel(x, y) != kWhite)
                    ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                               std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        ASSERT_LT(ink.left, ink.right) << "no ink";
        // The text is drawn at (4, 4), so its ink must lie between that point and that point plus
        // the measured extent.
        EXPECT_GE(ink.left, 4);
        EXPECT_GE(ink.top, 4);
        EXPECT_LE(ink.right, 4 + size.cx);
        EXPECT_LE(ink.bottom, 4 + size.cy);
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
        EXPECT_EQ(metrics.tmHeight, size.cy);
        EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE);
        // For -11 the cell height less the internal leading must be exactly 11; for 20 the cell
        // height itself may be 19 to 21.
        if (c.height > 0)
            EXPECT_NEAR(metrics.tmHeight, c.height, 1) << "a positive height is the cell";
        else
            EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, -c.height) << "a negative one the em";
        SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(Text, FacesAndFamilies)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        const char16_t* asked;
        const char16_t* answered;
    };
    // A known face reports the name it was asked for, even "MS Sans Serif", while an unknown one
    // reports the fallback face.
    const Case cases[] = {{u"Tahoma", u"Tahoma"},
                          {u"MS Sans Serif", u"MS Sans Serif"},
                          {u"No Such Face", u"DejaVu Sans"},
                          {u"", u"DejaVu Sans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.asked));
        const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.asked);
        SelectObject(dc, font);
        WCHAR face[64] = {};
        EXPECT_GT(GetTextFaceW(dc, 64, face), 0);
        EXPECT_EQ(std::u16string(face), c.answered);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    std::vector<std::u16string> families;
    LOGFONTW filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    // The callback captures nothing, so it can convert to a plain function pointer, and the list
    // travels through the LPARAM instead. Returning 1 keeps the enumeration going; 0 would end it.
    EnumFontFamiliesExW(
        dc, &filter,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) {
            EXPECT_EQ(type, TRUETYPE_FONTTYPE);
            reinterpret_cast<std::vector<std::u16string>*>(list)->push_back(font->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&families), 0);
    // The order matters to the next check as well: adjacent_find sees only neighbouring
    // duplicates, which is enough once the list is sorted.
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end()) << "each family once";
    // These two families must be installed on the machine that runs the tests.
    EXPECT_NE(std::find(families.begin(), families.end(), u"DejaVu Sans"), families.end());
    EXPECT_NE(std::find(families.begin(), families.end(), u"Liberation Sans"), families.end());
    DeleteDC(dc);
}

} // namespace
