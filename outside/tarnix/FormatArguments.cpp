/*
 * Reduces a printf-style format to one letter per argument by walking its directives from left to
 * right. Each directive is read in the order flags, width, precision, length prefix, conversion;
 * readSize() classifies the prefix and kindOf() joins it with the conversion. Plain text and %%
 * add nothing.
 */
#include "FormatArguments.h"

namespace {

bool isFlag(char16_t c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

enum class Size { Default, Short, Long, LongLong, Pointer, LongDouble, Wide };

// Reads a length prefix at `at` and moves past it.
Size readSize(std::u16string_view format, size_t& at)
{
    const auto next = [&](std::u16string_view prefix) {
        if (format.substr(at, prefix.size()) != prefix)
            return false;
        at += prefix.size();
        return true;
    };
    // Longer prefixes are tried before their own beginnings. If "I" came before "I64", %I64d would
    // leave the 6 to be read as the conversion.
    if (next(u"I64") || next(u"ll"))
        return Size::LongLong;
    if (next(u"I32"))
        return Size::Default;
    if (next(u"hh") || next(u"h"))
        return Size::Short;
    if (next(u"I") || next(u"z") || next(u"t") || next(u"j"))
        return Size::Pointer;
    if (next(u"l"))
        return Size::Long;
    if (next(u"w"))
        return Size::Wide;
    if (next(u"L"))
        return Size::LongDouble;
    return Size::Default;
}

char kindOf(char16_t conversion, Size size, bool wide)
{
    switch (conversion) {
    case u'd':
    case u'i':
    case u'u':
    case u'o':
    case u'x':
    case u'X':
        // A long counts as an int here, so %ld and %d agree, while %lld gives 'q' and %zu gives
        // 'z'.
        return size == Size::LongLong ? 'q' : size == Size::Pointer ? 'z' : 'i';
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        return size == Size::LongDouble ? 'F' : 'f';
    case u'p':
        return 'p';
    case u's':
        // A prefix fixes the string's width whatever the format's own; without one, %s follows the
        // format and %S is the opposite.
        if (size == Size::Short)
            return 'A';
        if (size == Size::Long || size == Size::Wide)
            return 'W';
        return wide ? 'W' : 'A';
    case u'S':
        return wide ? 'A' : 'W';
    case u'c':
    case u'C':
        return 'i'; // every character argument arrives promoted to int
    default:
        return '?';
    }
}

} // namespace

std::string FormatArguments(std::u16string_view format, bool wide)
{
    std::string kinds;
    size_t at = 0;
    while (at < format.size()) {
        if (format[at++] != u'%')
            continue;
        if (at < format.size() && format[at] == u'%') {
            ++at;
            continue;
        }
        while (at < format.size() && isFlag(format[at]))
            ++at;
        // The first pass reads the width, the second a precision if a dot follows. "%-*.3f" gives
        // "if": the star takes an int, the digits nothing.
        for (int field = 0; field < 2; ++field) {
            if (field == 1) {
                if (at >= format.size() || format[at] != u'.')
                    break;
                ++at;
            }
            if (at < format.size() && format[at] == u'*') {
                kinds += 'i';
                ++at;
            }
            while (at < format.size() && isDigit(format[at]))
                ++at;
        }
        const Size size = readSize(format, at);
        // The format ended inside a directive, as in "50%".
        if (at >= format.size()) {
            kinds += '?';
            break;
        }
        kinds += kindOf(format[at++], size, wide);
    }
    return kinds;
}
