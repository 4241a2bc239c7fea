// EscapeXml.
#include <engine/project/XmlEscape.h>

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string EscapeXmlText(std::u16string_view text)
{
    std::u16string escaped;
    // Room for a quarter more than the input, so 100 units reserve 125; a text with many entities
    // still grows past it.
    escaped.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        switch (unit) {
        case u'&':
            escaped += u"&amp;";
            continue;
        case u'<':
            escaped += u"&lt;";
            continue;
        case u'>':
            escaped += u"&gt;";
            continue;
        case u'"':
            escaped += u"&#34;";
            continue;
        case u'\'':
            escaped += u"&#39;";
            continue;
        case u'\r':
            escaped += u"&#13;";
            continue;
        case u'\n':
            escaped += u"&#10;";
            continue;
        case u'\t':
            escaped += u"&#9;";
            continue;
        default:
            break;
        }
        // Tab, LF and CR have already left through the switch, so the range test drops just the
        // other control characters. A low surrogate seen here is unpaired, since a pair is
        // consumed whole below.
        if (unit < 0x20 || unit == 0xFFFE || unit == 0xFFFF || isLowSurrogate(unit))
            continue;
        if (isHighSurrogate(unit)) {
            if (i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
                escaped += unit;
                escaped += text[++i];
            }
            continue;
        }
        escaped += unit;
    }
    return escaped;
}

// The caller provides the room: up to five units per source unit plus the terminating zero, so
// three quotes need 16. A null on either side leaves the destination untouched.
void EscapeXml(WCHAR* destination, const WCHAR* source)
{
    if (!destination || !source)
        return;
    const std::u16string escaped = EscapeXmlText(source);
    // copy writes no terminator, hence the zero after it.
    escaped.copy(destination, escaped.size());
    destination[escaped.size()] = 0;
}
