// FFmpeg helpers shared by the outside libraries built on it (Encodrift, Tunewick, Vettaline): the text of an error
// code and owners for the demuxing and decoding objects. Include from those libraries' .cpp files only.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <mutex>
#include <string>

// The library's text for an AVERROR code ("No such file or directory", "Invalid data found ...").
inline std::string FFmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The libraries' own chatter (encoder banners, statistics, decoder notes) stays out of the program's output;
// errors still reach standard error. Once per process, from any thread.
inline void QuietFFmpegLog()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
}

struct FFmpegInputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct FFmpegCodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FFmpegFrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FFmpegPacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FFmpegResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// An opened input file (avformat_open_input), closed with avformat_close_input.
using FFmpegInput = std::unique_ptr<AVFormatContext, FFmpegInputCloser>;
using FFmpegCodec = std::unique_ptr<AVCodecContext, FFmpegCodecFreer>;
using FFmpegFrame = std::unique_ptr<AVFrame, FFmpegFrameFreer>;
using FFmpegPacket = std::unique_ptr<AVPacket, FFmpegPacketFreer>;
using FFmpegResampler = std::unique_ptr<SwrContext, FFmpegResamplerFreer>;
