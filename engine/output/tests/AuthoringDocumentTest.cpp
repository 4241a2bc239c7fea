// The dvdauthor and videocd documents of a project, against their golden texts.
#include <engine/tests/LogCapture.h>

#include <engine/base/TextFields.h>
#include <engine/output/DvdAuthoring.h>
#include <engine/output/OutputRun.h>
#include <engine/output/ShareBuffer.h>
#include <engine/output/VcdAuthoring.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/common/OutputKindNumbers.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Files.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Compares whole generated documents with golden texts and checks how building fails. The fixture
// keeps a disk record and a temporary folder; a case arranges albums, menus and settings,
// dvdDocument or vcdDocument builds the text with the folder replaced by "@", and `golden` brings
// the expected text into the same form. The table tests call TearDown and SetUp for every case, so
// each starts from a new record with the default settings. The temp path and the blank stream are
// global and are set and cleared along with the record.
constexpr UINT kMp2 = 'M' | ('P' << 8) | ('2' << 16) | (' ' << 24);

// Short form of a ButtonRec for the tables: two corners as fractions of the picture, then the type
// and the id. An album button's id counts from 0.
struct Button {
    float x1, y1, x2, y2;
    int type;
    int id;
};

// The golden texts are written with four blanks for each tab and "@" for the test's folder.
std::u16string golden(const char* text)
{
    // Works on bytes and converts at the end, so the golden texts are UTF-8.
    std::string out;
    bool lineStart = true;
    for (const char* p = text; *p;) {
        // After a tab the flag stays set, so eight leading blanks become two tabs. The first other
        // character clears it, and blanks inside a line, as in "exit; ", stay blanks.
        if (lineStart && p[0] == ' ' && p[1] == ' ' && p[2] == ' ' && p[3] == ' ') {
            out += '\t';
            p += 4;
            continue;
        }
        lineStart = *p == '\n';
        out += *p++;
    }
    return ToUtf16(out);
}

// Holds one project's record and the folder with its planted streams. The helpers write a real
// file for each stream they add, because building the DVD document opens the streams it names.
class AuthoringDocument : public ::testing::Test {
public:
    void SetUp() override
    {
        // The defaults that the golden texts show: norm 2 is written as ntsc, aspect 3 as 16:9 for
        // the titles, and the audio as mp2 at 48khz.
        m_disk = NewRec<DiskRec>();
        SettingRec& s = m_disk->m_Setting;
        CopyText(s.m_OutPath, m_folder.path("out/"));
        s.m_DefaultNorm = 2;
        s.m_DefaultAspect = 3;
        s.m_AudioFourCC = kMp2;
        s.m_DefaultAudioSamples = 48000;
        CopyText(g_TempPath, m_folder.path("tmp/"));
        // Five bytes of plain text are enough: these tests build documents and do not decode the
        // stream.
        CopyText(g_BlankMpeg, m_folder.write("tmp/blank.mpg", "blank"));
    }
    void TearDown() override
    {
        // Clears the paths so that a later test in the same process does not find a folder that is
        // gone.
        g_BlankMpeg[0] = 0;
        g_TempPath[0] = 0;
        FreeRec(m_disk);
    }

    // `file` is relative to the test's folder. The content is five bytes, which the test of the
    // total size counts on.
    void addAlbum(const std::string& file)
    {
        SlideRec* slide = AddItem(m_disk->m_Slides);
        CopyText(slide->m_OutPut, m_folder.write(file, "album"));
    }
    void addMenu(const std::vector<Button>& buttons)
    {
        MenusRec*& menus = m_disk->m_Menus;
        // The menus record is made with the first menu, so a test that adds none leaves m_Menus as
        // NewRec made it.
        if (!menus)
            menus = NewRec<MenusRec>();
        MenuRec* menu = AddItem(EnsureList(menus->m_Menus));
        // The values are given by position, so their order must match the fields of ButtonRec.
        for (const Button& b : buttons)
            *AddItem(menu->m_Buttons) = ButtonRec{b.x1, b.y1, b.x2, b.y2, b.type, b.id};
        // The count already includes the new menu, so the first one writes menu1.mpg, the name
        // that the documents give to menu 1.
        m_folder.write("tmp/menu" + std::to_string(menus->m_Menus->m_Count) + ".mpg", "menu");
    }
    // The document with the folder written as "@".
    std::u16string dvdDocument(BOOL& built)
    {
        // The heap lives until the function returns, so the tree is written out before its memory
        // goes.
        XmlHeap heap;
        DvdAuthorXml xml{heap, *m_disk, nullptr, 0};
        built = BuildDvdAuthorXml(xml);
        std::u16string out;
        // After a failed build the tree may be unfinished, so it is not serialised and the result
        // is empty.
        if (built)
            WriteXmlNode(*xml.m_Root, out, 0);
        // Kept in the fixture because the function returns the text; the test of the total reads
        // it afterwards.
        m_total = xml.m_TotalMpegSize;
        return placeholders(out);
    }
    std::u16string vcdDocument()
    {
        // No image path is passed, so the document takes the one in the project's settings.
        std::u16string out;
        EXPECT_TRUE(CreateVcdXml(*m_disk, out));
        return placeholders(out);
    }
    // Searches for the folder as it is, not escaped, so the temporary folder's own path must hold
    // no character that escaping would change.
    std::u16string placeholders(const std::u16string& text) const
    {
        const std::u16string root = m_folder.path();
        std::u16string out;
        size_t from = 0;
        for (size_t at = text.find(root); at != std::u16string::npos; at = text.find(root, from)) {
            out.append(text, from, at - from);
            out += u'@';
            // The search goes on behind the match, and the text between two matches is copied as
            // it stands.
            from = at + root.size();
        }
        // Copies what follows the last match, or the whole text when there was none.
        out.append(text, from, std::u16string::npos);
        return out;
    }

    TempFolder m_folder;
    DiskRec* m_disk = nullptr;
    // Sum of the stream sizes from the last call of dvdDocument.
    UINT64 m_total = 0;
};

// The beginning shared by the cases that keep the default norm, audio and language. The cases that
// change one of these write out their whole document.
constexpr const char* kVmgm = R"(<dvdauthor dest="@/out">
    <vmgm>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz"/>
            <pgc>
                <pre>g0=0;jump titleset 1 menu;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
    </vmgm>
)";

// Runs each arrangement through the builder and the serialiser and compares the whole text, so a
// change in order, indentation or line ends also shows.
TEST_F(AuthoringDocument, DvdDocuments)
{
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and reach the fixture through
        // their parameters.
        void (*arrange)(AuthoringDocument&, SettingRec&);
        std::string expected;
    };
    const Case cases[] = {
        {"no menu, two albums, looping",
         [](AuthoringDocument& t, SettingRec& s) {
             // A menu is added although m_NoMenu is set. The expected text has no trace of it,
             // which shows that the flag wins over the list.
             s.m_NoMenu = 1;
             t.addMenu({{0.1f, 0.1f, 0.3f, 0.3f, 0, 0}});
             t.addAlbum("tmp/slide1.mpg");
             t.addAlbum("tmp/slide2.mpg");
         },
         std::string(kVmgm) + R"(    <titleset>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz"/>
            <pgc>
                <pre>g0=1;jump title 1;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
        <titles>
            <video format="ntsc" aspect="16:9"/>
            <audio format="mp2" channels="2" samplerate="48khz"/>
            <pgc>
                <vob file="@/tmp/slide1.mpg"/>
                <post>jump title 2;
</post>
            </pgc>
            <pgc>
                <vob file="@/tmp/slide2.mpg"/>
                <post>jump title 1;
</post>
            </pgc>
        </titles>
    </titleset>
</dvdauthor>
)"},
        {"no menu, no loop, one album: the disc ends",
         [](AuthoringDocument& t, SettingRec& s) {
             // With looping off and no menu to go back to, the last title's post command is exit
             // and not a jump.
             s.m_NoLoop = 1;
             s.m_NoMenu = 1;
             t.addAlbum("tmp/slide1.mpg");
         },
         std::string(kVmgm) + R"(    <titleset>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz"/>
            <pgc>
                <pre>g0=1;jump title 1;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
        <titles>
            <video format="ntsc" aspect="16:9"/>
            <audio format="mp2" channels="2" samplerate="48khz"/>
            <pgc>
                <vob file="@/tmp/slide1.mpg"/>
                <post>exit;
</post>
            </pgc>
        </titles>
    </titleset>
</dvdauthor>
)"},
        {"three menus wrap around, language, no loop",
         [](AuthoringDocument& t, SettingRec& s) {
             // Here the albums return to the menus, and g0 tells the two ways of playing apart.
             // The play-all button sets it to 1, so title 1 goes on to title 2; an album button
             // sets it to 0, so the title calls the menu.
             s.m_NoLoop = 1;
             CopyText(s.m_Language, u"en");
             // Id 1 becomes title 2. The page-back button on the first menu must wrap around to
             // menu 3.
             t.addMenu({{0.1f, 0.1f, 0.3f, 0.3f, 0, 1}, {0.5f, 0.8f, 0.6f, 0.9f, 10, 0}});
             t.addMenu({{0.1f, 0.1f, 0.3f, 0.3f, 1, 0}, {0.5f, 0.8f, 0.6f, 0.9f, 11, 0}});
             // Page-forward on the last menu wraps around to menu 1. The two page buttons are in
             // reverse order here, and the document must keep the order of the list.
             t.addMenu({{0.5f, 0.8f, 0.6f, 0.9f, 11, 0}, {0.2f, 0.8f, 0.3f, 0.9f, 10, 0}});
             t.addAlbum("tmp/slide1.mpg");
             t.addAlbum("tmp/slide2.mpg");
         },
         R"(<dvdauthor dest="@/out">
    <vmgm>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz" lang="en"/>
            <pgc>
                <pre>g0=0;jump titleset 1 menu;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
    </vmgm>
    <titleset>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz" lang="en"/>
            <pgc pause="inf">
                <vob file="@/tmp/menu1.mpg"/>
                <button>g0=0;jump title 2;
</button>
                <button>g0=0;jump menu 3;
</button>
            </pgc>
            <pgc pause="inf">
                <vob file="@/tmp/menu2.mpg"/>
                <button>g0=1;jump title 1;
</button>
                <button>g0=0;jump menu 3;
</button>
            </pgc>
            <pgc pause="inf">
                <vob file="@/tmp/menu3.mpg"/>
                <button>g0=0;jump menu 1;
</button>
                <button>g0=0;jump menu 2;
</button>
            </pgc>
        </menus>
        <titles>
            <video format="ntsc" aspect="16:9"/>
            <audio format="mp2" channels="2" samplerate="48khz" lang="en"/>
            <pgc>
                <vob file="@/tmp/slide1.mpg"/>
                <post>if(g0==1){jump title 2;}call menu;
</post>
            </pgc>
            <pgc>
                <vob file="@/tmp/slide2.mpg"/>
                <post>if(g0==1){call menu;}exit; 
</post>
            </pgc>
        </titles>
    </titleset>
</dvdauthor>
)"},
        {"no albums: no titles; norm 3 is PAL; AC-3 at 44.1 kHz; dest already without separator",
         [](AuthoringDocument& t, SettingRec& s) {
             // No album is added, so the expected text has a titleset with menus but no titles
             // element.
             s.m_NoMenu = 1;
             s.m_DefaultNorm = 3;
             // Anything that is not the MP2 code is tried here with 0, and the text expects ac3.
             s.m_AudioFourCC = 0;
             s.m_DefaultAudioSamples = 44100;
             // The default path ends in a separator and this one does not; both must give the same
             // dest.
             CopyText(s.m_OutPath, t.m_folder.path("out"));
         },
         R"(<dvdauthor dest="@/out">
    <vmgm>
        <menus>
            <video format="pal" aspect="4:3"/>
            <audio format="ac3" channels="2" samplerate="44.1khz"/>
            <pgc>
                <pre>g0=0;jump titleset 1 menu;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
    </vmgm>
    <titleset>
        <menus>
            <video format="pal" aspect="4:3"/>
            <audio format="ac3" channels="2" samplerate="44.1khz"/>
            <pgc>
                <pre>g0=1;jump title 1;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
    </titleset>
</dvdauthor>
)"},
        {"paths and language are escaped",
         [](AuthoringDocument& t, SettingRec& s) {
             s.m_NoMenu = 1;
             // The ampersand, the quotes and the angle brackets must come out as &amp;, &#34;,
             // &lt; and &gt;, and the closing separator must be gone.
             CopyText(s.m_OutPath, t.m_folder.path("A&B <\"out\">/"));
             CopyText(s.m_Language, u"e&");
             // The same characters in a stream's name, which is written to disk too because the
             // builder opens it.
             t.addAlbum("tmp/A&B \"1\" <x>.mpg");
         },
         R"(<dvdauthor dest="@/A&amp;B &lt;&#34;out&#34;&gt;">
    <vmgm>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz" lang="e&amp;"/>
            <pgc>
                <pre>g0=0;jump titleset 1 menu;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
    </vmgm>
    <titleset>
        <menus>
            <video format="ntsc" aspect="4:3"/>
            <audio format="mp2" channels="2" samplerate="48khz" lang="e&amp;"/>
            <pgc>
                <pre>g0=1;jump title 1;</pre>
                <vob file="@/tmp/blank.mpg"/>
            </pgc>
        </menus>
        <titles>
            <video format="ntsc" aspect="16:9"/>
            <audio format="mp2" channels="2" samplerate="48khz" lang="e&amp;"/>
            <pgc>
                <vob file="@/tmp/A&amp;B &#34;1&#34; &lt;x&gt;.mpg"/>
                <post>jump title 1;
</post>
            </pgc>
        </titles>
    </titleset>
</dvdauthor>
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so tearing down first frees that record,
        // and the framework's own TearDown frees the last one.
        TearDown();
        SetUp();
        c.arrange(*this, m_disk->m_Setting);
        BOOL built = FALSE;
        const std::u16string document = dvdDocument(built);
        EXPECT_TRUE(built);
        // Compared as UTF-8 so that a mismatch is printed as readable text.
        EXPECT_EQ(ToUtf8(document), ToUtf8(golden(c.expected.c_str())));
    }
}

// Both contents are five bytes long, so the expected total is 2 * 5 + 5 = 15; counting the blank
// stream once would give 10.
TEST_F(AuthoringDocument, DvdTotalCountsEveryStreamTheDocumentNames)
{
    m_disk->m_Setting.m_NoMenu = 1;
    addAlbum("tmp/slide1.mpg");
    BOOL built = FALSE;
    dvdDocument(built);
    ASSERT_TRUE(built);
    // The blank stream twice (vmgm and titleset menus) and the album once.
    EXPECT_EQ(m_total, 2 * std::string("blank").size() + std::string("album").size());
}

// Each arrangement breaks one thing. The build must return FALSE and log both the cause and the
// step that gave up.
TEST_F(AuthoringDocument, DvdBuildingStopsOnAMissingStreamABadAspectOrAButtonType)
{
    struct Case {
        const char* name;
        void (*arrange)(AuthoringDocument&, SettingRec&);
        const char* line;
    };
    const Case cases[] = {
        {"missing album stream",
         [](AuthoringDocument& t, SettingRec&) {
             t.addAlbum("tmp/slide1.mpg");
             // Deletes the file but leaves its path in the record, so the builder meets a name
             // whose file does not exist; 2 is the Win32 code for that.
             DeleteFileW(t.m_disk->m_Slides.m_Items[0]->m_OutPut);
         },
         "ERR:  Error opening file (@/tmp/slide1.mpg) for read. errorcode=2"},
        {"aspect 4", [](AuthoringDocument& t, SettingRec& s) { s.m_DefaultAspect = 4, t.addAlbum("tmp/s.mpg"); },
         "Error aspect:4"},
        {"button type 7",
         [](AuthoringDocument& t, SettingRec&) {
             // Type 7 is none of the known types 0, 1, 10 and 11.
             t.addMenu({{0.1f, 0.1f, 0.3f, 0.3f, 7, 0}});
         },
         "ERROR !! Button Type=7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange(*this, m_disk->m_Setting);
        // Started after the arrangement, so the lines come from building the document.
        LogCapture log;
        // Starts as TRUE, so the check below cannot pass on the initial value.
        BOOL built = TRUE;
        dvdDocument(built);
        EXPECT_FALSE(built);
        std::vector<std::string> lines;
        // The log is UTF-8 while placeholders works on UTF-16, hence the conversion there and
        // back.
        for (const std::string& line : log.lines())
            lines.push_back(ToUtf8(placeholders(ToUtf16(line))));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << ::testing::PrintToString(lines);
        // Compared by its beginning, because what follows "FILE:" depends on where the source was
        // built.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("FAILED on CreateDvdAuthorXml_Titleset(s_lpXml), FILE:", 0) == 0;
        }));
    }
}

// A heap that runs out while the document is built fails the authoring step with its line; nothing is started.
TEST_F(AuthoringDocument, AHeapThatRunsOutFailsTheStepWithALogLine)
{
    addAlbum("tmp/slide1.mpg");
    // An ASSERT is fitting here because nothing has been changed yet. The checks further down use
    // EXPECT, so that the clean-up lines run even when one fails.
    ASSERT_TRUE(InitDvdauthorShareMemory());
    // The project borrows the fixture's record; it is reset below before TearDown frees that
    // record.
    g_Project.m_Disk = m_disk;
    // 512 bytes cannot hold the document's nodes and strings, so an allocation throws while the
    // tree is being built.
    SetDvdAuthorHeapLimit(512);
    LogCapture log;
    EXPECT_FALSE(PictrelleDvdauthor());
    // Puts the limit back to 0, no limit, for the tests that follow in this process.
    SetDvdAuthorHeapLimit(0);
    g_Project = ProjectBlock{};
    FreeDvdauthorShareMemory();
    EXPECT_TRUE(log.has("FAILED: out of memory while building the dvd author xml"));
    // The line about a failed start must be missing, which shows that the step ended before it
    // tried to run the tool.
    EXPECT_FALSE(log.has("FAILED to CreateProcess !!!"));
}

// The head for class vcd, with the image path that the loop sets, "A&B", in its escaped form. The
// SVCD case writes its own first lines and reuses this text from the info element on.
constexpr const char* kVcdHead = R"(<videocd class="vcd" version="2.0">
    <output format="cue">@/out/A&amp;B</output>
    <info>
        <album-id>CORVELLAN</album-id>
        <volume-count>1</volume-count>
        <volume-number>1</volume-number>
        <restriction>0</restriction>
    </info>
    <pvd>
        <volume-id>PICTREVCD</volume-id>
        <system-id>CD-RTOS CD-BRIDGE</system-id>
        <application-id>PICTRELLE.APP;1</application-id>
        <preparer-id>CORVELLAN</preparer-id>
        <publisher-id>CORVELLAN</publisher-id>
    </pvd>
)";

// The golden texts end their lines with LF while WriteVcdLine writes CR LF. Applied after
// `golden`, whose handling of blanks looks for the bare line feed.
std::u16string crlf(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\n')
            out += u'\r';
        out += c;
    }
    return out;
}

// Covers the three shapes of the playback part: albums in a ring, albums that run into the end
// list, and menus with their playlists.
TEST_F(AuthoringDocument, VcdDocuments)
{
    struct Case {
        const char* name;
        void (*arrange)(AuthoringDocument&, SettingRec&);
        std::string expected;
    };
    const Case cases[] = {
        {"VCD without menus, looping",
         [](AuthoringDocument& t, SettingRec& s) {
             s.m_OutFormat = kOutVcd;
             s.m_NoMenu = 1;
             // Two albums make a ring in which each one is both the previous and the next of the
             // other.
             t.addAlbum("out/A&B.MPG");
             t.addAlbum("out/two.MPG");
         },
         std::string(kVcdHead) + R"(    <sequence-items>>
        <sequence-item src="@/out/A&amp;B.MPG" id="movie-001"/>
        <sequence-item src="@/out/two.MPG" id="movie-002"/>
    </sequence-items>
    <pbc>
        <playlist id="playlist-001">
            <prev ref="playlist-002"/>
            <next ref="playlist-002"/>
            <return ref="playlist-001"/>
            <playtime>0</playtime>
            <wait>0</wait>
            <autowait>0</autowait>
            <play-item ref="movie-001"/>
        </playlist>
        <playlist id="playlist-002">
            <prev ref="playlist-001"/>
            <next ref="playlist-001"/>
            <return ref="playlist-001"/>
            <playtime>0</playtime>
            <wait>0</wait>
            <autowait>0</autowait>
            <play-item ref="movie-002"/>
        </playlist>
    </pbc>
</videocd>
)"},
        {"SVCD without menus, no loop: the end list",
         [](AuthoringDocument& t, SettingRec& s) {
             s.m_OutFormat = kOutSvcd;
             // With one album, prev leads to the album itself while next leads to the end list. No
             // flag turns menus off here; it is enough that none was added.
             s.m_NoLoop = 1;
             t.addAlbum("out/one.MPG");
         },
         R"(<videocd class="svcd" version="1.0">
    <output format="cue">@/out/A&amp;B</output>
    <option name="update scan offsets" value="true"/>
    <option name="svcd vcd30 mpegav" value="false"/>
    <option name="svcd vcd30 entrysvd" value="false"/>
    <option name="svcd vcd30 tracksvd" value="false"/>
)" + std::string(kVcdHead).substr(std::string(kVcdHead).find("    <info>")) +
             R"(    <sequence-items>>
        <sequence-item src="@/out/one.MPG" id="movie-001"/>
    </sequence-items>
    <pbc>
        <playlist id="playlist-001">
            <prev ref="playlist-001"/>
            <next ref="endlist"/>
            <return ref="playlist-001"/>
            <playtime>0</playtime>
            <wait>0</wait>
            <autowait>0</autowait>
            <play-item ref="movie-001"/>
        </playlist>
        <endlist id="endlist" rejected="true"/>
    </pbc>
</videocd>
)"},
        {"VCD with two menus: Type 0 only gets both page elements; the whole picture is 0-255",
         [](AuthoringDocument& t, SettingRec& s) {
             s.m_OutFormat = kOutVcd;
             // This menu has no page buttons, so its prev and next get zero areas. Its album
             // button has id 1, so playlist-002 returns to selection-001. The second button shows
             // the truncation: 0.1 gives 25 and 0.5 gives 127.
             t.addMenu({{0, 0, 1, 1, 0, 1}, {0.1f, 0.2f, 0.5f, 0.6f, 1, 0}});
             // Both page buttons lead to selection-001, as there are two menus. The album button
             // with id 0 makes playlist-001 return to selection-002.
             t.addMenu({{0.1f, 0.8f, 0.2f, 0.9f, 10, 0}, {0.8f, 0.8f, 0.9f, 0.9f, 11, 0}, {0, 0, 1, 1, 0, 0}});
             t.addAlbum("out/one.MPG");
             t.addAlbum("out/two.MPG");
         },
         std::string(kVcdHead) + R"(    <sequence-items>
        <sequence-item src="@/tmp/menu1.mpg" id="menu-001"/>
        <sequence-item src="@/tmp/menu2.mpg" id="menu-002"/>
    </sequence-items>
    <sequence-items>>
        <sequence-item src="@/out/one.MPG" id="movie-001"/>
        <sequence-item src="@/out/two.MPG" id="movie-002"/>
    </sequence-items>
    <pbc>
        <selection id="selection-001">
            <bsn>1</bsn>
            <return ref="selection-001" />
            <default ref="playlist-all" />
            <wait>-1</wait>
            <loop jump-timing="immediate">1</loop>
            <play-item ref="menu-001" />
            <select ref="playlist-002" x1="0" y1="0" x2="255" y2="255" />
            <select ref="playlist-all" x1="25" y1="51" x2="127" y2="153" />
            <prev ref="selection-002" x1="0" y1="0" x2="0" y2="0" />
            <next ref="selection-002" x1="0" y1="0" x2="0" y2="0" />
        </selection>
        <selection id="selection-002">
            <bsn>1</bsn>
            <return ref="selection-001" />
            <default ref="playlist-all" />
            <wait>-1</wait>
            <loop jump-timing="immediate">1</loop>
            <play-item ref="menu-002" />
            <select ref="selection-001" x1="25" y1="204" x2="51" y2="229" />
            <prev ref="selection-001" x1="25" y1="204" x2="51" y2="229" />
            <select ref="selection-001" x1="204" y1="204" x2="229" y2="229" />
            <next ref="selection-001" x1="204" y1="204" x2="229" y2="229" />
            <select ref="playlist-001" x1="0" y1="0" x2="255" y2="255" />
        </selection>
        <playlist id="playlist-001">
            <prev ref="playlist-002"/>
            <next ref="playlist-002"/>
            <return ref="selection-002"/>
            <playtime>0</playtime>
            <wait>0</wait>
            <autowait>0</autowait>
            <play-item ref="movie-001"/>
        </playlist>
        <playlist id="playlist-002">
            <prev ref="playlist-001"/>
            <next ref="playlist-001"/>
            <return ref="selection-001"/>
            <playtime>0</playtime>
            <wait>0</wait>
            <autowait>0</autowait>
            <play-item ref="movie-002"/>
        </playlist>
        <playlist id="playlist-all">
            <prev ref="selection-001"/>
            <next ref="selection-001"/>
            <return ref="selection-001"/>
            <playtime>0</playtime>
            <wait>0</wait>
            <autowait>0</autowait>
            <play-item ref="movie-001"/>
            <play-item ref="movie-002"/>
        </playlist>
    </pbc>
</videocd>
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set after SetUp has made the new record and before the case is arranged, so a case could
        // still replace it.
        CopyText(m_disk->m_Setting.m_ImageFile, m_folder.path("out/A&B"));
        c.arrange(*this, m_disk->m_Setting);
        EXPECT_EQ(ToUtf8(vcdDocument()), ToUtf8(crlf(golden(c.expected.c_str()))));
    }
}

} // namespace
