// The burner tools' reports.
#include <outside/tools/BurnerLink.h>

#include <outside/tools/BurnerProtocol.h>
#include <platform/win32/WindowMessageClient.h>

#include <algorithm>
#include <string>

// The other methods all report through here; `size` counts bytes, and the window's answer is
// passed back unchanged.
LRESULT BurnerLink::send(uintptr_t kind, const void* data, size_t size) const
{
    return CopyDataToWindow(m_window, nullptr, kind, data, static_cast<DWORD>(size));
}

LRESULT BurnerLink::values(uintptr_t kind, const std::vector<int32_t>& values) const
{
    // Two values go out as 8 bytes; an empty vector goes as null with size 0.
    return send(kind, values.empty() ? nullptr : values.data(), values.size() * sizeof(int32_t));
}

void BurnerLink::text(std::string_view line) const
{
    const std::string text(line);
    // A string_view need not end in a NUL, so the copy supplies one and the + 1 sends it: "abc"
    // goes as 4 bytes.
    send(kBurnReportText, text.c_str(), text.size() + 1);
}

void BurnerLink::driveName(std::string_view name) const
{
    const std::string text(name);
    send(kBurnReportDriveName, text.c_str(), text.size() + 1);
}

void BurnerLink::start(int32_t operation) const
{
    values(kBurnReportStart, {operation});
}

void BurnerLink::success(int32_t operation, const std::vector<int32_t>& more) const
{
    // The operation must come first; with the version's eight values this makes nine, 36 bytes.
    std::vector<int32_t> all{operation};
    all.insert(all.end(), more.begin(), more.end());
    values(kBurnReportSuccess, all);
}

void BurnerLink::reason(std::string_view text) const
{
    const std::string line(text);
    send(kBurnReportReason, line.c_str(), line.size() + 1);
}

void BurnerLink::failure(int32_t operation) const
{
    values(kBurnReportFailure, {operation});
}

void BurnerLink::end(int32_t operation) const
{
    values(kBurnReportEnd, {operation});
}

void BurnerLink::eraseStart() const
{
    send(kBurnReportEraseStart, nullptr, 0);
}

void BurnerLink::eraseEnd() const
{
    send(kBurnReportEraseEnd, nullptr, 0);
}

bool BurnerLink::percent(int percent) const
{
    // 130 is sent as 100. The other public reports drop the window's answer, so a cancel shows
    // only here.
    return values(kBurnReportPercent, {std::clamp(percent, 0, 100)}) != 0;
}
