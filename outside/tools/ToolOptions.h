// The command line of an authoring tool: "-<letter> <value>" pairs, each letter the tool knows, in any order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class ToolOptions {
public:
    // Reads argv[1..]: every option of `required` must appear once, an option of `repeated` any number of times,
    // nothing else. Null with the reason in `error` for anything else (an unknown or repeated option, a
    // missing value or option).
    static std::optional<ToolOptions> parse(int argc, const char* const* argv, const std::string& required,
                                            const std::string& repeated, std::string& error);

    const std::string& text(char option) const;
    const std::vector<std::string>& all(char option) const;
    // The value as a whole decimal number within [minimum, maximum]; null otherwise.
    std::optional<long long> number(char option, long long minimum, long long maximum) const;

private:
    std::map<char, std::vector<std::string>> m_values;
};
