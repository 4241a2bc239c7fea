#include <platform/win32/DebugOutput.h>

#include <platform/base/Diagnostics.h>
#include <platform/win32/Text.h>

#include <string_view>

extern "C" void OutputDebugStringA(LPCSTR text)
{
    if (!text)
        return;
    // Callers end their texts with "\r\n" for a debugger's window; a diagnostic line carries no line end.
    std::string_view line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    Diagnose(DiagnosticLevel::Debug, "win32", "%.*s", static_cast<int>(line.size()), line.data());
}

extern "C" void OutputDebugStringW(LPCWSTR text)
{
    if (text)
        OutputDebugStringA(ToUtf8(text).c_str());
}
