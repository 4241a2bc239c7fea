/*
 * Saves records to project files and checks the bytes on disk, from the exact text of an empty
 * project to what remains after a save that fails. The output is UTF-16 with the low byte first,
 * after a byte-order mark, so the tests either compare raw bytes or decode them with savedText. A
 * save goes to a ".saving" file beside the target and then takes the target's name, which is why
 * several tests look at both names. Records built here are freed with FreeRec, while a tree that
 * was loaded belongs to the engine.
 */
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>
#include <engine/tests/ProjectFixtures.h>

#include <platform/testing/FileSizeLimit.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Ends every line with CR LF, the last one included, as the writer does.
std::u16string joinLines(std::initializer_list<std::u16string_view> lines)
{
    std::u16string text;
    for (std::u16string_view line : lines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

// The text of a saved file, without its byte-order mark.
std::u16string savedText(const fs::path& file)
{
    const std::string bytes = ReadBytes(file);
    std::u16string text;
    // Starts at 2 to step over the mark and joins two bytes at a time, low one first: 3C 00 gives
    // "<". The casts matter where char is signed, since a low byte such as E9 would otherwise
    // extend to a negative number and overwrite the high byte. An empty file gives an empty text.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

} // namespace

// Fixes the whole layout: the order of the elements, the tabs, and the fact that zero and empty
// values are written rather than left out. Any change to the writer's format shows up here first.
TEST(ProjectWriter, EmptyProjectIsWrittenByteForByte)
{
    TempFolder folder;
    DiskRec* disk = NewRec<DiskRec>();
    const std::u16string file = folder.path("empty.xml");
    ASSERT_EQ(SaveDiskToXmlFile(disk, file.c_str()), 1);
    FreeRec(disk);

    const std::u16string root = u"<PHOTOVIDEO vision=\"3\" Path=\"" + folder.path() + u"\" Name=\"\">";
    // The text begins with the root, without an XML declaration. A codec of 0 is shown as four
    // blanks in its brackets, and missing menus and slides leave a comment in their place. Element
    // names must match letter by letter, odd spellings included.
    const std::u16string expected = joinLines({
        root,
        u"\t<Setting>",
        u"\t\t<ProjectPath></ProjectPath>",
        u"\t\t<OutFormat>0[DVD]</OutFormat>",
        u"\t\t<OutPath></OutPath>",
        u"\t\t<CreateImage>0</CreateImage>",
        u"\t\t<BurnToDisk>0</BurnToDisk>",
        u"\t\t<Burn>0</Burn>",
        u"\t\t<Burner>0</Burner>",
        u"\t\t<Volume></Volume>",
        u"\t\t<Language></Language>",
        u"\t\t<ImageFile></ImageFile>",
        u"\t\t<DefaultFormat>0</DefaultFormat>",
        u"\t\t<DefaultNorm>0</DefaultNorm>",
        u"\t\t<DefaultAspect>0</DefaultAspect>",
        u"\t\t<DefaultAudioSamples>0</DefaultAudioSamples>",
        u"\t\t<NoMenu>0</NoMenu>",
        u"\t\t<NoLoop>0</NoLoop>",
        u"\t\t<Progressive>0</Progressive>",
        u"\t\t<DeviceMode>0</DeviceMode>",
        u"\t\t<SaveToDevice>0</SaveToDevice>",
        u"\t\t<MovieVideo>",
        u"\t\t\t<FourCC>0[    ]</FourCC>",
        u"\t\t\t<Width>0</Width>",
        u"\t\t\t<Height>0</Height>",
        u"\t\t\t<FrameRateA>0</FrameRateA>",
        u"\t\t\t<FrameRateB>0</FrameRateB>",
        u"\t\t\t<Quality>0</Quality>",
        u"\t\t\t<IsCBR>0</IsCBR>",
        u"\t\t</MovieVideo>",
        u"\t\t<MovieAudio>",
        u"\t\t\t<FourCC>0[    ]</FourCC>",
        u"\t\t\t<Fidelity>0</Fidelity>",
        u"\t\t\t<Quality>0</Quality>",
        u"\t\t\t<IsCBR>0</IsCBR>",
        u"\t\t</MovieAudio>",
        u"\t\t<RandTranstion>0</RandTranstion>",
        u"\t\t<RandMotion>0</RandMotion>",
        u"\t\t<FileCounter>0</FileCounter>",
        u"\t\t<PlayMode>0</PlayMode>",
        u"\t</Setting>",
        u"\t<!-- No Menus -->",
        u"\t<Slides>",
        u"\t\t<!-- No defined Slide -->",
        u"\t</Slides>",
        u"</PHOTOVIDEO>",
    });
    // The two bytes FF FE are the mark for UTF-16 with the low byte first; they are put in front
    // by hand because the expected text does not hold them.
    EXPECT_EQ(ReadBytes(folder.root() + "/empty.xml"), std::string("\xFF\xFE") + Utf16Bytes(expected));
}

TEST(ProjectWriter, NumberFormatsAndNames)
{
    TempFolder folder;
    DiskRec* disk = NewRec<DiskRec>();
    disk->m_Setting.m_VideoFourCC = 0x3247504D; // MPG2
    CopyText(disk->m_Setting.m_OutPath, u"/out/");
    SlideRec* slide = AddItem(disk->m_Slides);
    // The name is longer than its field: of the 70 letters 63 are kept, as the last check of this
    // test counts.
    CopyText(slide->m_Name, std::u16string(70, u'n'));
    CopyText(slide->m_OutPut, SlideOutputName(disk->m_Setting, u"Mom & Dad", 0, u"mpg"));
    MediaRec* media = AddItem(slide->m_Body.m_Video.m_Media);
    TextRec& text = *AddItem(EnsureList(slide->m_Body.m_Texts));
    text.m_Font.m_Size = 24.5f;
    text.m_Font.m_Color = 0xFF000000u;
    FrameInfoRec* info = media->m_FrameInfo = NewRec<FrameInfoRec>();
    // The same colour value as the font's, yet the file shows it differently: the font's as
    // unsigned 4278190080, the shadow's as signed -16777216, which is 4278190080 less 4294967296.
    // Both repeat the bits in hexadecimal.
    AddItem(EnsureList(info->m_Texts))->m_ShadowColor = 0xFF000000u;
    const std::u16string file = folder.path("formats.xml");
    ASSERT_EQ(SaveDiskToXmlFile(disk, file.c_str()), 1);
    FreeRec(disk);

    const std::u16string saved = savedText(folder.root() + "/formats.xml");
    // The leading tabs and the closing CR LF are part of the first four texts, so the depth of
    // each element is checked along with its number. The last one shows the ampersand escaped
    // inside an attribute.
    for (const std::u16string_view line : {
             std::u16string_view(u"\t\t\t<FourCC>843534413[MPG2]</FourCC>\r\n"),
             std::u16string_view(u"\t\t\t\t\t\t<Size>24.500000</Size>\r\n"),
             std::u16string_view(u"\t\t\t\t\t\t<Color>4278190080[0xff000000]</Color>\r\n"),
             std::u16string_view(u"\t\t\t\t\t\t\t\t<ShadowColor>-16777216[0xff000000]</ShadowColor>\r\n"),
             std::u16string_view(u"OutPut=\"/out/Mom &amp; Dad.mpg\""),
         }) {
        SCOPED_TRACE(ToUtf8(line));
        EXPECT_NE(saved.find(line), std::u16string::npos);
    }
    // The closing quote directly after the 63 letters makes the match exact; a longer name would
    // not be found.
    EXPECT_NE(saved.find(u"<Slide Name=\"" + std::u16string(63, u'n') + u"\" "), std::u16string::npos);
}

TEST(ProjectWriter, NumbersIgnoreADecimalCommaLocale)
{
    // setlocale returns null and changes nothing when the locale is not installed. Under this one
    // printf would write 0.5 as "0,500000".
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    TempFolder folder;
    DiskRec* disk = NewRec<DiskRec>();
    MenuRec* menu = AddItem(EnsureList((disk->m_Menus = NewRec<MenusRec>())->m_Menus));
    *AddItem(menu->m_Buttons) = {0.5f, 0.25f, 0.75f, 1.0f, 0, 0};
    const std::u16string file = folder.path("comma.xml");
    // The result is kept and checked only after the locale is restored, because a failing ASSERT
    // returns at once and would leave the decimal comma to the tests that follow.
    const int saved = SaveDiskToXmlFile(disk, file.c_str());
    std::setlocale(LC_ALL, "C.UTF-8");
    // The "C" locale exists in every C library, so numbers get their point back even where
    // "C.UTF-8" is not available.
    std::setlocale(LC_NUMERIC, "C");
    FreeRec(disk);
    ASSERT_EQ(saved, 1);
    EXPECT_NE(savedText(folder.root() + "/comma.xml").find(u"X1=\"0.500000\" Y1=\"0.250000\""), std::u16string::npos);
}

// An independent reader (libxml2) accepts what we write, whatever the texts hold.
TEST(ProjectWriter, RichProjectIsWellFormedXml)
{
    TempFolder folder;
    DiskRec* disk = MakeRichProject(8, folder.path());
    const std::u16string file = folder.path("rich.xml");
    ASSERT_EQ(SaveDiskToXmlFile(disk, file.c_str()), 1);
    FreeRec(disk);
    // xmllint ends with a code other than 0 when the file is not well formed, and also when the
    // shell cannot find the program, so the test needs it installed. Its messages are sent to the
    // ordinary output of the test.
    const std::string command = "xmllint --noout '" + folder.root() + "/rich.xml' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ProjectWriter, FailedSaveKeepsThePreviousFile)
{
    TempFolder folder;
    DiskRec* disk = NewRec<DiskRec>();
    {
        SCOPED_TRACE("the folder is a regular file");
        // A regular file stands where the path needs a folder, so the save already fails when it
        // opens its output.
        std::ofstream(folder.root() + "/plain") << "x";
        const std::u16string file = folder.path("plain/project.xml");
        LogCapture log;
        EXPECT_EQ(SaveDiskToXmlFile(disk, file.c_str()), 0);
        EXPECT_TRUE(log.has("Faild(3) to CreateFile"));
    }
    {
        SCOPED_TRACE("the disk fills up while writing");
        const fs::path target = folder.root() + "/project.xml";
        std::ofstream(target) << "previous project";
        // A limit on the size of the files this process writes fails every write past it, as root as well,
        // as a full disk does.
        const std::u16string file = folder.path("project.xml");
        LogCapture log;
        {
            // Sixteen bytes hold the mark and seven characters, so the write fails inside the root
            // tag. The inner block lifts the limit before the files are checked and before the
            // second save, which needs the room.
            ScopedFileSizeLimit limit(16);
            EXPECT_EQ(SaveDiskToXmlFile(disk, file.c_str()), 0);
        }
        EXPECT_EQ(ReadBytes(target), "previous project");
        ASSERT_FALSE(log.lines().empty());
        // rfind with position 0 compares only the beginning of the line, so whatever follows the
        // call's name is left open.
        EXPECT_EQ(log.lines()[0].rfind("Faild(112) to WriteFile", 0), 0u) << log.lines()[0];
        // The unfinished file is removed by the failed save itself. symlink_status looks at the
        // name without following it, so even a dangling link left there would be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.root() + "/project.xml.saving")));
        // With the obstacle gone, the save goes through and replaces the file.
        EXPECT_EQ(SaveDiskToXmlFile(disk, file.c_str()), 1);
        EXPECT_EQ(ReadBytes(target).substr(0, 2), "\xFF\xFE");
    }
    FreeRec(disk);
}

// The file a save is written to first has a name known in advance, so a writer of the folder can plant a
// symbolic link there: the save goes through without writing through the link, and the project is a file of
// its own afterwards, not a link to the planted target.
TEST(ProjectWriter, APlantedLinkAtTheSavingNameIsNotFollowed)
{
    TempFolder folder;
    fs::create_directory(folder.root() + "/elsewhere");
    const fs::path precious = folder.root() + "/elsewhere/precious.txt";
    std::ofstream(precious) << "keep me";
    const fs::path target = folder.root() + "/project.xml";
    std::ofstream(target) << "previous project";
    // The link is in place before the save, at exactly the name the save writes to first. Opening
    // that name in the ordinary way would truncate precious.txt.
    fs::create_symlink(precious, folder.root() + "/project.xml.saving");

    DiskRec* disk = NewRec<DiskRec>();
    EXPECT_EQ(SaveDiskToXmlFile(disk, folder.path("project.xml").c_str()), 1);
    FreeRec(disk);
    EXPECT_EQ(ReadBytes(precious), "keep me");
    // Asks about the name itself. A plain status call would follow a link and report the regular
    // file behind it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(ReadBytes(target).substr(0, 2), "\xFF\xFE");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.root() + "/project.xml.saving")));
}

// The check the reader runs gives a transition of an entry that fades by default the fade's SubID in memory; the
// file keeps the SubID it was read with, so a project opened and saved unchanged is the file it was, and reads
// back to the same records.
TEST(ProjectWriter, ATransitionKeepsTheSubIdItWasReadWith)
{
    // Catalogue entries 1 to 3, entry 3 with the default-fade flag.
    CatalogueFolder catalogue;
    catalogue.add(FakeLibrary("odd-rows", "libWipewerk.so"), "libWipewerk.so");
    // The library has to be in the catalogue before this call, and both before the first load,
    // whose check needs to know which entries fade by default.
    InitEffect();
    TempFolder folder;
    // Only the first case differs between file and memory: entry 3 with a stored 0 is checked to
    // 1. Entry 3 keeps a 1 or a 2 it was given, and entry 1, which lacks the flag, keeps its 0.
    const struct {
        int id;
        int stored_sub_id;
        int checked_sub_id;
    } cases[] = {{3, 0, 1}, {3, 1, 1}, {3, 2, 2}, {1, 0, 0}, {1, 1, 1}};
    std::string media;
    for (const auto& c : cases)
        media += "<Media Length=\"20000000\"><Type>10</Type><Transition ID=\"" + std::to_string(c.id) + "\" SubID=\"" +
                 std::to_string(c.stored_sub_id) + "\" Time=\"10000000\"></Transition></Media>";
    const fs::path read = folder.root() + "/read.xml";
    std::ofstream(read, std::ios::binary) << "<PHOTOVIDEO vision=\"3\"><Slides><Slide Name=\"a\"><MPEG><Video>" +
                                                 media + "</Video></MPEG></Slide></Slides></PHOTOVIDEO>";
    // Loads the file and lists the SubIDs in memory. The tree stays behind as the current project,
    // and the save below relies on that. A failed load gives an empty list, which cannot equal the
    // expected five.
    const auto subIds = [&](const fs::path& file) {
        DiskRec* disk = LoadDiskFromXmlFile(ToUtf16(file.string()).c_str());
        std::vector<int> ids;
        if (!disk)
            return ids;
        const MediaList& list = disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media;
        for (UINT i = 0; i < list.m_Count; ++i)
            ids.push_back(list.m_Items[i]->m_Transition.m_SubID);
        return ids;
    };
    std::vector<int> checked;
    for (const auto& c : cases)
        checked.push_back(c.checked_sub_id);
    LogCapture log;
    ASSERT_EQ(subIds(read), checked);
    const fs::path saved = folder.root() + "/saved.xml";
    // Saves the tree the first load left in g_Project. Its first item holds 1 in memory by now,
    // yet the file must say 0 again.
    ASSERT_EQ(SaveDiskToXmlFile(g_Project.m_Disk, ToUtf16(saved.string()).c_str()), 1);
    const std::u16string text = savedText(saved);
    for (const auto& c : cases) {
        // Marks the case by both numbers: 30 is entry 3 with a stored 0, and 11 is entry 1 with a
        // stored 1.
        SCOPED_TRACE(c.id * 10 + c.stored_sub_id);
        const std::u16string written = ToUtf16("<Transition ID=\"" + std::to_string(c.id) + "\" SubID=\"" +
                                               std::to_string(c.stored_sub_id) + "\"");
        EXPECT_NE(text.find(written), std::u16string::npos) << ToUtf8(written);
    }
    // The second load runs the same check on the saved file, so its stored 0 becomes 1 once more.
    // The project it makes current is the one released below.
    EXPECT_EQ(subIds(saved), checked) << "read back as it was read first";
    ReleaseCurrentProject();
}
