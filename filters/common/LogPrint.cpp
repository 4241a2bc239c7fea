/*
 * Passes printf-style lines to the callback, loaded once per call so that a concurrent replacement
 * cannot null it between check and use.
 */
#include <filters/common/LogPrint.h>

void LogPrint(const char* format, ...)
{
    const LogCallback callback = g_LogCallback.load(std::memory_order_acquire);
    if (!callback)
        return;
    va_list args;
    va_start(args, format);
    callback(g_LogPrefix, format, args);
    va_end(args);
}

void SetLibraryLogCallback(LogCallback callback)
{
    g_LogCallback.store(callback, std::memory_order_release);
}
