// InitFilter: the filter libraries register themselves at every start, so a moved or updated program folder
// is what the registry names.
#include <engine/startup/FilterRegistration.h>

#include <outside/kxlog/KxLog.h>
#include <platform/com/Com.h>
#include <platform/win32/Modules.h>

namespace {

// In this order; relative names, found in the program folder first.
constexpr const WCHAR* kRegisteredLibraries[] = {u"Encoders\\Encodrift.dll", u"Sonorack.dll", u"Linkvale.dll",
                                                 u"Vettaline.dll"};
// A system codec that would otherwise be picked for MPEG audio.
constexpr WCHAR kUnregisteredLibrary[] = u"l3codecx.ax";

// Loads the library and calls the export when it has it. FALSE when it cannot be loaded or lacks it.
BOOL callServerExport(const WCHAR* library, const char* name)
{
    const HMODULE module = LoadLibraryW(library);
    if (!module)
        return FALSE;
    const auto server = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, name));
    if (server)
        server();
    FreeLibrary(module);
    return server != nullptr;
}

} // namespace

BOOL InitFilter()
{
    for (const WCHAR* library : kRegisteredLibraries) {
        if (!callServerExport(library, "DllRegisterServer")) {
            PRINTF("FAILED to RegisterFilter: %ls", library);
            return FALSE;
        }
    }
    callServerExport(kUnregisteredLibrary, "DllUnregisterServer");
    return TRUE;
}
