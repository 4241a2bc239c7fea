// PRINTF over a replaceable sink.
#include <outside/kxlog/KxLog.h>

#include <platform/win32/Format.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::mutex s_sinkLock;

void writeToStandardError(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

KxLogSink& currentSink()
{
    static KxLogSink sink = writeToStandardError;
    return sink;
}

} // namespace

void PRINTF(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    const std::string line = VFormatA(format, args);
    va_end(args);
    std::lock_guard lock(s_sinkLock);
    currentSink()(line);
}

KxLogSink SetKxLogSink(KxLogSink sink)
{
    std::lock_guard lock(s_sinkLock);
    KxLogSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : KxLogSink(writeToStandardError);
    return previous;
}
