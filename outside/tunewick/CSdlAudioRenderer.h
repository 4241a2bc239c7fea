// The system's audio output for the music preview: a renderer that plays PCM (8, 16 or 32 bits) through the
// default SDL audio device. The device opens when the pin connects, so a machine without sound output fails the
// connection with the reason; SDL's silent "dummy" driver serves tests and headless runs.
//
// Samples are queued on the device at their time on the graph's clock, so the queue stays about one sample
// ahead of what is heard; EC_COMPLETE follows the last sample's time. Pausing the graph pauses the device.
#pragma once

#include <platform/dshow/DShow.h>

#include <cstdint>

// {5B0E7C1A-3D44-4E1F-9C62-7A1B2C3D4E52}
inline constexpr CLSID CLSID_TunewickAudioRenderer = {
    0x5B0E7C1A, 0x3D44, 0x4E1F, {0x9C, 0x62, 0x7A, 0x1B, 0x2C, 0x3D, 0x4E, 0x52}};

class CSdlAudioRenderer : public CBaseRenderer {
public:
    // Returned with one reference.
    static CSdlAudioRenderer* Create();
    ~CSdlAudioRenderer() override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receive_pin) override;
    HRESULT BreakConnect() override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

private:
    CSdlAudioRenderer(HRESULT* phr);
    void closeDevice();

    WAVEFORMATEX m_format{};
    uint32_t m_device = 0; // SDL_AudioDeviceID; 0 while closed
};
