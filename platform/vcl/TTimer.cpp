/*
 * Drives OnTimer from a timer on the shared utility window: the setters end in update, which stops
 * a running timer and starts it afresh if it is enabled and has an interval and a handler.
 */
#include <platform/vcl/TTimer.h>

#include <platform/vcl/UtilityWindow.h>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    m_id = AddTimerHandler([this] { Timer(); });
}

TTimer::~TTimer()
{
    RemoveTimerHandler(m_id);
}

void TTimer::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    update();
}

void TTimer::SetInterval(UINT interval_ms)
{
    if (interval_ms == m_interval)
        return;
    m_interval = interval_ms;
    update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    update();
}

void TTimer::update()
{
    const HWND hwnd = UtilityWindow();
    if (m_running) {
        KillTimer(hwnd, m_id);
        m_running = false;
    }
    if (m_enabled && m_interval != 0 && m_onTimer)
        m_running = SetTimer(hwnd, m_id, m_interval, nullptr) != 0;
}

void TTimer::Timer()
{
    // Checked again, so a tick arriving after the timer was disabled calls nothing.
    if (m_enabled && m_onTimer)
        m_onTimer(this);
}
