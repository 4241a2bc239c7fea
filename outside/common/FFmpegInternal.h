// FFmpeg helpers shared by the outside libraries built on it (Encodrift, Probity, Tunewick, Vettaline): the text of
// an error code, a file's length and an owner for every FFmpeg object they hold. Include from those libraries' .cpp
// files only.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/buffer.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <outside/common/FFmpegOwners.h>
#include <platform/base/Diagnostics.h>
#include <platform/base/Result.h>

#include <cstdarg>
#include <cstring>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

// The library's text for an AVERROR code ("No such file or directory", "Invalid data found ...").
inline std::string FFmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The last line of error level the libraries logged on this thread, "component: text"; cleared when taken. A
// library often says why only in its log (an encoder that refuses an odd frame size) and returns "Invalid argument".
inline std::string& FFmpegComplaint()
{
    thread_local std::string complaint;
    return complaint;
}

// The libraries' own lines, as debug diagnostics: our callers report every failure that matters with its cause,
// so the library's account of a damaged frame or a refused setting is detail for whoever asks for it. An error
// line is also kept as this thread's complaint, for the failure that follows it to carry.
inline void FFmpegLogLine(void* object, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level())
        return;
    thread_local int print_prefix = 1;
    char line[1024];
    av_log_format_line2(object, level, format, arguments, line, sizeof(line), &print_prefix);
    if (line[0] == '\0' || std::strcmp(line, "\n") == 0)
        return;
    Diagnose(DiagnosticLevel::Debug, "ffmpeg", "%s", line);
    if (level > AV_LOG_ERROR)
        return;
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    // "[libx264 @ 0x55d0c0] width not divisible by 2" becomes "libx264: width not divisible by 2".
    const size_t close = text.find("] ");
    if (!text.empty() && text[0] == '[' && close != std::string::npos) {
        const size_t name_end = std::min(text.find(" @ "), close);
        text = text.substr(1, name_end - 1) + ": " + text.substr(close + 2);
    }
    FFmpegComplaint() = std::move(text);
}

// The text of `code` with the complaint the libraries logged on this thread before returning it, if any.
inline std::string FFmpegFailureText(int code)
{
    std::string text = FFmpegErrorText(code);
    std::string complaint = std::exchange(FFmpegComplaint(), {});
    if (!complaint.empty())
        text += " (" + complaint + ")";
    return text;
}

// The libraries' own chatter (encoder banners, statistics, decoder notes) stays out of the program's output;
// their errors go to the diagnostic channel. Once per process, from any thread.
inline void QuietFFmpegLog()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(FFmpegLogLine);
    });
}

// Opens `path` (UTF-8) for demuxing, with `interrupt` polled by every blocking step of the open and of later reads.
// Only a regular local file is opened: a pipe or a device would block in open() itself, where no interrupt
// reaches, and a name FFmpeg would take as an address ("tcp://...", "pipe:0") would reach the network or standard
// input. The name is always read as a path and FFmpeg may open nothing but files, also for the files a playlist
// names. An Error names the file; its code is the AVERROR of the failure (AVERROR(ENOENT) for a missing file).
Result<FFmpegInput> OpenLocalInput(const std::string& path, AVIOInterruptCB interrupt);

// A media file's length in 100-ns units: the container's duration, else the stream's own; 0 when neither is known.
// The probe that measures an item at import and the file source that decodes it both take this, so the two agree.
inline int64_t MediaLengthOf(const AVFormatContext* format, const AVStream* stream)
{
    constexpr AVRational kHundredNanoseconds = {1, 10000000};
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return av_rescale_q(format->duration, AV_TIME_BASE_Q, kHundredNanoseconds);
    if (stream && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, kHundredNanoseconds);
    return 0;
}

// The file's best stream of `type`, or -1. A music file's cover art is no clip: a video stream that is only an
// attached picture is passed over for a real one when there is one.
inline int BestRealStream(AVFormatContext* format, AVMediaType type)
{
    auto isCoverPicture = [](const AVStream* stream) {
        return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    };
    int index = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (index < 0 || !isCoverPicture(format->streams[index]))
        return index;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* candidate = format->streams[i];
        if (candidate->codecpar->codec_type == type && !isCoverPicture(candidate))
            return static_cast<int>(i);
    }
    return -1;
}
