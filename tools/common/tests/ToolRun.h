// Running a tool program as a person would, for the tools' end-to-end tests: what it printed where, the code it
// exited with, and a Ctrl-C in the middle of a run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <vector>

struct ToolRun {
    int exit_code;
    std::string output;
    std::string errors;
};

inline std::string ToolFileContent(const std::filesystem::path& file)
{
    std::ifstream input(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), {});
}

// Runs `program` with `arguments` (shell words, quoted by the caller) in a session without a runtime folder,
// where Qt would speak; its standard output and error go through files in `folder`.
inline ToolRun RunTool(const std::string& program, const std::string& arguments, const std::string& folder)
{
    const std::string output = folder + "/tool-output.txt";
    const std::string errors = folder + "/tool-errors.txt";
    const std::string command =
        "env -u XDG_RUNTIME_DIR '" + program + "' " + arguments + " > '" + output + "' 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ToolFileContent(output), ToolFileContent(errors)};
}

// A row of a tool's table: its arguments, the exit code, and texts it says: on standard error, or for a code of
// 0 (--help, --version) on standard output with nothing on standard error.
struct ToolCase {
    const char* name;
    std::string arguments;
    int exit_code;
    std::vector<std::string> says;
};

// Runs `program` with each row's arguments as RunTool does and expects what the row says.
inline void ExpectToolCases(const std::string& program, const std::string& folder, const std::vector<ToolCase>& cases)
{
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun result = RunTool(program, c.arguments, folder);
        EXPECT_EQ(result.exit_code, c.exit_code) << result.output << result.errors;
        const std::string& said = c.exit_code == 0 ? result.output : result.errors;
        for (const std::string& text : c.says)
            EXPECT_NE(said.find(text), std::string::npos) << text << " in:\n" << said;
        if (c.exit_code == 0) {
            EXPECT_EQ(result.errors, "");
        }
    }
}

// Runs `program` with `arguments` (double-quoted words), sends it SIGINT once it has printed a progress line
// (one with a '%'; with `after`, the first one after a line holding `after`), and waits for it. The exit code,
// and as output all it printed on both streams.
inline ToolRun InterruptAtFirstProgress(const std::string& program, const std::string& arguments,
                                        int stop_signal = SIGINT, const std::string& after = {})
{
    // The shell prints its own process number and becomes the program, so the test knows whom to interrupt.
    const std::string command = "sh -c 'echo $$; exec \"" + program + "\" " + arguments + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << program;
        return {-1, {}, {}};
    }
    char line[1024];
    pid_t pid = 0;
    if (fgets(line, sizeof line, pipe))
        pid = static_cast<pid_t>(std::atoi(line));
    std::string output;
    bool interrupted = false;
    bool reached = after.empty();
    while (fgets(line, sizeof line, pipe)) {
        output += line;
        if (!reached && std::string(line).find(after) != std::string::npos)
            reached = true;
        else if (reached && !interrupted && pid > 0 && std::string(line).find('%') != std::string::npos) {
            // At once, without a shell in between: the run must still be going when the signal lands.
            interrupted = true;
            EXPECT_EQ(::kill(pid, stop_signal), 0);
        }
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(interrupted) << output;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, {}};
}
