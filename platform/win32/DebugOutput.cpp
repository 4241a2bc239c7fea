#include <platform/win32/DebugOutput.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

std::mutex s_mutex;
std::function<void(std::string_view)> s_sink;

} // namespace

extern "C" void OutputDebugStringA(LPCSTR text)
{
    if (!text)
        return;
    std::lock_guard lock(s_mutex);
    if (s_sink) {
        s_sink(text);
        return;
    }
    std::fputs(text, stderr);
}

std::function<void(std::string_view)> SetDebugOutputSink(std::function<void(std::string_view)> sink)
{
    std::lock_guard lock(s_mutex);
    return std::exchange(s_sink, std::move(sink));
}
