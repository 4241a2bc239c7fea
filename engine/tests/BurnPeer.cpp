// A stand-in burner tool for the burner tests: sends the reports its script lists to the engine's window and
// notes what it was given and what it was answered.
//   <link to engine_burn_peer> <window> <command> [arguments...]
// The script is the file "script-<command>" beside the program as it was called (none: no reports). Its lines:
//   text TEXT         kind 1 with TEXT and its NUL        drive NAME      kind 2 with NAME and its NUL
//   rawtext TEXT      kind 1 with TEXT alone                reason TEXT     kind 10 with TEXT and its NUL
//   bytes KIND N      KIND with N zero bytes              KIND [VALUE...] KIND with int32 values
//   exit CODE         ends the program at once
// Beside it, "arguments" gets a line of the arguments after the program, joined by '|', and "answers" a line of
// the answers, blank-separated.
#include <platform/win32/WindowMessageClient.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

LRESULT send(HWND window, ULONG_PTR kind, const void* data, size_t size)
{
    return CopyDataToWindow(window, nullptr, kind, data, static_cast<DWORD>(size));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 200;
    const HWND window = WindowFromNumber(argv[1]);
    if (!window)
        return 201;
    const std::filesystem::path folder = std::filesystem::path(argv[0]).parent_path();
    {
        std::ofstream arguments(folder / "arguments", std::ios::app);
        for (int i = 1; i < argc; ++i)
            arguments << (i > 1 ? "|" : "") << argv[i];
        arguments << "\n";
    }
    std::ifstream script(folder / (std::string("script-") + argv[2]));
    std::string answers;
    std::string line;
    while (std::getline(script, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        LRESULT answer = 0;
        if (first == "text" || first == "drive" || first == "rawtext" || first == "reason") {
            const std::string text = line.substr(first.size() + 1);
            const ULONG_PTR kind = first == "drive" ? 2 : first == "reason" ? 10 : 1;
            answer = send(window, kind, text.c_str(), text.size() + (first == "rawtext" ? 0 : 1));
        } else if (first == "bytes") {
            ULONG_PTR kind = 0;
            size_t size = 0;
            words >> kind >> size;
            const std::vector<char> zeros(size);
            answer = send(window, kind, size ? zeros.data() : nullptr, size);
        } else if (first == "exit") {
            int code = 0;
            words >> code;
            std::ofstream(folder / "answers", std::ios::app) << answers << "\n";
            return code;
        } else if (!first.empty()) {
            std::vector<int32_t> values;
            for (int32_t value = 0; words >> value;)
                values.push_back(value);
            answer =
                send(window, std::strtoul(first.c_str(), nullptr, 10), values.data(), values.size() * sizeof(int32_t));
        } else {
            continue;
        }
        answers += (answers.empty() ? "" : " ") + std::to_string(answer);
    }
    std::ofstream(folder / "answers", std::ios::app) << answers << "\n";
    return 0;
}
