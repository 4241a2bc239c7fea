// The music source filter: one output pin that streams the loaded sound (see CTunewickPin). Made by the
// library for its own graphs; not registered with COM.
#pragma once

#include <outside/tunewick/CTunewickPin.h>

#include <memory>

// {5B0E7C1A-3D44-4E1F-9C62-7A1B2C3D4E51}
inline constexpr CLSID CLSID_TunewickSource = {
    0x5B0E7C1A, 0x3D44, 0x4E1F, {0x9C, 0x62, 0x7A, 0x1B, 0x2C, 0x3D, 0x4E, 0x51}};

class CTunewickSource : public CBaseFilter {
public:
    // Returned with one reference.
    static CTunewickSource* Create(std::shared_ptr<AudioMixer> mixer);
    ~CTunewickSource() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pPin.get() : nullptr; }
    CTunewickPin* OutputPin() const { return m_pPin.get(); }

private:
    CTunewickSource();

    CCritSec m_lock;
    std::unique_ptr<CTunewickPin> m_pPin;
};
