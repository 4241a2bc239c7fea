// The buttons of a DVD menu: their plane, range, command line and the spumux step's file handling, and the
// authoring shared memory they are drawn into.
#include <engine/tests/LogCapture.h>

#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/base/TextFields.h>
#include <engine/compose/MakerState.h>
#include <engine/output/MenuButtons.h>
#include <engine/output/ShareBuffer.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Format.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> s_waits;

void recordWait(DWORD milliseconds)
{
    s_waits.push_back(milliseconds);
}

TEST(MenuButtons, TwoButtonsDrawTheirEdgesAndShadowsIntoThePlane)
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 8;
    std::vector<BYTE> plane(kWidth * kHeight, 0);
    DrawButtonFrame(plane.data(), kWidth, {2, 2, 5, 4});
    DrawButtonFrame(plane.data(), kWidth, {9, 2, 13, 5});
    // 3 upper and left edge, 2 lower and right edge, 1 shadow, 0 inside and around.
    const char* const expected[kHeight] = {
        "0000000000000000", "0333331033333310", "0300021030000210", "0300021030000210",
        "0322221030000210", "0111111032222210", "0000000011111110", "0000000000000000",
    };
    for (int y = 0; y < kHeight; ++y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x)
            row += static_cast<char>('0' + plane[static_cast<size_t>(y * kWidth + x)]);
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

TEST(MenuButtons, TheRangeKeepsButtonsInsideTheMenu)
{
    struct Case {
        ButtonRect rect;
        bool inRange;
    };
    const Case cases[] = {
        {{2, 2, 6, 6}, true},          {{1, 2, 6, 6}, false},         {{2, 1, 6, 6}, false},
        {{2, 2, 5, 6}, false},         {{2, 2, 6, 5}, false},         {{700, 400, 716, 476}, true},
        {{700, 400, 717, 476}, false}, {{700, 400, 716, 477}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rect.m_X1 << "," << c.rect.m_Y1 << "," << c.rect.m_X2 << "," << c.rect.m_Y2);
        LogCapture log;
        EXPECT_EQ(MenuButtonInRange(c.rect, 720, 480), c.inRange ? TRUE : FALSE);
        EXPECT_EQ(log.lines().size(), c.inRange ? 0u : 1u);
    }
    LogCapture log;
    MenuButtonInRange({1, 2, 30, 40}, 720, 480);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Button out of range: x1=1, y1=2, x2=30, y2=40, MPEG width=720, height=480"}));
}

class MenuStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitDvdauthorShareMemory());
        m_disk = NewRec<DiskRec>();
        g_Project.m_Disk = m_disk;
        g_Project.m_Setting = &m_disk->m_Setting;
        m_menu = NewRec<MenuRec>();
        maker.m_pButtons = &m_menu->m_Buttons;
        g_MenuEncWidth = 720;
        g_MenuEncHeight = 480;
        CopyText(g_AppPath, u"/prog");
        s_waits.clear();
        SetSpuMuxWait(recordWait);
    }
    void TearDown() override
    {
        SetSpuMuxWait(nullptr);
        g_AppPath[0] = 0;
        maker.m_pButtons = nullptr;
        g_Project = ProjectBlock{};
        FreeRec(m_menu);
        FreeRec(m_disk);
        g_ButtonRectCount = 0;
        FreeDvdauthorShareMemory();
    }
    void addButton(float x1, float y1, float x2, float y2)
    {
        *AddItem(m_menu->m_Buttons) = ButtonRec{x1, y1, x2, y2, 0, 0};
    }

    TempFolder m_folder;
    DiskRec* m_disk = nullptr;
    MenuRec* m_menu = nullptr;
};

// PlayMode draws pictures 30 pixels inside each edge: a button at half the picture's width lies at
// 0.5 x 660 + 30 = 360, in the middle of the 720-pixel menu as the picture's middle is. A menu stream that can be
// neither moved nor copied fails after both waits.
TEST_F(MenuStep, PlayModeInsetsButtonsAndAStreamThatCannotBeMovedFailsAfterBothTries)
{
    m_disk->m_Setting.m_PlayMode = 1;
    addButton(0.5f, 0.25f, 0.75f, 0.5f);
    const std::u16string missing = m_folder.path("menu1.mpg");
    LogCapture log;
    EXPECT_FALSE(SlideSpuMux(missing.c_str()));
    ASSERT_EQ(g_ButtonRectCount, 1);
    EXPECT_EQ(g_ButtonRect[0].m_X1, 360);
    EXPECT_EQ(g_ButtonRect[0].m_Y1, 135);
    EXPECT_EQ(g_ButtonRect[0].m_X2, 525);
    EXPECT_EQ(g_ButtonRect[0].m_Y2, 240);
    EXPECT_EQ(s_waits, (std::vector<DWORD>{2000, 5000}));
    EXPECT_TRUE(log.has("FAILED(2) to move file : " + ToUtf8(missing) + ", Retry ..."));
    EXPECT_TRUE(log.has("FAILED(2) Retry, Copy ."));
    EXPECT_TRUE(log.has("FAILED(2) Copy the File ."));
    // The plane holds the button's upper left corner at (359, 134).
    EXPECT_EQ(g_pShareBuffer[kShareDataOffset + 134 * 720 + 359], 3);
}

TEST_F(MenuStep, AButtonOutOfRangeFailsTheStepBeforeAnythingRuns)
{
    addButton(0.1f, 0.1f, 0.2f, 0.2f);
    addButton(0.0f, 0.5f, 0.2f, 0.6f);
    const std::u16string menu = m_folder.write("menu1.mpg");
    LogCapture log;
    EXPECT_FALSE(SlideSpuMux(menu.c_str()));
    EXPECT_TRUE(log.has("Button out of range: x1=0, y1=240, x2=144, y2=288, MPEG width=720, height=480"));
    EXPECT_TRUE(std::filesystem::exists(ToUtf8(menu)));
    EXPECT_TRUE(s_waits.empty());
}

TEST_F(MenuStep, AMenuWithoutButtonsStartsNothing)
{
    const std::u16string menu = m_folder.write("menu1.mpg");
    LogCapture log;
    EXPECT_TRUE(SlideSpuMux(menu.c_str()));
    EXPECT_TRUE(log.has("No button !!!."));
    EXPECT_TRUE(std::filesystem::exists(ToUtf8(menu)));
    EXPECT_FALSE(std::filesystem::exists(ToUtf8(menu) + ".mpeg"));
}

// Each button's highlight takes its outline, a pixel around it, from an even line to an even line, since spumux
// shows a highlight only there: the first outline's rows 95 to 193 become 94 to 194, the second's 96 to 194 stay.
TEST_F(MenuStep, TheCommandLineWidensEachButtonByAPixelToEvenLines)
{
    g_ButtonRect[0] = {72, 96, 288, 192};
    g_ButtonRect[1] = {360, 97, 576, 193};
    g_ButtonRectCount = 2;
    // The engine's window, when an earlier test of the process made one, is the tool's report window.
    const std::string window = std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(g_hwndMain)));
    EXPECT_EQ(ToUtf8(SpuMuxCommandLine(u"/t/menu1.mpg.mpeg", u"/t/menu1.mpg")),
              "\"/prog/spumux2.exe\" -v 33620743 -W " + window +
                  " -P 1044 -u 1074 -t 30000 -w 720 -h 480 -i "
                  "\"/t/menu1.mpg.mpeg\" -o \"/t/menu1.mpg\" -x \"pictrelle_share_buffer." +
                  std::to_string(GetCurrentProcessId()) +
                  "\" -1 0 -2 64 -3 2089024 "
                  " -b 71*94-289*194 -b 359*96-577*194");
}

// Two runs at once (two projects, or the window and OutputDriver) each have a block of their own: another run's
// block, under the plain name or its own, is never the one this run maps, and that run ending (which removes its
// name) leaves the name this run gives its tools.
TEST(ShareBuffer, EachRunHasABlockOfItsOwn)
{
    const auto otherRun = [](const std::u16string& name) {
        HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            static_cast<DWORD>(kShareBufferBytes), name.c_str());
        EXPECT_NE(mapping, nullptr);
        BYTE* view = mapping ? static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
        EXPECT_NE(view, nullptr);
        if (view) {
            view[100] = 0x5A;
            UnmapViewOfFile(view);
        }
        return mapping;
    };
    const std::u16string own = ShareBufferName();
    EXPECT_EQ(ToUtf8(own), "pictrelle_share_buffer." + std::to_string(GetCurrentProcessId()));
    HANDLE plain = otherRun(kShareBufferName);
    HANDLE another = otherRun(FormatW(u"%ls.%u", kShareBufferName, GetCurrentProcessId() + 1));
    ASSERT_TRUE(InitDvdauthorShareMemory());
    EXPECT_EQ(g_pShareBuffer[100], 0);
    CloseHandle(plain);
    CloseHandle(another);

    // The name on the tools' command lines opens this run's block.
    g_pShareBuffer[200] = 7;
    HANDLE tool = OpenFileMappingW(FILE_MAP_WRITE, FALSE, own.c_str());
    ASSERT_NE(tool, nullptr) << GetLastError();
    BYTE* seen = static_cast<BYTE*>(MapViewOfFile(tool, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen[200], 7);
    EXPECT_EQ(seen[100], 0);
    UnmapViewOfFile(seen);
    CloseHandle(tool);
    FreeDvdauthorShareMemory();
}

TEST(ShareBuffer, ASecondInitKeepsTheContentAndTheBlockStartsWithThePalette)
{
    ASSERT_TRUE(InitDvdauthorShareMemory());
    BYTE* block = g_pShareBuffer;
    WriteButtonPalette();
    const BYTE expectedStart[8] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x60};
    EXPECT_EQ(std::vector<BYTE>(block, block + 8), std::vector<BYTE>(expectedStart, expectedStart + 8));
    EXPECT_EQ(block[44], 0xC8); // last entry 0xD0D4D0C8, low byte first
    EXPECT_EQ(block[47], 0xD0);
    block[100] = 42;
    ASSERT_TRUE(InitDvdauthorShareMemory());
    EXPECT_EQ(g_pShareBuffer, block);
    EXPECT_EQ(g_pShareBuffer[100], 42);
    EXPECT_TRUE(FreeDvdauthorShareMemory());
    EXPECT_EQ(g_pShareBuffer, nullptr);
    EXPECT_FALSE(FreeDvdauthorShareMemory());
    // Freed, the name goes: the next block starts empty.
    ASSERT_TRUE(InitDvdauthorShareMemory());
    EXPECT_EQ(g_pShareBuffer[100], 0);
    FreeDvdauthorShareMemory();
}

} // namespace
