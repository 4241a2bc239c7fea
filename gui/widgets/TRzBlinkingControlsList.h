// The one process-wide blink timer of the labels: it lives from the first registered control to the last one's
// going, switches between an on and an off phase (one pair of intervals for the whole process) and tells each
// control that answers CM_BLINKQUERY with 1 the new phase through CM_BLINK. GUI thread only.
#pragma once

#include <platform/vcl/TObject.h>
#include <platform/vcl/TTimer.h>

#include <memory>
#include <vector>

class TControl;

class TRzBlinkingControlsList : public TObject {
public:
    TRzBlinkingControlsList();
    ~TRzBlinkingControlsList() override;

    void Add(TControl* Control);
    void Remove(TControl* Control);
    virtual int Count() const { return int(m_controls.size()); }

    bool BlinkState() const { return m_blinkState; }
    WORD BlinkIntervalOff() const { return m_intervalOff; }
    WORD BlinkIntervalOn() const { return m_intervalOn; }
    void SetBlinkIntervalOff(WORD interval_ms) { m_intervalOff = interval_ms; }
    void SetBlinkIntervalOn(WORD interval_ms) { m_intervalOn = interval_ms; }

private:
    void tick();

    bool m_blinkState = true;
    WORD m_intervalOff = 500;
    WORD m_intervalOn = 500;
    std::unique_ptr<TTimer> m_timer;
    std::vector<TControl*> m_controls;
};

// The process's list: made by the first registration, freed when its last control unregisters.
TRzBlinkingControlsList* BlinkingControlsList();
void RegisterBlinkingControl(TControl* Control);
void UnregisterBlinkingControl(TControl* Control);
