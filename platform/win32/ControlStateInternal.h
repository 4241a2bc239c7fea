// Inside the Qt bridge's standard controls only: the state each control window keeps, by window, on the GUI
// thread (made at WM_NCCREATE, dropped at WM_NCDESTROY).
#pragma once

#include <platform/win32/Types.h>

#include <map>
#include <memory>

template<typename State>
class ControlStates {
public:
    State* find(HWND hwnd) const
    {
        auto found = m_states.find(hwnd);
        return found == m_states.end() ? nullptr : found->second.get();
    }
    State& add(HWND hwnd, std::unique_ptr<State> state) { return *(m_states[hwnd] = std::move(state)); }
    void remove(HWND hwnd) { m_states.erase(hwnd); }
    const std::map<HWND, std::unique_ptr<State>>& all() const { return m_states; }

private:
    std::map<HWND, std::unique_ptr<State>> m_states;
};
