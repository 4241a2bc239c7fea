/*
 * Formats a printf-style message and hands it to the installed sink, or to standard error when
 * there is none. Reports share the lock and may run at once; replacing the sink takes it alone and
 * so waits for calls in progress.
 */
#include <platform/base/Diagnostics.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

namespace {

std::shared_mutex s_mutex;
DiagnosticSink s_sink;

void WriteToStandardError(DiagnosticLevel level, std::string_view module, std::string_view text)
{
    if (level == DiagnosticLevel::Debug)
        return;
    // Written in one call, so that lines from several threads do not mix.
    const std::string line = DiagnosticLine(level, module, text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

const char* DiagnosticLevelName(DiagnosticLevel level)
{
    switch (level) {
    case DiagnosticLevel::Error:
        return "error";
    case DiagnosticLevel::Warning:
        return "warning";
    case DiagnosticLevel::Info:
        return "info";
    case DiagnosticLevel::Debug:
        return "debug";
    }
    return "?";
}

std::string DiagnosticLine(DiagnosticLevel level, std::string_view module, std::string_view text)
{
    std::string line;
    line.reserve(module.size() + text.size() + 16);
    line.append(module).append(": ").append(DiagnosticLevelName(level)).append(": ").append(text);
    return line;
}

void Diagnose(DiagnosticLevel level, const char* module, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures. It uses up its argument list, hence the copy.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A failed or empty format gives an empty text, which is still reported.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();

    // Held while the sink runs, so a sink must not call Diagnose or SetDiagnosticSink itself: the
    // mutex is not recursive.
    std::shared_lock lock(s_mutex);
    if (s_sink)
        s_sink(level, module ? module : "", text);
    else
        WriteToStandardError(level, module ? module : "", text);
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink)
{
    std::unique_lock lock(s_mutex);
    return std::exchange(s_sink, std::move(sink));
}
