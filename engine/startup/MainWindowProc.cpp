// The hidden window's class, creation and procedure.
#include <engine/startup/MainWindowProc.h>

#include <engine/base/JobState.h>
#include <engine/base/ProcessFacts.h>
#include <engine/graph/ClipGraphs.h>
#include <engine/graph/MainGraph.h>
#include <engine/output/DiscSteps.h>
#include <engine/output/OutputRun.h>
#include <outside/kxlog/KxLog.h>

#include <algorithm>

namespace {

constexpr WCHAR kClassName[] = u"Main Photo Windows Class";

PictrelleMessageProc s_guiProc = nullptr;

LRESULT toGui(UINT message, WPARAM wParam, LPARAM lParam)
{
    return s_guiProc ? s_guiProc(message, wParam, lParam) : 0;
}

void logToolLine()
{
    // The tool's text is text, never a format, and is read only within its area: a tool that leaves no NUL
    // must not make the engine read past the mapping.
    if (g_pShareBuffer)
        PRINTF("%.*s", static_cast<int>(kToolLogBytes), reinterpret_cast<const char*>(g_pShareBuffer + kToolLogOffset));
}

} // namespace

PictrelleMessageProc SetPictrelleMessageProc(PictrelleMessageProc proc)
{
    s_guiProc = proc;
    return proc;
}

BOOL InitInstance()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_NOCLOSE;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.hInstance = EngineModule();
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) {
        PRINTF("FAILED on RegisterClassEx(&wcex), FILE:%s, LINE:%d", __FILE__, __LINE__);
        return FALSE;
    }
    g_hwndMain = CreateWindowExW(0, kClassName, nullptr, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                 g_DisplayWidth, g_DisplayHeight, nullptr, nullptr, EngineModule(), nullptr);
    return g_hwndMain ? TRUE : FALSE;
}

LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CM_PLAY_END:
    case CM_JOB_MESSAGE:
    case CM_JOB_ADD_BEGIN:
    case CM_JOB_ADD:
    case CM_JOB_ADD_END:
    case CM_JOB_BEGIN:
    case CM_JOB_OK:
    case CM_JOB_FAIL:
    case CM_ERASE_DISC:
        return toGui(message, wParam, lParam);
    case CM_JOB_COMPLETE:
        // The run's thread still ends after it posted this: its thread-local clean-ups (Qt's font cache of the
        // captions it drew) must be over before the GUI hears the run is complete and may end the process.
        WaitForOutputRunEnd();
        return toGui(message, wParam, lParam);
    case CM_SET_PROGRESS:
        toGui(message, std::min<WPARAM>(wParam, 100), lParam);
        return g_JobState.m_bCancel ? 0 : 1;
    case CM_TOOL_LOG:
        logToolLine();
        return 0;
    case CM_VIDEOMAKER_EVENT:
        OnVideoMakerEvent(lParam);
        return 0;
    case CM_GRAPHNOTIFY:
        OnGraphNotify();
        return 0;
    case CM_AUDIO_PLAYER_GRAPHNOTIFY:
    case CM_VIDEO_PLAYER_GRAPHNOTIFY:
    case CM_SINGLE_PLAYER_GRAPHNOTIFY:
        return OnPlayerGraphNotify(message, lParam);
    case WM_COPYDATA:
        if (g_JobState.m_bCancel) {
            SetBurnEvent();
            return 0;
        }
        return OnBurnerReport(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_DESTROY:
        PRINTF("Destroy MAIN window .");
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
