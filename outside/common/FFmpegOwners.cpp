/*
 * Releases the FFmpeg objects held by the unique_ptr owners, which never call a deleter with null.
 * Where FFmpeg wants a pointer's address, only the deleter's own parameter is nulled.
 */
#include <outside/common/FFmpegOwners.h>

#include <outside/common/FFmpegInternal.h>

void FFmpegInputCloser::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}

void FFmpegCodecFreer::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void FFmpegFrameFreer::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void FFmpegPacketFreer::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FFmpegResamplerFreer::operator()(SwrContext* context) const
{
    swr_free(&context);
}

void FFmpegScalerFreer::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

void FFmpegOutputFreer::operator()(AVFormatContext* context) const
{
    // Formats flagged AVFMT_NOFILE do their own I/O, so `pb` is left alone.
    if (!(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void FFmpegAudioFifoFreer::operator()(AVAudioFifo* fifo) const
{
    av_audio_fifo_free(fifo);
}

void FFmpegBufferPoolFreer::operator()(AVBufferPool* pool) const
{
    av_buffer_pool_uninit(&pool);
}

void FFmpegSamplesFreer::operator()(uint8_t** planes) const
{
    // The sample block goes first, because its address is stored in the array freed next.
    av_freep(&planes[0]);
    av_freep(&planes);
}
