// The engine's videocd document normalised for vcdxbuild, against its golden text.
#include <outside/tools/VideoCdDocument.h>

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The engine's form: CR LF lines, the menu and movie items in two lists with a stray ">", the selection's
// children in the order the menu's buttons came, two previous-page buttons.
constexpr const char* kEngineDocument =
    "<videocd class=\"vcd\" version=\"2.0\">\r\n"
    "\t<output format=\"cue\">/discs/A&amp;B</output>\r\n"
    "\t<info>\r\n\t\t<album-id>CORVELLAN</album-id>\r\n\t</info>\r\n"
    "\t<sequence-items>\r\n"
    "\t\t<sequence-item src=\"/tmp/menu1.mpg\" id=\"menu-001\"/>\r\n"
    "\t</sequence-items>\r\n"
    "\t<sequence-items>>\r\n"
    "\t\t<sequence-item src=\"/out/A&amp;B.MPG\" id=\"movie-001\"/>\r\n"
    "\t</sequence-items>\r\n"
    "\t<pbc>\r\n"
    "\t\t<selection id=\"selection-001\">\r\n"
    "\t\t\t<bsn>1</bsn>\r\n"
    "\t\t\t<return ref=\"selection-001\" />\r\n"
    "\t\t\t<default ref=\"playlist-all\" />\r\n"
    "\t\t\t<wait>-1</wait>\r\n"
    "\t\t\t<loop jump-timing=\"immediate\">1</loop>\r\n"
    "\t\t\t<play-item ref=\"menu-001\" />\r\n"
    "\t\t\t<select ref=\"playlist-001\" x1=\"0\" y1=\"0\" x2=\"255\" y2=\"255\" />\r\n"
    "\t\t\t<select ref=\"selection-001\" x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\" />\r\n"
    "\t\t\t<prev ref=\"selection-001\" x1=\"1\" y1=\"1\" x2=\"2\" y2=\"2\" />\r\n"
    "\t\t\t<select ref=\"selection-001\" x1=\"3\" y1=\"3\" x2=\"4\" y2=\"4\" />\r\n"
    "\t\t\t<prev ref=\"selection-001\" x1=\"3\" y1=\"3\" x2=\"4\" y2=\"4\" />\r\n"
    "\t\t\t<next ref=\"selection-001\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"0\" />\r\n"
    "\t\t</selection>\r\n"
    "\t\t<playlist id=\"playlist-001\">\r\n"
    "\t\t\t<prev ref=\"playlist-001\"/>\r\n"
    "\t\t\t<play-item ref=\"movie-001\"/>\r\n"
    "\t\t</playlist>\r\n"
    "\t</pbc>\r\n"
    "</videocd>\r\n";

TEST(VideoCdDocument, NormalisedTextMatchesItsGoldenFile)
{
    std::string error;
    const std::optional<VideoCdJob> job = NormaliseVideoCdDocument(ToUtf16(kEngineDocument), error);
    // The job is dereferenced from here on, so a refusal has to end the test and show its message.
    ASSERT_TRUE(job) << error;
    // The output path comes back as plain text, with the document's &amp; turned into "&", because
    // it names a file and is no longer markup.
    EXPECT_EQ(job->m_ImageBase, "/discs/A&B");
    // Binary mode keeps the line ends as they are stored, so the comparison is byte for byte. A
    // golden file that cannot be opened leaves the expected text empty and the comparison fails.
    std::ifstream golden(std::string(TOVARI_TOOLS_TEST_DATA) + "/videocd-normalised.xml", std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(job->m_Document, expected.str());
}

// The project's volume label replaces the document's, up to a video CD's 32 bytes, cut at a character's start;
// without one the document's stays.
TEST(VideoCdDocument, VolumeLabelReplacesTheDocumentsWithinItsLimit)
{
    // The shared document has no volume label, so a copy gets one directly after its info element.
    // The search text includes the tab and line end, which puts the insertion at the start of the
    // next line.
    std::string document = kEngineDocument;
    const std::string info = "\t</info>\r\n";
    document.insert(document.find(info) + info.size(),
                    "\t<pvd>\r\n\t\t<volume-id>PICTREVCD</volume-id>\r\n\t</pvd>\r\n");
    // The last case is 31 + 2 = 33 bytes. Cutting at 32 would leave half of the two-byte
    // character, so the whole character goes and 31 bytes remain.
    const struct {
        const char* name;
        std::string label;
        // The label as the job reports it, without markup escapes.
        std::string kept;
        std::string written; // as the document holds it
    } kCases[] = {
        {"none", "", "PICTREVCD", "PICTREVCD"},
        {"short, with markup characters", "Alps & <sea>", "Alps & <sea>", "Alps &amp; &lt;sea&gt;"},
        {"too long", std::string(40, 'A'), std::string(32, 'A'), std::string(32, 'A')},
        {"cut before a two-byte character", std::string(31, 'A') + "\xC3\xA9", std::string(31, 'A'),
         std::string(31, 'A')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // An empty label is the same as giving none: the document's PICTREVCD stays and is
        // reported as the job's label.
        const std::optional<VideoCdJob> job = NormaliseVideoCdDocument(ToUtf16(document), error, c.label);
        ASSERT_TRUE(job) << error;
        EXPECT_EQ(job->m_VolumeLabel, c.kept);
        // Searching with both tags around the label makes the whole element content match, so a
        // label left too long would not pass.
        EXPECT_NE(job->m_Document.find("<volume-id>" + c.written + "</volume-id>"), std::string::npos)
            << job->m_Document;
    }
}

// The image is made in its own folder: streams named relative to the engine's folder are named absolutely.
TEST(VideoCdDocument, RelativeStreamsBecomeAbsolute)
{
    // A smaller document than the engine's, with no info or pbc element, but still with two item
    // lists and the stray ">" that has to be tolerated.
    const std::string document = "<videocd class=\"vcd\" version=\"2.0\"><output format=\"cue\">img</output>"
                                 "<sequence-items><sequence-item src=\"Temp/menu1.mpg\" id=\"menu-001\"/>"
                                 "</sequence-items><sequence-items>><sequence-item src=\"/abs/a.mpg\" "
                                 "id=\"movie-001\"/></sequence-items></videocd>";
    std::string error;
    const std::optional<VideoCdJob> job = NormaliseVideoCdDocument(ToUtf16(document), error);
    ASSERT_TRUE(job) << error;
    // Relative names are resolved against the process's current folder, so the expected path is
    // built from it at run time.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_NE(job->m_Document.find("src=\"" + cwd + "/Temp/menu1.mpg\""), std::string::npos) << job->m_Document;
    // A name that is already absolute passes through unchanged.
    EXPECT_NE(job->m_Document.find("src=\"/abs/a.mpg\""), std::string::npos) << job->m_Document;
}

TEST(VideoCdDocument, RefusesWhatIsNoVideoCdWithACueOutput)
{
    // In order: a videocd element that is never closed, one without an output, one whose output
    // names no path, and a well-formed document with a different root.
    const char* const documents[] = {
        "<videocd><pbc/>",
        "<videocd class=\"vcd\"><pbc/></videocd>",
        "<videocd class=\"vcd\"><output format=\"cue\"></output></videocd>",
        "<dvdauthor dest=\"x\"/>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        std::string error;
        EXPECT_FALSE(NormaliseVideoCdDocument(ToUtf16(document), error));
        // A refusal has to say why, whichever check caused it.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
