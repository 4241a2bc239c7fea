/*
 * Turns argv into a CommandLine or an exit code, and writes the usage and error texts that go with
 * it. parse walks the arguments once, trying each against help and version and then against the
 * tool's options, and stores a given option under its first name so that has and value work with
 * any alias. Needed options and operands are checked after the walk, since they may stand in any
 * order. The CommandLine keeps a pointer to the ToolDescription, which must therefore outlive it.
 */
#include <tools/common/CommandLine.h>

#include <algorithm>
#include <cstdio>

namespace {

const ToolOption kHelp{{"--help", "-h"}, "", "prints this text and ends"};
const ToolOption kVersion{{"--version"}, "", "prints the version and ends"};

bool named(const ToolOption& option, const std::string& name)
{
    return std::find(option.names.begin(), option.names.end(), name) != option.names.end();
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string optionLine(const ToolOption& option)
{
    std::string names;
    for (const std::string& name : option.names)
        names += (names.empty() ? "" : ", ") + name;
    if (!option.value.empty())
        names += " " + option.value;
    // Help texts line up at this column: "  --in FILE" has 11 characters and gets 13 blanks. A
    // line longer than 22 characters gets just two blanks and pushes its help to the right.
    constexpr size_t kHelpColumn = 24;
    std::string line = "  " + names;
    line += line.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
    return line + option.help + "\n";
}

} // namespace

std::variant<CommandLine, int> CommandLine::parse(const ToolDescription& tool, int argc, char** argv)
{
    CommandLine line(tool);
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Tested before the tool's own options and before the final checks, so help answers even
        // when a needed option is missing. An error earlier on the line still returns first.
        if (named(kHelp, argument)) {
            std::fputs(UsageText(tool).c_str(), stdout);
            return kExitDone;
        }
        if (named(kVersion, argument)) {
            std::printf("%s %s\n", tool.name.c_str(), tool.version.c_str());
            return kExitDone;
        }
        std::string value;
        bool joined = false;
        // The first "=" splits, so "--in=a=b.xml" gives "--in" and "a=b.xml". Arguments without
        // the two dashes stay whole, and an operand may contain "=".
        if (const size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            joined = true;
        }
        const ToolOption* option = line.option(argument);
        if (!option) {
            // A lone "-" goes on as an operand, and so does an unmatched "/lib/x.so", because just
            // a leading dash marks an unknown option.
            if (argument.starts_with("-") && argument.size() > 1)
                return UsageError(tool, "unknown option '" + argument + "'");
            if (tool.operands.empty())
                return UsageError(tool, "unexpected argument '" + argument + "'");
            line.m_operands.push_back(argument);
            continue;
        }
        if (option->value.empty() && joined)
            return UsageError(tool, "'" + argument + "' takes no value");
        if (!option->value.empty() && !joined) {
            // A single dash does not stop a value: "--level -5" reads "-5", and "--in -h" takes
            // "-h" as the value instead of printing help.
            if (i + 1 >= argc || std::string(argv[i + 1]).starts_with("--"))
                return UsageError(tool, "'" + argument + "' needs a value (" + option->value + ")");
            value = argv[++i];
        }
        line.m_given.emplace_back(option->names.front(), value);
    }
    std::vector<std::string> missing;
    // Gathers the missing names first, so that one message reports them together.
    for (const ToolOption& option : tool.options) {
        if (option.required && !line.has(option.names.front()))
            missing.push_back(option.names.front());
    }
    if (!missing.empty())
        return UsageError(tool, listed(missing) + (missing.size() == 1 ? " is needed" : " are needed"));
    if (!tool.operands.empty() && line.m_operands.empty())
        return UsageError(tool, "no " + tool.operands + " given");
    return line;
}

const ToolOption* CommandLine::option(const std::string& name) const
{
    for (const ToolOption& option : m_tool->options) {
        if (named(option, name))
            return &option;
    }
    return nullptr;
}

bool CommandLine::has(const std::string& name) const
{
    const ToolOption* wanted = option(name);
    return wanted && std::any_of(m_given.begin(), m_given.end(),
                                 [&](const auto& given) { return given.first == wanted->names.front(); });
}

std::string CommandLine::value(const std::string& name) const
{
    // An unknown name leaves this null and the result empty. A flag that was given also yields an
    // empty text; has tells the two apart.
    const ToolOption* wanted = option(name);
    std::string value;
    for (const auto& [given, text] : m_given) {
        if (wanted && given == wanted->names.front())
            value = text;
    }
    return value;
}

std::string UsageText(const ToolDescription& tool)
{
    std::string text = "usage: " + tool.name + " " + tool.synopsis + "\n";
    text += "       " + tool.name + " --help | --version\n\n";
    text += tool.purpose + "\n\nOptions:\n";
    for (const ToolOption& option : tool.options)
        text += optionLine(option);
    text += optionLine(kHelp) + optionLine(kVersion);
    text += "\nExit codes:\n";
    for (const ToolExitCode& exit : tool.exitCodes) {
        const std::string code = std::to_string(exit.code);
        // Pads the code to five columns, so "0" gets four blanks and "130" two; a code of five or
        // more characters still gets one.
        text += "  " + code + std::string(code.size() < 5 ? 5 - code.size() : 1, ' ') + exit.meaning + "\n";
    }
    return text;
}

int UsageError(const ToolDescription& tool, const std::string& problem)
{
    std::fprintf(stderr, "%s: %s\n\n%s", tool.name.c_str(), problem.c_str(), UsageText(tool).c_str());
    return kExitUsage;
}

int Fail(const ToolDescription& tool, int code, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", tool.name.c_str(), text.c_str());
    return code;
}

std::string DottedVersion(unsigned packed)
{
    return std::to_string(packed >> 24 & 0xFF) + "." + std::to_string(packed >> 16 & 0xFF) + "." +
           std::to_string(packed >> 8 & 0xFF) + "." + std::to_string(packed & 0xFF);
}
