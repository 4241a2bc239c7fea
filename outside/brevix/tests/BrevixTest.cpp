/*
 * Writes small XML texts to a temporary file, reads them with kx_tarnix and checks which handlers
 * ran, in which order, and why a read ended. Most handlers append a line to s_events; the end
 * handlers take their text from s_body, which the fixture's read() installs as parser_body. One
 * handler raises code 5 instead. During a test the fixture's sink gathers the diagnostics in
 * m_log, and the earlier sink is put back afterwards.
 */
#include <outside/brevix/Brevix.h>

#include <platform/base/Diagnostics.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> s_events;
// Has the full size the reader may fill; a smaller buffer could be overrun by a long text.
WCHAR s_body[kParserBodyUnits];

void event(const std::string& what)
{
    s_events.push_back(what);
}

void onStartA()
{
    event("start a");
}
void onEndA()
{
    event("end a:" + ToUtf8(s_body));
}
void onStartAny()
{
    event("start any");
}
void onEndB()
{
    event("end b:" + ToUtf8(s_body));
}
void onRaise()
{
    kx_raise(5);
}
void onAttrX(const WCHAR* value)
{
    event("x=" + ToUtf8(value));
}
void onAttrAnyY(const WCHAR* value)
{
    event("y=" + ToUtf8(value));
}

class BrevixFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_events.clear();
        // The sink captures the fixture, so TearDown must replace it before the fixture is
        // destroyed.
        m_previous = SetDiagnosticSink([this](DiagnosticLevel level, std::string_view module, std::string_view text) {
            m_log.push_back(DiagnosticLine(level, module, text));
        });
    }
    void TearDown() override { SetDiagnosticSink(std::move(m_previous)); }

    int read(const std::string& text, const elemdesc* elements, const elemattr* attributes)
    {
        // Binary mode keeps line ends as given. The temporary stream closes at the end of this
        // statement, so the file is complete before it is read.
        std::ofstream(m_file, std::ios::binary) << text;
        // A member, because g_xmlfile keeps pointing at it after this method returns.
        m_path = ToUtf16(m_file.string());
        g_xmlfile = m_path.c_str();
        parser_body = s_body;
        return kx_tarnix(u"ROOT", elements, attributes);
    }

    // Declared before m_file, whose initialiser needs the folder's root.
    TempFolder m_folder;
    const fs::path m_file{m_folder.root() + "/brevix.xml"};
    std::u16string m_path;
    std::vector<std::string> m_log;
    DiagnosticSink m_previous;
};

} // namespace

TEST_F(BrevixFile, RowsMatchByAncestorsWithoutRegardToCase)
{
    const elemdesc elements[] = {
        {nullptr, u"Root", u"A", onStartA, onEndA, 1},
        {u"ROOT", u"a", u"*", onStartAny, onEndB, 1},
        {},
    };
    const elemattr attributes[] = {
        {nullptr, nullptr, u"a", u"X", onAttrX},
        {nullptr, u"*", u"*", u"y", onAttrAnyY},
        {},
    };
    // The text of the outer <a> is " t" and "u " joined across the comment, without that of <b>.
    // It arrives after "end b", since the end handler waits for the children. The two character
    // references must come through as CR LF.
    ASSERT_EQ(read("<root><a X=\"1\"> t<!-- c -->u <b Y=\"2\">&#13;&#10;v&amp;</b></a><c><a>w</a></c></root>", elements,
                   attributes),
              1);
    // <a> under <c> has the wrong parent: it passes through, but its own text is never handed over.
    const std::vector<std::string> expected = {"start a", "x=1", "start any", "y=2", "end b:\r\nv&", "end a: tu "};
    EXPECT_EQ(s_events, expected);
}

TEST_F(BrevixFile, ARaisedCodeOrBadInputEndsTheRead)
{
    const elemdesc elements[] = {{nullptr, nullptr, u"stop", onRaise, nullptr, 0}, {}};
    const elemattr attributes[] = {{}};
    EXPECT_EQ(read("<ROOT><stop/><after/></ROOT>", elements, attributes), 0);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].rfind("brevix: error: ", 0), 0u) << m_log[0];
    EXPECT_NE(m_log[0].find("element <stop> refused with code 5"), std::string::npos);
    EXPECT_NE(m_log[0].find(m_file.string()), std::string::npos);

    std::string deep = "<ROOT>";
    // With <ROOT> at depth 1, the innermost of these 64 elements is at depth 65, one past the
    // limit.
    for (int i = 0; i < kMaxXmlDepth; ++i)
        deep += "<d>";
    for (int i = 0; i < kMaxXmlDepth; ++i)
        deep += "</d>";
    // Drops the line logged for the raised code, so the count below covers only the next read.
    m_log.clear();
    EXPECT_EQ(read(deep + "</ROOT>", elements, attributes), 0);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("nested deeper than 64 levels"), std::string::npos);
    EXPECT_EQ(read("<ROOT><open></ROOT>", elements, attributes), 0);
    EXPECT_EQ(read("<OTHER/>", elements, attributes), 0);
}

// Why a read ended is kept for the caller to show with its own naming of the file, and cleared by a whole read.
TEST_F(BrevixFile, TheReasonAReadEndedIsKeptUntilTheNextRead)
{
    const elemdesc elements[] = {{nullptr, nullptr, u"stop", onRaise, nullptr, 0}, {}};
    const elemattr attributes[] = {{}};
    // The whole read comes last, so its empty reason also shows that the earlier ones were
    // cleared. In the malformed text, offset 14 is the "R" of the closing tag: "<ROOT>" and
    // "<open>" take 12 characters and "</" two more.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"raised", "<ROOT><stop/></ROOT>", "element <stop> refused with code 5"},
        {"malformed", "<ROOT><open></ROOT>", "Start-end tags mismatch (offset 14)"},
        {"another root", "<OTHER/>", "the root element is <OTHER>, not <ROOT>"},
        {"whole", "<ROOT/>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty reason stands for a read that must succeed.
        EXPECT_EQ(read(c.text, elements, attributes), *c.reason ? 0 : 1);
        EXPECT_EQ(std::string(GetXmlReadFailure()), c.reason);
    }
    const std::u16string missing = ToUtf16(m_folder.root() + "/missing.xml");
    g_xmlfile = missing.c_str();
    EXPECT_EQ(kx_tarnix(u"ROOT", elements, attributes), 0);
    EXPECT_EQ(std::string(GetXmlReadFailure()), "File was not found (offset 0)");
}
