/*
 * Runs the blinking of registered controls off one timer. The register and unregister functions
 * create and free the shared list, and each tick flips the phase, re-arms the timer and offers the
 * phase to the controls.
 */
#include <gui/widgets/TRzBlinkingControlsList.h>

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TControl.h>

#include <algorithm>

namespace {

std::unique_ptr<TRzBlinkingControlsList> s_list;

} // namespace

TRzBlinkingControlsList::TRzBlinkingControlsList() : m_timer(std::make_unique<TTimer>(nullptr))
{
    m_timer->SetInterval(m_intervalOff);
    m_timer->SetOnTimer([this](TObject*) { tick(); });
    m_timer->SetEnabled(true);
}

TRzBlinkingControlsList::~TRzBlinkingControlsList() = default;

void TRzBlinkingControlsList::Add(TControl* Control)
{
    m_controls.push_back(Control);
}

void TRzBlinkingControlsList::Remove(TControl* Control)
{
    // Add keeps duplicates; this drops every entry of the control at once.
    std::erase(m_controls, Control);
}

void TRzBlinkingControlsList::tick()
{
    m_blinkState = !m_blinkState;
    m_timer->SetInterval(m_blinkState ? m_intervalOn : m_intervalOff);
    // Walks a copy, because a handler that registers another control may reallocate m_controls.
    const std::vector<TControl*> controls = m_controls;
    for (TControl* control : controls) {
        if (control->Perform(CM_BLINKQUERY, 0, 0) == 1)
            control->Perform(CM_BLINK, m_blinkState ? 1 : 0, 0);
    }
}

TRzBlinkingControlsList* BlinkingControlsList()
{
    return s_list.get();
}

void RegisterBlinkingControl(TControl* Control)
{
    if (!s_list)
        s_list = std::make_unique<TRzBlinkingControlsList>();
    s_list->Add(Control);
}

void UnregisterBlinkingControl(TControl* Control)
{
    if (!s_list)
        return;
    s_list->Remove(Control);
    // Intervals set on the list go with it; the next registration starts again at 500 ms.
    if (s_list->Count() == 0)
        s_list.reset();
}
