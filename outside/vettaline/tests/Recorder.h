// A renderer that records what reaches it: for video the colour code of each frame's centre, for sound the PCM.
#pragma once

#include <platform/dshow/DShow.h>

#include <mutex>
#include <vector>

class Recorder : public CBaseRenderer {
public:
    // Takes streams of `major_type` (video in I420, or PCM sound).
    explicit Recorder(const GUID& major_type);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;

    struct Frame {
        REFERENCE_TIME start;
        REFERENCE_TIME end;
        int code; // the frame number the fixture painted, -1 when the colour codes none
    };
    std::vector<Frame> frames();
    std::vector<int16_t> pcm();
    REFERENCE_TIME firstSoundTime();
    REFERENCE_TIME soundEnd();
    int channels() const { return m_channels; }
    int rate() const { return m_rate; }
    // Set once a first sample arrived, rendered or held as poster.
    HANDLE arrived() const { return m_arrived; }
    IPin* pin() { return GetPin(0); }

private:
    void record(IMediaSample* sample);

    GUID m_major;
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    int m_rate = 0;
    HANDLE m_arrived;
    std::mutex m_lock;
    std::vector<Frame> m_frames;
    std::vector<int16_t> m_pcm;
    REFERENCE_TIME m_firstSound = -1;
    REFERENCE_TIME m_soundEnd = 0;
};

// The colour the fixture paints frame `k` with, and back.
int ColourCode(int red, int green, int blue);
