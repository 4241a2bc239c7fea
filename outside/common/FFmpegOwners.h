// Owners for every FFmpeg object the outside libraries hold, usable in their headers: only the types are declared
// here, the deleters live in the shared FFmpeg code.
#pragma once

#include <cstdint>
#include <memory>

struct AVAudioFifo;
struct AVBufferPool;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

struct FFmpegInputCloser {
    void operator()(AVFormatContext* context) const;
};
struct FFmpegCodecFreer {
    void operator()(AVCodecContext* context) const;
};
struct FFmpegFrameFreer {
    void operator()(AVFrame* frame) const;
};
struct FFmpegPacketFreer {
    void operator()(AVPacket* packet) const;
};
struct FFmpegResamplerFreer {
    void operator()(SwrContext* context) const;
};
struct FFmpegScalerFreer {
    void operator()(SwsContext* context) const;
};
// An output's file, if it opened one, is closed before the context goes.
struct FFmpegOutputFreer {
    void operator()(AVFormatContext* context) const;
};
struct FFmpegAudioFifoFreer {
    void operator()(AVAudioFifo* fifo) const;
};
struct FFmpegBufferPoolFreer {
    void operator()(AVBufferPool* pool) const;
};
// A buffer from av_samples_alloc_array_and_samples: the plane pointers and the one block they point into.
struct FFmpegSamplesFreer {
    void operator()(uint8_t** planes) const;
};

// An opened input file (avformat_open_input), closed with avformat_close_input.
using FFmpegInput = std::unique_ptr<AVFormatContext, FFmpegInputCloser>;
using FFmpegCodec = std::unique_ptr<AVCodecContext, FFmpegCodecFreer>;
using FFmpegFrame = std::unique_ptr<AVFrame, FFmpegFrameFreer>;
using FFmpegPacket = std::unique_ptr<AVPacket, FFmpegPacketFreer>;
using FFmpegResampler = std::unique_ptr<SwrContext, FFmpegResamplerFreer>;
using FFmpegScaler = std::unique_ptr<SwsContext, FFmpegScalerFreer>;
// A muxer's context (avformat_alloc_output_context2) with the file (AVIOContext) it writes to.
using FFmpegOutput = std::unique_ptr<AVFormatContext, FFmpegOutputFreer>;
using FFmpegAudioFifo = std::unique_ptr<AVAudioFifo, FFmpegAudioFifoFreer>;
using FFmpegBufferPool = std::unique_ptr<AVBufferPool, FFmpegBufferPoolFreer>;
using FFmpegSamples = std::unique_ptr<uint8_t*, FFmpegSamplesFreer>;
