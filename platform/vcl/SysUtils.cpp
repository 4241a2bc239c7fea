/*
 * Turns numbers into text and back, expands format strings, and trims, compares and splits texts
 * and paths. Floating-point output goes through FloatText, whose layouts take decimal digits from
 * ExactDigits, cut them with RoundDigits and place the point, sign and exponent themselves.
 * Parsing rests on TryParseInteger and TryStrToFloat, which leave the caller's variable alone on
 * failure; the StrTo functions wrap them and either throw EConvertError or return a fallback.
 * Nothing is kept between calls.
 */
#include <platform/vcl/SysUtils.h>

#include <platform/vcl/Exception.h>
#include <platform/win32/Files.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Widens char by char, which is right only for 7-bit text such as the number output built here.
String Ascii(std::string_view text)
{
    return String(text.begin(), text.end());
}

// Decimal digits of |value| and the number of digits before the decimal point (0.00123: "123", -2; 123:
// "123", 3).
struct Digits {
    // Holds neither sign nor point, and is empty when RoundDigits rounds down to no digits at all.
    std::string digits;
    // Zero or negative for numbers under one tenth's place and below: 0.5 has 0, 0.05 has -1.
    int integerDigits = 0;
};

// The 17 significant digits that identify a double, correctly rounded.
Digits ExactDigits(double value)
{
    Digits result;
    if (value == 0) {
        result.digits = "0";
        result.integerDigits = 1;
        return result;
    }
    char buffer[64];
    // One digit before the point and 16 after it make the 17. The sign is dropped here because the
    // layouts add it back from the value.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 16);
    const std::string text(buffer, written.ptr);
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            result.digits += text[i];
    }
    // Scientific form has one digit before the point, so the count is the exponent plus one: 123
    // is 1.23e+02 and gets 3.
    result.integerDigits = std::stoi(text.substr(e + 1)) + 1;
    return result;
}

// Keeps `count` leading digits, rounding halves away from zero as the callers' decimal output does (1234.5 to
// four digits is 1235, not the binary tie's 1234). A carry adds a digit in front.
Digits RoundDigits(Digits d, int count)
{
    if (count < 0) {
        d.digits = "0";
        return d;
    }
    // Asking for more digits than there are pads with zeros, so the result has exactly `count`
    // digits.
    if (size_t(count) >= d.digits.size()) {
        d.digits.append(size_t(count) - d.digits.size(), '0');
        return d;
    }
    const bool up = d.digits[size_t(count)] >= '5';
    d.digits.resize(size_t(count));
    if (up) {
        // Nines turn to zeros until a smaller digit takes the carry. When all are nines the carry
        // goes in front and the point moves: 9.996 to three digits becomes 999, then 000, then
        // 1000, cut to 100 with two digits before the point, which is 10.0.
        int i = count - 1;
        for (; i >= 0; --i) {
            if (d.digits[size_t(i)] == '9') {
                d.digits[size_t(i)] = '0';
            } else {
                ++d.digits[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.integerDigits;
            // With no digits kept, the new 1 is the whole result and must stay: 0.007 to two
            // decimals keeps none of its digits, rounds up to "1" with integerDigits -1, and
            // prints as 0.01.
            if (count > 0)
                d.digits.pop_back();
        }
    }
    return d;
}

Digits SignificantDigits(double value, int precision)
{
    if (value == 0)
        return Digits{std::string(size_t(precision), '0'), 1};
    return RoundDigits(ExactDigits(value), precision);
}

std::string StripTrailingZeros(std::string digits)
{
    // The last digit stays even if it is a zero, so callers can count on a first digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// `min_digits` counts digits without the sign: 5 with three digits and a plus sign is "+005".
std::string ExponentText(int exponent, bool plus_sign, int min_digits)
{
    std::string text = std::to_string(std::abs(exponent));
    if (int(text.size()) < min_digits)
        text.insert(0, size_t(min_digits) - text.size(), '0');
    if (exponent < 0)
        return "-" + text;
    return plus_sign ? "+" + text : text;
}

// Shortest layout: plain decimals while the number fits, an exponent otherwise, with no trailing
// zeros either way.
std::string GeneralText(double value, int precision, int exponent_digits)
{
    const Digits d = SignificantDigits(value, precision);
    const std::string digits = StripTrailingZeros(d.digits);
    const std::string sign = value < 0 ? "-" : "";
    if (value == 0)
        return "0";
    // Plain form needs the digits before the point to fit the precision and at most three zeros
    // after the point: 0.0001 has integerDigits -3 and stays plain, 0.00001 has -4 and becomes
    // "1E-5". The test uses the rounded digits, so a carry can tip a number over.
    if (d.integerDigits > precision || d.integerDigits < -3) {
        std::string text = sign + digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        return text + "E" + ExponentText(d.integerDigits - 1, false, exponent_digits);
    }
    if (d.integerDigits <= 0)
        return sign + "0." + std::string(size_t(-d.integerDigits), '0') + digits;
    std::string whole = digits.substr(0, std::min(digits.size(), size_t(d.integerDigits)));
    // Puts back the zeros before the point that stripping removed: 1200 arrives as "12" with four
    // integer digits.
    whole.append(size_t(d.integerDigits) - whole.size(), '0');
    const std::string fraction = digits.size() > size_t(d.integerDigits) ? digits.substr(size_t(d.integerDigits)) : "";
    return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string ExponentFormText(double value, int precision, int exponent_digits)
{
    const Digits d = SignificantDigits(value, precision);
    std::string text = value < 0 ? "-" : "";
    text += d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    const int exponent = value == 0 ? 0 : d.integerDigits - 1;
    return text + "E" + ExponentText(exponent, true, exponent_digits);
}

std::string FixedText(double value, int decimals, bool thousands)
{
    Digits d = ExactDigits(value);
    // Decimals count from the point and RoundDigits from the first digit, so the two are added:
    // 1234.567 to two decimals keeps 4 + 2 = 6 digits.
    const int kept = d.integerDigits + decimals;
    // The first digit lies more than one place past the last decimal, so the number cannot round
    // up to anything; an empty digit string is filled with zeros below.
    if (kept < 0)
        d = Digits{"", 1};
    else
        d = RoundDigits(d, kept);
    // Digits before the point, padded with zeros when the number is under one.
    std::string all = d.digits;
    int integer_digits = d.integerDigits;
    if (integer_digits <= 0) {
        // 0.05 to two decimals arrives as "5" with integerDigits -1; two zeros make it "005",
        // which splits into "0" and "05".
        all.insert(0, size_t(1 - integer_digits), '0');
        integer_digits = 1;
    }
    all.append(size_t(std::max(0, integer_digits + decimals - int(all.size()))), '0');
    std::string whole = all.substr(0, size_t(integer_digits));
    const std::string fraction = all.substr(size_t(integer_digits), size_t(decimals));
    if (thousands) {
        // Works from the right, so an inserted comma does not shift the places still to come:
        // 1234567 gets one at 4, then one at 1.
        size_t end = whole.size();
        while (end > 3) {
            end -= 3;
            whole.insert(end, ",");
        }
    }
    std::string text = whole + (decimals > 0 ? "." + fraction : "");
    // A negative number that rounds to nothing loses its sign: -0.001 to two decimals is "0.00",
    // not "-0.00".
    const bool all_zero = text.find_first_not_of("0.,") == std::string::npos;
    return (value < 0 && !all_zero ? "-" : "") + text;
}

// `digits` means decimals for ffFixed and ffNumber, but the least number of exponent digits for
// ffGeneral and ffExponent. NaN and infinities are answered first, since ExactDigits can read only
// finite numbers.
std::string FloatText(double value, TFloatFormat format, int precision, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // At least one digit is needed, as the layouts read the first one without checking.
    precision = std::clamp(precision, 1, 18);
    switch (format) {
    case ffGeneral:
        return GeneralText(value, precision, std::clamp(digits, 0, 4));
    case ffExponent:
        return ExponentFormText(value, precision, std::clamp(digits, 0, 4));
    case ffFixed:
    case ffNumber:
        // A number with more digits before the point than the precision allows falls back to the
        // general layout: at precision 18, 1E18 has 19 digits and gets an exponent.
        if (value != 0 && SignificantDigits(value, precision).integerDigits > precision)
            return GeneralText(value, precision, 0);
        return FixedText(value, std::clamp(digits, 0, 18), format == ffNumber);
    }
    return {};
}

// The message quotes the whole format string, not just the directive that failed.
[[noreturn]] void InvalidFormat(const String& format)
{
    throw EConvertError(u"Format '" + format + u"' invalid or incompatible with argument");
}

String Hex(uint64_t value, int min_digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    String text;
    // Runs at least once, so that zero gives "0" and not an empty text.
    do {
        text.insert(text.begin(), char16_t(kDigits[value & 0xF]));
        value >>= 4;
    } while (value != 0);
    if (int(text.size()) < min_digits)
        text.insert(0, size_t(min_digits) - text.size(), u'0');
    return text;
}

// The bits of an integer as an unsigned number: 32 of them when the value fits an Integer, as the callers'
// Integer arguments are.
uint64_t UnsignedBits(int64_t value)
{
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return static_cast<uint32_t>(static_cast<int32_t>(value));
    return static_cast<uint64_t>(value);
}

String ShiftLetters(const String& text, char16_t first, char16_t last, int delta)
{
    String result = text;
    for (char16_t& c : result) {
        if (c >= first && c <= last)
            c = char16_t(c + delta);
    }
    return result;
}

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

size_t LastSeparator(const String& path)
{
    // `i` stays one past the character looked at, so the unsigned counter can stop at zero without
    // wrapping.
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1]))
            return i - 1;
    }
    return String::npos;
}

} // namespace

// Copies plain text and replaces each %[index:][-][width][.precision]type with an argument; "%%"
// is a percent sign. Parts must come in that order. A missing argument or one of the wrong kind
// throws EConvertError, and arguments left over are ignored.
String Format(const String& format, std::initializer_list<TVarRec> args)
{
    const TVarRec* const arg_begin = args.begin();
    const size_t arg_count = args.size();
    size_t next_arg = 0;
    // Every argument is taken here, including those for '*', so the order of the calls is the
    // order in which arguments are used up.
    auto take = [&](const String& directive) -> const TVarRec& {
        if (next_arg >= arg_count)
            throw EConvertError(u"No argument for format '" + directive + u"'");
        return arg_begin[next_arg++];
    };

    String out;
    size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        const size_t start = i++;
        if (i < format.size() && format[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Spans from the '%' to the character at `i`, so it must be called before `i` moves past
        // the type letter.
        auto directive = [&] { return format.substr(start, std::min(format.size(), i + 1) - start); };
        // Reads digits or, for '*', an integer argument. False means that neither was there, which
        // differs from a written zero.
        auto number = [&](int& value) -> bool {
            if (i < format.size() && format[i] == u'*') {
                ++i;
                const TVarRec& arg = take(directive());
                if (!arg.integer())
                    InvalidFormat(format);
                value = int(*arg.integer());
                return true;
            }
            bool any = false;
            value = 0;
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
                value = value * 10 + (format[i] - u'0');
                any = true;
                ++i;
            }
            return any;
        };
        // An argument index is digits and a colon; anything else is read again as flags and width.
        size_t index_end = i;
        size_t index = 0;
        while (index_end < format.size() && format[index_end] >= u'0' && format[index_end] <= u'9')
            index = index * 10 + size_t(format[index_end++] - u'0');
        if (index_end > i && index_end < format.size() && format[index_end] == u':') {
            // The index moves the running position, and later directives go on from there: "%1:s
            // %0:s %s" with a and b gives "b a b".
            next_arg = index;
            i = index_end + 1;
        }
        bool left = false;
        if (i < format.size() && format[i] == u'-') {
            left = true;
            ++i;
        }
        int width = 0;
        const bool has_width = number(width);
        // Only a '*' argument can be negative here; it asks for left alignment, as '-' does.
        if (width < 0) {
            left = true;
            width = -width;
        }
        int precision = 0;
        bool has_precision = false;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            // A point with nothing after it counts as no precision, so the type's default applies.
            has_precision = number(precision);
        }
        if (i >= format.size())
            InvalidFormat(format);
        // Setting this bit makes an ASCII capital small, so %D and %d are the same.
        const char16_t type = char16_t(format[i] | 0x20);
        const String this_directive = directive();
        ++i;
        // Taken after any '*' arguments, so "%*d" reads the width first and the number second.
        const TVarRec& arg = take(this_directive);
        String text;
        switch (type) {
        case u'd': {
            if (!arg.integer())
                InvalidFormat(format);
            const int64_t n = *arg.integer();
            // Negated as an unsigned number, because the lowest int64_t has no positive
            // counterpart. The sign is added after the zeros, so -5 with "%.3d" is "-005".
            String digits = Ascii(std::to_string(n < 0 ? -static_cast<uint64_t>(n) : static_cast<uint64_t>(n)));
            if (has_precision && int(digits.size()) < precision)
                digits.insert(0, size_t(precision) - digits.size(), u'0');
            text = (n < 0 ? u"-" : u"") + digits;
            break;
        }
        case u'u':
        case u'x': {
            if (!arg.integer())
                InvalidFormat(format);
            const uint64_t n = UnsignedBits(*arg.integer());
            text = type == u'x' ? Hex(n, has_precision ? precision : 0) : Ascii(std::to_string(n));
            if (type == u'u' && has_precision && int(text.size()) < precision)
                text.insert(0, size_t(precision) - text.size(), u'0');
            break;
        }
        case u'e':
        case u'f':
        case u'g':
        case u'n': {
            double n = 0;
            if (arg.floating())
                n = *arg.floating();
            else
                InvalidFormat(format);
            // Precision means significant digits for e and g (15 by default) but decimals for f
            // and n (2 by default), so it goes into different parameters of FloatText. 1234.5 is
            // "1234.50" with %f and "1,234.50" with %n.
            if (type == u'e')
                text = Ascii(FloatText(n, ffExponent, has_precision ? precision : 15, 3));
            else if (type == u'g')
                text = Ascii(FloatText(n, ffGeneral, has_precision ? precision : 15, 0));
            else
                text = Ascii(FloatText(n, type == u'f' ? ffFixed : ffNumber, 18, has_precision ? precision : 2));
            break;
        }
        case u'p':
            if (!arg.pointer())
                InvalidFormat(format);
            // Two hex digits for each byte, so a pointer has the same length whatever its value.
            text = Hex(reinterpret_cast<uintptr_t>(*arg.pointer()), int(sizeof(void*) * 2));
            break;
        case u's':
            if (!arg.text())
                InvalidFormat(format);
            text = *arg.text();
            // For text the precision is an upper limit, counted in char16_t units.
            if (has_precision && size_t(precision) < text.size())
                text.resize(size_t(precision));
            break;
        default:
            InvalidFormat(format);
        }
        // Width is only a minimum: longer text is never cut. Padding is with blanks, zeros come
        // from the precision.
        if (has_width && int(text.size()) < width) {
            const String pad(size_t(width) - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

String IntToStr(int64_t value)
{
    return Ascii(std::to_string(value));
}

// A negative number that fits 32 bits shows eight digits: -1 is FFFFFFFF even with `digits` at 2.
String IntToHex(int64_t value, int digits)
{
    return Hex(UnsignedBits(value), digits);
}

namespace {

// Decimal with an optional sign and leading blanks, or hex after '$' or "0x", into a signed integer of `bits`
// bits (32 or 64). Hex spells the bits, so $FFFFFFFF is -1 at 32 bits.
bool TryParseInteger(const String& text, int bits, int64_t& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Rejects empty text, a lone sign and a bare prefix such as "$".
    if (i == text.size())
        return false;
    // Shifting a 64-bit number by 64 is undefined, hence the separate case.
    const uint64_t all_bits = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        // Tests before multiplying, so the product cannot wrap even at 64 bits. At 32 bits
        // 429496729 may take a 5, giving 4294967295, but not a 6.
        if (magnitude > (all_bits - uint64_t(digit)) / uint64_t(base))
            return false;
        magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    }
    if (base == 16) {
        int64_t signed_bits = static_cast<int64_t>(magnitude);
        // Widens the sign from bit 31; without this $FFFFFFFF would come out as 4294967295.
        if (bits == 32)
            signed_bits = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        value = negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(signed_bits)) : signed_bits;
        return true;
    }
    // The negative side reaches one further: at 32 bits 2147483648 passes only with a minus sign.
    // The loop above allowed the full unsigned range, which is for hex.
    const uint64_t limit = negative ? uint64_t{1} << (bits - 1) : (uint64_t{1} << (bits - 1)) - 1;
    if (magnitude > limit)
        return false;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

} // namespace

bool TryStrToInt(const String& text, int& value)
{
    int64_t parsed = 0;
    if (!TryParseInteger(text, 32, parsed))
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The text $FFFFFFFF is 4294967295 here, though TryStrToInt makes it -1.
bool TryStrToInt64(const String& text, int64_t& value)
{
    return TryParseInteger(text, 64, value);
}

int64_t StrToInt64Def(const String& text, int64_t fallback)
{
    int64_t value = 0;
    return TryStrToInt64(text, value) ? value : fallback;
}

int StrToInt(const String& text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(u"'" + text + u"' is not a valid integer value");
    return value;
}

int StrToIntDef(const String& text, int fallback)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

String FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return Ascii(FloatText(value, format, precision, digits));
}

// Fifteen significant digits hide the binary remainder, so 0.1 gives "0.1"; doubles that differ
// only beyond them give the same text.
String FloatToStr(double value)
{
    return FloatToStrF(value, ffGeneral, 15, 0);
}

// Blanks at both ends are allowed, unlike in TryStrToInt. `value` changes only on success.
bool TryStrToFloat(const String& text, double& value)
{
    const String trimmed = Trim(text);
    std::string ascii;
    for (char16_t c : trimmed) {
        // Checked before narrowing to char, which could turn another character into a digit.
        if (c > 0x7F)
            return false;
        ascii += char(c);
    }
    // from_chars takes neither a '+' nor hex, infinities or NaN the callers' texts never hold; the grammar is
    // checked here so that only plain decimal numbers pass.
    size_t i = 0;
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-'))
        ++i;
    const size_t mantissa = i;
    size_t digit_count = 0;
    while (i < ascii.size() && (std::isdigit(static_cast<unsigned char>(ascii[i])) || ascii[i] == '.')) {
        if (ascii[i] != '.')
            ++digit_count;
        ++i;
    }
    // "5." and ".5" pass, a lone "." has no digit and fails, and "1.2.3" has too many points.
    if (digit_count == 0 || std::count(ascii.begin() + long(mantissa), ascii.begin() + long(i), '.') > 1)
        return false;
    if (i < ascii.size() && (ascii[i] == 'e' || ascii[i] == 'E')) {
        ++i;
        if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-'))
            ++i;
        const size_t exponent = i;
        while (i < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[i])))
            ++i;
        // An 'e' must be followed by at least one digit.
        if (i == exponent)
            return false;
    }
    if (i != ascii.size())
        return false;
    // The digit check above has shown that the text is not empty, so its first character can be
    // read.
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    double parsed = 0;
    const auto result = std::from_chars(first, ascii.data() + ascii.size(), parsed);
    // A number that is well written but outside the range of a double, such as 1e999, fails here.
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size())
        return false;
    value = parsed;
    return true;
}

double StrToFloat(const String& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(u"'" + text + u"' is not a valid floating point value");
    return value;
}

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, whereas the text output rounds them away
// from zero.
int64_t Round(double value)
{
    // nearbyint rounds in the current mode, which is round-to-nearest-even unless someone changed it.
    return static_cast<int64_t>(std::nearbyint(value));
}

// Drops the fraction towards zero: -2.7 gives -2.
int64_t Trunc(double value)
{
    return static_cast<int64_t>(std::trunc(value));
}

String TrimLeft(const String& text)
{
    size_t first = 0;
    // Everything up to the blank counts, so tabs, line ends and other control characters go too.
    while (first < text.size() && text[first] <= u' ')
        ++first;
    return text.substr(first);
}

String TrimRight(const String& text)
{
    size_t last = text.size();
    while (last > 0 && text[last - 1] <= u' ')
        --last;
    return text.substr(0, last);
}

String Trim(const String& text)
{
    return TrimLeft(TrimRight(text));
}

// Changes only a to z and leaves accented letters alone, so the length stays the same.
String UpperCase(const String& text)
{
    return ShiftLetters(text, u'a', u'z', -32);
}

String LowerCase(const String& text)
{
    return ShiftLetters(text, u'A', u'Z', 32);
}

// Case is ignored for A to Z only. Because both sides are compared as capitals, '_' sorts after
// the letters.
int CompareText(const String& a, const String& b)
{
    const String upper_a = UpperCase(a);
    const String upper_b = UpperCase(b);
    return upper_a.compare(upper_b);
}

bool SameText(const String& a, const String& b)
{
    return CompareText(a, b) == 0;
}

// Both slashes separate. A path that ends in one has an empty name.
String ExtractFileName(const String& path)
{
    const size_t separator = LastSeparator(path);
    return separator == String::npos ? path : path.substr(separator + 1);
}

// Keeps the separator, so this and ExtractFileName together give back the path.
String ExtractFilePath(const String& path)
{
    const size_t separator = LastSeparator(path);
    return separator == String::npos ? String() : path.substr(0, separator + 1);
}

String ExtractFileDir(const String& path)
{
    const size_t separator = LastSeparator(path);
    if (separator == String::npos)
        return String();
    // A separator at the very start is the root and is kept: "/a" gives "/".
    return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

String ExtractFileExt(const String& path)
{
    return path::Extension(ExtractFileName(path));
}

// `extension` brings its own dot; an empty one removes the old extension.
String ChangeFileExt(const String& path, const String& extension)
{
    const String name = ExtractFileName(path);
    const size_t dot = name.rfind(u'.');
    // The dot is looked for in the name alone, so one in a folder does not count: "a.b/c" with
    // ".txt" becomes "a.b/c.txt". Of several dots the last one counts.
    const size_t stem = path.size() - name.size() + (dot == String::npos ? name.size() : dot);
    return path.substr(0, stem) + extension;
}

String IncludeTrailingPathDelimiter(const String& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path;
    return path + u"/";
}

String ExcludeTrailingPathDelimiter(const String& path)
{
    // A path of one character is kept, so the root "/" does not become empty. Only one separator
    // is removed.
    if (path.size() > 1 && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

bool FileExists(const String& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const String& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

String SysErrorMessage(DWORD error_code)
{
    // clang-format off
    static constexpr struct { DWORD code; const char16_t* text; } kTexts[] = {
        {2, u"The file does not exist."},
        {3, u"The folder does not exist."},
        {4, u"Too many files are open."},
        {5, u"Access is denied."},
        {19, u"The medium is read-only."},
        {32, u"The file is in use."},
        {80, u"The file exists."},
        {112, u"The disk is full."},
        {183, u"The file exists."},
        {206, u"The name is too long."},
    };
    // clang-format on
    for (const auto& entry : kTexts)
        if (entry.code == error_code)
            return entry.text;
    // Codes outside the table still give a message, with the number in it.
    return Format(u"System error %d.", {unsigned(error_code)});
}
