// The shared block and the reports of an authoring tool.
#include <outside/tools/ToolLink.h>

#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/WindowMessageClient.h>

#include <algorithm>
#include <cstring>

// Connects a tool to a named shared block and to the window that receives its reports. open maps
// the block up to the end of the log area, and m_logOffset then divides it: area and text read
// only below that offset, log writes only from it on. Input pointers from area point into the
// view, so they are valid only while the link lives.
std::unique_ptr<ToolLink> ToolLink::open(const std::u16string& name, size_t log_offset, HWND window,
                                         UINT progress_message, UINT log_message, std::string& error)
{
    // Owned from the start, so each early return below lets the destructor release what was
    // already opened.
    std::unique_ptr<ToolLink> link(new ToolLink());
    link->m_logOffset = log_offset;
    link->m_window = window;
    link->m_progressMessage = progress_message;
    link->m_logMessage = log_message;
    link->m_mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
    if (!link->m_mapping) {
        error = "cannot open the shared block (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    // Mapping exactly to the end of the log area proves the block holds it.
    link->m_view = static_cast<BYTE*>(MapViewOfFile(link->m_mapping, FILE_MAP_WRITE, 0, 0, log_offset + kLogBytes));
    if (!link->m_view) {
        error = "the shared block does not hold a log area at " + std::to_string(log_offset) + " (error " +
                std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return link;
}

ToolLink::~ToolLink()
{
    // Either member may still be null when open failed partway.
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

const BYTE* ToolLink::area(size_t offset, size_t size) const
{
    // Subtracting after the first test avoids the overflow that offset + size could have. With the
    // log at 1000, offset 900 allows 100 bytes and refuses 101.
    if (offset > m_logOffset || size > m_logOffset - offset)
        return nullptr;
    return m_view + offset;
}

std::u16string ToolLink::text(size_t offset) const
{
    std::u16string result;
    // Both bytes of a unit must lie before the log area: with the log at 5, units at 0 and 2 are
    // read and byte 4 is ignored.
    for (size_t at = offset; at + 1 < m_logOffset; at += 2) {
        const char16_t unit = static_cast<char16_t>(m_view[at] | (m_view[at + 1] << 8));
        if (unit == 0)
            break;
        result += unit;
    }
    return result;
}

void ToolLink::log(std::string_view line)
{
    char* area = reinterpret_cast<char*>(m_view + m_logOffset);
    // At most 1023 bytes are copied, which leaves room for the NUL.
    const size_t length = std::min(line.size(), kLogBytes - 1);
    std::memcpy(area, line.data(), length);
    area[length] = '\0';
    // The message carries no text, so the area must be filled first; the next line overwrites it.
    SendToWindow(m_window, m_logMessage, 0, 0);
}

bool ToolLink::progress(int percent)
{
    const int clamped = std::clamp(percent, 0, 100);
    return SendToWindow(m_window, m_progressMessage, static_cast<WPARAM>(clamped), 0) != 0;
}
