/*
 * Checks the string functions: bounded copying, comparison, conversion between UTF-8 and UTF-16,
 * cutting at character boundaries, and number parsing. Table-driven tests put the case name in
 * SCOPED_TRACE, so a failure names its row and the remaining rows still run. Inputs that do not
 * fit a table's shape, such as zero lengths or overflowing numbers, are checked after the loop.
 * Buffers are filled with '#' beforehand where a test must show which units were left alone.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace std::string_literals;

struct CopyCase {
    const char* name;
    const WCHAR* source;
    // Counts UTF-16 units including the terminator, so "hello" needs 6.
    int max_length;
    std::u16string expected;
};

TEST(Text, BoundedCopyTerminatesAndKeepsPairsWhole)
{
    // In the split case the limit is 3: 'a' and the terminator take two units, and the one left
    // cannot hold a two-unit pair. The pair is dropped whole and the result is "a".
    const CopyCase kCases[] = {
        {"fits", u"hi", 10, u"hi"},
        {"exactly fits", u"hello", 6, u"hello"},
        {"cut", u"hello", 3, u"he"},
        {"room for the terminator only", u"hello", 1, u""},
        {"pair fits", u"a\U0001F600", 4, u"a\U0001F600"},
        {"pair would be split", u"a\U0001F600", 3, u"a"},
        {"pair does not fit at all", u"\U0001F600b", 2, u""},
    };
    for (const CopyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(lstrcpynW(buffer, c.source, c.max_length), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        // Index max_length is the first unit past the allowance and must still hold the fill. A
        // new row needs a max_length below 16, or this read leaves the buffer.
        EXPECT_EQ(buffer[c.max_length], u'#') << "wrote past max_length";
    }
    // A length of 0 leaves no room even for a terminator, so nothing may be written.
    WCHAR untouched[2] = {u'#', u'#'};
    EXPECT_EQ(lstrcpynW(untouched, u"x", 0), untouched);
    EXPECT_EQ(untouched[0], u'#');
    EXPECT_EQ(lstrcpynW(untouched, nullptr, 2), nullptr);
    EXPECT_EQ(lstrlenW(u"a\U0001F600"), 3);
    EXPECT_EQ(lstrlenW(nullptr), 0);
}

struct CompareCase {
    const char* name;
    const WCHAR* a;
    const WCHAR* b;
    int exact;       // lstrcmpW
    int ignore_case; // lstrcmpiW and _wcsicmp
};

TEST(Text, ComparesByCodePointWithCaseFoldingBeyondAscii)
{
    // In the Latin-1 row 'G' sorts before 'g', giving -1 exactly; with case ignored the first
    // difference is 'ß' (0xDF) against 's' (0x73), giving 1, because 'ß' is not expanded to "ss".
    // In the code point row U+1F600 begins with the unit 0xD83D, which is below 0xFF5E, so
    // comparing raw units would give the opposite order.
    const CompareCase kCases[] = {
        {"equal", u"abc", u"abc", 0, 0},
        {"less", u"abc", u"abd", -1, -1},
        {"prefix sorts first", u"ab", u"abc", -1, -1},
        {"empty", u"", u"a", -1, -1},
        {"ASCII case", u"ABC", u"abc", -1, 0},
        {"Latin-1 case", u"Grüße ÄÖÜ", u"grÜsse äöü", -1, 1},
        {"umlauts", u"ÄÖÜ", u"äöü", -1, 0},
        {"Greek and Cyrillic", u"ΩЖ", u"ωж", -1, 0},
        {"outside the BMP", u"\U00010400", u"\U00010428", -1, 0},
        {"pairs order by code point", u"\uFF5E", u"\U0001F600", -1, -1},
        {"case before the difference", u"ABx", u"aby", -1, -1},
        {"NULL first", nullptr, u"", -1, -1},
        {"NULL after", u"", nullptr, 1, 1},
        {"two NULLs", nullptr, nullptr, 0, 0},
    };
    for (const CompareCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lstrcmpW(c.a, c.b), c.exact);
        EXPECT_EQ(lstrcmpiW(c.a, c.b), c.ignore_case);
        EXPECT_EQ(_wcsicmp(c.a, c.b), c.ignore_case);
        // The limit of 64 is longer than any string in the table, so the bounded comparison must
        // agree with the unbounded one.
        EXPECT_EQ(_wcsnicmp(c.a, c.b, 64), c.ignore_case);
    }
    // Only the fourth unit differs: a limit of 3 stops before it, and a limit of 4 reaches 'x'
    // against 'y'.
    EXPECT_EQ(_wcsnicmp(u"ABCx", u"abcy", 3), 0);
    EXPECT_EQ(_wcsnicmp(u"ABCx", u"abcy", 4), -1);
    EXPECT_EQ(_wcsnicmp(u"x", u"y", 0), 0);
}

TEST(Text, Utf8ConversionsReplaceInvalidInput)
{
    EXPECT_EQ(ToUtf8(u"Grüße \U0001F600"), "Grüße \U0001F600");
    EXPECT_EQ(ToUtf16("Grüße \U0001F600"), u"Grüße \U0001F600");
    // The literal is split because a hex escape takes every hex digit that follows: written as one
    // piece, the 'b' would become part of the escape.
    EXPECT_EQ(ToUtf8(u"a\xD800"s + u"b"), "a\uFFFDb");
    EXPECT_EQ(ToUtf8(u"\xDC00"s), "\uFFFD");
    EXPECT_EQ(ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong forms are invalid";
    // After 0xED a valid second byte lies between 0x80 and 0x9F. 0xA0 therefore does not continue
    // the sequence, and each of the three bytes is replaced on its own.
    EXPECT_EQ(ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "encoded surrogates are invalid";
}

TEST(Text, MultiByteToWideCharFollowsTheBufferRules)
{
    const char* text = "Grüße";
    // The text is 7 bytes of UTF-8 but 5 UTF-16 units; a length of -1 includes the terminator,
    // which makes 6.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), 6) << "size query counts the terminator";
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, 8), 6);
    EXPECT_EQ(std::u16string(buffer), u"Grüße");
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 3, buffer, 8), 3) << "'G', 'r' and half of 'ü'";
    EXPECT_EQ(std::u16string(buffer, 3), u"Gr\uFFFD");
    EXPECT_EQ(buffer[3], u'#') << "an explicit length adds no terminator";

    // Cleared first, so that the code read afterwards can only come from the call under test. Five
    // units hold the text but not its terminator, and that counts as failure.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Refused in turn: a code page other than UTF-8, a length of zero, and a negative length other
    // than -1. The suffix in 1252u gives the pairs one common type, which the braced list
    // requires.
    for (const auto& [code_page, length] : {std::pair{1252u, -1}, std::pair{CP_UTF8, 0}, std::pair{CP_UTF8, -2}}) {
        SCOPED_TRACE(code_page);
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(code_page, 0, text, length, buffer, 8), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(Text, WideCharToMultiByteFollowsTheBufferRules)
{
    const WCHAR* text = u"é\U0001F600";
    // 2 bytes for 'é', 4 for the emoji and 1 for the terminator.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), 7);
    char buffer[8] = {};
    // Starts as TRUE so that the check below proves the call wrote FALSE.
    BOOL used_default = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, 8, nullptr, &used_default), 7);
    EXPECT_STREQ(buffer, "é\U0001F600");
    EXPECT_FALSE(used_default);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, 6, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, 2, buffer, 8, nullptr, nullptr), 5)
        << "the pair is cut by the length: 2 bytes for 'é', 3 for U+FFFD";
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, nullptr, -1, buffer, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

struct CutCase {
    const char* name;
    // Both numbers count code units: 16-bit units in the first table, bytes in the second.
    size_t max_units;
    size_t expected;
};

TEST(Text, CodePointCutNeverSplitsACharacter)
{
    const std::u16string utf16 = u"a\U0001F600b"; // a, pair, b
    const CutCase kUtf16Cases[] = {
        {"before the pair", 1, 1}, {"inside the pair", 2, 1}, {"after the pair", 3, 3},
        {"whole", 4, 4},           {"beyond the end", 9, 4},  {"zero", 0, 0},
    };
    for (const CutCase& c : kUtf16Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePointCut(utf16, c.max_units), c.expected);
    }
    const std::string utf8 = "a\u00e9\U0001F600"; // 1 + 2 + 4 bytes
    // The emoji occupies bytes 3 to 6. Limits of 4 and 6 both fall inside it, so the cut moves
    // back to 3, while 7 takes in the whole string.
    const CutCase kUtf8Cases[] = {
        {"inside the 2-byte sequence", 2, 1}, {"after it", 3, 3}, {"1 byte into the 4", 4, 3},
        {"3 bytes into the 4", 6, 3},         {"whole", 7, 7},    {"beyond the end", 9, 7},
    };
    for (const CutCase& c : kUtf8Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePointCut(std::string_view(utf8), c.max_units), c.expected);
    }
    // No lead byte precedes these continuation bytes, so there is no character to keep whole and
    // the limit of 3 stands.
    EXPECT_EQ(CodePointCut(std::string_view("a\x80\x80\x80\x80z"), 3), 3u) << "stray continuation bytes cut anywhere";
}

struct IntegerCase {
    const char* name;
    const WCHAR* text;
    INT64 expected;
};

TEST(Text, IntegersParseWithTheCRules)
{
    // Parsing ends at the first unit that cannot continue the number: "0x1A" yields the 0 before
    // the 'x', and in "- 5" the blank follows the sign directly, so no digit is read.
    const IntegerCase kCases[] = {
        {"plain", u"42", 42},
        {"blanks and trailing text", u" \t\n 42abc", 42},
        {"negative", u"-17", -17},
        {"plus", u"+5", 5},
        {"no digits", u"abc", 0},
        {"empty", u"", 0},
        {"sign then blank", u"- 5", 0},
        {"no hex", u"0x1A", 0},
        {"leading zeros", u"007", 7},
        {"NULL", nullptr, 0},
        {"32-bit limit", u"2147483647", INT_MAX},
        {"above the 32-bit limit", u"2147483648", 2147483648},
        {"most negative 32-bit", u"-2147483648", INT_MIN},
    };
    for (const IntegerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // One table serves both widths: 2147483648 is expected unchanged from _wtoi64 but as
        // 2147483647 from the two 32-bit functions.
        const INT64 saturated = std::clamp<INT64>(c.expected, INT_MIN, INT_MAX);
        EXPECT_EQ(_wtoi(c.text), saturated);
        EXPECT_EQ(_wtol(c.text), saturated);
        EXPECT_EQ(_wtoi64(c.text), c.expected);
    }
    EXPECT_EQ(_wtoi(u"-99999999999"), INT_MIN);
    EXPECT_EQ(_wtoi64(u"9223372036854775807"), std::numeric_limits<INT64>::max());
    // One past the maximum stays at the maximum and does not wrap to a negative number.
    EXPECT_EQ(_wtoi64(u"9223372036854775808"), std::numeric_limits<INT64>::max());
    EXPECT_EQ(_wtoi64(u"-9223372036854775808"), std::numeric_limits<INT64>::min());
    EXPECT_EQ(_wtoi64(u"-99999999999999999999"), std::numeric_limits<INT64>::min());
}

struct FloatCase {
    const char* name;
    const WCHAR* text;
    double expected;
};

TEST(Text, FloatingPointParsesDecimalOnly)
{
    // An exponent counts only if a digit follows, so "1e+" is 1, while "  -1.5e3x" reads up to the
    // 'x' and gives -1500.
    const FloatCase kCases[] = {
        {"plain", u"3.25", 3.25},
        {"blanks, sign, exponent, trailing text", u"  -1.5e3x", -1500.0},
        {"plus and negative exponent", u" +2.5E-1", 0.25},
        {"no integer part", u".5", 0.5},
        {"no fraction", u"5.", 5.0},
        {"exponent without digits", u"1e", 1.0},
        {"exponent sign without digits", u"1e+", 1.0},
        {"comma stops", u"1,5", 1.0},
        {"no hex", u"0x10", 0.0},
        {"no words", u"inf", 0.0},
        {"lone point", u".", 0.0},
        {"NULL", nullptr, 0.0},
    };
    for (const FloatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Exact equality works because every expected value here is exactly representable in
        // binary; a row such as 0.1 would also test rounding.
        EXPECT_EQ(_wtof(c.text), c.expected);
    }
    // Overflow gives infinity and keeps the sign.
    EXPECT_EQ(_wtof(u"1e999"), HUGE_VAL);
    EXPECT_EQ(_wtof(u"-1e999"), -HUGE_VAL);
}

} // namespace
