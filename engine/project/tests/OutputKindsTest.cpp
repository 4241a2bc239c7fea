// What a project's output kind decides: disc or not, its menus, its names and the aspect it fits to.
#include <engine/project/OutputKinds.h>

#include <engine/records/ProjectRecordOps.h>

#include <gtest/gtest.h>

#include <string>

TEST(OutputKinds, FitToAspect)
{
    struct Case {
        const char* name;
        int out_format, aspect, own_width, own_height;
        bool force;
        int width, height, fitted_width, fitted_height;
    };
    const Case cases[] = {
        {"4:3, square box", 0, 2, 0, 0, false, 400, 400, 400, 300},
        {"4:3, wide box", 0, 2, 0, 0, false, 800, 400, 533, 400},
        {"16:9, tall box", 0, 3, 0, 0, false, 330, 400, 320, 180},
        {"forced 4:3", 0, 3, 0, 0, true, 400, 400, 400, 300},
        {"movie: its own size", 7, 3, 640, 360, false, 400, 400, 400, 225},
        {"movie without a size is left alone", 7, 2, 0, 0, false, 400, 400, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingRec setting{};
        setting.m_OutFormat = c.out_format;
        setting.m_DefaultAspect = c.aspect;
        setting.m_Width = c.own_width;
        setting.m_Height = c.own_height;
        int width = c.width;
        int height = c.height;
        FitToAspect(setting, width, height, c.force);
        EXPECT_EQ(width, c.fitted_width);
        EXPECT_EQ(height, c.fitted_height);
    }
}

TEST(OutputKinds, DiscsMenusAndNames)
{
    DiskRec* disk = NewRec<DiskRec>();
    SettingRec& setting = disk->m_Setting;
    EXPECT_EQ(std::u16string(FormatName(setting)), u"DVD");
    EXPECT_EQ(std::u16string(OutFormatName(9)), u"????");
    EXPECT_EQ(std::u16string(OutFormatName(10)), u"HD-DVD");
    EXPECT_FALSE(HasMenus(*disk));
    disk->m_Menus = NewRec<MenusRec>();
    AddItem(EnsureList(disk->m_Menus->m_Menus));
    EXPECT_TRUE(HasMenus(*disk));
    setting.m_NoMenu = 1;
    EXPECT_FALSE(HasMenus(*disk));
    setting.m_OutFormat = 5;
    EXPECT_FALSE(IsDisk(setting));
    EXPECT_EQ(std::u16string(FormatName(setting)), u"???");
    FreeRec(disk);
}
