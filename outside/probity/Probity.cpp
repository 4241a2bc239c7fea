/*
 * Answers the exported calls from one process-wide MediaProbe held in s_media. SetMediaFile
 * replaces it, the queries ask it for values and FreeMedia drops it, and all of these hold s_lock
 * while they use it. A failure arrives as a Result error or as an exception; either way it ends as
 * a log line and kProbityFailed. Out parameters are written only after the probe has answered.
 */
#include <outside/probity/MediaProbe.h>
#include <outside/probity/Probity.h>

#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <atomic>
#include <exception>
#include <mutex>

namespace {

// How long reading a file's headers or its standing picture may take before the probe gives up.
constexpr int kProbeTimeoutMs = 10000;

// Atomic instead of guarded by s_lock, because logLine reads it while a call already holds that
// lock. For the same reason a log procedure must not call the locking functions: the mutex is not
// recursive.
std::atomic<ProbityLogProc> s_log{nullptr};
std::mutex s_lock;
std::unique_ptr<MediaProbe> s_media; // guarded by s_lock

void logLine(const std::string& text)
{
    // Loaded once, so the null test and the call use the same pointer even when another thread
    // swaps the procedure in between. The text is a temporary; a receiver that keeps it must copy
    // it.
    if (ProbityLogProc log = s_log.load())
        log(("Probity: " + text).c_str());
}

int fail(const Error& error)
{
    logLine(error.message());
    return kProbityFailed;
}

int nothingOpen(const char* call)
{
    logLine(std::string(call) + ": no media file is open");
    return kProbityFailed;
}

// No C++ exception leaves the library: one that escapes is logged and becomes the failure result.
template<typename Body>
int guarded(const char* call, Body body)
{
    // The lock guard lives inside `body`, so unwinding has released s_lock before a handler logs.
    try {
        return body();
    } catch (const std::exception& exception) {
        logLine(std::string(call) + ": " + exception.what());
    } catch (...) {
        logLine(std::string(call) + ": unknown failure");
    }
    return kProbityFailed;
}

} // namespace

extern "C" {

int SetProbityLogProc(ProbityLogProc log)
{
    s_log.store(log);
    return 0;
}

int SetMediaFile(const WCHAR* path)
{
    return guarded("SetMediaFile", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        // Closed before the path is looked at, so a null or empty path also leaves nothing open.
        s_media.reset();
        if (!path || !*path)
            return fail(Error("open", "", "no file is named"));
        // The parameter does not hide the namespace here: lookup of a name before `::` skips
        // variables.
        const std::string native = path::ToNative(path);
        Result<std::unique_ptr<MediaProbe>> opened = MediaProbe::open(native, kProbeTimeoutMs);
        if (!opened)
            return fail(opened.error());
        s_media = std::move(opened.value());
        logLine("opened '" + native + "'");
        return 0;
    });
}

int GetVideoLength(int64_t* length)
{
    return guarded("GetVideoLength", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_media)
            return nothingOpen("GetVideoLength");
        Result<int64_t> measured = s_media->videoLength();
        if (!measured)
            return fail(measured.error());
        // With a null pointer the call still tells by its result whether there is a length.
        if (length)
            *length = *measured;
        return 0;
    });
}

int GetAudioLength(int64_t* length)
{
    return guarded("GetAudioLength", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_media)
            return nothingOpen("GetAudioLength");
        Result<int64_t> measured = s_media->audioLength();
        if (!measured)
            return fail(measured.error());
        if (length)
            *length = *measured;
        return 0;
    });
}

int GetVideoInfo(int* first, int* width, int* height, int* source_flag, int* source_width, int* source_height)
{
    return guarded("GetVideoInfo", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_media)
            return nothingOpen("GetVideoInfo");
        Result<ProbePicture> shown = s_media->picture();
        if (!shown)
            return fail(shown.error());
        // The first entry spells out std::pair so that the list's element type can be deduced; the
        // bare braces after it convert to that type.
        for (auto [target, value] : {std::pair{first, 0},
                                     {width, shown->width},
                                     {height, shown->height},
                                     {source_flag, shown->hasAlpha ? 1 : 0},
                                     {source_width, shown->codedWidth},
                                     {source_height, shown->codedHeight}}) {
            if (target)
                *target = value;
        }
        return 0;
    });
}

int SaveVideoToFile(const WCHAR* path)
{
    return guarded("SaveVideoToFile", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_media)
            return nothingOpen("SaveVideoToFile");
        if (!path || !*path)
            return fail(Error("write", "", "no file is named"));
        const bool png = path::Equal(path::Extension(path), u".png");
        const std::string native = path::ToNative(path);
        Result<void> saved = s_media->savePicture(native, png);
        if (!saved)
            return fail(saved.error());
        return 0;
    });
}

int FreeMedia()
{
    // Resetting an empty pointer does nothing, so repeated calls are fine.
    std::lock_guard<std::mutex> lock(s_lock);
    s_media.reset();
    return 0;
}
}
