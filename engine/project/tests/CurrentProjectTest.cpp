#include <engine/project/CurrentProject.h>

#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/ProjectFixtures.h>

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The GUI keeps its own tree: the engine makes it current but never frees it, while a tree the engine loaded
// itself is freed when the GUI's replaces it (the asan preset shows both).
TEST(CurrentProject, SetDiskNeverFreesTheCallersTree)
{
    TempFolder folder;
    DiskRec* gui = NewRec<DiskRec>();
    CopyText(gui->m_Setting.m_ProjectPath, folder.path());
    AddItem(gui->m_Slides);
    SetDisk(gui);
    EXPECT_EQ(g_Project.m_Disk, gui);
    EXPECT_FALSE(g_Project.m_Owned);
    EXPECT_EQ(FieldText(g_TempPath), folder.path("Temp") + u"/");
    EXPECT_TRUE(fs::is_directory(folder.root() + "/Temp"));

    const fs::path file = folder.root() + "/p.xml";
    ASSERT_EQ(SaveDiskToXmlFile(gui, ToUtf16(file.string()).c_str()), 1);
    DiskRec* loaded = LoadDiskFromXmlFile(ToUtf16(file.string()).c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(g_Project.m_Owned);
    EXPECT_EQ(gui->m_Slides.m_Count, 1u);
    // The GUI makes the tree it just read current: it stays alive and the engine's.
    SetDisk(loaded);
    EXPECT_EQ(g_Project.m_Disk, loaded);
    EXPECT_TRUE(g_Project.m_Owned);
    EXPECT_EQ(loaded->m_Slides.m_Count, 1u);

    SetDisk(gui);
    EXPECT_FALSE(g_Project.m_Owned);
    SetDisk(gui);
    EXPECT_EQ(gui->m_Slides.m_Count, 1u);
    ReleaseCurrentProject();
    EXPECT_EQ(gui->m_Slides.m_Count, 1u);
    FreeRec(gui);
}

TEST(CurrentProject, SetTempPathMakesTheFolder)
{
    TempFolder folder;
    const std::u16string temp = folder.path("a/b");
    SetTempPath(temp.c_str());
    EXPECT_EQ(FieldText(g_TempPath), temp + u"/");
    EXPECT_TRUE(fs::is_directory(folder.root() + "/a/b"));
    SetTempPath(nullptr);
    EXPECT_EQ(FieldText(g_TempPath), temp + u"/");
}
