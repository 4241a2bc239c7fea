// The menu buttons of a DVD menu and the spumux step.
#include <engine/output/MenuButtons.h>

#include <engine/base/EngineLog.h>
#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/compose/MakerState.h>
#include <engine/output/AuthoredOutputs.h>
#include <engine/output/AuthoringTool.h>
#include <engine/output/ShareBuffer.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Time.h>

#include <cstring>

namespace {

// OutputJobHint looks the job text up by this number, so it must stay equal to kHintMenuButtons in
// OutputRun.cpp; a number without an entry there gives an empty text.
constexpr int kHintMenuButtons = 122;
// Pictures are drawn this far inside each edge when the settings' PlayMode is on.
constexpr int kPlayModeInset = 30;
constexpr DWORD kRetryWaitMs = 2000;
constexpr DWORD kCopyWaitMs = 5000;

constexpr int kSpuMuxVersion = 33620743;
constexpr int kToolTimeout = 30000;

void (*s_wait)(DWORD) = Sleep;

// There is no bounds check here: the caller must have passed the rectangle through
// MenuButtonInRange first. The casts come before the product so that the offset is computed in
// size_t.
void setPixel(BYTE* plane, int width, int x, int y, BYTE value)
{
    plane[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = value;
}

} // namespace

void SetSpuMuxWait(void (*wait)(DWORD milliseconds))
{
    s_wait = wait ? wait : Sleep;
}

BOOL MenuButtonInRange(const ButtonRect& rect, int width, int height)
{
    // The margins cover what is drawn and announced around the rectangle. The outline and shadow
    // reach from x1 - 1 to x2 + 1 and from y1 - 1 to y2 + 1, and SpuMuxCommandLine may move the
    // bottom down to y2 + 2. On a 576-line menu the largest y2 is 572, so the highlight ends at
    // 574 at most.
    if (rect.m_X1 >= 2 && rect.m_Y1 >= 2 && rect.m_X2 - rect.m_X1 >= 4 && rect.m_Y2 - rect.m_Y1 >= 4 &&
        rect.m_X2 <= width - 4 && rect.m_Y2 <= height - 4)
        return TRUE;
    PRINTF("Button out of range: x1=%d, y1=%d, x2=%d, y2=%d, MPEG width=%d, height=%d", rect.m_X1, rect.m_Y1, rect.m_X2,
           rect.m_Y2, width, height);
    return FALSE;
}

// x2 and y2 are the column and row of the lower right edge, not one past it. A rectangle 10,10 to
// 14,14 covers 7 x 7 pixels: 3 in row 9 and column 9, 0 from 10 to 13, 2 in row 14 and column 14,
// and the shadow in row 15 and column 15.
void DrawButtonFrame(BYTE* plane, int width, const ButtonRect& rect)
{
    const int x1 = rect.m_X1, y1 = rect.m_Y1, x2 = rect.m_X2, y2 = rect.m_Y2;
    for (int x = x1 - 1; x <= x2; ++x)
        setPixel(plane, width, x, y1 - 1, 3);
    setPixel(plane, width, x2 + 1, y1 - 1, 1);
    for (int y = y1; y < y2; ++y) {
        setPixel(plane, width, x1 - 1, y, 3);
        // The inside is written although the plane starts as zeros: where buttons overlap, the
        // later one erases the earlier one's lines beneath it.
        for (int x = x1; x < x2; ++x)
            setPixel(plane, width, x, y, 0);
        setPixel(plane, width, x2, y, 2);
        setPixel(plane, width, x2 + 1, y, 1);
    }
    setPixel(plane, width, x1 - 1, y2, 3);
    for (int x = x1; x <= x2; ++x)
        setPixel(plane, width, x, y2, 2);
    setPixel(plane, width, x2 + 1, y2, 1);
    for (int x = x1 - 1; x <= x2 + 1; ++x)
        setPixel(plane, width, x, y2 + 1, 1);
}

BOOL SlideSpuMux(const WCHAR* menu_file)
{
    SendJobMessage(OutputJobHint(kHintMenuButtons), menu_file);
    SendMessageW(g_hwndMain, CM_SET_PROGRESS, 0, 0);
    if (!g_pShareBuffer)
        return FALSE;
    BYTE* plane = g_pShareBuffer + kShareDataOffset;
    // The block serves each menu of the run in turn, so the outlines of the menu before would
    // otherwise show up in this one.
    std::memset(plane, 0, kShareDataBytes);

    const int width = g_MenuEncWidth;
    const int height = g_MenuEncHeight;
    // A menu frame's plane must fit the block's input area: 1920 x 1088, the largest frame, just does.
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * static_cast<size_t>(height) > kShareDataBytes) {
        PRINTF("Menu size %d x %d does not fit the button plane", width, height);
        return FALSE;
    }
    // With the inset, button positions scale to the smaller picture and then shift by its margin.
    // On a 720-pixel width, w is 660, so a position of 0.5 gives 330 + 30 = 360, still the centre,
    // and 0 and 1 give 30 and 690.
    const bool inset = g_Project.m_Disk && g_Project.m_Disk->m_Setting.m_PlayMode != 0;
    double w = width;
    double h = height;
    if (inset) {
        w -= 2 * kPlayModeInset;
        h -= 2 * kPlayModeInset;
    }
    // SpuMux and SpuMuxCommandLine read this count and the array behind it, so it restarts for
    // each menu. Buttons beyond kMaxButtonRects are left out without a failure.
    g_ButtonRectCount = 0;
    const ButtonList* buttons = maker.m_pButtons;
    const UINT count = buttons ? buttons->m_Count : 0;
    for (UINT i = 0; i < count && g_ButtonRectCount < kMaxButtonRects; ++i) {
        const ButtonRec& button = *buttons->m_Items[i];
        ButtonRect rect{static_cast<int>(button.m_X1 * w), static_cast<int>(button.m_Y1 * h),
                        static_cast<int>(button.m_X2 * w), static_cast<int>(button.m_Y2 * h)};
        if (inset) {
            rect.m_X1 += kPlayModeInset;
            rect.m_Y1 += kPlayModeInset;
            rect.m_X2 += kPlayModeInset;
            rect.m_Y2 += kPlayModeInset;
        }
        // The slot is filled before the check, but the count rises only after the drawing, so a
        // refused rectangle is never counted as stored.
        g_ButtonRect[g_ButtonRectCount] = rect;
        // A rectangle outside the range would reach past the plane's rows: the menu cannot be authored.
        if (!MenuButtonInRange(rect, width, height))
            return FALSE;
        DrawButtonFrame(plane, width, rect);
        ++g_ButtonRectCount;
    }
    if (!SpuMux(menu_file)) {
        PRINTF_FAILED_ON("SpuMux(szFileName)");
        return FALSE;
    }
    return TRUE;
}

// DeleteTempFiles builds the name through this function too, so a change here keeps the clean-up
// in step. "menu1.mpg" becomes "menu1.mpg.mpeg".
std::u16string SpuMuxInput(const WCHAR* menu_file)
{
    return FormatW(u"%ls.mpeg", menu_file);
}

std::u16string SpuMuxCommandLine(const WCHAR* input, const WCHAR* output)
{
    std::u16string command = FormatW(
        u"\"%ls/spumux2.exe\" -v %d -W %d -P %d -u %d -t %d -w %u -h %u -i \"%s\" -o \"%s\" -x \"%ls\" -1 "
        u"%d -2 %d -3 %d ",
        g_AppPath, kSpuMuxVersion, MainWindowNumber(), static_cast<int>(CM_SET_PROGRESS), static_cast<int>(CM_TOOL_LOG),
        kToolTimeout, static_cast<unsigned>(g_MenuEncWidth), static_cast<unsigned>(g_MenuEncHeight), input, output,
        ShareBufferName(), 0, static_cast<int>(kShareDataOffset), static_cast<int>(kToolLogOffset));
    for (int i = 0; i < g_ButtonRectCount; ++i) {
        const ButtonRect& rect = g_ButtonRect[i];
        // The highlight takes the outline and its shadow, a pixel around the rectangle. A subpicture's lines
        // alternate between the two fields, and a highlight that starts or ends on an odd line may not show
        // (spumux warns of each such button): its top goes up and its bottom down to the nearest even line. The
        // range leaves room for both (MenuButtonInRange).
        const int top = (rect.m_Y1 - 1) & ~1;
        // Adding 2 before clearing the low bit keeps the shadow row y2 + 1 covered: y2 = 200 and
        // y2 = 201 both give 202. For the top, y1 = 101 gives 100 and y1 = 100 gives 98.
        const int bottom = (rect.m_Y2 + 2) & ~1;
        command += FormatW(u" -b %u*%u-%u*%u", static_cast<unsigned>(rect.m_X1 - 1), static_cast<unsigned>(top),
                           static_cast<unsigned>(rect.m_X2 + 1), static_cast<unsigned>(bottom));
    }
    return command;
}

BOOL SpuMux(const WCHAR* menu_file)
{
    // The stream has not been moved yet, so a menu without buttons stays under the name the later
    // steps use.
    if (g_ButtonRectCount == 0) {
        PRINTF("No button !!!.");
        return TRUE;
    }
    const std::u16string input = SpuMuxInput(menu_file);
    // The tool writes its result under menu_file, so its input has to leave that name first. A
    // failed move is tried once more after a pause, and then replaced by a copy after a longer
    // one.
    if (!MoveFileExW(menu_file, input.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        PRINTF("FAILED(%d) to move file : %ls, Retry ...", static_cast<int>(GetLastError()), menu_file);
        s_wait(kRetryWaitMs);
        if (!MoveFileExW(menu_file, input.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            PRINTF("FAILED(%d) Retry, Copy .", static_cast<int>(GetLastError()));
            s_wait(kCopyWaitMs);
            DeleteFileW(input.c_str());
            if (!CopyFileW(menu_file, input.c_str(), FALSE)) {
                PRINTF("FAILED(%d) Copy the File .", static_cast<int>(GetLastError()));
                return FALSE;
            }
        }
        PRINTF("Retry is OK");
    }
    // A tool that did not start gives -1, so this one test covers that case and a failing exit
    // code.
    if (RunSpumux(SpuMuxCommandLine(input.c_str(), menu_file)) != 0)
        return FALSE;
    // spumux's exit code alone does not show that it wrote the stream.
    return MadeAsAsked(CheckMenuStream(std::u16string(menu_file))) ? TRUE : FALSE;
}

int RunSpumux(const std::u16string& command_line)
{
    const ToolRun run = RunAuthoringTool(command_line);
    if (!run.m_Started) {
        PRINTF("FAILED(%d) to CreateProcess:%ls !!!", static_cast<int>(run.m_StartError), command_line.c_str());
        return -1;
    }
    if (run.m_ExitCode != 0)
        PRINTF("FAILED to ececute spumux ... %d", run.m_ExitCode);
    return run.m_ExitCode;
}
