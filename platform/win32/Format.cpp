#include <platform/win32/Format.h>

#include <platform/win32/Text.h>
#include <platform/win32/TextInternal.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace {

// Sizes as the parser understood them, not C types: Long means a 32-bit integer for numbers but
// UTF-16 text for %s and %c, and Short means 8-bit text there.
enum class Length { Default, Char, Short, Long, LongLong, PointerSized, LongDouble };

// One parsed directive with its * values already resolved, so width is never negative. A precision
// of -1 differs from 0: %.0d of 0 prints nothing, %d of 0 prints 0.
struct Directive {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // none
    Length length = Length::Default;
    char conversion = 0; // 0: a directive we do not know
};

// Switches the calling thread to the C locale for as long as it lives, so the C library prints '.' as the
// decimal point whatever the process locale says.
class ScopedClassicLocale {
public:
    // uselocale affects only the calling thread and returns the locale it replaces, which the
    // destructor puts back even when an exception unwinds the scope.
    ScopedClassicLocale() : m_previous(uselocale(win32::ClassicLocale())) {}
    ~ScopedClassicLocale() { uselocale(m_previous); }
    ScopedClassicLocale(const ScopedClassicLocale&) = delete;
    ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

private:
    locale_t m_previous;
};

// Must match the cases of format_directive: a letter added here without a case there would fall
// through to format_floating and be read as a double.
bool IsConversion(char c)
{
    return std::string_view("diouxXcCsSpfFeEgGaA%").find(c) != std::string_view::npos;
}

// Reads at most `precision` units (all when negative) of a string that need not be terminated within them.
template<typename Unit>
std::basic_string_view<Unit> ReadArgument(const Unit* text, int precision)
{
    if (precision < 0)
        return std::basic_string_view<Unit>(text);
    size_t length = 0;
    // The bound is tested before the unit is read, so a 4-byte field without a terminator is read
    // for exactly 4 bytes under %.4hs.
    while (length < static_cast<size_t>(precision) && text[length])
        ++length;
    const std::basic_string_view<Unit> prefix(text, length);
    // Only a read that stopped at the precision can have cut a character in half, so only then is
    // an incomplete tail dropped.
    return length == static_cast<size_t>(precision) ? prefix.substr(0, win32::CompleteCodePoints(prefix)) : prefix;
}

template<typename Char>
std::basic_string<Char> ToOutput(std::u16string_view text)
{
    if constexpr (std::is_same_v<Char, char16_t>)
        return std::u16string(text);
    else
        return ToUtf8(text);
}

template<typename Char>
std::basic_string<Char> ToOutput(std::string_view text)
{
    if constexpr (std::is_same_v<Char, char16_t>)
        return ToUtf16(text);
    else
        return std::string(text);
}

// One run of a format over its arguments. Char is the unit of both the format and the output.
template<typename Char>
class Formatter {
public:
    // Works on a copy, so the reads here do not advance the caller's list; the copy needs its own
    // va_end, which the destructor supplies even when formatting throws.
    explicit Formatter(va_list args) { va_copy(m_args, args); }
    ~Formatter() { va_end(m_args); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    std::basic_string<Char> run(const Char* format)
    {
        for (const Char* cursor = format; *cursor;) {
            if (*cursor != '%') {
                m_out += *cursor++;
                continue;
            }
            // Kept so that an unknown directive can be copied from its '%' on: %5y comes out
            // unchanged. After a lone '%' at the end the cursor is on the terminator, which must
            // not be stepped over.
            const Char* start = cursor;
            Directive directive;
            cursor = parse(cursor + 1, directive);
            if (directive.conversion == 0) {
                // Unknown: show the directive as written, including the character that broke it.
                if (*cursor)
                    ++cursor;
                m_out.append(start, cursor);
                continue;
            }
            ++cursor;
            format_directive(directive);
        }
        return std::move(m_out);
    }

private:
    using String = std::basic_string<Char>;
    static constexpr bool kWideFormat = std::is_same_v<Char, char16_t>;

    // Reads the directive that follows a '%'; returns the position of its conversion character.
    const Char* parse(const Char* cursor, Directive& directive)
    {
        // Flags may come in any order and repeat. A 0 is a flag only ahead of the width: in %-010d
        // the first 0 is taken here and the 10 becomes the width.
        for (;; ++cursor) {
            if (*cursor == '-')
                directive.left = true;
            else if (*cursor == '+')
                directive.plus = true;
            else if (*cursor == ' ')
                directive.space = true;
            else if (*cursor == '#')
                directive.alternate = true;
            else if (*cursor == '0')
                directive.zero = true;
            else
                break;
        }
        if (*cursor == '*') {
            ++cursor;
            const int width = va_arg(m_args, int);
            directive.left = directive.left || width < 0;
            // Negating INT_MIN would overflow, so it becomes INT_MAX; -8 gives width 8 with left
            // set.
            directive.width = width == INT_MIN ? INT_MAX : width < 0 ? -width : width;
        } else {
            cursor = parse_number(cursor, directive.width);
        }
        if (*cursor == '.') {
            ++cursor;
            directive.precision = 0;
            if (*cursor == '*') {
                ++cursor;
                const int precision = va_arg(m_args, int);
                // A negative * precision counts as none given, while a bare '.' leaves 0.
                directive.precision = precision < 0 ? -1 : precision;
            } else {
                cursor = parse_number(cursor, directive.precision);
            }
        }
        cursor = parse_length(cursor, directive.length);
        // The range test comes before the cast: U+0164 narrowed to char would become 0x64, the
        // letter d, and pass for a conversion.
        if (*cursor > 0 && *cursor < 0x80 && IsConversion(static_cast<char>(*cursor)))
            directive.conversion = static_cast<char>(*cursor);
        return cursor;
    }

    static const Char* parse_number(const Char* cursor, int& value)
    {
        int64_t number = 0;
        // Clamping at every digit keeps the next step within 64 bits, so a long run of digits ends
        // as INT_MAX instead of overflowing. With no digits the value is 0.
        for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
            number = std::min<int64_t>(number * 10 + (*cursor - '0'), INT_MAX);
        value = static_cast<int>(number);
        return cursor;
    }

    static const Char* parse_length(const Char* cursor, Length& length)
    {
        // Later characters are looked at only after the earlier ones matched, so the lookahead
        // never passes the terminator. I64 must be tried before a bare I, which would leave 64 in
        // front of the conversion and make the directive unknown.
        switch (*cursor) {
        case 'h':
            if (cursor[1] == 'h') {
                length = Length::Char;
                return cursor + 2;
            }
            length = Length::Short;
            return cursor + 1;
        case 'l':
            if (cursor[1] == 'l') {
                length = Length::LongLong;
                return cursor + 2;
            }
            length = Length::Long;
            return cursor + 1;
        case 'w':
            length = Length::Long;
            return cursor + 1;
        case 'L':
            length = Length::LongDouble;
            return cursor + 1;
        case 'z':
        case 't':
        case 'j':
            length = Length::PointerSized;
            return cursor + 1;
        case 'I':
            if (cursor[1] == '6' && cursor[2] == '4') {
                length = Length::LongLong;
                return cursor + 3;
            }
            if (cursor[1] == '3' && cursor[2] == '2') {
                length = Length::Long;
                return cursor + 3;
            }
            length = Length::PointerSized;
            return cursor + 1;
        default:
            return cursor;
        }
    }

    void format_directive(const Directive& directive)
    {
        switch (directive.conversion) {
        case '%':
            m_out += '%';
            return;
        case 'd':
        case 'i':
            format_integer(directive, true);
            return;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            format_integer(directive, false);
            return;
        case 'p':
            format_pointer(directive);
            return;
        case 'c':
        case 'C':
            format_character(directive);
            return;
        case 's':
        case 'S':
            format_string(directive);
            return;
        default:
            format_floating(directive);
            return;
        }
    }

    void append_ascii(std::string_view text) { m_out.append(text.begin(), text.end()); }

    void append_padded(const String& body, const Directive& directive)
    {
        // Compares before subtracting, since the unsigned difference would wrap for a body longer
        // than the width. The size is in output units: under width 3, U+00E9 gets one space in
        // UTF-8, where it takes 2 bytes, and two in UTF-16.
        const size_t padding = static_cast<size_t>(directive.width) > body.size() ? directive.width - body.size() : 0;
        if (!directive.left)
            m_out.append(padding, ' ');
        m_out += body;
        if (directive.left)
            m_out.append(padding, ' ');
    }

    int64_t read_signed(Length length)
    {
        // char and short arguments arrive promoted to int, so they must be fetched as int and
        // narrowed afterwards: 300 under %hhd becomes 44.
        switch (length) {
        case Length::Char:
            return static_cast<signed char>(va_arg(m_args, int));
        case Length::Short:
            return static_cast<short>(va_arg(m_args, int));
        case Length::LongLong:
            return va_arg(m_args, long long);
        case Length::PointerSized:
            return va_arg(m_args, intptr_t);
        default: // int, and the 32-bit LONG of %ld
            return va_arg(m_args, int);
        }
    }

    uint64_t read_unsigned(Length length)
    {
        switch (length) {
        case Length::Char:
            return static_cast<unsigned char>(va_arg(m_args, unsigned));
        case Length::Short:
            return static_cast<unsigned short>(va_arg(m_args, unsigned));
        case Length::LongLong:
            return va_arg(m_args, unsigned long long);
        case Length::PointerSized:
            return va_arg(m_args, uintptr_t);
        default:
            return va_arg(m_args, unsigned);
        }
    }

    static std::string digits_of(uint64_t value, unsigned base, bool upper_case)
    {
        const char* digit_set = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string digits;
        // Runs at least once so that 0 yields the digit 0; each remainder goes in front, so 255 in
        // base 16 builds f, then ff.
        do {
            digits.insert(digits.begin(), digit_set[value % base]);
            value /= base;
        } while (value != 0);
        return digits;
    }

    void format_integer(const Directive& directive, bool is_signed)
    {
        bool negative = false;
        uint64_t magnitude = 0;
        if (is_signed) {
            const int64_t value = read_signed(directive.length);
            negative = value < 0;
            // The subtraction is done unsigned because the most negative 64-bit value has no
            // positive counterpart; its magnitude still comes out as 9223372036854775808.
            magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        } else {
            magnitude = read_unsigned(directive.length);
        }
        const char conversion = directive.conversion;
        const unsigned base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;

        // A precision of 0 prints nothing for 0, as in C; the precision pads with zeros.
        std::string digits =
            directive.precision == 0 && magnitude == 0 ? "" : digits_of(magnitude, base, conversion == 'X');
        if (directive.precision > 0 && digits.size() < static_cast<size_t>(directive.precision))
            digits.insert(0, directive.precision - digits.size(), '0');
        // Comes after the precision so that its zeros count: %#.3o of 8 is already 010 and gets no
        // further 0, while %#o turns 10 into 010. With %#.0o and 0 the empty digits become 0.
        if (conversion == 'o' && directive.alternate && (digits.empty() || digits[0] != '0'))
            digits.insert(digits.begin(), '0');

        std::string prefix;
        if (negative)
            prefix = "-";
        else if (is_signed && directive.plus)
            prefix = "+";
        else if (is_signed && directive.space)
            prefix = " ";
        // A value of 0 gets no prefix, so %#x of 0 prints just 0.
        if (base == 16 && directive.alternate && magnitude != 0)
            prefix += conversion == 'X' ? "0X" : "0x";

        // The 0 flag pads between the sign and the digits; it gives way to '-' and to a precision.
        const size_t length = prefix.size() + digits.size();
        // For %+06d and 42 the sign and digits take 3 units, so three zeros go in and the result
        // is +00042; append_padded then finds nothing left to fill.
        if (directive.zero && !directive.left && directive.precision < 0 &&
            static_cast<size_t>(directive.width) > length)
            digits.insert(0, directive.width - length, '0');
        const std::string body = prefix + digits;
        append_padded(String(body.begin(), body.end()), directive);
    }

    void format_pointer(const Directive& directive)
    {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(m_args, void*));
        std::string digits = digits_of(value, 16, true);
        // A pointer has at most two hex digits per byte, so the subtraction cannot wrap. Precision
        // and the 0 flag play no part; a wider field is filled with spaces.
        digits.insert(0, sizeof(void*) * 2 - digits.size(), '0');
        append_padded(String(digits.begin(), digits.end()), directive);
    }

    // %s and %c take UTF-16 when the size prefix says so (l, w), 8-bit for h, and otherwise the format's own
    // kind; %S and %C turn the default around.
    static bool takes_utf16(const Directive& directive)
    {
        if (directive.length == Length::Long)
            return true;
        if (directive.length == Length::Short)
            return false;
        const bool upper_case = directive.conversion == 'S' || directive.conversion == 'C';
        // The inequality flips the default for capitals: a UTF-16 format gives true for %s and
        // false for %S, an 8-bit format the reverse.
        return kWideFormat != upper_case;
    }

    void format_character(const Directive& directive)
    {
        // Both kinds arrive promoted to int.
        const int value = va_arg(m_args, int);
        if (takes_utf16(directive)) {
            const char16_t unit = static_cast<char16_t>(value);
            append_padded(ToOutput<Char>(std::u16string_view(&unit, 1)), directive);
        } else {
            const char byte = static_cast<char>(value);
            append_padded(ToOutput<Char>(std::string_view(&byte, 1)), directive);
        }
    }

    void format_string(const Directive& directive)
    {
        // Fetched before the unit type is decided, so a NULL argument is consumed like any other.
        // The precision also cuts the replacement text: %.3s prints (nu.
        const void* argument = va_arg(m_args, const void*);
        if (!argument)
            append_padded(ToOutput<Char>(ReadArgument("(null)", directive.precision)), directive);
        else if (takes_utf16(directive))
            append_padded(ToOutput<Char>(ReadArgument(static_cast<const char16_t*>(argument), directive.precision)),
                          directive);
        else
            append_padded(ToOutput<Char>(ReadArgument(static_cast<const char*>(argument), directive.precision)),
                          directive);
    }

    // The C library prints floating point, under the C locale; the directive is rebuilt with its * values
    // resolved.
    void format_floating(const Directive& directive)
    {
        // For %-*.*f with 8 and 2 this builds %-8.2f. Prefixes other than L are dropped, because
        // the value is then read as a double.
        std::string spec = "%";
        if (directive.left)
            spec += '-';
        if (directive.plus)
            spec += '+';
        if (directive.space)
            spec += ' ';
        if (directive.alternate)
            spec += '#';
        if (directive.zero)
            spec += '0';
        if (directive.width > 0)
            spec += std::to_string(directive.width);
        if (directive.precision >= 0)
            spec += '.' + std::to_string(directive.precision);
        if (directive.length == Length::LongDouble)
            spec += 'L';
        spec += directive.conversion;

        const auto print = [&](auto value) {
            const ScopedClassicLocale classic;
            const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
            // FormatBounded turns this exception into -1, while it passes through VFormatW and
            // VFormatA to the caller.
            if (length < 0)
                throw std::length_error("floating-point directive too wide");
            // snprintf also writes a terminator, hence the extra unit that the resize takes off
            // again. It has applied the width already, so append_padded is not used.
            std::string text(static_cast<size_t>(length) + 1, '\0');
            std::snprintf(text.data(), text.size(), spec.c_str(), value);
            text.resize(static_cast<size_t>(length));
            append_ascii(text);
        };
        if (directive.length == Length::LongDouble)
            print(va_arg(m_args, long double));
        else
            print(va_arg(m_args, double));
    }

    String m_out;
    va_list m_args;
};

template<typename Char>
std::basic_string<Char> FormatAll(const Char* format, va_list args)
{
    if (!format)
        return {};
    return Formatter<Char>(args).run(format);
}

// Hands the output to a caller buffer with the bounds of the Windows C runtime (see the header).
template<typename Char>
int FormatBounded(Char* buffer, size_t count, const Char* format, va_list args)
{
    // A NULL buffer passes only with a count of 0, which the length query below relies on.
    if (!format || (!buffer && count != 0)) {
        errno = EINVAL;
        return -1;
    }
    std::basic_string<Char> out;
    try {
        out = FormatAll(format, args);
    } catch (const std::exception&) {
        // No C++ exception crosses this boundary; an output too large for memory is a failure like any other.
        errno = ENOMEM;
        return -1;
    }
    // The result is an int, so a longer output could not be reported; this holds for the length
    // query as well.
    if (out.size() > static_cast<size_t>(INT_MAX)) {
        errno = ERANGE;
        return -1;
    }
    if (!buffer)
        return static_cast<int>(out.size());
    // With count 4, abc is stored with a terminator and gives 3, while abcd fills the buffer
    // without one and gives 4, so a result equal to count means no terminator.
    if (out.size() <= count) {
        std::copy(out.begin(), out.end(), buffer);
        if (out.size() < count)
            buffer[out.size()] = 0;
        return static_cast<int>(out.size());
    }
    // For count 4 and abc followed by a 2-byte character the cut falls at 3, and the fourth byte
    // is set to 0.
    const size_t cut = CodePointCut(std::basic_string_view<Char>(out), count);
    std::copy(out.begin(), out.begin() + cut, buffer);
    std::fill(buffer + cut, buffer + count, Char(0));
    return -1;
}

} // namespace

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args)
{
    return FormatBounded(buffer, count, format, args);
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args)
{
    return FormatBounded(buffer, count, format, args);
}

int _snprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

// Has no int limit and no catch: unlike in the bounded functions, running out of memory reaches
// the caller as an exception.
std::u16string VFormatW(const WCHAR* format, va_list args)
{
    return FormatAll(format, args);
}

std::u16string FormatW(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string result = VFormatW(format, args);
    va_end(args);
    return result;
}

std::string VFormatA(const char* format, va_list args)
{
    return FormatAll(format, args);
}

std::string FormatA(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatA(format, args);
    va_end(args);
    return result;
}
