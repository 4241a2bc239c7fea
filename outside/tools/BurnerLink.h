// A burner tool's reports to the engine's window (outside/tools/BurnerProtocol.h). Each call blocks until the
// window's procedure has answered; a gone engine answers 0.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>
#include <string_view>
#include <vector>

class BurnerLink {
public:
    explicit BurnerLink(HWND window) : m_window(window) {}

    // A line for the engine's log.
    void text(std::string_view line) const;
    void driveName(std::string_view name) const;
    void start(int32_t operation) const;
    void success(int32_t operation, const std::vector<int32_t>& more = {}) const;
    // Why the operation fails, in words for the user ("Cannot make the image '/x.iso': ..."); sent before failure().
    void reason(std::string_view text) const;
    void failure(int32_t operation) const;
    void end(int32_t operation) const;
    void eraseStart() const;
    void eraseEnd() const;
    // Reports `percent` (clamped to 0..100): false when the answer is 0, the run is cancelled or gone.
    bool percent(int percent) const;

private:
    LRESULT send(uintptr_t kind, const void* data, size_t size) const;
    LRESULT values(uintptr_t kind, const std::vector<int32_t>& values) const;

    HWND m_window;
};
