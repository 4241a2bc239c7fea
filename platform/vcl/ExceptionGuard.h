// Where the framework enters from outside (a window message, a timer tick, a posted call) no exception may
// pass: the entry catches it and hands it here. EAbort ends silently; any other exception goes to the handler
// the application installs (its OnException or its message box), or, before there is one, to a message box.
#pragma once

#include <platform/vcl/Exception.h>

#include <functional>

// Call inside a catch block only.
TOVARI_EXPORT void HandleCurrentException();
// The handler for exceptions other than EAbort (empty restores the message box). GUI thread.
TOVARI_EXPORT void SetExceptionHandler(std::function<void(const Exception&)> handler);

// Runs `call`, handing whatever it throws to HandleCurrentException. Returns false when it threw.
template<typename Call>
bool GuardedCall(Call&& call)
{
    try {
        call();
        return true;
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}
