/*
 * Opens a media file for FFmpeg only after stat() has shown that the path names a regular file. A
 * path that fails the check comes back as an Error naming the path and the cause, and FFmpeg is
 * not called for it. The opened context goes to the caller inside an FFmpegInput.
 */
#include <outside/common/FFmpegInternal.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

namespace {

// "scheme:" before any slash, the form of a URL or of an FFmpeg protocol name ("tcp://", "pipe:0").
bool looksLikeAddress(const std::string& path)
{
    const size_t colon = path.find(':');
    // Without a slash find() gives npos, larger than any colon position, so "pipe:0" goes on to
    // the character check while "dir/a:b" stops here.
    if (colon == std::string::npos || colon == 0 || path.find('/') < colon)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

Result<FFmpegInput> OpenLocalInput(const std::string& path, AVIOInterruptCB interrupt)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT && looksLikeAddress(path))
            return Error("open", path, "it is an address, not a local file; only local files are read",
                         AVERROR(ENOENT));
        return Error("open", path, FFmpegErrorText(AVERROR(error)), AVERROR(error));
    }
    if (S_ISDIR(status.st_mode))
        return Error("open", path, "it is a folder", AVERROR(EISDIR));
    if (!S_ISREG(status.st_mode))
        return Error("open", path, "it is not a regular file (a pipe or a device is never read)", AVERROR(EINVAL));

    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return Error("open", path, "out of memory", AVERROR(ENOMEM));
    format->interrupt_callback = interrupt;
    AVDictionary* options = nullptr;
    // The "file:" prefix keeps an existing file called "a:b.avi" from being taken for a protocol
    // "a"; the whitelist also binds whatever the opened file refers to.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // On failure avformat_open_input frees the context itself.
    const int rc = avformat_open_input(&format, ("file:" + path).c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and on
    // failure.
    av_dict_free(&options);
    if (rc < 0)
        return Error("open", path, FFmpegErrorText(rc), rc);
    return FFmpegInput(format);
}
