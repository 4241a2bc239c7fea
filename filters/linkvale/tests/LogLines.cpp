/*
 * Formats each log call into a string appended to one mutex-guarded list, which TakeLogLines hands
 * over and empties; text past 255 characters is cut off.
 */
#include <filters/linkvale/tests/LogLines.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

std::mutex g_log_lock;
std::vector<std::string> g_log;

} // namespace

void RecordLogLine(const char*, const char* format, va_list args)
{
    char line[256];
    vsnprintf(line, sizeof(line), format, args);
    std::lock_guard guard(g_log_lock);
    g_log.emplace_back(line);
}

std::vector<std::string> TakeLogLines()
{
    std::lock_guard guard(g_log_lock);
    return std::exchange(g_log, {});
}
