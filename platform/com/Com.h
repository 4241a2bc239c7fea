// Per-thread initialisation, object creation by class id, task memory and the in-process server exports.
//
// There are no apartments and no marshalling: every object is called directly from any thread, so the
// threading flags of CoInitializeEx are accepted and otherwise ignored.
#pragma once

#include <platform/com/Unknown.h>

#include <string>

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_ALL = 0x17;

constexpr DWORD REGCLS_MULTIPLEUSE = 1;

constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT NOERROR = 0;

// The exports of an in-process server library, looked up by these names.
typedef HRESULT (*LPFNGETCLASSOBJECT)(REFCLSID clsid, REFIID iid, void** object);
typedef HRESULT (*LPFNCANUNLOADNOW)();
typedef HRESULT (*LPFNREGISTERSERVER)();

extern "C" {
// Counted per thread: S_OK for the first call on a thread, S_FALSE for each further one. Each successful
// call needs its CoUninitialize on the same thread.
TOVARI_EXPORT HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
TOVARI_EXPORT HRESULT CoInitialize(LPVOID reserved);
// Tests: from now on every CoInitializeEx fails with `failure` (S_OK restores success). Any thread.
TOVARI_EXPORT void SetCoInitializeFailureForTesting(HRESULT failure);
TOVARI_EXPORT void CoUninitialize();

// Creates an object of class `clsid` and returns its `iid` interface with one reference.
// Looks first at class objects registered in this process (CoRegisterClassObject), then at the library named
// by the default value of HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, which is loaded with LoadLibraryW
// (once; it stays loaded until CoFreeUnusedLibraries finds it unused) and asked through its DllGetClassObject.
// Fails with CO_E_NOTINITIALIZED on a thread without CoInitializeEx, REGDB_E_CLASSNOTREG for a class that is
// not registered, CO_E_DLLNOTFOUND when the library cannot be loaded and CO_E_ERRORINDLL when it lacks
// DllGetClassObject (both logged to standard error with the loader's reason), or the server's own failure.
TOVARI_EXPORT HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);
TOVARI_EXPORT HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID server_info, REFIID iid, LPVOID* object);
// Unloads the server libraries whose DllCanUnloadNow answers S_OK (a library without it stays). Any thread.
TOVARI_EXPORT void CoFreeUnusedLibraries();

// Makes `factory` the class object of `clsid` for this process (one reference kept) until revoked.
// `*cookie` receives the value for CoRevokeClassObject. E_INVALIDARG for a class already registered.
TOVARI_EXPORT HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD context, DWORD flags,
                                            LPDWORD cookie);
TOVARI_EXPORT HRESULT CoRevokeClassObject(DWORD cookie);

// Memory handed between objects and callers (media type format blocks, names). Free(NULL) is a no-op;
// Alloc returns NULL when out of memory. Any thread.
TOVARI_EXPORT LPVOID CoTaskMemAlloc(SIZE_T size);
TOVARI_EXPORT LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T size);
TOVARI_EXPORT void CoTaskMemFree(LPVOID memory);
}

// What a server's DllRegisterServer writes for each class: HKEY_CLASSES_ROOT\CLSID\{clsid} with `name` as its
// default value, and its sub-key "InprocServer32" with `library_file` (the full path of the library) as
// default value and "ThreadingModel" = `threading_model`. Replaces an earlier registration of the class.
// SELFREG_E_CLASS when the registry refuses a change (the Windows error is logged).
TOVARI_EXPORT HRESULT RegisterInprocServer(REFCLSID clsid, const std::u16string& name,
                                           const std::u16string& library_file, const std::u16string& threading_model);
// Removes HKEY_CLASSES_ROOT\CLSID\{clsid} and everything below it; S_OK also when it was not there.
TOVARI_EXPORT HRESULT UnregisterInprocServer(REFCLSID clsid);
