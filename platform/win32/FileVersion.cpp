// Reading the version record out of a file.
#include <platform/win32/FileVersion.h>

#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <fstream>

std::u16string FileVersionText(std::u16string_view path)
{
    std::ifstream file(path::ToNative(path), std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    // One read of the whole file: the record sits somewhere in a binary of several megabytes, and reading it a
    // character at a time took seconds of the engine's start-up on a busy machine.
    std::string content(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)), '\0');
    file.seekg(0);
    if (!file.read(content.data(), static_cast<std::streamsize>(content.size())))
        return {};
    // Built from two parts so that this library's own file holds no record to be found.
    const std::string marker = std::string("TovariVersion") + "Record:FileVersion=";
    const size_t found = content.find(marker);
    if (found == std::string::npos)
        return {};
    const size_t start = found + marker.size();
    const size_t end = content.find('\0', start);
    const std::string version =
        content.substr(start, std::min<size_t>(end == std::string::npos ? 0 : end - start, 256));
    return ToUtf16(version);
}
