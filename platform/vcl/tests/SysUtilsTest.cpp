// The run-time helpers: formatting and parsing in the C locale, rounding, text and file names, colours.
#include <platform/vcl/Colors.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Input.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

// Narrows each 16-bit unit to one char and does no encoding, so only ASCII text comes through
// unchanged. Checks on other letters compare the String values directly.
std::string Utf8(const String& text)
{
    return std::string(text.begin(), text.end());
}

TEST(Format, WritesEachDirectiveAsTheCallersExpect)
{
    struct Case {
        const char* name;
        String format;
        // Each row calls Format itself, because the braced argument lists differ in length and
        // type and cannot share one field. The format is passed in so that a row states it once.
        std::function<String(const String&)> run;
        String expected;
    };
    // Precision means something different for each type: least digits without the sign for %d, so
    // -7 with .4 gives -0007, decimals for %f, and the most characters for %s. Hex and unsigned
    // output follow the width of the argument, so an int of -1 gives eight F digits and not
    // sixteen.
    const Case cases[] = {
        {"integer", u"%d items", [](const String& f) { return Format(f, {42}); }, u"42 items"},
        {"negative with min digits", u"%.4d", [](const String& f) { return Format(f, {-7}); }, u"-0007"},
        {"width right", u"[%5d]", [](const String& f) { return Format(f, {12}); }, u"[   12]"},
        {"width left", u"[%-5d]", [](const String& f) { return Format(f, {12}); }, u"[12   ]"},
        {"star width", u"[%*d]",
         [](const String& f) {
             // The star takes its width from the arguments first, so 4 is the width and 7 the
             // value.
             return Format(f, {4, 7});
         },
         u"[   7]"},
        {"hex of -1 is 32-bit", u"%x", [](const String& f) { return Format(f, {-1}); }, u"FFFFFFFF"},
        {"hex min digits", u"%.4x", [](const String& f) { return Format(f, {255}); }, u"00FF"},
        {"unsigned", u"%u", [](const String& f) { return Format(f, {-1}); }, u"4294967295"},
        {"64-bit", u"%d", [](const String& f) { return Format(f, {int64_t{1} << 40}); }, u"1099511627776"},
        {"fixed default 2", u"%f", [](const String& f) { return Format(f, {1.005e3}); }, u"1005.00"},
        {"fixed precision", u"%.3f", [](const String& f) { return Format(f, {-0.5}); }, u"-0.500"},
        {"number", u"%n", [](const String& f) { return Format(f, {1234567.891}); }, u"1,234,567.89"},
        {"general", u"%g", [](const String& f) { return Format(f, {0.1}); }, u"0.1"},
        {"exponent", u"%e", [](const String& f) { return Format(f, {1.5}); }, u"1.50000000000000E+000"},
        {"string precision", u"%.3s|%s",
         [](const String& f) {
             return Format(f, {u"abcdef", String(u"x")});
         },
         u"abc|x"},
        {"index", u"%1:s %0:s %s",
         [](const String& f) {
             // An index also moves the place where later directives go on: after %0:s the plain %s
             // takes argument 1, which gives "b" again.
             return Format(f, {u"a", u"b"});
         },
         u"b a b"},
        {"percent", u"100%%", [](const String& f) { return Format(f, {}); }, u"100%"},
        {"upper-case type", u"%D", [](const String& f) { return Format(f, {3}); }, u"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8(c.run(c.format)), Utf8(c.expected));
    }
}

TEST(Format, RefusesMissingAndMismatchedArguments)
{
    EXPECT_THROW(Format(u"%d", {}), EConvertError);
    EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
    EXPECT_THROW(Format(u"%s", {1}), EConvertError);
    // An integer is not converted for a floating-point directive; the kinds must match.
    EXPECT_THROW(Format(u"%f", {1}), EConvertError);
    EXPECT_THROW(Format(u"%q", {1}), EConvertError);
    EXPECT_THROW(Format(u"%", {1}), EConvertError);
    try {
        Format(u"%d and %d", {1});
        // FAIL returns from the test and throws nothing, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The first %d uses up the only argument. The message quotes just the directive that found
        // none, not the whole format.
        EXPECT_EQ(Utf8(e.Message), "No argument for format '%d'");
    }
}

TEST(FloatToStrF, FormatsEachKind)
{
    struct Case {
        const char* name;
        double value;
        TFloatFormat format;
        // Precision counts significant digits. The meaning of digits depends on the format:
        // decimals for fixed and number, least exponent digits for exponent, where 2 gives E+03
        // and 0 gives E-3.
        int precision;
        int digits;
        const char* expected;
    };
    // Halves go away from zero here, so 2.5 gives 3, unlike Round below, which gives 2. Fixed
    // format turns scientific when the whole part has more digits than the precision: 123456 with
    // precision 3 becomes 1.23E5. A negative value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {"general plain", 1.5, ffGeneral, 15, 0, "1.5"},
        {"general integer", 100, ffGeneral, 15, 0, "100"},
        {"general small stays fixed", 0.0001, ffGeneral, 15, 0, "0.0001"},
        {"general smaller goes scientific", 0.00001, ffGeneral, 15, 0, "1E-5"},
        {"general big", 1e20, ffGeneral, 15, 0, "1E20"},
        {"general rounds to precision", 2.0 / 3.0, ffGeneral, 4, 0, "0.6667"},
        {"general zero", 0.0, ffGeneral, 15, 0, "0"},
        {"exponent", 1234.5, ffExponent, 4, 2, "1.235E+03"},
        {"exponent negative", -0.00125, ffExponent, 3, 0, "-1.25E-3"},
        {"fixed", 3.14159, ffFixed, 15, 2, "3.14"},
        {"fixed halves go up", 2.5, ffFixed, 15, 0, "3"},
        {"fixed carry", 9.996, ffFixed, 15, 2, "10.00"},
        {"fixed under one", 0.5, ffFixed, 15, 0, "1"},
        {"fixed tiny", 0.004, ffFixed, 15, 2, "0.00"},
        {"fixed beyond precision", 123456.0, ffFixed, 3, 2, "1.23E5"},
        {"fixed negative rounding to zero", -0.001, ffFixed, 15, 2, "0.00"},
        {"number", -9876543.21, ffNumber, 15, 1, "-9,876,543.2"},
        {"nan", std::nan(""), ffGeneral, 15, 0, "NAN"},
        {"infinity", -HUGE_VAL, ffFixed, 15, 2, "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8(FloatToStrF(c.value, c.format, c.precision, c.digits)), c.expected);
    }
}

TEST(StrToNumber, ParsesValidTextAndRefusesTheRest)
{
    struct IntCase {
        String text;
        bool valid;
        int value;
    };
    // Hex text may fill all 32 bits and is then taken as a signed value, so $FFFFFFFF is -1, while
    // decimal 2147483648 is refused as too large. Blanks are accepted in front but not behind. The
    // smallest int is written as a subtraction because 2147483648, without its sign, does not fit
    // an int.
    const IntCase int_cases[] = {
        {u"42", true, 42},
        {u"  -17", true, -17},
        {u"+5", true, 5},
        {u"$FF", true, 255},
        {u"0x10", true, 16},
        {u"$FFFFFFFF", true, -1},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0},
        {u"12 ", false, 0},
        {u"", false, 0},
        {u"1.5", false, 0},
        {u"abc", false, 0},
        {u"-", false, 0},
    };
    for (const IntCase& c : int_cases) {
        SCOPED_TRACE(Utf8(c.text));
        if (c.valid)
            EXPECT_EQ(StrToInt(c.text), c.value);
        else
            EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
    try {
        StrToInt(u"x1");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(Utf8(e.Message), "'x1' is not a valid integer value");
    }
    // The Def variants give the caller's default where the plain ones raise.
    EXPECT_EQ(StrToIntDef(u"bad", -3), -3);

    struct Int64Case {
        String text;
        bool valid;
        int64_t value;
    };
    // 4294967301 is 2 to the power 32 plus 5, so a parser that kept 32 bits would return 5.
    // Sixteen F digits give -1 as above, and a seventeenth hex digit is an overflow.
    const Int64Case int64_cases[] = {
        {u"4294967301", true, 4294967301},         {u" -9223372036854775808", true, INT64_MIN},
        {u"9223372036854775807", true, INT64_MAX}, {u"9223372036854775808", false, 0},
        {u"18446744073709551616", false, 0},       {u"$FFFFFFFFFFFFFFFF", true, -1},
        {u"$10000000000000000", false, 0},         {u"12x", false, 0},
    };
    for (const Int64Case& c : int64_cases) {
        SCOPED_TRACE(Utf8(c.text));
        int64_t value = 0;
        EXPECT_EQ(TryStrToInt64(c.text, value), c.valid);
        // The value is compared only after success; what a failed parse leaves in it is not part
        // of this check.
        if (c.valid) {
            EXPECT_EQ(value, c.value);
        }
    }
    EXPECT_EQ(StrToInt64Def(u"bad", -3), -3);

    struct FloatCase {
        String text;
        bool valid;
        double value;
    };
    // Digits may be missing on one side of the point, but an exponent needs digits before and
    // after its "e". INF and hex floats are refused, although the C library's strtod would take
    // both.
    const FloatCase float_cases[] = {
        {u"1.5", true, 1.5},  {u" -2.25e2 ", true, -225}, {u"+.5", true, 0.5}, {u"3.", true, 3},   {u"1,5", false, 0},
        {u"1.2.3", false, 0}, {u"e5", false, 0},          {u"1e", false, 0},   {u"INF", false, 0}, {u"", false, 0},
        {u"0x1p3", false, 0},
    };
    for (const FloatCase& c : float_cases) {
        SCOPED_TRACE(Utf8(c.text));
        if (c.valid)
            EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value);
        else
            EXPECT_THROW(StrToFloat(c.text), EConvertError);
    }
}

TEST(StrToNumber, IgnoresTheProcessLocale)
{
    // A locale with a decimal comma, where the machine has one; the C library's own parsing would then change.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    // Under a decimal comma strtod would stop at the point and return 1, and printf would write
    // "1,25".
    EXPECT_DOUBLE_EQ(StrToFloat(u"1.25"), 1.25);
    EXPECT_EQ(Utf8(FloatToStrF(1.25, ffFixed, 15, 2)), "1.25");
    EXPECT_EQ(Utf8(Format(u"%.1f", {2.5})), "2.5");
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above do not stop the test when they fail, so this line is still reached.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(Round, TakesHalvesToTheEvenNeighbour)
{
    // Only exact halves go to the even side: 2.5 gives 2, while 2.5001 gives 3. The last value is
    // a half that a double holds exactly, with a result too large for 32 bits.
    const std::pair<double, int64_t> cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},
                                                {-0.5, 0},   {-1.5, -2}, {2.4999, 2},
                                                {2.5001, 3}, {-2.6, -3}, {1e10 + 0.5, 10000000000}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Round(value), expected);
    }
    // Trunc drops the fraction towards zero, where rounding would give -3.
    EXPECT_EQ(Trunc(-2.7), -2);
}

TEST(TextHelpers, TrimCaseAndFileNames)
{
    // Trimming takes off control characters as well as blanks, so the \x01 goes too, but the blank
    // inside stays.
    EXPECT_EQ(Utf8(Trim(u"\t\r\n a b \x01")), "a b");
    EXPECT_EQ(Utf8(TrimLeft(u"  a ")), "a ");
    EXPECT_EQ(Utf8(TrimRight(u"  a ")), "  a");
    EXPECT_EQ(Utf8(UpperCase(u"abcXyz1")), "ABCXYZ1");
    EXPECT_EQ(UpperCase(u"\u00e4"), u"\u00e4") << "ASCII letters only";
    EXPECT_EQ(Utf8(LowerCase(u"ABC")), "abc");
    EXPECT_TRUE(SameText(u"TfrmMain", u"TFrmMain"));
    // By character code "a" (97) would come after "B" (66); the negative result shows that case is
    // ignored.
    EXPECT_LT(CompareText(u"a", u"B"), 0);

    struct Case {
        String path;
        const char* name;
        const char* folder_with;
        const char* folder;
        const char* extension;
    };
    // Both slash and backslash separate folders. A dot counts only in the last part, so "a.b/c"
    // has no extension. The folder without its delimiter still keeps the slash of the root, since
    // an empty text would no longer name it.
    const Case cases[] = {
        {u"/a/b.jpg", "b.jpg", "/a/", "/a", ".jpg"},
        {u"a\\b\\c.tar.gz", "c.tar.gz", "a\\b\\", "a\\b", ".gz"},
        {u"a.b/c", "c", "a.b/", "a.b", ""},
        {u"name", "name", "", "", ""},
        {u"/x", "x", "/", "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.path));
        EXPECT_EQ(Utf8(ExtractFileName(c.path)), c.name);
        EXPECT_EQ(Utf8(ExtractFilePath(c.path)), c.folder_with);
        EXPECT_EQ(Utf8(ExtractFileDir(c.path)), c.folder);
        EXPECT_EQ(Utf8(ExtractFileExt(c.path)), c.extension);
    }
    // With no extension to replace, the new one is appended, and the dot in the folder name is
    // left alone.
    EXPECT_EQ(Utf8(ChangeFileExt(u"a.b/c", u".x")), "a.b/c.x");
    EXPECT_EQ(Utf8(ChangeFileExt(u"a/c.jpg", u".png")), "a/c.png");
    EXPECT_EQ(Utf8(ChangeFileExt(u"a/c.jpg", u"")), "a/c");
    EXPECT_EQ(Utf8(IncludeTrailingPathDelimiter(u"a")), "a/");
    // A backslash already counts as the delimiter, so no slash is added after it.
    EXPECT_EQ(Utf8(IncludeTrailingPathDelimiter(u"a\\")), "a\\");
    EXPECT_EQ(Utf8(ExcludeTrailingPathDelimiter(u"a/")), "a");
    EXPECT_EQ(Utf8(ExcludeTrailingPathDelimiter(u"/")), "/");
}

TEST(Colors, SystemColoursResolveAndMarkersStay)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(ColorToRGB(clInfoBk), RGB(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0x0A, 0x24, 0x6A));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    // These two are markers and not colours, so they come back with their value unchanged.
    EXPECT_EQ(ColorToRGB(clNone), COLORREF(clNone));
    EXPECT_EQ(ColorToRGB(clDefault), COLORREF(clDefault));
}

TEST(ShortCuts, CombineAndSplitKeyAndShift)
{
    const TShortCut shortcut = ShortCut(u'S', {ssCtrl, ssShift});
    // The low byte 0x53 is the letter S, and 0x6000 above it holds the Ctrl and Shift bits
    // together.
    EXPECT_EQ(shortcut, 0x6053);
    WORD key = 0;
    TShiftState shift;
    ShortCutToKey(shortcut, key, shift);
    EXPECT_EQ(key, u'S');
    EXPECT_EQ(shift, (TShiftState{ssCtrl, ssShift}));
    // A key has to fit the low byte. 0x1FF would spill into the bits above it, so the result is no
    // shortcut at all.
    EXPECT_EQ(ShortCut(0x1FF, {}), scNone);
}

TEST(ShortCuts, TextBothWays)
{
    struct Case {
        TShortCut shortcut;
        const char16_t* text;
    };
    // The casts are needed because | on these operands gives an int. The modifiers are written in
    // the fixed order Shift, Ctrl, Alt, so each row has one exact text to compare in both
    // directions.
    const Case cases[] = {
        {VK_F4, u"F4"},
        {TShortCut(scCtrl | (VK_F1 + 23)), u"Ctrl+F24"},
        {TShortCut(scShift | scCtrl | scAlt | u'S'), u"Shift+Ctrl+Alt+S"},
        {TShortCut(scAlt | VK_DELETE), u"Alt+Del"},
        {VK_RETURN, u"Enter"},
        {TShortCut(scShift | VK_NEXT), u"Shift+PgDn"},
        {u'7', u"7"},
        {TShortCut(scCtrl | (VK_NUMPAD0 + 3)), u"Ctrl+Num 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.shortcut), c.text) << c.shortcut;
        EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << TextToShortCut(c.text);
    }
    // Read back in any case and with the modifiers in any order, as people wrote them.
    EXPECT_EQ(TextToShortCut(u"alt+ctrl+f4"), TShortCut(scCtrl | scAlt | VK_F4));
    EXPECT_EQ(TextToShortCut(u"ctrl+bksp"), TShortCut(scCtrl | VK_BACK));
    // Text is refused as a whole when a part of it is unknown: Ctrl with no key, F25 after the
    // last function key F24, an unknown modifier, or two letters as one key. No part of it is
    // returned as a shortcut.
    for (const char16_t* unreadable : {u"", u"Ctrl+", u"F25", u"Ctrl+Pause", u"Hyper+A", u"AB"})
        EXPECT_EQ(TextToShortCut(unreadable), scNone) << testing::PrintToString(String(unreadable));
    EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | VK_PAUSE)), u"") << "a key without a name has no text";
}

TEST(Exceptions, AbortIsSilentAndMessagesReadAsUtf8)
{
    EXPECT_THROW(Abort(), EAbort);
    try {
        Abort();
    } catch (const Exception& e) {
        EXPECT_EQ(Utf8(e.Message), "Operation aborted");
    }
    const EOSError error(u"Stra\u00dfe", 5);
    // The literal is split because a hex escape takes all the hex digits that follow it, and the
    // "e" would be read as part of \x9f.
    EXPECT_STREQ(error.what(), "Stra\xc3\x9f"
                               "e");
    EXPECT_EQ(error.ErrorCode, 5u);
}

} // namespace
