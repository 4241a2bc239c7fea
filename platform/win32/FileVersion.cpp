// Reading the version record out of a file.
#include <platform/win32/FileVersion.h>

#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <fstream>

std::u16string FileVersionText(std::u16string_view path)
{
    std::ifstream file(path::ToNative(path), std::ios::binary);
    if (!file)
        return {};
    // Built from two parts so that this library's own file holds no record to be found.
    const std::string marker = std::string("TovariVersion") + "Record:FileVersion=";
    constexpr size_t kLongest = 256;
    // Read in blocks until the record: it sits among the constants, near the start of a binary that debug
    // information makes ten megabytes long, and a read of the whole file was most of the engine's first 0.1 s.
    // A block keeps the tail of the one before, so a record across two blocks is found whole. The blocks are
    // small: every page of a fresh buffer is a fault the first time it is written, and two buffers of a
    // megabyte cost some 10 ms of the program's start in faults alone, more than reading on to the record.
    constexpr size_t kBlock = size_t(16) << 10;
    const size_t kept = marker.size() + kLongest;
    std::string window;
    std::string block(kBlock, '\0');
    while (file) {
        file.read(block.data(), std::streamsize(block.size()));
        const size_t got = size_t(file.gcount());
        if (got == 0)
            break;
        window.append(block, 0, got);
        const size_t found = window.find(marker);
        if (found != std::string::npos) {
            const size_t start = found + marker.size();
            const size_t end = window.find('\0', start);
            // Wait for the rest of a record cut by the block's end, unless the file ends here.
            if (end == std::string::npos && window.size() - start < kLongest && file)
                continue;
            const size_t length = end != std::string::npos            ? std::min(end - start, kLongest)
                                  : window.size() - start >= kLongest ? kLongest
                                                                      : 0;
            return ToUtf16(window.substr(start, length));
        }
        if (window.size() > kept)
            window.erase(0, window.size() - kept);
    }
    return {};
}
