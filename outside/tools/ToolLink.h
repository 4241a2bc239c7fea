// An authoring tool's link to the engine: the shared block it reads its input from, and the window it reports
// to (progress, and log lines left in the block's log area).
//
// Everything the tool reads lies before the log area, so input without its terminator is never read past it.
// Reports block until the engine's window has answered; a gone engine answers 0, which the tool takes as stop.
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ToolLink {
public:
    static constexpr size_t kLogBytes = 1024;

    // Opens the named block (the named-object suffix applies) and maps it to the end of the log area at
    // `log_offset`. Null with the reason in `error` when the block is missing or too small.
    static std::unique_ptr<ToolLink> open(const std::u16string& name, size_t log_offset, HWND window,
                                          UINT progress_message, UINT log_message, std::string& error);
    ~ToolLink();
    ToolLink(const ToolLink&) = delete;
    ToolLink& operator=(const ToolLink&) = delete;

    // `size` bytes at `offset` when they lie wholly before the log area; else null.
    const BYTE* area(size_t offset, size_t size) const;
    // The UTF-16 text at `offset`, up to its NUL or the log area, whichever comes first; empty when `offset`
    // is not before the log area.
    std::u16string text(size_t offset) const;

    // Leaves `line` (cut to fit, NUL-terminated) in the log area, then tells the window.
    void log(std::string_view line);
    // Reports `percent` (clamped to 0..100). False when the answer is 0: the run is cancelled or gone.
    bool progress(int percent);

private:
    ToolLink() = default;

    HANDLE m_mapping = nullptr;
    BYTE* m_view = nullptr;
    size_t m_logOffset = 0;
    HWND m_window = nullptr;
    UINT m_progressMessage = 0;
    UINT m_logMessage = 0;
};
