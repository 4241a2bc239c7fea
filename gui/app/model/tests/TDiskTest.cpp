/*
 * Exercises the project model from its root object downwards: creation in a folder, limits on
 * paths and album count, deep copying, settings, and opening or saving through the engine. The
 * checks compare the model objects with the plain records beneath them, since both must point at
 * the same data. Creation and opening also change the global ProjectTempPath, and the opening
 * tests use the global CurrentDisk, so tests set these to known values first. Where the engine was
 * given the model's record, the test hands it null before CurrentDisk is released, which keeps the
 * engine from holding a pointer into a freed tree.
 */
#include <gui/app/model/ProjectModel.h>

#include <gui/app/model/tests/ModelTesting.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>

#include <filesystem>
#include <fstream>

namespace {

// Holds for a project made by either route, the plain constructor or CreateIn. The project path is
// left out because it depends on the route, so each caller checks it separately. For the texts a
// zero first unit is enough to show that they are empty.
void expectDefaultSettings(const SettingRec& setting)
{
    EXPECT_EQ(setting.m_RandTranstion, -1);
    EXPECT_EQ(setting.m_FrameRateA, 10);
    EXPECT_EQ(setting.m_FrameRateB, 1);
    EXPECT_EQ(setting.m_Quality, 1);
    EXPECT_EQ(setting.m_Fidelity, 1);
    EXPECT_EQ(setting.m_AudioQuality, 1);
    EXPECT_EQ(setting.m_OutFormat, 0);
    EXPECT_EQ(setting.m_DefaultFormat, 8);
    EXPECT_EQ(setting.m_DefaultNorm, 1);
    EXPECT_EQ(setting.m_DefaultAspect, 2);
    EXPECT_EQ(setting.m_DefaultAudioSamples, 48000);
    EXPECT_EQ(setting.m_Name[0], 0);
    EXPECT_EQ(setting.m_OutPath[0], 0);
    EXPECT_EQ(setting.m_FileCounter, 0);
    EXPECT_EQ(setting.m_VideoFourCC, 0u);
}

} // namespace

TEST(TDisk, CreateMakesAnEmptyProjectInTheProgramFolder)
{
    TDisk disk;
    expectDefaultSettings(disk.Rec()->m_Setting);
    const std::u16string folder = WritableProgramFolder() + u"/";
    EXPECT_EQ(FieldText(disk.Rec()->m_Setting.m_ProjectPath), folder);
    EXPECT_EQ(ProjectTempPath, folder + u"Temp/");
    EXPECT_EQ(disk.Menus(), nullptr);
    EXPECT_EQ(disk.Rec()->m_Menus, nullptr);
    EXPECT_EQ(disk.SlideCount(), 0);
    // The settings object must work on the record embedded in the project's record, not on a copy,
    // or changes made through it would not be saved with the project.
    EXPECT_EQ(disk.Setting()->Rec(), &disk.Rec()->m_Setting);
}

TEST(TDisk, CreateInTakesTheFolderWithOneTrailingSeparator)
{
    struct Case {
        const char16_t* folder;
        const char16_t* projectPath;
    };
    // Outer blanks are trimmed and inner ones kept, and a separator is added if the folder has
    // none. So "  /work/My Trip  " becomes "/work/My Trip/", while "/work/Trip/" does not get a
    // second separator. An empty folder ends up as the bare separator.
    constexpr Case kCases[] = {
        {u"/work/Trip", u"/work/Trip/"},
        {u"/work/Trip/", u"/work/Trip/"},
        {u"  /work/My Trip  ", u"/work/My Trip/"},
        {u"", u"/"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.folder));
        std::unique_ptr<TDisk> disk = TDisk::CreateIn(c.folder);
        EXPECT_EQ(FieldText(disk->Rec()->m_Setting.m_ProjectPath), std::u16string_view(c.projectPath));
        EXPECT_EQ(ProjectTempPath, std::u16string(c.projectPath) + u"Temp/");
        expectDefaultSettings(disk->Rec()->m_Setting);
        EXPECT_EQ(disk->Menus(), nullptr);
    }
}

TEST(TDisk, CreateInRefusesAFolderThatDoesNotFit)
{
    // A known value, so that a change of the global path can be noticed.
    ProjectTempPath = u"/before/Temp/";
    // The longest folder that is accepted: 258 units plus the added separator make 259. One unit
    // more makes 260 and is refused.
    const std::u16string fits(258, u'f');
    EXPECT_EQ(FieldText(TDisk::CreateIn(fits)->Rec()->m_Setting.m_ProjectPath), fits + u"/");
    // Set again because the successful creation above replaced it. The refused one must throw
    // before it touches the global path.
    ProjectTempPath = u"/before/Temp/";
    EXPECT_THROW(TDisk::CreateIn(fits + u"f"), Exception);
    EXPECT_EQ(ProjectTempPath, u"/before/Temp/");
}

TEST(TDisk, TheThirtyThirdAlbumIsRefused)
{
    TDisk disk;
    for (int i = 0; i < 32; ++i)
        disk.AddSlide()->SetName(u"album");
    // Capturing starts after the 32 accepted albums, so the list compared below holds what the
    // refused call logged.
    LogLines log;
    EXPECT_THROW(disk.AddSlide(), Exception);
    // The refusal must come before anything is added: the count stays at 32 and the list stays
    // consistent.
    EXPECT_EQ(disk.SlideCount(), 32);
    EXPECT_EQ(log.lines(), std::vector<std::string>{" ERROR!!!\tNo more slide can add."});
    ExpectLinked(*disk.Slides());
}

TEST(TDisk, AssignOfAnEmptyTreeLeavesNoAlbumsAndNoMenus)
{
    TDisk source;
    source.Setting()->SetName(u"Source");
    // The target starts with two albums, so the zero count below proves that Assign removes what
    // was there and does not just add to it.
    TDisk disk;
    disk.AddSlide();
    disk.AddSlide();
    disk.Assign(source.Rec());
    EXPECT_EQ(disk.SlideCount(), 0);
    ExpectLinked(*disk.Slides());
    EXPECT_EQ(disk.Menus(), nullptr);
    EXPECT_EQ(disk.Rec()->m_Menus, nullptr);
    EXPECT_EQ(disk.Setting()->Name(), u"Source");

    // A null source is ignored: the name taken over from the previous Assign is still there.
    disk.Assign(nullptr);
    EXPECT_EQ(disk.Setting()->Name(), u"Source");
}

// The source tree is built from local records, so a pointer that was copied instead of its
// contents would show up as the address of one of these locals. The checks walk down from the
// project to a button and compare, at each level, the parent record's pointer with the child
// object's own record.
TEST(TDisk, AssignCopiesTheMenusIntoRecordsOfItsOwn)
{
    // A menus part as a loaded project holds it: the model makes none of its own.
    ButtonRec button{0.1f, 0.2f, 0.3f, 0.4f, 1, 0};
    MenuRec menu{};
    menu.m_Name[0] = u'M';
    menu.m_Loop = 1;
    menu.m_Body.m_Kind = 1;
    menu.m_Buttons.m_Count = 1;
    menu.m_Buttons.m_Items[0] = &button;
    MenuList menus{};
    menus.m_Count = 1;
    menus.m_Items[0] = &menu;
    MenusRec part{{1, 1}, &menus};
    TDisk source;
    source.Rec()->m_Menus = &part;

    TDisk disk;
    disk.Assign(source.Rec());
    // Unhooks the local part before the source is destroyed. The checks that follow read the copy
    // alone.
    source.Rec()->m_Menus = nullptr;
    ASSERT_NE(disk.Menus(), nullptr);
    EXPECT_EQ(disk.Rec()->m_Menus, disk.Menus()->Rec());
    EXPECT_EQ(disk.Menus()->Option()->LoopAudio(), 1);
    TMenuList* list = disk.Menus()->MenuList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(disk.Menus()->Rec()->m_Menus, list->Rec());
    ASSERT_EQ(list->Count(), 1);
    ExpectLinked(*list);
    TMenu& copy = *list->Items(0);
    EXPECT_NE(copy.Rec(), &menu);
    EXPECT_EQ(copy.Rec()->m_Name[0], u'M');
    EXPECT_EQ(copy.Rec()->m_Loop, 1);
    EXPECT_EQ(copy.Rec()->m_Body.m_Kind, 1);
    ASSERT_EQ(copy.Buttons()->Count(), 1);
    ExpectLinked(*copy.Buttons());
    EXPECT_NE(copy.Buttons()->Items(0)->Rec(), &button);
    EXPECT_EQ(copy.Buttons()->Items(0)->Rec()->m_Y2, 0.4f);
    EXPECT_EQ(copy.Buttons()->Items(0)->Rec()->m_Type, 1);

    // Removes the list of menus but keeps the menus part itself, which is still used on the next
    // lines. The object and the record's pointer have to go together, or the record would point at
    // a freed list.
    disk.Menus()->RemoveMenus();
    EXPECT_EQ(disk.Menus()->Rec()->m_Menus, nullptr);
    EXPECT_EQ(disk.Menus()->MenuList(), nullptr);
}

TEST(TSetting, TextsAreCutToTheirFieldsAndBlocksReachTheRecord)
{
    TDisk disk;
    TSetting& setting = *disk.Setting();
    // A text that is too long is cut without an error: 80 units go in and 63 remain.
    setting.SetName(std::u16string(80, u'n'));
    EXPECT_EQ(setting.Name(), std::u16string(63, u'n'));
    setting.SetOutPath(u"/out/");
    EXPECT_EQ(setting.OutPath(), u"/out/");
    setting.SetImageFile(u"/out/image");
    EXPECT_EQ(FieldText(setting.Rec()->m_ImageFile), u"/out/image");

    // The blocks are returned by reference and lie over the record's own fields, so a plain
    // assignment to a member changes the record without a further call.
    setting.MovieVideo().Quality = 2;
    setting.MovieVideo().FrameRateA = 30;
    setting.MovieAudio().FourCC = 0x20434141;
    setting.MovieAudio().IsCBR = -1;
    EXPECT_EQ(setting.Rec()->m_Quality, 2);
    EXPECT_EQ(setting.Rec()->m_FrameRateA, 30);
    EXPECT_EQ(setting.Rec()->m_AudioFourCC, 0x20434141u);
    EXPECT_EQ(setting.Rec()->m_AudioIsCBR, -1);
    // Video and audio blocks each have a field of this name. Setting the audio one to -1 must
    // leave the video one at 0, which shows that the two blocks do not overlap.
    EXPECT_EQ(setting.Rec()->m_IsCBR, 0);
}

TEST(TSetting, OutputKindAndAspectAreCheckedByTheEngine)
{
    // The engine's check derives the menu size from the output settings: that it ran shows there.
    TDisk disk;
    // The later check means something only if the width starts at zero.
    ASSERT_EQ(disk.Rec()->m_Setting.m_MenuWidth, 0);
    disk.Setting()->SetOutFormat(0);
    EXPECT_GT(disk.Rec()->m_Setting.m_MenuWidth, 0);

    // A fresh project is needed because the first one already has its menu size, which would hide
    // whether the aspect setter runs the check too.
    TDisk other;
    other.Setting()->SetDefaultAspect(3);
    EXPECT_EQ(other.Setting()->DefaultAspect(), 3);
    EXPECT_GT(other.Rec()->m_Setting.m_MenuWidth, 0);
}

TEST(TSlide, NewAlbumAndItsThumbnail)
{
    TSlide slide;
    EXPECT_EQ(slide.Rec()->m_Body.m_Kind, 0);
    EXPECT_EQ(slide.MediaCount(), 0);
    EXPECT_EQ(slide.Mpeg()->Audio(), nullptr);
    EXPECT_EQ(slide.Mpeg()->TrackCount(), 0);
    EXPECT_EQ(slide.Mpeg()->Tracks(0), nullptr);

    ProjectTempPath = u"/project/Temp/";
    // Without a thumbnail name the path is empty, not the bare temporary folder.
    EXPECT_EQ(slide.ThumbnailPath(), u"");
    slide.SetThumbnail(u"album1.jpg");
    EXPECT_EQ(slide.ThumbnailPath(), u"/project/Temp/album1.jpg");
    slide.SetName(u"Trip");
    EXPECT_EQ(slide.Name(), u"Trip");

    // The audio part does not exist until the first track asks for it. Clear drops it again
    // together with the record's pointer, so the track pointer must not be used after that.
    TTrack* track = slide.Mpeg()->AddTrack();
    ASSERT_NE(slide.Mpeg()->Audio(), nullptr);
    EXPECT_EQ(slide.Rec()->m_Body.m_Audio, slide.Mpeg()->Audio()->Rec());
    EXPECT_EQ(slide.Mpeg()->Tracks(0), track);
    slide.Mpeg()->Clear();
    EXPECT_EQ(slide.Rec()->m_Body.m_Audio, nullptr);

    TMenu menu;
    EXPECT_EQ(menu.Rec()->m_Body.m_Kind, 1);
}

TEST(LoadDisk, AFileTheEngineCannotReadGivesNothing)
{
    TempFolder folder;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before LoadDisk reads it.
    std::ofstream(folder.root() + "/broken.pss") << "not a project";
    EXPECT_EQ(LoadDisk(folder.root() + "/broken.pss"), nullptr);
    EXPECT_EQ(LoadDisk(folder.root() + "/missing.pss"), nullptr);
}

// A file that cannot be opened leaves the open project as it was, in the model and in the engine: the engine's
// read of the file dropped its current project, and every later preview was refused ("Failed to check disk...")
// until another project was opened.
TEST(OpenDisk, AFailedOpenKeepsTheOpenProject)
{
    TempFolder folder;
    std::ofstream(folder.root() + "/broken.pss") << "not a project";
    std::filesystem::create_directories(folder.root() + "/folder.pss");
    // Three ways to fail: no such file, a file that is no project, and a directory carrying a
    // project's name.
    for (const char* name : {"missing.pss", "broken.pss", "folder.pss"}) {
        SCOPED_TRACE(name);
        CurrentDisk = TDisk::CreateIn(folder.path("open"));
        CurrentDisk->AddSlide()->SetName(u"Open");
        SetDisk(CurrentDisk->Rec());
        // Establishes that the engine accepts the project beforehand. Otherwise the same check
        // after the failed open would prove nothing.
        ASSERT_EQ(StartDisk(), 1) << "the open project checks before the failed open";
        TDisk* open = CurrentDisk.get();
        const std::u16string tempPath = ProjectTempPath;
        std::unique_ptr<TDisk> previous;
        EXPECT_FALSE(OpenDisk(folder.root() + "/" + name, previous));
        EXPECT_EQ(CurrentDisk.get(), open);
        EXPECT_EQ(ProjectTempPath, tempPath);
        EXPECT_EQ(previous, nullptr);
        EXPECT_EQ(StartDisk(), 1) << "the engine still works on the open project";
        // The engine lets go of the record first, then the model that holds it is freed.
        SetDisk(nullptr);
        CurrentDisk.reset();
    }
}

TEST(OpenDisk, TheOpenedProjectReplacesTheOpenOneWhichGoesToTheCaller)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.root() + "/Trip");
    const std::string file = folder.root() + "/Trip/Trip.pss";
    {
        std::unique_ptr<TDisk> saved = TDisk::CreateIn(folder.path("Trip"));
        saved->AddSlide()->SetName(u"Trip");
        ASSERT_EQ(SaveDiskToXmlFile(saved->Rec(), ToUtf16(file).c_str()), 1);
    }
    CurrentDisk = TDisk::CreateIn(folder.path("old"));
    TDisk* old = CurrentDisk.get();
    // Moves the global path away from both projects, so the check below can pass only if opening
    // the file set it.
    ProjectTempPath = u"/elsewhere/";

    // Receives the project that was open, so the caller decides how long it lives. After a failed
    // open it stays null.
    std::unique_ptr<TDisk> previous;
    ASSERT_TRUE(OpenDisk(file, previous));
    EXPECT_EQ(previous.get(), old);
    ASSERT_NE(CurrentDisk, nullptr);
    EXPECT_NE(CurrentDisk.get(), old);
    ASSERT_EQ(CurrentDisk->SlideCount(), 1);
    EXPECT_EQ(CurrentDisk->Slides(0)->Name(), u"Trip");
    EXPECT_EQ(ProjectTempPath, folder.path("Trip") + u"/Temp/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() + "/Trip/Temp"));
    // The engine works on the model's tree from now on.
    SetDisk(nullptr);
    CurrentDisk.reset();
}

TEST(SetProjectTempPath, TheEngineMakesTheFolder)
{
    TempFolder folder;
    // Neither "named" nor "temp" exists in the new folder, so both levels have to be created.
    SetProjectTempPath(folder.path("named/temp") + u"/");
    EXPECT_EQ(ProjectTempPath, folder.path("named/temp") + u"/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() + "/named/temp"));
}
