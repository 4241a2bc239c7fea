/*
 * Checks how an album is selected and looked up in the current project, using a small project
 * built in memory. The fixture makes that project current, and the calls under test find it
 * through that global setting rather than through a parameter. Selection is judged by the pointers
 * and indexes it leaves in the shared maker state, look-ups by what they write through their
 * out-pointers. Refusals must return 0 and log exactly the expected line, or none where the case
 * says so.
 */
#include <engine/compose/AlbumSelection.h>

#include <engine/compose/MakerState.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/LogCapture.h>

#include <gtest/gtest.h>

namespace {

// Two slides (the second with four media items, two grounds, three frames and a caption) and one menu.
class AlbumSelectionTest : public ::testing::Test {
protected:
    AlbumSelectionTest()
    {
        m_disk = NewRec<DiskRec>();
        // The first slide stays empty; the checks use index 1, so a look-up that ignored its index
        // would return the wrong record.
        AddItem(m_disk->m_Slides);
        SlideRec* slide = AddItem(m_disk->m_Slides);
        for (int i = 0; i < 4; ++i)
            AddItem(slide->m_Body.m_Video.m_Media);
        GroundList& grounds = EnsureList(slide->m_Body.m_Video.m_Grounds);
        AddItem(grounds);
        AddItem(grounds);
        FrameList& frames = EnsureList(slide->m_Body.m_Video.m_Frames);
        for (int i = 0; i < 3; ++i)
            AddItem(frames);
        AddItem(EnsureList(slide->m_Body.m_Texts));
        // Two levels are created here: the disk's menus record, then the menu list inside it. Both
        // are pointers that the refusal test relies on being able to take away.
        MenuRec* menu = AddItem(EnsureList(EnsureList(m_disk->m_Menus).m_Menus));
        AddItem(menu->m_Body.m_Video.m_Media);
        AddItem(menu->m_Buttons);
        SetDisk(m_disk);
    }
    ~AlbumSelectionTest() override
    {
        // The project is withdrawn before it is freed, so the current project never points at
        // released records.
        SetDisk(nullptr);
        FreeRec(m_disk);
    }

    DiskRec* m_disk;
};

} // namespace

TEST_F(AlbumSelectionTest, SelectingResetsTheStreamStateToTheAlbum)
{
    // Stale values are planted first, so the 0 and 1 expected below can only come from the reset.
    maker.m_TextIndex = 5;
    maker.m_NextGround = 7;
    ASSERT_EQ(SlelectMpeg(0, 1), 1);
    SlideRec* slide = m_disk->m_Slides.m_Items[1];
    const MediaList& media = slide->m_Body.m_Video.m_Media;
    EXPECT_EQ(maker.m_Type, 0);
    EXPECT_EQ(maker.m_pSlide, slide);
    EXPECT_EQ(maker.m_pMpeg, &slide->m_Body);
    EXPECT_EQ(maker.m_pButtons, nullptr);
    // Four media items fill the three slots with items 0, 1 and 2; item 3 has no slot yet.
    EXPECT_EQ(maker.m_CurrentMedia, media.m_Items[0]);
    EXPECT_EQ(maker.m_TransitMedia, media.m_Items[1]);
    EXPECT_EQ(maker.m_ReadyMedia, media.m_Items[2]);
    EXPECT_EQ(maker.m_CurrentFrame, slide->m_Body.m_Video.m_Frames->m_Items[0]);
    EXPECT_EQ(maker.m_NextFrame, slide->m_Body.m_Video.m_Frames->m_Items[1]);
    EXPECT_EQ(maker.m_pGroundList, slide->m_Body.m_Video.m_Grounds);
    EXPECT_EQ(maker.m_NextGround, 1);
    EXPECT_EQ(maker.m_NextGroundFrame, 0);
    EXPECT_EQ(maker.m_TextIndex, 0);

    // Selected straight after the slide, with nothing cleared in between: the menu has one media
    // item and no frame list, so the slots the slide had filled must go back to null.
    ASSERT_EQ(SlelectMpeg(1, 0), 1);
    MenuRec* menu = m_disk->m_Menus->m_Menus->m_Items[0];
    EXPECT_EQ(maker.m_Type, 1);
    EXPECT_EQ(maker.m_pMenus, m_disk->m_Menus);
    EXPECT_EQ(maker.m_pMpeg, &menu->m_Body);
    EXPECT_EQ(maker.m_pButtons, &menu->m_Buttons);
    EXPECT_EQ(maker.m_CurrentMedia, menu->m_Body.m_Video.m_Media.m_Items[0]);
    EXPECT_EQ(maker.m_TransitMedia, nullptr);
    EXPECT_EQ(maker.m_ReadyMedia, nullptr);
    EXPECT_EQ(maker.m_CurrentFrame, nullptr);
    EXPECT_EQ(maker.m_NextFrame, nullptr);
}

TEST_F(AlbumSelectionTest, SelectionOutOfRangeIsLoggedAndRefused)
{
    // Index 2 is one past the last of the two slides, and index 1 one past the only menu. Type 2
    // is refused here without a line, although GetMpegInfoFormDisk accepts it as a menu.
    struct Case {
        const char* name;
        int type;
        int index;
        const char* line; // nullptr: no line
    };
    const Case kCases[] = {
        {"slide count", 0, 2, "Slide(2) out of range"},
        {"negative slide", 0, -1, "Slide(-1) out of range"},
        {"menu count", 1, 1, "Menu(1) out of range"},
        {"type 2", 2, 0, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(SlelectMpeg(c.type, c.index), 0);
        if (c.line)
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(AlbumSelectionTest, LookUpsFindTheAlbumAndItsItems)
{
    OptionRec* holder = nullptr;
    MpegRec* mpeg = nullptr;
    ASSERT_EQ(GetMpegInfoFormDisk(0, &holder, 1, &mpeg), 1);
    // For a slide the holder is that slide's own option record; for a menu, below, it is the one
    // of the whole menus record.
    EXPECT_EQ(holder, &m_disk->m_Slides.m_Items[1]->m_Option);
    EXPECT_EQ(mpeg, &m_disk->m_Slides.m_Items[1]->m_Body);
    ASSERT_EQ(GetMpegInfoFormDisk(2, &holder, 0, &mpeg), 1);
    EXPECT_EQ(holder, &m_disk->m_Menus->m_Option);
    EXPECT_EQ(mpeg, &m_disk->m_Menus->m_Menus->m_Items[0]->m_Body);

    MediaRec* media = nullptr;
    // The item index comes before the album index: this asks for item 3 of slide 1. mpeg still
    // points at the menu's body from the look-up above, so the last check shows that it was
    // overwritten.
    ASSERT_EQ(GetMediaFromDisk(0, &mpeg, 3, 1, &media), 1);
    EXPECT_EQ(media, m_disk->m_Slides.m_Items[1]->m_Body.m_Video.m_Media.m_Items[3]);
    EXPECT_EQ(mpeg, &m_disk->m_Slides.m_Items[1]->m_Body);
}

TEST_F(AlbumSelectionTest, RefusedLookUpsSayWhy)
{
    struct Case {
        const char* name;
        int type;
        int index;
        // The value -2 picks the function to call, which leaves -1 free as a real negative item
        // index.
        int iMedia; // -2: GetMpegInfoFormDisk
        const char* line;
    };
    const Case kCases[] = {
        {"type above 2", 3, 0, -2, "Invalid parameter, Type=3, index=0"},
        {"negative index", 0, -1, -2, "Invalid parameter, Type=0, index=-1"},
        {"slide", 0, 2, -2, "Slide(2) out of range"},
        {"menu", 1, 1, -2, "Menu(1) out of range"},
        {"negative item", 0, 0, -1, "Invalid parameter, Type=0, index=0, iMedia=-1"},
        {"slide item", 0, 1, 4, "ERROR Media Index"},
        {"menu item", 1, 0, 1, "ERROR Media Index In MENU:1"},
        {"media slide", 0, 5, 0, "Slide(5) out of range"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The pointers start null, and mpeg must still be null afterwards, even for item 4 of
        // slide 1, where the album exists and only the item is out of range.
        MpegRec* mpeg = nullptr;
        MediaRec* media = nullptr;
        OptionRec* holder = nullptr;
        const int result = c.iMedia == -2 ? GetMpegInfoFormDisk(c.type, &holder, c.index, &mpeg)
                                          : GetMediaFromDisk(c.type, &mpeg, c.iMedia, c.index, &media);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(mpeg, nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }

    // The menus record is only detached, and put back below, so the fixture's destructor frees the
    // complete project.
    MenusRec* menus = m_disk->m_Menus;
    m_disk->m_Menus = nullptr;
    LogCapture log;
    EXPECT_EQ(GetMpegInfoFormDisk(1, nullptr, 0, nullptr), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"No MENU !!"});
    m_disk->m_Menus = menus;

    // m_disk still owns the records; only the current project is unset. The log is then cleared,
    // so the earlier menu line does not count in the last comparison.
    SetDisk(nullptr);
    log.clear();
    EXPECT_EQ(GetMediaFromDisk(0, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"No DISK !!"});
}
