// win32_test_child: the program the process and file-mapping tests start.
//
// It reports what it was given through a named file mapping that the test created, as NUL-terminated
// UTF-8 strings: their number, then the strings themselves.
//   argv <mapping> ...               every argument it received, argv[0] included
//   state <mapping> <variable>       its current folder, the variable's value, what its standard input and
//                                    output are
//   echo <mapping>                   the text at the start of the mapping, after "echo:"
//   crash-holding <mapping> <text>   creates the mapping, writes <text> and dies by SIGKILL holding it
//   mutex <mapping> <name> [crash]   creates the named mutex and reports its last error; with "crash" it then
//                                    dies by SIGKILL holding it
//   msgbox <mapping> <type>...       shows a message box of each type and reports the answers
//   print <text>                     writes <text> to its standard output
//   exit <code>                      ends through ExitProcess(<code>) (may be negative)
//   raise <signal>                   kills itself with <signal>
//   wait                             waits until it is killed
#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Text.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <limits.h>
#include <unistd.h>

namespace {

constexpr DWORD kMappingBytes = 64 * 1024;

char* MapByName(const char* name, bool create)
{
    const std::u16string wide_name = ToUtf16(name);
    HANDLE mapping =
        create ? CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingBytes, wide_name.c_str())
               : OpenFileMappingW(FILE_MAP_WRITE, FALSE, wide_name.c_str());
    if (!mapping) {
        std::fprintf(stderr, "win32_test_child: cannot open mapping %s: error %u\n", name, GetLastError());
        std::exit(90);
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (!view) {
        std::fprintf(stderr, "win32_test_child: cannot map %s: error %u\n", name, GetLastError());
        std::exit(91);
    }
    return static_cast<char*>(view);
}

void Report(const char* mapping_name, const std::vector<std::string>& strings)
{
    std::string block = std::to_string(strings.size());
    block.push_back('\0');
    for (const std::string& text : strings)
        block.append(text).push_back('\0');
    if (block.size() > kMappingBytes) {
        std::fprintf(stderr, "win32_test_child: report too long\n");
        std::exit(92);
    }
    std::memcpy(MapByName(mapping_name, false), block.data(), block.size());
}

std::string Link(const char* path)
{
    char target[PATH_MAX] = {};
    const ssize_t length = readlink(path, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string("?");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "argv" && argc >= 3) {
        Report(argv[2], std::vector<std::string>(argv, argv + argc));
    } else if (mode == "state" && argc == 4) {
        char folder[PATH_MAX] = {};
        const char* value = std::getenv(argv[3]);
        Report(argv[2], {getcwd(folder, sizeof folder) ? folder : "?", value ? value : "(unset)",
                         Link("/proc/self/fd/0"), Link("/proc/self/fd/1")});
    } else if (mode == "echo" && argc == 3) {
        const std::string text = MapByName(argv[2], false);
        Report(argv[2], {"echo:" + text});
    } else if (mode == "crash-holding" && argc == 4) {
        std::strcpy(MapByName(argv[2], true), argv[3]);
        raise(SIGKILL);
    } else if (mode == "mutex" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "crash") == 0))) {
        const std::u16string name = ToUtf16(argv[3]);
        const HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
        Report(argv[2], {mutex ? std::to_string(GetLastError()) : "failed"});
        if (argc == 5)
            raise(SIGKILL);
        CloseHandle(mutex);
    } else if (mode == "msgbox" && argc >= 3) {
        std::vector<std::string> answers;
        for (int i = 3; i < argc; ++i)
            answers.push_back(std::to_string(MessageBoxW(nullptr, u"Question", u"win32_test_child",
                                                         static_cast<UINT>(std::strtoul(argv[i], nullptr, 0)))));
        Report(argv[2], answers);
    } else if (mode == "print" && argc == 3) {
        std::fputs(argv[2], stdout);
    } else if (mode == "exit" && argc == 3) {
        ExitProcess(static_cast<UINT>(std::atoi(argv[2])));
    } else if (mode == "raise" && argc == 3) {
        raise(std::atoi(argv[2]));
    } else if (mode == "wait" && argc == 2) {
        for (;;)
            pause();
    } else {
        std::fprintf(stderr, "win32_test_child: unknown command line\n");
        return 99;
    }
    return 0;
}
