// Loading plug-in libraries and naming the files of loaded modules.
//
// A library the callers name "X.dll" is the file libX.so: "Encoders\\Encodrift.dll" is
// Encoders/libEncodrift.so. A relative name is looked for in the program folder first (with the
// case-insensitive fallback of path::ResolveCase), then as a bare file name on the system's library path;
// an absolute name maps its file name the same way and is looked for only there. A name with another
// extension ("l3codecx.ax") is looked up unchanged and, having no such library here, not found. A name
// without an extension is taken as "X.dll".
//
// An HMODULE is the loader's own handle; a module is unloaded when each LoadLibraryW has had its
// FreeLibrary. All functions may be called on any thread.
#pragma once

#include <platform/win32/Types.h>

#include <string>

extern "C" {
// Loads (or counts one more use of) a library. NULL with 126 when it cannot be found or loaded; the
// loader's text for why is LastModuleError().
TOVARI_EXPORT HMODULE LoadLibraryW(LPCWSTR name);
// The exported function or variable `name`; NULL with 127 when the module has none.
TOVARI_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Gives back one use of the module. FALSE with 6 for a NULL handle.
TOVARI_EXPORT BOOL FreeLibrary(HMODULE module);
// The handle of an already loaded module without counting a use; NULL names the executable. NULL with
// 126 when the module is not loaded.
TOVARI_EXPORT HMODULE GetModuleHandleW(LPCWSTR name);
// The full path of the executable (module NULL) or of a loaded library, as the file system names it.
// Returns the length copied without the NUL. When `size` is too small the text is cut to size - 1 units,
// still NUL-terminated, the return value is `size` and the last error 122.
// The executable's path is the real one even when TOVARI_PROGRAM_DIR moves the program folder: the
// program folder itself comes from ProgramFolder().
TOVARI_EXPORT DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
}

// The module that holds `address` (a function or variable of it), so a library can find its own file;
// NULL with 126 when the address belongs to no module.
TOVARI_EXPORT HMODULE ModuleOfAddress(const void* address);

// The loader's message for the last LoadLibraryW, GetProcAddress or FreeLibrary that failed on this
// thread ("libX.so: cannot open shared object file: ..."), for callers that log it; empty before any
// failure.
TOVARI_EXPORT std::string LastModuleError();
