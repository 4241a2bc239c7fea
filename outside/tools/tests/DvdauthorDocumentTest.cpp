// The engine's dvdauthor document as dvdauthor takes it, and the folder cleared before authoring.
#include <outside/tools/DvdauthorDocument.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DvdauthorDocument, RefusedValuesAreMappedAndEverythingElseKept)
{
    // Holds one of each case: an aspect and a sample rate that get changed, a second video whose
    // 16:9 must stay, an escaped ampersand, and command text that ends in a space and a newline.
    const std::u16string engine = u"<dvdauthor dest=\"/out/A&amp;B\">\n"
                                  u"\t<vmgm>\n\t\t<menus>\n"
                                  u"\t\t\t<video format=\"pal\" aspect=\"1:1\"/>\n"
                                  u"\t\t\t<audio format=\"mp2\" channels=\"2\" samplerate=\"44.1khz\" lang=\"en\"/>\n"
                                  u"\t\t\t<pgc>\n\t\t\t\t<post>if(g0==1){call menu;}exit; \n</post>\n\t\t\t</pgc>\n"
                                  u"\t\t\t<video format=\"ntsc\" aspect=\"16:9\"/>\n"
                                  u"\t\t</menus>\n\t</vmgm>\n"
                                  u"</dvdauthor>\n";
    std::string error;
    const std::optional<DvdauthorJob> job = ReadDvdauthorDocument(engine, error);
    ASSERT_TRUE(job) << error;
    EXPECT_EQ(job->m_Dest, "/out/A&B");
    // The 1:1 aspect is dropped and 44.1khz becomes 48khz. The indentation between elements goes,
    // but the text inside post keeps its trailing space and newline. The ampersand stays escaped
    // here, while m_Dest has it decoded.
    EXPECT_EQ(job->m_Document, "<?xml version=\"1.0\"?>"
                               "<dvdauthor dest=\"/out/A&amp;B\"><vmgm><menus><video format=\"pal\"/>"
                               "<audio format=\"mp2\" channels=\"2\" samplerate=\"48khz\" lang=\"en\"/>"
                               "<pgc><post>if(g0==1){call menu;}exit; \n</post></pgc>"
                               "<video format=\"ntsc\" aspect=\"16:9\"/></menus></vmgm></dvdauthor>");
}

TEST(DvdauthorDocument, RefusesWhatIsNoDvdauthorDocument)
{
    // Among these are an element left open, a root without dest and a root of another name.
    for (const char16_t* document : {u"<dvdauthor dest=\"x\">", u"<dvdauthor/>", u"<videocd/>", u""}) {
        // Fresh for each document, so a reason left by an earlier one cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ReadDvdauthorDocument(document, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DvdauthorDocument, AnEarlierAuthoringIsRemovedAndOtherFilesStay)
{
    TempFolder folder;
    // The last three must survive: a name of another kind, a title set number with one digit
    // instead of two, and a matching name outside VIDEO_TS.
    for (const char* name :
         {"VIDEO_TS/VIDEO_TS.IFO", "VIDEO_TS/VIDEO_TS.BUP", "VIDEO_TS/VIDEO_TS.VOB", "VIDEO_TS/VTS_01_0.IFO",
          "VIDEO_TS/VTS_02_1.VOB", "VIDEO_TS/notes.txt", "VIDEO_TS/VTS_1_0.IFO", "AUDIO_TS/VTS_01_0.IFO"})
        folder.write(name);
    RemoveEarlierAuthoring(folder.root());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.root()))
        if (entry.is_regular_file())
            left.push_back(std::filesystem::relative(entry.path(), folder.root()).string());
    // Directory iteration has no set order, so the paths are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"AUDIO_TS/VTS_01_0.IFO", "VIDEO_TS/VTS_1_0.IFO", "VIDEO_TS/notes.txt"}));
    // A folder without VIDEO_TS is left alone.
    RemoveEarlierAuthoring(folder.root() + "/none");
}

} // namespace
