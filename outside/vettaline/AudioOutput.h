// The sound of the file source: 16-bit PCM, interleaved, at the stream's own rate with one or two channels
// (more are mixed down to two), or another 16-bit PCM format a downstream pin proposes.
#pragma once

#include <outside/common/SoundConverter.h>
#include <outside/vettaline/StreamOutput.h>

#include <vector>

class AudioOutput : public StreamOutput {
public:
    // Sized by the stream's first frame.
    explicit AudioOutput(const MediaStream& stream);

    HRESULT GetMediaType(int position, CMediaType* type) const override;
    HRESULT CheckMediaType(const CMediaType* type) const override;
    void SetMediaType(const CMediaType& type) override;
    void DecideBufferSize(ALLOCATOR_PROPERTIES* request) const override;
    void Restart(REFERENCE_TIME start) override;
    Result<bool> Fill(MediaStream& stream, IMediaSample* sample, REFERENCE_TIME stop) override;

private:
    int blockAlign() const { return m_channels * 2; }
    // Decodes and converts one more frame into m_pending; false at the end of the stream.
    Result<bool> decodeMore(MediaStream& stream);
    REFERENCE_TIME timeOfSample(int64_t index) const;

    int m_rate;
    int m_channels;
    const std::string m_path;
    SoundConverter m_converter;
    REFERENCE_TIME m_start = 0;
    bool m_timed = false; // the first frame after the restart placed m_pendingFirst on the time line
    bool m_ended = false;
    int64_t m_pendingFirst = 0;  // index (at m_rate, from media time 0) of the first sample in m_pending
    std::vector<BYTE> m_pending; // converted samples not yet delivered
};
