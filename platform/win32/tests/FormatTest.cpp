/*
 * Checks printf-style formatting to UTF-16 and 8-bit strings, writing into bounded buffers, and
 * number parsing, mostly through tables of actual against expected text. The unbounded tables call
 * FormatW and FormatA, while the bounded ones go through FormatIntoBuffer, which surrounds the
 * output with marker units so that cuts, terminators and stray writes all show in one comparison.
 * Two rules recur: an unprefixed %s takes text of the format's own width, and neither precision
 * nor a buffer limit splits a surrogate pair or a UTF-8 sequence. The last test changes the locale
 * of the whole process, so its fixture saves the old one and puts it back.
 */
#include <platform/win32/Format.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// Each row formats when the table is built; the loop names the row that fails.
template<typename Char>
struct Case {
    // Shown through SCOPED_TRACE, since a failing comparison inside the loop would otherwise not
    // say which row it came from.
    const char* name;
    std::basic_string<Char> actual;
    std::basic_string<Char> expected;
};

// A UTF-16 argument in an array, for the directives that take wide text whatever the width of the
// format.
const char16_t kWide[] = u"wide";
const char kFourCc[4] = {'m', 'p', '4', 'v'}; // not terminated, as in a media-type record

// Covers each directive family with a UTF-16 format. LONG and DWORD arguments go with %ld and %lu
// because l means 32 bits here, unlike the 64-bit long of Linux.
TEST(Format, Utf16FormatsFollowTheWindowsRules)
{
    const Case<char16_t> kCases[] = {
        {"decimal", FormatW(u"%d|%i", -5, 12), u"-5|12"},
        {"zero-padded", FormatW(u"%03d|%03d", 7, -7), u"007|-07"},
        {"width and left", FormatW(u"%5d|%-5d|", 42, 42), u"   42|42   |"},
        {"sign flags", FormatW(u"%+d|% d|%+d", 5, 5, -5), u"+5| 5|-5"},
        {"unsigned", FormatW(u"%u", -1), u"4294967295"},
        {"hex", FormatW(u"%x|%X|%#x|%08X|%#x", 255, 255, 255, 0xBEEF, 0), u"ff|FF|0xff|0000BEEF|0"},
        {"octal", FormatW(u"%o|%#o", 8, 8), u"10|010"},
        {"precision", FormatW(u"%.3d|%.0d|%5.3d", 7, 0, -7), u"007|| -007"},
        {"star width", FormatW(u"%*d|%-*d|%*d|", 4, 7, 4, 7, -4, 7), u"   7|7   |7   |"},
        {"star precision", FormatW(u"%.*d|%.*d", 3, 7, -1, 7), u"007|7"},
        {"I64",
         FormatW(u"%I64d|%I64u|%I64x", std::numeric_limits<int64_t>::min(), UINT64_MAX, int64_t{0x123456789ABCDEF0}),
         u"-9223372036854775808|18446744073709551615|123456789abcdef0"},
        {"ll and I32", FormatW(u"%lld|%I32d|%llu", -1LL, -2, 3ULL), u"-1|-2|3"},
        {"l is 32-bit", FormatW(u"%ld|%lu|%lx", LONG{-2}, DWORD{0xFFFFFFFFu}, DWORD{0xABCDu}), u"-2|4294967295|abcd"},
        {"pointer-sized", FormatW(u"%Iu|%zu|%Id", SIZE_T{1} << 40, size_t{3}, INT_PTR{-4}), u"1099511627776|3|-4"},
        {"short and char", FormatW(u"%hd|%hu|%hhu|%hhd", 70000, 70000, 257, 255), u"4464|4464|1|-1"},
        {"s is UTF-16", FormatW(u"%s|%ls|%ws", kWide, kWide, kWide), u"wide|wide|wide"},
        {"hs and S are 8-bit", FormatW(u"%hs|%S", "Grüße", "narrow"), u"Grüße|narrow"},
        {"FourCC", FormatW(u"[%4.4hs][%4.4hs][%.4hs]", "avc1xyz", "ab", kFourCc), u"[avc1][  ab][mp4v]"},
        {"string width and precision", FormatW(u"%.2s|%-6s|%6s", kWide, u"ab", u"ab"), u"wi|ab    |    ab"},
        {"null strings",
         FormatW(u"%s|%hs|%.3s", static_cast<const WCHAR*>(nullptr), static_cast<const char*>(nullptr),
                 static_cast<const WCHAR*>(nullptr)),
         u"(null)|(null)|(nu"},
        {"characters", FormatW(u"%c|%lc|%hc|%C|%3c", u'é', u'ж', 'A', 'B', u'x'), u"é|ж|A|B|  x"},
        {"outside the BMP", FormatW(u"%s|%hs", u"a\U0001F600b", "a\U0001F600b"), u"a\U0001F600b|a\U0001F600b"},
        {"precision keeps pairs whole", FormatW(u"[%.1s][%.2s][%.4hs]", u"\U0001F600", u"\U0001F600", "ab\u00e9"),
         u"[][\U0001F600][ab\u00e9]"},
        {"precision keeps UTF-8 whole", FormatW(u"[%.3hs]", "ab\u00e9"), u"[ab]"},
        {"floating point", FormatW(u"%f|%.2f|%8.3f|%e|%g|%G", 1.5, 3.14159, -2.5, 12345.678, 0.0001, 1e-10),
         u"1.500000|3.14|  -2.500|1.234568e+04|0.0001|1E-10"},
        {"floating flags", FormatW(u"%+.1f|%08.2f|%-7.1f|%#.0f|%*.*f", 2.0, -1.5, 0.25, 3.0, 6, 1, 9.99),
         u"+2.0|-0001.50|0.2    |3.|  10.0"},
        {"long double", FormatW(u"%.3Lf", 2.5L), u"2.500"},
        {"pointer", FormatW(u"%p", reinterpret_cast<void*>(0x1234)), u"0000000000001234"},
        {"percent", FormatW(u"100%% of %d", 3), u"100% of 3"},
        {"unknown directives stay visible", FormatW(u"%y|%n|%d|%", 5), u"%y|%n|5|%"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The same rules with an 8-bit format, where %s turns to 8-bit text and %S to UTF-16, which is
// converted to UTF-8.
TEST(Format, EightBitFormatsFollowTheWindowsRules)
{
    // Precision on %ls counts UTF-16 units read, not bytes written: %.2ls takes both halves of the
    // emoji and writes 4 bytes, while %.1ls would split the pair and writes nothing. A lone
    // surrogate becomes U+FFFD. 2.25 is an exact tie in binary, so %5.1f rounds to the even digit
    // and gives 2.2.
    const Case<char> kCases[] = {
        {"numbers", FormatA("%d|%03d|%I64d|%x|%u|%5.1f", -3, 7, INT64_C(1) << 40, 0xAB, 4u, 2.25),
         "-3|007|1099511627776|ab|4|  2.2"},
        {"s and hs are 8-bit", FormatA("%s|%hs|%-4s|", "Grüße", "x", "ab"), "Grüße|x|ab  |"},
        {"ls, ws and S are UTF-16", FormatA("%ls|%ws|%S", u"Grüße \U0001F600", kWide, kWide),
         "Grüße \U0001F600|wide|wide"},
        {"characters", FormatA("%c|%hc|%lc|%C", 'x', 'y', u'é', u'ж'), "x|y|é|ж"},
        {"lone surrogate", FormatA("%lc|%ls", u'\xD83D', u"a\xDE00"), "\uFFFD|a\uFFFD"},
        {"precision counts source units",
         FormatA("[%.1ls][%.2ls][%.3ls]", u"\U0001F600x", u"\U0001F600x", u"\U0001F600x"),
         "[][\U0001F600][\U0001F600x]"},
        {"FourCC", FormatA("%4.4hs|%.4s", "avc1xyz", kFourCc), "avc1|mp4v"},
        {"null strings", FormatA("%s|%ls", static_cast<const char*>(nullptr), static_cast<const WCHAR*>(nullptr)),
         "(null)|(null)"},
        {"percent and unknown", FormatA("%%|%k", 1), "%|%k"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Formats into a buffer of `count` units followed by two guard units, and returns everything the call may
// have touched plus the first guard.
template<typename Char, typename... Args>
std::basic_string<Char> FormatIntoBuffer(size_t count, int& result, const Char* format, Args... args)
{
    // Filled with '#' so that an untouched unit can be told from a written one. With count 0 there
    // are still two units, so data() points at real storage and the guard can be checked.
    std::basic_string<Char> buffer(count + 2, Char('#'));
    // Only the chosen branch is compiled for a given Char, which lets one template call two
    // functions with different parameter types.
    if constexpr (std::is_same_v<Char, char16_t>)
        result = _snwprintf(buffer.data(), count, format, args...);
    else
        result = _snprintf(buffer.data(), count, format, args...);
    return buffer.substr(0, count + 1);
}

// One bounded call, with the exact buffer contents and the return value it must produce.
template<typename Char>
struct BoundedCase {
    const char* name;
    size_t count;
    // Rows with an embedded zero need the s suffix: built from a plain literal, the string would
    // end at the first zero and lose the units after it.
    std::basic_string<Char> expected; // `count` units and the guard after them
    // The length of the text when it fits in `count`, with or without room for a terminator, and
    // -1 when it was cut.
    int result;
};

// Walks the limit down through a 5-unit text. At 8 the terminator is written and the units after
// it keep their '#'. At 5 the text fills the buffer and no terminator follows. At 3 only half of
// the pair would fit, so that unit is set to zero and the result is -1.
TEST(Format, Utf16OutputIsCutAtTheBufferSizeWithoutSplittingAPair)
{
    using namespace std::string_literals;
    const std::u16string text = u"ab\U0001F600c"; // 5 units: a, b, a pair, c
    const BoundedCase<char16_t> kCases[] = {
        {"fits with its terminator", 8, u"ab\U0001F600c\0###"s, 5},
        {"exactly count units: no terminator", 5, u"ab\U0001F600c#", 5},
        {"cut after the pair", 4, u"ab\U0001F600#", -1},
        {"cut would split the pair", 3, u"ab\0#"s, -1},
        {"cut before the pair", 2, u"ab#", -1},
        {"nothing fits", 0, u"#", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        // Char is given explicitly, and the remaining arguments are deduced and passed by value,
        // so the string reaches the variadic call as a plain pointer.
        EXPECT_EQ(FormatIntoBuffer<char16_t>(c.count, result, u"%s", text.c_str()), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

// The limit counts bytes of converted output, not units of the UTF-16 source. With 5 bytes, "ab"
// leaves 3 for a sequence of 4, so all three are zeroed rather than holding a broken start.
TEST(Format, EightBitOutputIsCutAtTheBufferSizeWithoutSplittingASequence)
{
    using namespace std::string_literals;
    // "ab" then U+1F600 as 4 UTF-8 bytes: 6 bytes in all.
    const BoundedCase<char> kCases[] = {
        {"fits with its terminator", 7, "ab\xF0\x9F\x98\x80\0#"s, 6},
        {"exactly count bytes: no terminator", 6, "ab\xF0\x9F\x98\x80#", 6},
        {"cut inside the sequence", 5, "ab\0\0\0#"s, -1},
        {"cut after the first byte", 3, "ab\0#"s, -1},
        {"cut before the sequence", 2, "ab#", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        EXPECT_EQ(FormatIntoBuffer<char>(c.count, result, "%ls", u"ab\U0001F600"), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

// A null buffer with count 0 asks for the length without the terminator: "12345-ab" gives 8. A
// null buffer with a nonzero count, or a null format, is an error and gives -1, while FormatW and
// FormatA turn a null format into an empty string.
TEST(Format, SizeQueryAndInvalidArguments)
{
    EXPECT_EQ(_snwprintf(nullptr, 0, u"%d-%s", 12345, u"ab"), 8);
    EXPECT_EQ(_snprintf(nullptr, 0, "%ls", u"\U0001F600"), 4);
    EXPECT_EQ(_snwprintf(nullptr, 4, u"x"), -1);
    WCHAR wide[4] = {};
    EXPECT_EQ(_snwprintf(wide, 4, nullptr), -1);
    char narrow[4] = {};
    EXPECT_EQ(_snprintf(narrow, 4, nullptr), -1);
    EXPECT_EQ(FormatW(nullptr), u"");
    EXPECT_EQ(FormatA(nullptr), "");
}

// Sets a locale with a decimal comma for the whole process, generating it first when the system lacks it.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null locale only queries. The name is copied because a later setlocale may overwrite
        // the returned storage, and it is taken before the early exits below because TearDown runs
        // after a skip too.
        m_saved = std::setlocale(LC_ALL, nullptr);
        // Ask a child first: glibc remembers a failed setlocale for the life of the process, so the locale must
        // exist before this process asks for it. Debian ships its definition but not the compiled locale; CI
        // runs as root and builds it. --no-archive because this process may already have found no archive.
        if (std::system("locale -a 2>/dev/null | grep -qix 'de_DE.utf-\\?8'") != 0)
            std::system("localedef --no-archive -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1");
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "de_DE.UTF-8 is missing and could not be generated (localedef needs root and the "
                            "Debian package 'locales')";
        // Proves that the locale really changes the C library's output; without this check the
        // test could pass with no decimal comma in play.
        char check[16];
        std::snprintf(check, sizeof(check), "%.1f", 1.5);
        ASSERT_STREQ(check, "1,5") << "the C library does not print a decimal comma under de_DE.UTF-8";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

// Output and parsing must keep the decimal point while the process locale uses a comma.
// _wtof(u"1,5") gives 1.0 because parsing stops at the comma.
TEST_F(DecimalCommaLocale, NumbersAreFormattedAndParsedInTheCLocale)
{
    EXPECT_EQ(FormatW(u"%.1f|%e|%g", 1.5, 1234.5, 0.25), u"1.5|1.234500e+03|0.25");
    EXPECT_EQ(FormatA("%f", -2.75), "-2.750000");
    WCHAR buffer[16];
    EXPECT_EQ(_snwprintf(buffer, 16, u"%.2f", 3.5), 4);
    EXPECT_EQ(std::u16string(buffer), u"3.50");
    EXPECT_EQ(_wtof(u"1.5"), 1.5);
    EXPECT_EQ(_wtof(u"1,5"), 1.0);
    EXPECT_EQ(_wtof(u"-2.5e2"), -250.0);
}

} // namespace
