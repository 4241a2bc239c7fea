/*
 * Writes project files into a temporary folder, loads them, and checks both the records that come
 * back and the lines logged on the way. Small helpers wrap a fragment in the elements around it,
 * put it on disk and call the reader. A load that succeeds returns a tree the engine owns, so a
 * test lets go of it with ReleaseCurrentProject and uses FreeRec just for records it made itself.
 * A refused load returns null, leaves g_Project without a disk and keeps its reason for
 * GetProjectReadRefusal. Log checks need their LogCapture made before the load.
 */
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>
#include <engine/tests/ProjectFixtures.h>

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Four-character codes hold their first letter in the lowest byte: 4D 50 47 32 read upwards spell
// MPG2, and the same value in decimal is the 843534413 that a project file carries.
constexpr UINT kMpg2 = 0x3247504D;
constexpr UINT kXvid = 0x44495658;
constexpr UINT kMp2 = 0x2032504D;

// The parent folders are made first because an ofstream does not create them. Binary mode keeps
// each CR LF as given, and the unnamed stream closes at the end of its statement, so the file is
// complete on disk before a load reads it.
void writeText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A project file around `body` (UTF-8: the reader takes it as well as UTF-16).
std::string projectXml(const std::string& body, const std::string& root_attributes = "vision=\"3\"")
{
    // The attributes replace the default as a whole: a test that adds Path must give vision again,
    // or the root would carry no version.
    return "<PHOTOVIDEO " + root_attributes + ">" + body + "</PHOTOVIDEO>";
}

// Puts the fragment into the single album of a project. Tests find it again in the m_Body of
// m_Slides.m_Items[0], and the refusals call that same album "album 1".
std::string slideXml(const std::string& body_inside_mpeg)
{
    return "<Slides><Slide Name=\"a\"><MPEG>" + body_inside_mpeg + "</MPEG></Slide></Slides>";
}

// Loads a file; the engine owns the tree, which stays current until the next load.
DiskRec* load(const fs::path& file)
{
    // The converted path is a temporary that lives until the full expression ends, so the pointer
    // stays valid for the whole call.
    return LoadDiskFromXmlFile(ToUtf16(file.string()).c_str());
}

} // namespace

// A round trip through the writer and the reader. Apart from the record comparison it checks what
// the load itself settles: the version, the project folder and the temporary folder.
TEST(ProjectReader, RichProjectReadsBackToTheSameRecords)
{
    CatalogueFolder catalogue; // the checks after loading keep only the transitions the catalogue knows
    catalogue.add(BuildProgramFolder() / "libWipewerk.so", "libWipewerk.so");
    // Comes after the library is in the catalogue folder and before the load, whose checks look
    // the transitions up.
    InitEffect();
    TempFolder folder;
    DiskRec* saved = MakeRichProject(8, folder.path());
    const fs::path file = folder.root() + "/projects/rich.xml";
    fs::create_directories(file.parent_path());
    ASSERT_EQ(SaveDiskToXmlFile(saved, ToUtf16(file.string()).c_str()), 1);

    LogCapture log;
    DiskRec* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetCurrentVersion(), 3);
    ExpectSameProject(*saved, *loaded);
    // The project folder is the one the file was read from, here the projects subfolder, and it
    // ends in a slash so that a file name can be appended directly.
    EXPECT_EQ(FieldText(loaded->m_Setting.m_ProjectPath), folder.path("projects") + u"/");
    // The test never makes this folder; it appears because a load prepares the project's temporary
    // folder.
    EXPECT_TRUE(fs::is_directory(folder.root() + "/projects/Temp"));
    // Two trees are alive here with different owners: the saved one belongs to the test and goes
    // through FreeRec, the loaded one belongs to the engine and goes with the current project.
    FreeRec(saved);
    ReleaseCurrentProject();
}

// The record asks for Xvid and MP3 with DVD output. After the save and the load both codes have
// become the DVD pair, MPG2 and MP2, so the output kind outranks the codecs that were set.
TEST(ProjectReader, CodecsFollowTheOutputKind)
{
    TempFolder folder;
    DiskRec* disk = NewRec<DiskRec>();
    disk->m_Setting.m_OutFormat = kOutDvd;
    disk->m_Setting.m_VideoFourCC = kXvid;
    disk->m_Setting.m_AudioFourCC = 0x33504D; // "MP3"
    const fs::path file = folder.root() + "/dvd.xml";
    ASSERT_EQ(SaveDiskToXmlFile(disk, ToUtf16(file.string()).c_str()), 1);
    // The source record is gone before the load, so the values checked below can come only from
    // the file and the reader.
    FreeRec(disk);
    DiskRec* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Setting.m_VideoFourCC, kMpg2);
    EXPECT_EQ(loaded->m_Setting.m_AudioFourCC, kMp2);
    ReleaseCurrentProject();
}

TEST(ProjectReader, ValuesAsTheFileWritesThem)
{
    TempFolder folder;
    const fs::path file = folder.root() + "/values.xml";
    writeText(file, projectXml("<Setting><OutFormat>9[????]</OutFormat><Volume>ABCDEFGHIJKLMNOPQ</Volume>"
                               "<Language>eng</Language><OutPut>ignored</OutPut>"
                               "<MovieVideo><FourCC>843534413[MPG2]</FourCC><FrameRateB>  -7xyz</FrameRateB>"
                               "</MovieVideo></Setting>" +
                               slideXml("<Video><Ground><Color Color1=\"4278190080[0xff000000]\" "
                                        "Color2=\"-1\">3</Color></Ground></Video>"
                                        "<Text><Caption> a\r\nb </Caption><Rect X=\"0,5\" Y=\"0.25\"/></Text>")));
    LogCapture log;
    DiskRec* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    const SettingRec& setting = loaded->m_Setting;
    EXPECT_EQ(setting.m_OutFormat, 9);
    // The disc label keeps all the record holds (genisoimage would take 32), and the cut is said.
    EXPECT_EQ(FieldText(setting.m_Volume), u"ABCDEFGHIJKLMNO");
    // The label in the file has 17 letters and 15 are kept, so P and Q fall away; the warning
    // quotes both forms.
    EXPECT_TRUE(log.has("WARN: the volume label \"ABCDEFGHIJKLMNOPQ\" is longer than 15 characters: the disc is "
                        "labelled \"ABCDEFGHIJKLMNO\""));
    // The three letters "eng" come back as the two-letter code.
    EXPECT_EQ(FieldText(setting.m_Language), u"en");
    EXPECT_EQ(setting.m_VideoFourCC, kMpg2);
    EXPECT_EQ(setting.m_FrameRateB, -7);
    const MpegRec& body = loaded->m_Slides.m_Items[0]->m_Body;
    const ColorRec& color = body.m_Video.m_Grounds->m_Items[0]->m_Color;
    EXPECT_EQ(color.m_Color1, 0xFF000000u);
    // A negative number is accepted for a colour: -1 stored in 32 unsigned bits is 0xFFFFFFFF.
    EXPECT_EQ(color.m_Color2, 0xFFFFFFFFu);
    EXPECT_EQ(color.m_Style, 3);
    const TextRec& text = *body.m_Texts->m_Items[0];
    // The blanks at both ends and the CR LF survive. An XML parser that follows the standard would
    // hand over a single LF here, so a different parser would change captions with line breaks.
    EXPECT_EQ(FieldText(text.m_Caption), u" a\r\nb ");
    // The file says "0,5" for X and "0.25" for Y: a comma and a point both count as the decimal
    // mark, even within one element.
    EXPECT_FLOAT_EQ(text.m_Rect.m_X, 0.5f);
    EXPECT_FLOAT_EQ(text.m_Rect.m_Y, 0.25f);
    ReleaseCurrentProject();
}

// In a version 2 file the norms 1 and 2 stand the other way round, so the reader exchanges them: 1
// becomes 2 and 2 becomes 1. A version 3 file keeps its 1.
TEST(ProjectReader, OlderVersionsSwapTheNorm)
{
    TempFolder folder;
    struct Case {
        const char* version;
        int norm_in_file;
        int norm;
    };
    for (const Case& c : {Case{"2", 1, 2}, Case{"2", 2, 1}, Case{"3", 1, 1}}) {
        SCOPED_TRACE(std::string("version ") + c.version + " norm " + std::to_string(c.norm_in_file));
        const fs::path file = folder.root() + "/norm.xml";
        writeText(file,
                  projectXml("<Setting><DefaultNorm>" + std::to_string(c.norm_in_file) + "</DefaultNorm></Setting>",
                             std::string("vision=\"") + c.version + "\""));
        LogCapture log;
        DiskRec* loaded = load(file);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_Setting.m_DefaultNorm, c.norm);
        // Comparing the two truth values checks both directions: the warning must come for version
        // 2 and must stay away for version 3.
        EXPECT_EQ(log.has("WARN: Version=2, Current=3 !!!"), std::string(c.version) == "2");
        ReleaseCurrentProject();
    }
}

// A list the file gives more elements than it holds keeps its log line, and the project is refused naming the
// list, the count and the limit: read short, it would be made short and saved back short.
TEST(ProjectReader, AProjectBeyondAFixedListIsRefusedByName)
{
    const auto repeat = [](int count, const std::string& element) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += element;
        return text;
    };
    // Each case goes past one limit: 40 albums against 32, 1100 items against 1024, 9 tracks
    // against 8 and 1025 texts against 1024, the last being the smallest possible excess. The
    // logged texts are compared with the engine's own spelling, so they must not be tidied here
    // alone.
    const struct {
        const char* name;
        std::string xml;
        const char* logged;
        const char* refusal;
    } cases[] = {
        {"albums", projectXml("<Slides>" + repeat(40, "<Slide Name=\"a\"><MPEG></MPEG></Slide>") + "</Slides>"),
         "Too may items:32", "The project has 40 albums; at most 32 can be made"},
        {"items", projectXml(slideXml("<Video>" + repeat(1100, "<Media Length=\"10000000\"></Media>") + "</Video>")),
         "Too may items:1024", "The project has 1100 items in album 1; at most 1024 can be made"},
        {"music tracks", projectXml(slideXml("<Audio>" + repeat(9, "<Track></Track>") + "</Audio>")), "Too may items:8",
         "The project has 9 music tracks in album 1; at most 8 can be made"},
        {"texts",
         projectXml(
             slideXml(repeat(1025, "<Text TrackId=\"1\"><Caption>t</Caption><Font><Name>f</Name></Font></Text>") +
                      "<Audio><Volume>77</Volume></Audio>")),
         "Too may items:1024", "The project has 1025 texts in album 1; at most 1024 can be made"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.root() + "/" + c.name + ".xml";
        writeText(file, c.xml);
        LogCapture log;
        EXPECT_EQ(load(file), nullptr);
        // A refused file leaves no half-read tree behind as the current project, which is why the
        // loop has nothing to release.
        EXPECT_EQ(g_Project.m_Disk, nullptr);
        // The list may log its line more than once for one file, so at least one is asked for,
        // while the refusal below must appear exactly once.
        EXPECT_GE(log.count(c.logged), 1u);
        // The log wraps the refusal in a prefix and the file's name; GetProjectReadRefusal gives
        // the bare sentence.
        EXPECT_EQ(log.count("ERROR: " + std::string(c.refusal) + ": \"" + file.string() + "\""), 1u);
        EXPECT_EQ(std::string(GetProjectReadRefusal()), c.refusal);
    }
    // The next read that is not refused says no refusal.
    const fs::path whole = folder.root() + "/whole.xml";
    // The refusal of the last case is still set at this point, so the empty text checked below
    // shows that a good load clears it.
    writeText(whole, projectXml(slideXml("")));
    ASSERT_NE(load(whole), nullptr);
    EXPECT_EQ(std::string(GetProjectReadRefusal()), "");
    ReleaseCurrentProject();
}

// The file lies in the new folder but names the old one as its own. The load notices the
// difference, moves the old TempSave to Temp beside the file and corrects the project folder in
// memory.
TEST(ProjectReader, AMovedProjectBringsItsSavedMedia)
{
    TempFolder folder;
    const fs::path old_place = folder.root() + "/old";
    const fs::path new_place = folder.root() + "/new";
    writeText(old_place / "TempSave" / "photo.png", "x");
    const std::string stored = old_place.string() + "/";
    const fs::path file = new_place / "moved.xml";
    writeText(file, projectXml("<Setting><ProjectPath>" + stored + "</ProjectPath></Setting>",
                               "vision=\"3\" Path=\"" + old_place.string() + "\""));
    LogCapture log;
    DiskRec* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    const std::string warning = "WARN: " + new_place.string() + "/, " + stored + " !!!";
    // The file names the old folder in two places, the root's Path and the ProjectPath element,
    // and the same warning is expected twice. Path lacks the final slash in the file, yet the
    // warning shows it with one.
    EXPECT_EQ(log.count(warning), 2u);
    EXPECT_TRUE(fs::exists(new_place / "Temp" / "photo.png"));
    // The media are moved, not copied: the old folder must be gone.
    EXPECT_FALSE(fs::exists(old_place / "TempSave"));
    EXPECT_EQ(FieldText(loaded->m_Setting.m_ProjectPath), ToUtf16(new_place.string()) + u"/");
    ReleaseCurrentProject();

    // A Temp folder already at the new place, even an empty one, is never replaced: the move fails, the saved
    // media stay where they were and the project loads all the same.
    fs::remove_all(new_place / "Temp");
    // An empty folder is the telling case, because a POSIX rename replaces an empty folder without
    // an error. A move that relied on rename alone would pass over this one.
    fs::create_directories(new_place / "Temp");
    // The first load took TempSave away, so this builds it anew, with another file name that
    // cannot be confused with the first photo.
    writeText(old_place / "TempSave" / "other.png", "y");
    loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(fs::is_empty(new_place / "Temp"));
    EXPECT_TRUE(fs::exists(old_place / "TempSave" / "other.png"));
    ReleaseCurrentProject();
}

// A project named by a path relative to the working folder lies in that file's folder, taken once at the load: the
// project folder is absolute, the project has not moved, and a relative output folder is made beside the file,
// never in the working folder.
TEST(ProjectReader, ARelativeProjectPathIsTheFilesFolder)
{
    TempFolder folder;
    const fs::path project = folder.root() + "/project";
    const fs::path elsewhere = folder.root() + "/elsewhere";
    fs::create_directories(elsewhere);
    // Path and ProjectPath already name the true folder. A reader that compared them with the
    // relative "../project" would believe the project had moved.
    writeText(project / "show.xml", projectXml("<Setting><ProjectPath>" + project.string() +
                                                   "/</ProjectPath><OutPath>out/</OutPath></Setting>",
                                               "vision=\"3\" Path=\"" + project.string() + "\""));
    const fs::path started = fs::current_path();
    fs::current_path(elsewhere);
    LogCapture log;
    DiskRec* loaded = load("../project/show.xml");
    // The working folder is put back before the first ASSERT, which returns from the test when it
    // fails; otherwise later tests would run in the wrong folder.
    fs::current_path(started);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FieldText(loaded->m_Setting.m_ProjectPath), ToUtf16(project.string()) + u"/");
    EXPECT_TRUE(fs::is_directory(project / "out"));
    // The relative "out/" would have been created here if it had been resolved against the working
    // folder.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // No logged line may hold the relative form, so the path has to be made absolute before
    // anything is logged about it.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("../"), std::string::npos) << line;
    ReleaseCurrentProject();
}

// A TempPath names a folder to move into the project: only the project's own temporary folder may be moved.
TEST(ProjectReader, TempPathNeverMovesAForeignFolder)
{
    TempFolder folder;
    const fs::path victim = folder.root() + "/Documents";
    writeText(victim / "letter.txt", "keep me");
    const fs::path project = folder.root() + "/project";
    writeText(project / "TempSave" / "photo.png", "x");
    const fs::path file = project / "p.xml";
    const std::string root = "vision=\"3\" Path=\"" + project.string() + "\"";
    // Names an existing folder outside the project as TempPath. The load must succeed and leave
    // the letter where it is, rather than refuse the file.
    writeText(file, projectXml("<Setting><TempPath>" + victim.string() + "</TempPath></Setting>", root));
    DiskRec* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(fs::exists(victim / "letter.txt"));
    ReleaseCurrentProject();

    // A Temp folder that exists is never replaced, so it has to go before the second load can move
    // TempSave into its place.
    fs::remove_all(project / "Temp"); // made by the first load's check
    writeText(file,
              projectXml("<Setting><TempPath>" + (project / "TempSave").string() + "</TempPath></Setting>", root));
    loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(fs::exists(project / "Temp" / "photo.png"));
    ReleaseCurrentProject();
}

// Each case must give null, no current project and a log line with the file's name. Where a case
// lists a line, that exact reason must be logged as well.
TEST(ProjectReader, BadFilesFailWithTheirReason)
{
    TempFolder folder;
    // One hundred elements opened inside each other and none closed; the text serves the nesting
    // case below.
    std::string nested;
    for (int i = 0; i < 100; ++i)
        nested += "<a>";
    struct Case {
        const char* name;
        std::string content;
        std::string line; // a line the log must hold; "" for a line naming the file
    };
    const std::string frame_twice = slideXml("<Video><Media><FrameInfo/><FrameInfo/></Media></Video>");
    // The first text is cut after 60 characters: 23 for the root tag, 8 for Slides, 16 for Slide,
    // 6 for MPEG and 7 for Video, so every element is opened and none is closed. The two parameter
    // kinds are tried in both orders because either may come first and each logs its own line. The
    // long paths have 302 and 265 characters against the 259 that fit.
    const Case cases[] = {
        {"truncated", projectXml(slideXml("<Video>")).substr(0, 60), ""},
        {"not XML", "this is no project", ""},
        {"another root", "<PROJECT/>", ""},
        {"nested too deep", projectXml(nested), ""},
        {"two FrameInfo", projectXml(frame_twice), "The FrameInfo has been defined"},
        {"two Menus", projectXml("<Menus/><Menus/>"), "The 'Menus' have defined !!"},
        {"two Audio", projectXml(slideXml("<Audio/><Audio/>")), "The Audio has defined!"},
        {"two parameters", projectXml(slideXml("<Video><Media><PictureParameter/><VideoParameter/></Media></Video>")),
         "The 'VideoParameter' have defined !!"},
        {"two parameters, the picture's second",
         projectXml(slideXml("<Video><Media><VideoParameter/><PictureParameter/></Media></Video>")),
         "The PictureParameter has been defined!"},
        {"two clip sounds",
         projectXml(slideXml("<Video><Media><VideoParameter><VideoAudio/><VideoAudio/></VideoParameter></Media>"
                             "</Video>")),
         "The VideoPara has defined!"},
        {"an output folder too long for its field",
         projectXml("<Setting><OutPath>/" + std::string(300, 'o') + "/</OutPath></Setting>"),
         "ERROR: Path longer than 259 characters: \"/" + std::string(300, 'o') + "/\""},
        {"a clip path too long for its field",
         projectXml(slideXml("<Video><Media><Type>1</Type><VideoParameter><File>/" + std::string(260, 'c') +
                             ".mp4</File></VideoParameter></Media></Video>")),
         "ERROR: Path longer than 259 characters: \"/" + std::string(260, 'c') + ".mp4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.root() + "/bad.xml";
        writeText(file, c.content);
        LogCapture log;
        EXPECT_EQ(load(file), nullptr);
        EXPECT_EQ(g_Project.m_Disk, nullptr);
        if (!c.line.empty()) {
            EXPECT_TRUE(log.has(c.line));
        }
        // The reason and the file's name may stand in different lines, so all the lines are
        // searched for the name.
        bool names_file = false;
        for (const std::string& line : log.lines())
            names_file = names_file || line.find(file.string()) != std::string::npos;
        EXPECT_TRUE(names_file);
    }
    // A fresh capture, so that the count of one below covers the missing file alone.
    LogCapture log;
    EXPECT_EQ(load(folder.root() + "/missing.xml"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("missing.xml"), std::string::npos);
}

// Whoever shows the refusal of a file (the window's "could not be opened") gets the reason as a sentence of its
// own, the file's name left to the caller.
TEST(ProjectReader, EveryRefusalSaysWhy)
{
    TempFolder folder;
    // The two names alone make 261 characters with the slash between them, above the limit of 259
    // wherever the temporary folder lies. They are split because common Linux file systems allow
    // at most 255 bytes in a single name.
    const fs::path deep = fs::path(folder.root()) / std::string(200, 'd') / std::string(60, 'e');
    writeText(deep / "project.xml", projectXml(slideXml("")));
    writeText(folder.root() + "/bad/menus.xml", projectXml("<Menus/><Menus/>"));
    writeText(folder.root() + "/bad/root.xml", "<PROJECT/>");
    writeText(folder.root() + "/bad/text.xml", "this is no project");
    writeText(folder.root() + "/bad/path.xml",
              projectXml("<Setting><OutPath>/" + std::string(300, 'o') + "/</OutPath></Setting>"));
    fs::create_directories(folder.root() + "/bad/folder.xml");
    // The offset tells where the parser gave up: "this is no project" has 18 characters, so offset
    // 18 means it read to the end without finding an element.
    const struct {
        const char* name;
        fs::path file;
        std::string refusal;
    } cases[] = {
        {"missing", folder.root() + "/bad/missing.xml",
         "It cannot be read as a project: File was not found (offset 0)"},
        {"not XML", folder.root() + "/bad/text.xml",
         "It cannot be read as a project: No document element found (offset 18)"},
        {"another root", folder.root() + "/bad/root.xml",
         "It cannot be read as a project: the root element is <PROJECT>, not <PHOTOVIDEO>"},
        {"an element twice", folder.root() + "/bad/menus.xml",
         "It cannot be read as a project: element <Menus> refused with code 3"},
        {"a path too long", folder.root() + "/bad/path.xml", "It names a path longer than 259 characters"},
        {"a folder", folder.root() + "/bad/folder.xml", "It is not a regular file"},
        {"its folder too long", deep / "project.xml",
         "Its folder's path is too long: its temporary folder would have more than 259 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(load(c.file), nullptr);
        // The sentences differ from case to case, so a refusal left over from the case before
        // would not match.
        EXPECT_EQ(std::string(GetProjectReadRefusal()), c.refusal);
    }
    writeText(folder.root() + "/whole.xml", projectXml(slideXml("")));
    ASSERT_NE(load(folder.root() + "/whole.xml"), nullptr);
    EXPECT_EQ(std::string(GetProjectReadRefusal()), "");
    ReleaseCurrentProject();
}

// A project whose temporary folder would not fit its field is refused by name: the run would write elsewhere.
TEST(ProjectReader, AProjectFolderTooLongIsRefused)
{
    TempFolder folder;
    const fs::path deep = fs::path(folder.root()) / std::string(200, 'd') / std::string(60, 'e');
    const fs::path file = deep / "project.xml";
    writeText(file, projectXml(slideXml("")));
    LogCapture log;
    EXPECT_EQ(load(file), nullptr);
    EXPECT_EQ(g_Project.m_Disk, nullptr);
    // The path named is the temporary folder that would not fit, with its final slash, and not the
    // project file.
    EXPECT_TRUE(log.has("ERROR: Path longer than 259 characters: \"" + (deep / "Temp/").string() + "\""));
}

// A save killed half-way leaves "<project>.saving" beside the project: the next load removes it, and says so.
TEST(ProjectReader, AnUnfinishedSaveIsRemovedByTheNextLoad)
{
    TempFolder folder;
    const fs::path file = fs::path(folder.root()) / "project.xml";
    writeText(file, projectXml(slideXml("")));
    // The text stops in the middle of a tag and could not be loaded itself, so the load can
    // succeed only by reading the whole project beside it.
    writeText(file.string() + ".saving", "<PHOTOVIDEO vision=\"3\"><Sli");
    LogCapture log;
    EXPECT_NE(load(file), nullptr);
    EXPECT_FALSE(fs::exists(file.string() + ".saving"));
    EXPECT_TRUE(log.has("Removed the unfinished save \"" + file.string() + ".saving\""));
    ReleaseCurrentProject();
}

// A parameter record that does not match the item's Type is never read as another kind.
TEST(ProjectReader, MismatchedParametersAreDropped)
{
    TempFolder folder;
    const fs::path file = folder.root() + "/mismatch.xml";
    // In the first item the parameter stands before the Type, so the reader can compare the two
    // only once it has read both. The second has its Type first and carries a picture parameter
    // that its kind does not take.
    writeText(file, projectXml(slideXml("<Video><Media><PictureParameter><OldFile>x</OldFile></PictureParameter>"
                                        "<Type>1</Type></Media><Media><Type>12</Type><PictureParameter/>"
                                        "<Color Color1=\"5\">2</Color></Media></Video>")));
    LogCapture log;
    DiskRec* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    const MediaList& media = loaded->m_Slides.m_Items[0]->m_Body.m_Video.m_Media;
    // Only the parameter is dropped; the item itself stays in the list, so the positions of the
    // others do not shift.
    EXPECT_EQ(media.m_Items[0]->m_Parameter, nullptr);
    EXPECT_EQ(media.m_Items[1]->m_Parameter, nullptr);
    EXPECT_TRUE(log.has("WARN: Media Type=1 does not match its parameters, they are dropped"));
    ReleaseCurrentProject();
}
