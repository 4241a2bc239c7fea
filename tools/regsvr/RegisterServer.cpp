// RegisterServer [/u] LIBRARY...: calls DllRegisterServer (with /u, DllUnregisterServer) of each library, in
// order, and stops at the first that fails. Names follow LoadLibraryW: "Linkvale.dll" is libLinkvale.so in the
// program folder; a path is taken as it is. The registry is the program folder's ($TOVARI_PROGRAM_DIR moves
// it).
#include <platform/com/Com.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>
#include <tools/common/CommandLine.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// main looks the option up by its first spelling, --unregister, so renaming that entry means
// changing main too. Apart from the usage code, the exit codes listed here are the ones callExport
// returns.
const ToolDescription kTool{
    "RegisterServer",
    "[/u] LIBRARY...",
    "Registers each COM server library through its DllRegisterServer, or with /u unregisters it through\n"
    "DllUnregisterServer, in the registry of the program folder. It stops at the first library that fails.",
    {{{"--unregister", "-u", "/u"}, "", "unregisters instead"}},
    "LIBRARY",
    {
        {kExitDone, "every library is done"},
        {kExitUsage, "the command line is wrong"},
        {kExitMissing, "a library cannot be loaded (missing, or no library)"},
        {kExitUnreadable, "a library lacks the export"},
        {kExitFailed, "the export reports a failure"},
    },
    "1.0",
};

// Loads one library, calls the chosen export and unloads it again, giving back the exit code for
// the process. Once the load has succeeded, each way out passes through one FreeLibrary.
int callExport(const std::string& library, bool do_register)
{
    const char* export_name = do_register ? "DllRegisterServer" : "DllUnregisterServer";
    HMODULE module = LoadLibraryW(ToUtf16(library).c_str());
    if (!module)
        return Fail(kTool, kExitMissing, "cannot load '" + library + "': " + LastModuleError());
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, export_name));
    if (!entry) {
        // The reason is read before FreeLibrary, a further module call that could replace it.
        const std::string why = LastModuleError();
        FreeLibrary(module);
        return Fail(kTool, kExitUnreadable, "'" + library + "' has no " + export_name + ": " + why);
    }
    // The result is kept so that the library can be unloaded before the success and failure paths
    // part. FAILED looks at the sign, so S_FALSE counts as done.
    const HRESULT hr = entry();
    FreeLibrary(module);
    if (FAILED(hr)) {
        char code[16];
        // Needs 11 characters with the terminator: E_FAIL, for instance, becomes 0x80004005.
        std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(hr));
        return Fail(kTool, kExitFailed, std::string(export_name) + " of '" + library + "' failed (hr=" + code + ")");
    }
    std::printf("RegisterServer: %s '%s'\n", do_register ? "registered" : "unregistered", library.c_str());
    return kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    const std::variant<CommandLine, int> parsed = CommandLine::parse(kTool, argc, argv);
    // An int in place of a CommandLine is the exit code of a run that ends here, before COM is
    // initialised.
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const CommandLine& line = std::get<CommandLine>(parsed);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    int result = kExitDone;
    for (const std::string& library : line.operands()) {
        result = callExport(library, !line.has("--unregister"));
        // Leaves the loop rather than main, so CoUninitialize still runs. Libraries handled
        // earlier are not rolled back.
        if (result != kExitDone)
            break;
    }
    CoUninitialize();
    return result;
}
