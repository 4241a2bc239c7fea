// Timers: OnTimer every Interval milliseconds while Enabled, on the thread that made the timer (its message
// loop must run). All timers of a thread share one hidden window. A changed interval starts the count again.
// Time is the tick clock's, which tests move. An exception from OnTimer goes to the application's handling.
#pragma once

#include <platform/vcl/TComponent.h>

class TOVARI_EXPORT TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    UINT Interval() const { return m_interval; }
    void SetInterval(UINT interval_ms);
    const TNotifyEvent& OnTimer() const { return m_onTimer; }
    // Assigning or clearing the event starts or stops the timer, as a timer without one never ticks.
    void SetOnTimer(TNotifyEvent handler);

protected:
    virtual void Timer();

private:
    void update();

    bool m_enabled = true;
    UINT m_interval = 1000;
    TNotifyEvent m_onTimer;
    UINT_PTR m_id = 0;
    bool m_running = false;
};
