// PRINTF: one line per call into the open log file, and into a replaceable sink.
#include <outside/kxlog/KxLog.h>

#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include <time.h>
#include <unistd.h>

// Turns a format and its arguments into one line of text, stamps it into the open file and hands
// the unstamped text to the sink, with one mutex around both outputs. Writing to a new file handle
// also records that handle and its descriptor in two atomics. The signal-safe writer depends on
// that pair: it takes no lock, compares the recorded handle with the global one and writes
// straight to the descriptor.
HANDLE g_handle_log_file_enc_mgr = nullptr;
DWORD g_dowrd_tick_start_enc_mgr = 0;

namespace {

std::mutex s_writeLock;

// The file the last line went to, kept so that the signal-safe writer needs no lookup in the handle table.
std::atomic<HANDLE> s_cachedHandle{nullptr};
std::atomic<int> s_cachedDescriptor{-1};

void writeToStandardError(std::string_view line)
{
    if (g_handle_log_file_enc_mgr)
        return;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

KxLogSink& currentSink()
{
    // Built on first use, so a PRINTF during another file's static initialisation still finds a
    // working sink.
    static KxLogSink sink = writeToStandardError;
    return sink;
}

std::string_view withoutLineEnds(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "[    12.345]  " into `prefix` (at least 24 bytes); returns its length. Digits by hand: this runs in signal
// handlers too.
size_t formatTimeStamp(DWORD elapsed_ms, char* prefix)
{
    // A DWORD of milliseconds is at most 4294967 seconds, seven digits, so the longest stamp is 15
    // characters.
    char digits[16];
    size_t count = 0;
    DWORD seconds = elapsed_ms / 1000;
    // Digits come out lowest first; the do loop gives zero seconds its one digit.
    do {
        digits[count++] = static_cast<char>('0' + seconds % 10);
        seconds /= 10;
    } while (seconds);
    size_t length = 0;
    prefix[length++] = '[';
    // For 12345 ms the two digits of 12 get four blanks before them.
    for (size_t pad = count; pad < 6; ++pad)
        prefix[length++] = ' ';
    while (count)
        prefix[length++] = digits[--count];
    const DWORD millis = elapsed_ms % 1000;
    prefix[length++] = '.';
    prefix[length++] = static_cast<char>('0' + millis / 100);
    prefix[length++] = static_cast<char>('0' + millis / 10 % 10);
    prefix[length++] = static_cast<char>('0' + millis % 10);
    prefix[length++] = ']';
    prefix[length++] = ' ';
    prefix[length++] = ' ';
    return length;
}

void writeLineToFile(HANDLE file, std::string_view text)
{
    char prefix[24];
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps past zero.
    std::string line(prefix, formatTimeStamp(timeGetTime() - g_dowrd_tick_start_enc_mgr, prefix));
    line += text;
    line += '\n';
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (s_cachedHandle.load() != file) {
        // The descriptor is stored before the handle: a signal arriving between the two sees a
        // handle that doesn't match and writes nothing, instead of using the old file's
        // descriptor.
        s_cachedDescriptor = FileDescriptorOfHandle(file);
        s_cachedHandle = file;
    }
}

bool writeAll(int descriptor, const char* data, size_t size)
{
    while (size > 0) {
        // A write may take only part of the data, so the loop continues from where it stopped.
        const ssize_t done = ::write(descriptor, data, size);
        if (done < 0)
            return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

} // namespace

void PRINTF(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    const std::string formatted = VFormatA(format, args);
    va_end(args);
    const std::string_view text = withoutLineEnds(formatted);
    // Held while the sink runs too, so a sink must not call PRINTF or SetKxLogSink.
    std::lock_guard lock(s_writeLock);
    if (HANDLE file = g_handle_log_file_enc_mgr)
        writeLineToFile(file, text);
    currentSink()(text);
}

KxLogSink SetKxLogSink(KxLogSink sink)
{
    std::lock_guard lock(s_writeLock);
    KxLogSink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : KxLogSink(writeToStandardError);
    return previous;
}

void KxLogWriteLineSignalSafe(const char* text)
{
    HANDLE file = g_handle_log_file_enc_mgr;
    if (!file || !text || s_cachedHandle.load() != file)
        return;
    const int descriptor = s_cachedDescriptor.load();
    if (descriptor < 0)
        return;
    // The tick clock's test seam is a plain function that may not be signal-safe, so read the clock it wraps.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Multiplied in 64 bits, then cut to 32 so that it wraps as a DWORD tick does.
    const DWORD tick = static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
    char prefix[24];
    size_t length = 0;
    while (text[length])
        ++length;
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        --length;
    writeAll(descriptor, prefix, formatTimeStamp(tick - g_dowrd_tick_start_enc_mgr, prefix)) &&
        writeAll(descriptor, text, length) && writeAll(descriptor, "\n", 1);
}
