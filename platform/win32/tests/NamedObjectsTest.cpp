/*
 * Checks how a Windows object name becomes a single Linux name: one scope prefix is dropped,
 * separators are escaped and a suffix from the environment is appended.
 */
#include <platform/testing/ScopedEnvironment.h>

#include <platform/win32/NamedObjects.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(NamedObjectName, GivesOneSafeLinuxNamePerWindowsName)
{
    // The test run must have this variable set, since a std::string cannot be built from null.
    const std::string suffix = std::getenv("TOVARI_IPC_SUFFIX");
    struct Case {
        const char* name;
        const char16_t* windows_name;
        std::string expected; // before the suffix
    };
    // "a/b" becomes "a%2Fb", so a literal "a%2Fb" must become "a%252Fb" to stay distinct.
    const Case cases[] = {
        {"plain", u"pictrelle_share_buffer", "pictrelle_share_buffer"},
        {"Local prefix dropped", u"Local\\GetDirectxInfomation", "GetDirectxInfomation"},
        {"Global prefix in any case dropped", u"GLOBAL\\x", "x"},
        {"only the first prefix", u"Global\\Local\\x", "Local%5Cx"},
        {"separators escaped", u"a/b\\c", "a%2Fb%5Cc"},
        {"percent escaped so escapes cannot collide", u"a%2Fb", "a%252Fb"},
        {"UTF-8", u"caf\u00e9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NamedObjectName(c.windows_name), c.expected + suffix);
    }
}

TEST(NamedObjectName, SuffixIsReadAtEachCall)
{
    // The suffix is escaped too: its slash turns into %2F.
    ScopedEnvironment suffix("TOVARI_IPC_SUFFIX", ".run/1");
    EXPECT_EQ(NamedObjectName(u"x"), "x.run%2F1");
    unsetenv("TOVARI_IPC_SUFFIX");
    EXPECT_EQ(NamedObjectName(u"x"), "x");
}

} // namespace
