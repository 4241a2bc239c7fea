// Reading the version record out of a file.
#include <platform/win32/FileVersion.h>

#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <fstream>
#include <iterator>

std::u16string FileVersionText(std::u16string_view path)
{
    std::ifstream file(path::ToNative(path), std::ios::binary);
    if (!file)
        return {};
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
