// The command line of our command-line programs: one way to read options, to answer --help and --version,
// to refuse a wrong command line, and one set of exit codes.
//
// --help prints the usage (the options and the exit codes) to standard output and ends with 0; --version
// prints the program's name and version to standard output and ends with 0; a wrong command line (an
// unknown option, an option without its value, a needed option missing) prints what is wrong and the usage
// to standard error and ends with 2.
#pragma once

#include <string>
#include <variant>
#include <vector>

// What a program's exit code says. Each program states in its usage those it uses, in its own words.
enum ToolExit : int {
    kExitDone = 0,
    kExitUsage = 2,       // the command line is wrong
    kExitMissing = 3,     // what it was asked to work on is not there (a project file, a library)
    kExitUnreadable = 4,  // it is there but cannot be read or used
    kExitNoEngine = 5,    // the engine, or a library it needs, does not start
    kExitNotStarted = 6,  // the run does not start (the project's check fails, no such album)
    kExitFailed = 7,      // the run fails (a job, a frame, a file that cannot be written)
    kExitCancelled = 130, // Ctrl-C
};

struct ToolOption {
    // The option's names, the first one shown in the usage: {"--unregister", "-u", "/u"}.
    std::vector<std::string> names;
    // The name of its value in the usage ("FILE"); empty for an option without a value.
    std::string value;
    std::string help;
    bool required = false;
};

struct ToolExitCode {
    int code;
    std::string meaning;
};

struct ToolDescription {
    std::string name;
    // What follows the name in the usage line: "--project FILE".
    std::string synopsis;
    // A few lines on what the program does.
    std::string purpose;
    std::vector<ToolOption> options;
    // The name of the operands in the usage ("LIBRARY"); empty when the program takes none.
    std::string operands;
    std::vector<ToolExitCode> exitCodes;
    // What --version prints after the name.
    std::string version;
};

class CommandLine {
public:
    // Reads argv by `tool`: the arguments to run with, or the exit code to end with at once (after --help,
    // --version or a wrong command line, whose text it has printed). An option's value follows it
    // ("--out DIR") or is joined to it ("--out=DIR"); an argument starting with "--" is never taken as a value.
    static std::variant<CommandLine, int> parse(const ToolDescription& tool, int argc, char** argv);

    // Whether the option (by any of its names) was given.
    bool has(const std::string& name) const;
    // The value of the option (its last one when given more than once); empty when not given.
    std::string value(const std::string& name) const;
    const std::vector<std::string>& operands() const { return m_operands; }

private:
    explicit CommandLine(const ToolDescription& tool) : m_tool(&tool) {}
    const ToolOption* option(const std::string& name) const;

    const ToolDescription* m_tool;
    // The first name of each option given, with its value.
    std::vector<std::pair<std::string, std::string>> m_given;
    std::vector<std::string> m_operands;
};

// The usage text of `tool`: the usage line, the purpose, the options and the exit codes.
std::string UsageText(const ToolDescription& tool);

// Prints "<name>: <problem>" and the usage to standard error; returns kExitUsage.
int UsageError(const ToolDescription& tool, const std::string& problem);

// Prints "<name>: <text>" to standard error; returns `code`.
int Fail(const ToolDescription& tool, int code, const std::string& text);

// A version packed one byte per part, as the engine gives it (0x01010002), as "1.1.0.2".
std::string DottedVersion(unsigned packed);
