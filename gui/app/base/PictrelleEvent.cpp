#include <gui/app/base/PictrelleEvent.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/ExceptionGuard.h>

TPictrelleEvent* EventInstance = nullptr;

namespace {

// Refuses a second instance before any part of it is made, so the refused one never touches its owner.
TComponent* ownerOfTheOnlyInstance(TComponent* owner)
{
    if (EventInstance)
        throw Exception(u"只能创建一个。");
    return owner;
}

// Calls `handler` with `arguments` when it is set.
template<typename Handler, typename... Arguments>
void fire(const Handler& handler, Arguments... arguments)
{
    if (handler)
        handler(arguments...);
}

} // namespace

TPictrelleEvent::TPictrelleEvent(TComponent* AOwner) : TComponent(ownerOfTheOnlyInstance(AOwner))
{
    SetPictrelleMessageProc(EngineMessageProc);
    EventInstance = this;
}

TPictrelleEvent::~TPictrelleEvent()
{
    EventInstance = nullptr;
}

int TPictrelleEvent::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto word = static_cast<uint32_t>(wParam);
    const auto signedWord = static_cast<int32_t>(word);
    const auto signedLong = static_cast<int32_t>(static_cast<uint32_t>(lParam));
    switch (message) {
    case CM_PLAY_END:
        fire(OnPlayEnd, word);
        break;
    case CM_SET_PROGRESS:
        fire(OnSetProgress, signedWord);
        break;
    case CM_JOB_MESSAGE:
        fire(OnJobMessage, reinterpret_cast<const char*>(wParam));
        break;
    case CM_JOB_ADD_BEGIN:
        fire(OnJobAddBegin);
        break;
    case CM_JOB_ADD:
        fire(OnJobAdd, reinterpret_cast<const char16_t*>(wParam), static_cast<uint32_t>(lParam));
        break;
    case CM_JOB_ADD_END:
        // The engine's job count is not passed on.
        fire(OnJobAddEnd);
        break;
    case CM_JOB_BEGIN:
        fire(OnJobBegin, signedWord);
        break;
    case CM_JOB_OK:
        fire(OnJobOk, signedWord);
        break;
    case CM_JOB_FAIL:
        fire(OnJobFail, signedWord, signedLong);
        break;
    case CM_JOB_COMPLETE:
        fire(OnJobComplete, word, static_cast<uint32_t>(lParam));
        break;
    default:
        break;
    }
    return 0;
}

int EngineMessageProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!EventInstance)
        return 0;
    // The engine's window procedure is no place for an exception: it goes to the application's handler, as
    // one from any other event would.
    GuardedCall([&] { EventInstance->Dispatch(message, wParam, lParam); });
    return 0;
}
