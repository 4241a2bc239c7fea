// The video of the file source: decoded pictures as planar I420 (the type it offers: the bridge converts it into
// its own bitmap, so the decoder never writes into pixels someone is reading), or 32-bit RGB in either row order
// when a downstream pin asks for it.
#pragma once

#include <outside/common/FFmpegOwners.h>
#include <outside/vettaline/StreamOutput.h>

class VideoOutput : public StreamOutput {
public:
    // Sized by the stream's first frame.
    explicit VideoOutput(const MediaStream& stream);

    HRESULT GetMediaType(int position, CMediaType* type) const override;
    HRESULT CheckMediaType(const CMediaType* type) const override;
    void SetMediaType(const CMediaType& type) override;
    void DecideBufferSize(ALLOCATOR_PROPERTIES* request) const override;
    void Restart(REFERENCE_TIME start) override;
    Result<bool> Fill(MediaStream& stream, IMediaSample* sample, REFERENCE_TIME stop) override;

private:
    enum class Layout { None, I420, Rgb32TopDown, Rgb32BottomUp };

    LONG imageSize() const;
    Result<void> convert(const AVFrame* frame, BYTE* target);

    int m_width;
    int m_height;
    REFERENCE_TIME m_frameTime; // nominal, for frames that carry no duration
    Layout m_layout = Layout::I420;
    REFERENCE_TIME m_start = 0;
    FFmpegScaler m_scaler;
    const std::string m_path;
};
