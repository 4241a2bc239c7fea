// Reading an authoring tool's command line.
#include <outside/tools/ToolOptions.h>

#include <cerrno>
#include <cstdlib>

// Collects option and value pairs into a map from letter to values, which text, all and number
// then look up. parse is the way in: it checks letters, counts and missing values, but not what a
// value contains. number builds on text and does the numeric checks, so callers test its result.
std::optional<ToolOptions> ToolOptions::parse(int argc, const char* const* argv, const std::string& required,
                                              const std::string& repeated, std::string& error)
{
    ToolOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() != 2 || word[0] != '-') {
            error = "unexpected argument \"" + word + "\"";
            return std::nullopt;
        }
        const char letter = word[1];
        // A letter found in both lists counts as required, and so may appear once.
        const bool once = required.find(letter) != std::string::npos;
        if (!once && repeated.find(letter) == std::string::npos) {
            error = "unknown option " + word;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "option " + word + " needs a value";
            return std::nullopt;
        }
        // The entry is created here, after the check for a missing value, so a parsed object holds
        // no empty list and text may call front().
        std::vector<std::string>& values = options.m_values[letter];
        if (once && !values.empty()) {
            error = "option " + word + " given twice";
            return std::nullopt;
        }
        // The value is taken as it stands, even with a leading dash, and is skipped as an option
        // word.
        values.emplace_back(argv[++i]);
    }
    for (char letter : required)
        if (!options.m_values.count(letter)) {
            error = std::string("option -") + letter + " is missing";
            return std::nullopt;
        }
    return options;
}

const std::string& ToolOptions::text(char option) const
{
    static const std::string none;
    const auto found = m_values.find(option);
    // A repeated option gives its first value. The reference lasts as long as this object.
    return found == m_values.end() ? none : found->second.front();
}

const std::vector<std::string>& ToolOptions::all(char option) const
{
    static const std::vector<std::string> none;
    const auto found = m_values.find(option);
    return found == m_values.end() ? none : found->second;
}

std::optional<long long> ToolOptions::number(char option, long long minimum, long long maximum) const
{
    const std::string& value = text(option);
    // strtoll would turn an empty value into 0 and leave `end` on the NUL, which would pass as a
    // number.
    if (value.empty())
        return std::nullopt;
    // strtoll does not clear errno on success. On overflow it returns the type's limit, which a
    // maximum of INT64_MAX would accept, so errno has to decide.
    errno = 0;
    char* end = nullptr;
    const long long result = std::strtoll(value.c_str(), &end, 10);
    // "12x" leaves `end` on the x and is refused; "010" is 10, as the base is fixed.
    if (errno != 0 || *end != '\0' || result < minimum || result > maximum)
        return std::nullopt;
    return result;
}
