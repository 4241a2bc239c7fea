// The engine's notifications as events: the one component that registers the GUI's message procedure with the
// engine and calls the handler of each engine message that has one.
//
// A window that wants notifications copies the handler of each slot it needs, puts its own in the slot, and
// puts the copy back when it no longer needs them (at the latest when it is destroyed):
//
//     TPlayEnd saved = EventInstance->OnPlayEnd;
//     EventInstance->OnPlayEnd = [this](uint32_t code) { playEnded(code); };
//     ...
//     EventInstance->OnPlayEnd = saved;
//
// GUI thread only: the engine calls the procedure from its hidden window, which lives on the GUI thread.
#pragma once

#include <engine/Pictrelle.h>
#include <platform/vcl/TComponent.h>

#include <cstdint>
#include <functional>

using TPlayEnd = std::function<void(uint32_t iReturn)>;
using TSetProgress = std::function<void(int32_t nPercent)>;
// The text belongs to the engine and lives only for the call.
using TJobMessage = std::function<void(const char* lpMessage)>;
using TJobAddBegin = std::function<void()>;
// The title belongs to the engine and lives only for the call.
using TJobAdd = std::function<void(const char16_t* pwszTitle, uint32_t Second)>;
using TJobAddEnd = std::function<void()>;
using TJobBegin = std::function<void(int32_t Index)>;
using TJobOk = std::function<void(int32_t Index)>;
using TJobFail = std::function<void(int32_t Index, int32_t ErrorCode)>;
using TJobComplete = std::function<void(uint32_t Mask, uint32_t Value)>;

class TPictrelleEvent : public TComponent {
public:
    // Registers EngineMessageProc with the engine and becomes EventInstance. Raises Exception("只能创建一个。")
    // while another instance lives; that one stays registered.
    explicit TPictrelleEvent(TComponent* AOwner);
    // Clears EventInstance; the engine keeps the procedure, which then answers 0 and calls nothing.
    ~TPictrelleEvent() override;

    // Calls the handler of `message` when it is set; numbers without an event do nothing. Always 0.
    int Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    TPlayEnd OnPlayEnd;
    TSetProgress OnSetProgress;
    TJobMessage OnJobMessage;
    TJobAddBegin OnJobAddBegin;
    TJobAdd OnJobAdd;
    TJobAddEnd OnJobAddEnd;
    TJobBegin OnJobBegin;
    TJobOk OnJobOk;
    TJobFail OnJobFail;
    TJobComplete OnJobComplete;
};

// The live instance (not owned: its owner frees it), null when there is none.
extern TPictrelleEvent* EventInstance;

// The procedure the engine calls for its messages: dispatches to EventInstance when there is one. Always 0.
int EngineMessageProc(UINT message, WPARAM wParam, LPARAM lParam);
