// Reading an authoring tool's command line.
#include <outside/tools/ToolOptions.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how a command line becomes a ToolOptions: parse() takes one string of letters that may
// come once and another of letters that may repeat, and returns either the options or nothing and
// a message. Values are held as text and turned into numbers only on request, so a malformed
// number passes parse() and is refused by number().
TEST(ToolOptions, CommandLines)
{
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        const char* error; // empty: accepted
    };
    // In the first case "-77" follows -W and is taken as its value, although it begins like an
    // option.
    const Case cases[] = {
        {"every option and two buttons",
         {"spumux2", "-v", "1", "-W", "-77", "-P", "1044", "-u", "1074", "-b", "1*2-30*40", "-b", "5*6-70*80"},
         ""},
        {"unknown option", {"spumux2", "-v", "1", "-W", "2", "-P", "3", "-u", "4", "-q", "5"}, "unknown option -q"},
        {"missing value", {"spumux2", "-v", "1", "-W", "2", "-P", "3", "-u"}, "option -u needs a value"},
        {"once-only option twice", {"spumux2", "-v", "1", "-v", "2"}, "option -v given twice"},
        {"missing option", {"spumux2", "-v", "1", "-W", "2", "-P", "3"}, "option -u is missing"},
        {"stray word", {"spumux2", "file.xml"}, "unexpected argument \"file.xml\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<ToolOptions> options =
            ToolOptions::parse(static_cast<int>(c.arguments.size()), c.arguments.data(), "vWPu", "b", error);
        EXPECT_EQ(options.has_value(), *c.error == '\0');
        // The message is compared whole, and an accepted command line must leave it empty.
        EXPECT_EQ(error, c.error);
    }
}

TEST(ToolOptions, ValuesAndNumbers)
{
    const std::vector<const char*> arguments = {"t",  "-W", "-77", "-l", "123456789012", "-x", "name",
                                                "-b", "a",  "-b",  "b",  "-P",           "10x"};
    std::string error;
    const std::optional<ToolOptions> options =
        ToolOptions::parse(static_cast<int>(arguments.size()), arguments.data(), "WlxP", "b", error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->text('x'), "name");
    EXPECT_EQ(options->all('b'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(options->number('W', INT32_MIN, INT32_MAX), -77);
    // This value does not fit in 32 bits, so the number has to be carried in 64.
    EXPECT_EQ(options->number('l', 0, INT64_MAX), 123456789012LL);
    // Out of range gives no value; it is not clamped to 1000.
    EXPECT_EQ(options->number('l', 0, 1000), std::nullopt);
    // The trailing "x" spoils the whole number; the leading 10 is not returned.
    EXPECT_EQ(options->number('P', 0, 0xFFFF), std::nullopt);
    EXPECT_EQ(options->number('z', 0, 1), std::nullopt);
}

} // namespace
