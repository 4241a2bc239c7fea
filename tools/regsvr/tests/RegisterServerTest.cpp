/*
 * Runs the RegisterServer tool as a child process and checks its exit code, its two output streams
 * and the registry it leaves behind. The fixture points TOVARI_PROGRAM_DIR at a temporary folder,
 * and the child inherits that setting, so both processes work on the same registry. A test calls
 * run with an argument string, compares the ToolRun it gets back, and asks registered whether the
 * class key of the test server exists.
 */
#include <platform/com/Com.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Registry.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The class of the test server's renderer, as its table registers it.
constexpr CLSID kServedRenderer = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

struct ToolRun {
    DWORD exit_code;
    std::string output;
    std::string errors;
};

class RegisterServerTool : public ::testing::Test {
protected:
    // A file for one of the tool's streams.
    HANDLE streamFile(const char* name, std::u16string& path)
    {
        // The write yields the path; CreateFileW then opens that file again to get a handle the
        // child can use as a stream.
        path = m_folder.write(name, "");
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        return file;
    }

    static std::string contentOf(const std::u16string& path)
    {
        std::ifstream written(ToUtf8(path));
        return std::string(std::istreambuf_iterator<char>(written), {});
    }

    // Runs the tool with `arguments`, its output and errors going to files.
    ToolRun run(const std::u16string& arguments)
    {
        std::u16string output_path;
        std::u16string errors_path;
        HANDLE output = streamFile("output.txt", output_path);
        HANDLE errors = streamFile("errors.txt", errors_path);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = errors;
        PROCESS_INFORMATION info{};
        // The program path is quoted so that spaces do not split it: with no application name,
        // CreateProcessW takes the program from the command line. The string is not const because
        // that call wants a writable buffer.
        std::u16string command = u"\"" + ToUtf16(REGISTER_SERVER_FILE) + u"\" " + arguments;
        // This exit code stays if the process never starts, and it matches none that the tests
        // expect.
        ToolRun result{0xFFFFFFFF, {}, {}};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
            // Without the wait the exit code could still read STILL_ACTIVE and the output files
            // could be incomplete.
            WaitForSingleObject(info.hProcess, INFINITE);
            GetExitCodeProcess(info.hProcess, &result.exit_code);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        } else {
            ADD_FAILURE() << "cannot start " << REGISTER_SERVER_FILE;
        }
        CloseHandle(output);
        CloseHandle(errors);
        result.output = contentOf(output_path);
        result.errors = contentOf(errors_path);
        return result;
    }

    // Path of the loaded module that contains `address`, so a test can name a real library without
    // knowing where it lies.
    static std::u16string libraryOf(const void* address)
    {
        WCHAR file[4096];
        const DWORD length = GetModuleFileNameW(ModuleOfAddress(address), file, 4096);
        return std::u16string(file, length);
    }

    // Looks from the test's own process, not through the tool. That the key opens is enough; its
    // values are not read.
    static bool registered()
    {
        HKEY key = nullptr;
        const std::u16string path = u"CLSID\\" + GuidString(kServedRenderer) + u"\\InprocServer32";
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // Must stay above m_program_folder, whose initialiser calls m_folder.root(): members are built
    // in this order and destroyed in reverse.
    TempFolder m_folder;
    ScopedEnvironment m_program_folder{"TOVARI_PROGRAM_DIR", m_folder.root()};
};

// Each run is a process of its own, so the second one has to find in the registry what the first
// one stored there.
TEST_F(RegisterServerTool, RegistersAndUnregistersALibrary)
{
    const std::u16string library = u"\"" + ToUtf16(TEST_SERVER_FILE) + u"\"";
    ToolRun registering = run(library);
    EXPECT_EQ(registering.exit_code, 0u) << registering.errors;
    EXPECT_EQ(registering.errors, "");
    // The program name in front matters, because "unregistered '" also contains "registered '".
    EXPECT_NE(registering.output.find("RegisterServer: registered '"), std::string::npos) << registering.output;
    EXPECT_TRUE(registered());

    ToolRun unregistering = run(u"/u " + library);
    EXPECT_EQ(unregistering.exit_code, 0u) << unregistering.errors;
    EXPECT_EQ(unregistering.errors, "");
    EXPECT_FALSE(registered());
}

// Each outcome short of a registration: its exit code and the cause on standard error; --help and --version
// answer on standard output.
TEST_F(RegisterServerTool, FailuresExitWithTheirCodeAndSayWhy)
{
    struct Case {
        const char* name;
        std::u16string arguments;
        DWORD exit_code;
        std::string message; // on standard error, or with a code of 0 on standard output
    };
    // The last case takes the library that holds CoCreateInstance: it loads, so the tool gets past
    // code 3, but it lacks the export and ends with code 4.
    const Case cases[] = {
        {"help", u"--help", 0, "usage: RegisterServer [/u] LIBRARY...\n"},
        {"exit codes in the help", u"-h", 0, "  3    a library cannot be loaded"},
        {"version", u"--version", 0, "RegisterServer 1.0\n"},
        {"no library", u"/u", 2, "RegisterServer: no LIBRARY given\n\nusage: RegisterServer"},
        {"unknown option", u"--all Nowhere.dll", 2, "RegisterServer: unknown option '--all'\n\nusage: RegisterServer"},
        {"missing library", u"Nowhere.dll", 3, "cannot load 'Nowhere.dll'"},
        {"library without the export", u"\"" + libraryOf(reinterpret_cast<const void*>(&CoCreateInstance)) + u"\"", 4,
         "has no DllRegisterServer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exit_code, c.exit_code);
        const std::string& said = c.exit_code == 0 ? result.output : result.errors;
        // A part of the text is enough, since the tool appends the loader's own reason, which can
        // vary.
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
    // One check after the loop covers the whole table, as no case with a library asks to
    // unregister and so a key set by an earlier case would still be there.
    EXPECT_FALSE(registered());
}

} // namespace
