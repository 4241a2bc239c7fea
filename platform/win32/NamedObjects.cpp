/*
 * Drops at most one namespace prefix, converts the rest to UTF-8, and escapes first that text and
 * then the environment suffix onto the result.
 */
#include <platform/win32/NamedObjects.h>
#include <platform/win32/Text.h>

#include <array>
#include <cstdlib>

namespace {

// Byte by byte is enough: the bytes of a multi-byte UTF-8 character are above 0x7F. Escaping '%'
// keeps a literal "%2F" (written "%252F") apart from an escaped '/'.
void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '/':
            out += "%2F";
            break;
        case '\\':
            out += "%5C";
            break;
        case '%':
            out += "%25";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string NamedObjectName(std::u16string_view name)
{
    constexpr std::array<std::u16string_view, 2> kNamespacePrefixes = {u"local\\", u"global\\"};
    for (const std::u16string_view prefix : kNamespacePrefixes) {
        if (name.size() >= prefix.size() && _wcsnicmp(name.data(), prefix.data(), prefix.size()) == 0) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    std::string linux_name;
    AppendEscaped(linux_name, ToUtf8(name));
    if (const char* suffix = std::getenv("TOVARI_IPC_SUFFIX"))
        AppendEscaped(linux_name, suffix);
    return linux_name;
}
