/*
 * Compares, cuts, converts and parses text by whole characters rather than single units. The four
 * comparisons run through CompareText and differ in limit and case folding; the integer parsers
 * share ParseInteger and differ in range. The two buffer-style conversions check their arguments,
 * build a temporary string with ToUtf16 or ToUtf8, and leave size queries, length checks and
 * copying to DeliverConverted. Case folding and _wtof take their rules from the one locale object
 * that ClassicLocale makes on first use, so a change of the process locale does not reach them.
 */
#include <platform/win32/Text.h>

#include <platform/win32/Errors.h>
#include <platform/win32/TextInternal.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <wctype.h>

namespace {

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Bytes in the sequence a lead byte starts; 1 for ASCII and for bytes that cannot start a sequence.
size_t Utf8SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// The character at text[index] (a lone surrogate stands for itself), where index < limit; advances index.
char32_t NextCodePoint(const WCHAR* text, size_t& index, size_t limit)
{
    const char32_t unit = text[index++];
    // A pair cut by the limit yields its high half alone. Otherwise D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. Looking at the next unit stays inside a terminated string,
    // since the unit just read was a surrogate and not the terminator.
    if (IsHighSurrogate(unit) && index < limit && IsLowSurrogate(text[index]))
        return 0x10000 + ((unit - 0xD800) << 10) + (text[index++] - 0xDC00);
    return unit;
}

// Maps one character to one character, so spellings of different length stay different: "ß" does
// not equal "ss".
char32_t FoldCase(char32_t c)
{
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), win32::ClassicLocale()));
}

// Compares at most `limit` units of each string, character by character, stopping at a terminator.
int CompareText(const WCHAR* a, const WCHAR* b, size_t limit, bool ignore_case)
{
    if (!a || !b)
        return a == b ? 0 : a ? 1 : -1;
    size_t index_a = 0;
    size_t index_b = 0;
    // Each side has its own index because a character takes one or two units.
    while (index_a < limit && index_b < limit) {
        char32_t ca = NextCodePoint(a, index_a, limit);
        char32_t cb = NextCodePoint(b, index_b, limit);
        if (ignore_case) {
            ca = FoldCase(ca);
            cb = FoldCase(cb);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both strings end here. If just one had ended, its 0 would have differed from the other's
        // character above and sorted the shorter string first.
        if (ca == 0)
            return 0;
    }
    // The limit ran out without a difference, so the compared parts are equal; a limit of 0 comes
    // straight here.
    return 0;
}

// The C library's blanks for number parsing.
bool IsBlank(WCHAR c)
{
    // The range from \t to \r also takes in line feed, vertical tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(WCHAR c)
{
    return c >= u'0' && c <= u'9';
}

// Decimal integer with saturation at [minimum, maximum].
int64_t ParseInteger(const WCHAR* text, int64_t minimum, int64_t maximum)
{
    if (!text)
        return 0;
    while (IsBlank(*text))
        ++text;
    const bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+')
        ++text;
    // Accumulate towards the sign's limit so that the most negative value is reachable.
    const uint64_t limit = negative ? static_cast<uint64_t>(-(minimum + 1)) + 1 : static_cast<uint64_t>(maximum);
    uint64_t magnitude = 0;
    for (; IsDigit(*text); ++text) {
        const unsigned digit = *text - u'0';
        // Tests before multiplying, so magnitude cannot pass the limit. For int, after 214748364 a
        // digit 7 passes, as (2147483647 - 7) / 10 is 214748364, while an 8 lowers the quotient to
        // 214748363 and saturates. With a minus sign the limit is 2147483648 and the 8 passes.
        if (magnitude > (limit - digit) / 10) {
            errno = ERANGE;
            return negative ? minimum : maximum;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negated as unsigned, because a magnitude of 2^63 has no positive int64_t form; the cast then
    // gives the most negative value.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Returns the 0 that stands for failure in both conversions, so a caller can record the error and
// leave in one statement.
int ConversionFailed(DWORD error)
{
    SetLastError(error);
    return 0;
}

bool IsSupportedCodePage(UINT code_page)
{
    return code_page == CP_ACP || code_page == CP_UTF8;
}

// Hands a converted text to a Windows-style caller buffer (see MultiByteToWideChar in the header).
template<typename Char>
int DeliverConverted(const std::basic_string<Char>& converted, Char* output, int output_length)
{
    // The result is reported as an int, so a longer text has no valid count to return.
    if (converted.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return ConversionFailed(ERROR_INVALID_PARAMETER);
    const int needed = static_cast<int>(converted.size());
    // The size query is answered before the output pointer is checked, which is why NULL is
    // accepted here and refused below.
    if (output_length == 0)
        return needed;
    if (!output || output_length < 0)
        return ConversionFailed(ERROR_INVALID_PARAMETER);
    if (output_length < needed)
        return ConversionFailed(ERROR_INSUFFICIENT_BUFFER);
    std::copy(converted.begin(), converted.end(), output);
    return needed;
}

} // namespace

namespace win32 {

locale_t ClassicLocale()
{
    // Initialising a local static is thread-safe: the lambda runs once even if several threads
    // arrive together.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t{});
        return made ? made : newlocale(LC_ALL_MASK, "C", locale_t{});
    }();
    return locale;
}

size_t CompleteCodePoints(std::u16string_view prefix)
{
    // A final high surrogate is dropped even if it stood alone in the full text, since the prefix
    // cannot show what followed.
    return !prefix.empty() && IsHighSurrogate(prefix.back()) ? prefix.size() - 1 : prefix.size();
}

size_t CompleteCodePoints(std::string_view prefix)
{
    size_t lead = prefix.size();
    // Steps back over at most three continuation bytes, the most a UTF-8 sequence can have.
    while (lead > 0 && prefix.size() - lead < 3 && IsUtf8Continuation(prefix[lead - 1]))
        --lead;
    // Empty, or nothing but stray continuation bytes: there is no lead byte to judge by, so the
    // prefix is kept whole.
    if (lead == 0)
        return prefix.size();
    --lead;
    // Compares the length the lead byte announces with the bytes present. For 'a' E2 82 the lead
    // is at 1 and announces 3 bytes where 2 remain, so the result is 1; with AC added the sequence
    // is complete and the result is 4.
    return Utf8SequenceLength(prefix[lead]) > prefix.size() - lead ? lead : prefix.size();
}

} // namespace win32

int lstrlenW(LPCWSTR text)
{
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    // Exact for ASCII; other text may make the string grow.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // lone surrogate
        }
        // The size of the value picks one to four bytes, with six bits in each byte after the
        // first. U+20AC falls in the three-byte range and becomes E2 82 AC.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        // These defaults stand unless a full sequence proves valid. A bad one therefore costs one
        // byte and decoding resumes at the next: E2 82 41 gives U+FFFD, U+FFFD, 'A'.
        char32_t c = 0xFFFD;
        size_t length = 1;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xF4) {
            const size_t need = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            bool valid = i + need <= text.size();
            // The shift leaves the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for
            // three, 0x07 for four.
            char32_t value = lead & (0x7F >> need);
            // Testing valid first keeps a sequence that runs past the end of the text from being
            // read.
            for (size_t k = 1; valid && k < need; ++k) {
                valid = (byte(i + k) & 0xC0) == 0x80;
                value = (value << 6) | (byte(i + k) & 0x3F);
            }
            // The smallest value that needs this many bytes. Longer spellings of smaller values
            // are refused: E0 80 AF would decode to 0x2F, below 0x800.
            const char32_t minimum = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
            if (valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
                c = value;
                length = need;
            }
        }
        if (c >= 0x10000) {
            // The reverse of the pair arithmetic in ToUtf8: 0x1F600 less 0x10000 is 0xF600, which
            // splits into 0x3D and 0x200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

size_t CodePointCut(std::u16string_view text, size_t max_units)
{
    if (max_units >= text.size())
        return text.size();
    // Here max_units is below the size, so text[max_units], the first unit left out, can be read.
    // For 'a' and a pair, a cut at 2 moves back to 1.
    if (max_units > 0 && IsHighSurrogate(text[max_units - 1]) && IsLowSurrogate(text[max_units]))
        return max_units - 1;
    return max_units;
}

size_t CodePointCut(std::string_view text, size_t max_units)
{
    if (max_units >= text.size())
        return text.size();
    // The first byte left out starts a character of its own, so the cut already lies on a
    // boundary.
    if (!IsUtf8Continuation(text[max_units]))
        return max_units;
    // Walk back to the lead byte of the sequence the cut falls into; a stray continuation byte is cut anywhere.
    size_t lead = max_units;
    while (lead > 0 && max_units - lead < 3 && IsUtf8Continuation(text[lead]))
        --lead;
    // For E2 82 AC cut at 2, the walk ends at 0; the lead announces 3 bytes, more than the 2 kept,
    // so the cut moves to 0.
    return Utf8SequenceLength(text[lead]) > max_units - lead ? lead : max_units;
}

LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int max_length)
{
    if (!dest || !source)
        return nullptr;
    if (max_length <= 0)
        return dest;
    // The source is terminated, so reading one unit past the room left is safe; it tells whether a high
    // surrogate at the end of the room starts a pair.
    size_t available = 0;
    while (available < static_cast<size_t>(max_length) && source[available])
        ++available;
    // One unit is kept back for the terminator. With max_length 3 and a source of 'a' and a pair,
    // available is 3, the cut at 2 falls inside the pair and moves to 1, and dest receives 'a' and
    // the terminator.
    const size_t length = CodePointCut(std::u16string_view(source, available), static_cast<size_t>(max_length) - 1);
    std::copy(source, source + length, dest);
    dest[length] = 0;
    return dest;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b)
{
    // With the largest limit, a difference or the terminator ends the comparison.
    return CompareText(a, b, std::numeric_limits<size_t>::max(), false);
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b)
{
    return CompareText(a, b, std::numeric_limits<size_t>::max(), true);
}

int _wcsicmp(const WCHAR* a, const WCHAR* b)
{
    return CompareText(a, b, std::numeric_limits<size_t>::max(), true);
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count)
{
    return CompareText(a, b, count, true);
}

int MultiByteToWideChar(UINT code_page, DWORD, LPCSTR input, int input_length, LPWSTR output, int output_length)
{
    if (!IsSupportedCodePage(code_page) || !input || input_length == 0 || input_length < -1)
        return ConversionFailed(ERROR_INVALID_PARAMETER);
    const size_t length = input_length == -1 ? std::strlen(input) + 1 : static_cast<size_t>(input_length);
    // A size query converts the whole text too, so asking for the size and then filling the buffer
    // does the work twice.
    return DeliverConverted(ToUtf16(std::string_view(input, length)), output, output_length);
}

int WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR input, int input_length, LPSTR output, int output_length, LPCSTR,
                        LPBOOL used_default_char)
{
    if (!IsSupportedCodePage(code_page) || !input || input_length == 0 || input_length < -1)
        return ConversionFailed(ERROR_INVALID_PARAMETER);
    // Set once the input arguments are accepted, so it also holds when the output buffer turns out
    // too small; rejected input leaves the flag untouched.
    if (used_default_char)
        *used_default_char = FALSE;
    const size_t length =
        input_length == -1 ? static_cast<size_t>(lstrlenW(input)) + 1 : static_cast<size_t>(input_length);
    return DeliverConverted(ToUtf8(std::u16string_view(input, length)), output, output_length);
}

int _wtoi(const WCHAR* text)
{
    // The cast loses nothing, because the result is already held within int's range.
    return static_cast<int>(ParseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

LONG _wtol(const WCHAR* text)
{
    return static_cast<LONG>(ParseInteger(text, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

INT64 _wtoi64(const WCHAR* text)
{
    return ParseInteger(text, std::numeric_limits<INT64>::min(), std::numeric_limits<INT64>::max());
}

double _wtof(const WCHAR* text)
{
    if (!text)
        return 0.0;
    while (IsBlank(*text))
        ++text;
    // Copy the longest decimal number at the start as ASCII; strtod then only sees text it should accept,
    // so "0x10", "inf" and "nan" stay 0 as the rules above say.
    std::string number;
    if (*text == u'-' || *text == u'+')
        number += static_cast<char>(*text++);
    // Digits on both sides of the point share one count, so ".5" and "5." are numbers while "."
    // alone gives 0.
    size_t digits = 0;
    for (; IsDigit(*text); ++text, ++digits)
        number += static_cast<char>(*text);
    if (*text == u'.') {
        number += '.';
        for (++text; IsDigit(*text); ++text, ++digits)
            number += static_cast<char>(*text);
    }
    if (digits == 0)
        return 0.0;
    if (*text == u'e' || *text == u'E') {
        // An exponent counts only when digits follow: "1e" and "1e+" are 1.
        std::string exponent = "e";
        // Looks ahead with a separate cursor and collects the exponent apart from the number, so
        // an incomplete one can be dropped.
        const WCHAR* cursor = text + 1;
        if (*cursor == u'-' || *cursor == u'+')
            exponent += static_cast<char>(*cursor++);
        if (IsDigit(*cursor)) {
            for (; IsDigit(*cursor); ++cursor)
                exponent += static_cast<char>(*cursor);
            number += exponent;
        }
    }
    // The explicit locale keeps '.' as the decimal point even where the process locale uses a
    // comma.
    return strtod_l(number.c_str(), nullptr, win32::ClassicLocale());
}
