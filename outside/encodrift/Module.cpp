// The Encodrift library: its one class and the log hook; the COM server exports come from the filter layer.
#include <outside/encodrift/CEncodrift.h>
#include <outside/encodrift/EncodriftInternal.h>
#include <platform/dshow/DllSetup.h>
#include <platform/win32/Format.h>

#include <atomic>
#include <cstdio>

CFactoryTemplate g_Templates[] = {
    {u"Corvellan Movie Encoder Filter", &CLSID_Encodrift, CEncodrift::CreateInstance, nullptr, &CEncodrift::kSetup},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

namespace {

std::atomic<LogCallback> g_LogCallback{nullptr};
constexpr const char* kLogPrefix = "Encodrift";

} // namespace

void SetEncodriftLogCallback(LogCallback callback)
{
    g_LogCallback = callback;
}

void LogPrint(const char* format, ...)
{
    const LogCallback callback = g_LogCallback;
    if (!callback)
        return;
    va_list args;
    va_start(args, format);
    callback(kLogPrefix, format, args);
    va_end(args);
}

void LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (const LogCallback callback = g_LogCallback) {
        callback(kLogPrefix, format, args);
    } else {
        const std::string line = VFormatA(format, args);
        std::fprintf(stderr, "%s: %s\n", kLogPrefix, line.c_str());
    }
    va_end(args);
}
