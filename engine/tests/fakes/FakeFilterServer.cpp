// A filter library's registration exports for start-up tests: each call appends the library's file and the
// export's name to "registered.txt" in the program folder.
#include <platform/win32/Folders.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>
#include <platform/win32/Types.h>

#include <fstream>

namespace {

void record(const char* what)
{
    WCHAR file[MAX_PATH] = {};
    GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&record)), file, MAX_PATH);
    std::ofstream(ToUtf8(ProgramFolder() + u"/registered.txt"), std::ios::app) << ToUtf8(file) << " " << what << "\n";
}

} // namespace

extern "C" TOVARI_EXPORT HRESULT DllRegisterServer()
{
    record("DllRegisterServer");
    return S_OK;
}

extern "C" TOVARI_EXPORT HRESULT DllUnregisterServer()
{
    record("DllUnregisterServer");
    return S_OK;
}
