// The stock audio renderer: plays PCM through the sound system, or through its silent driver when the machine
// has no sound device (tests set SDL_AUDIODRIVER=dummy to stay silent on any machine).
//
// Samples are handed to the device on the graph's clock, a little ahead of their time so the device never runs
// dry; the device plays while the graph runs and holds its queue while paused, and a stop or a flush drops
// what is queued. The end of the stream is passed on when the sound has played. The renderer is no clock of its own:
// the graph's clock paces the sound and the pictures alike.
#pragma once

#include <platform/dshow/CBaseRenderer.h>
#include <platform/dshow/Control.h>

#include <atomic>
#include <memory>
#include <mutex>

class AudioOutput;

class CAudioRenderer : public CBaseRenderer, public IBasicAudio {
public:
    CAudioRenderer(LPUNKNOWN outer, HRESULT* phr);
    ~CAudioRenderer() override;

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // 8-, 16- or 32-bit PCM in a WAVEFORMATEX block, 1 to 8 channels.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    // Opens the device for the connection's format; the connection fails when no device opens.
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    // While running, the end of the stream waits for the clock to reach the end of the last block handed to
    // the device, so EC_COMPLETE comes when the sound has played, not when it was queued.
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    REFERENCE_TIME RenderAheadTime() override { return kRenderAhead; }

    // IBasicAudio. The volume is in hundredths of a decibel from -10000 (silent) to 0 (full, the start value),
    // E_INVALIDARG outside; it applies to sound handed to the device from then on. No balance (E_NOTIMPL).
    STDMETHODIMP put_Volume(LONG volume) override;
    STDMETHODIMP get_Volume(LONG* volume) override;
    STDMETHODIMP put_Balance(LONG balance) override;
    STDMETHODIMP get_Balance(LONG* balance) override;

    // What the device got since the connection, and what of it it has not played yet.
    ULONGLONG RenderedBytes() const { return m_renderedBytes; }
    size_t QueuedBytes();

    static constexpr REFERENCE_TIME kRenderAhead = 200 * MILLISECONDS;

private:
    void SetPlaying(bool playing);

    std::mutex m_outputLock;
    std::unique_ptr<AudioOutput> m_output; // under m_outputLock
    WAVEFORMATEX m_format{};               // under m_outputLock
    std::atomic<LONG> m_volume{0};
    std::atomic<ULONGLONG> m_renderedBytes{0};
    std::atomic<REFERENCE_TIME> m_lastEnd{0}; // stream time at which the sound handed over ends
};
