// RegisterServer [/u] LIBRARY...: calls DllRegisterServer (with /u, DllUnregisterServer) of each library, in
// order, and stops at the first that fails. Names follow LoadLibraryW: "Linkvale.dll" is libLinkvale.so in the
// program folder; a path is taken as it is. The registry is the program folder's ($TOVARI_PROGRAM_DIR moves
// it). Exit codes: 0 done, 2 bad command line, 3 a library cannot be loaded, 4 it lacks the export, 5 the
// export reported a failure.
#include <platform/com/Com.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum ExitCode : int { kDone = 0, kUsage = 2, kNotLoaded = 3, kNoExport = 4, kFailed = 5 };

void printUsage()
{
    std::fprintf(stderr, "usage: RegisterServer [/u] LIBRARY...\n"
                         "Registers each COM server library through its DllRegisterServer, or with /u (also -u,\n"
                         "--unregister) unregisters it through DllUnregisterServer.\n");
}

int callExport(const std::string& library, bool do_register)
{
    const char* export_name = do_register ? "DllRegisterServer" : "DllUnregisterServer";
    HMODULE module = LoadLibraryW(ToUtf16(library).c_str());
    if (!module) {
        std::fprintf(stderr, "RegisterServer: cannot load '%s': %s\n", library.c_str(), LastModuleError().c_str());
        return kNotLoaded;
    }
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, export_name));
    if (!entry) {
        std::fprintf(stderr, "RegisterServer: '%s' has no %s: %s\n", library.c_str(), export_name,
                     LastModuleError().c_str());
        FreeLibrary(module);
        return kNoExport;
    }
    const HRESULT hr = entry();
    FreeLibrary(module);
    if (FAILED(hr)) {
        std::fprintf(stderr, "RegisterServer: %s of '%s' failed (hr=0x%08x)\n", export_name, library.c_str(),
                     static_cast<unsigned>(hr));
        return kFailed;
    }
    std::printf("RegisterServer: %s '%s'\n", do_register ? "registered" : "unregistered", library.c_str());
    return kDone;
}

} // namespace

int main(int argc, char** argv)
{
    bool do_register = true;
    std::vector<std::string> libraries;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "/u" || argument == "-u" || argument == "--unregister")
            do_register = false;
        else if (argument == "/?" || argument == "-h" || argument == "--help") {
            printUsage();
            return kDone;
        } else
            libraries.push_back(argument);
    }
    if (libraries.empty()) {
        printUsage();
        return kUsage;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    int result = kDone;
    for (const std::string& library : libraries) {
        result = callExport(library, do_register);
        if (result != kDone)
            break;
    }
    CoUninitialize();
    return result;
}
