// An input pin of the encoder filter: video (RGB32) or audio (PCM). It answers the family marker, takes any
// allocator the upstream pin offers, and hands samples and the end of the stream to its filter on the
// upstream streaming thread.
#pragma once

#include <platform/com/ComPtr.h>
#include <platform/dshow/CBaseInputPin.h>

#include <mutex>

class CEncodrift;

enum class EncoderStream { Invalid, Video, Audio };

class CEncoderInputPin : public CBaseInputPin {
public:
    CEncoderInputPin(CEncodrift* filter, CCritSec* lock, HRESULT* phr, EncoderStream stream);

    DECLARE_IUNKNOWN
    // The marker IID_IFamilyFilter: S_OK, nothing written.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Video: MEDIATYPE_Video / MEDIASUBTYPE_RGB32, whatever the format block says (the job gives the size).
    // Audio: MEDIATYPE_Audio / MEDIASUBTYPE_PCM with a WAVEFORMATEX block.
    HRESULT CheckMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    // Keeps the upstream pin's IQualityControl while connected, for ReportBacklog.
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    // Tells the upstream pin, through its IQualityControl, whether the encoder is ahead of the pictures it needs
    // (Flood) or running short of them (Famine). Any thread, the encoder's own included while the graph disconnects;
    // nothing without a connection.
    void ReportBacklog(bool ahead);

    EncoderStream stream() const { return m_stream; }

private:
    CEncodrift* m_pEncoder;
    EncoderStream m_stream;
    // Guards m_pUpstreamQuality alone; held for no call out.
    std::mutex m_qualityLock;
    ComPtr<IQualityControl> m_pUpstreamQuality;
};
