// The base layer's exports: the engine's version, the log a caller writes into, the access rights on files and the
// registry, and the shutdown request; with the messages the engine sends the GUI and the log library the whole program
// shares.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/base/EngineMessages.h>
#include <outside/kxlog/KxLog.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

#include <cstdarg>

extern "C" {

// The engine's version, one byte a part (0x01010002 is 1.1.0.2). It lives on this floor so that a program linking the
// engine's objects for its version alone takes no more of the engine with it.
TOVARI_EXPORT UINT GetDllVersion();

// ---- The log ----

// Writes `text` as one line, unchanged: a percent sign in it is plain text. NULL writes nothing. Any thread.
TOVARI_EXPORT void LogMessage(const char* text);
// The stream filters' log callback: formats `format` with `args` and writes one line of the prefix, a blank
// (unless the prefix ends with one) and the message. Any thread.
TOVARI_EXPORT void LogMessageV(const char* prefix, const char* format, va_list args);

// ---- Access rights and shutdown ----

// Grants the account ("Everyone", or the file's own owner or group by name) the access `mask` (read, write,
// execute bits, generic or file rights) on a file or folder. Nothing is ever made writable by every user:
// for "Everyone" write and delete are withheld (logged), and the result is then 0. 1 when the file's
// permissions now grant the whole mask.
TOVARI_EXPORT int AddAccessRights(const WCHAR* path, const WCHAR* account, DWORD mask);
// 1 when the registry key opens and its hive file already grants the account `mask`; changes nothing.
TOVARI_EXPORT int SetRegPermission(HKEY root, const WCHAR* subKey, const WCHAR* account, DWORD mask);
// Asks the system to power the machine off: nonzero when the request was started. GUI thread.
TOVARI_EXPORT BOOL MySystemShutdown();
// 1 when the user may shut the machine down (an administrator or a member of the administering groups).
TOVARI_EXPORT int CanShutDown();

} // extern "C"
