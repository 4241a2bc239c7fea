// Engine start-up and shut-down.
#include <engine/startup/Startup.h>

#include <engine/base/EngineLog.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/graph/AudioTracks.h>
#include <engine/graph/ClipGraphs.h>
#include <engine/graph/MainGraph.h>
#include <engine/output/BurnerTools.h>
#include <engine/output/OutputRun.h>
#include <engine/output/ShareBuffer.h>
#include <engine/preview/ClipPlayer.h>
#include <engine/preview/EffectPreview.h>
#include <engine/project/BitmapBridge.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/FrameTime.h>
#include <engine/startup/CrashReport.h>
#include <engine/startup/FilterRegistration.h>
#include <engine/startup/LogHeader.h>
#include <engine/startup/MainWindowProc.h>
#include <outside/probewell/ProbeBlock.h>
#include <outside/quorrel/Quorrel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/com/Com.h>
#include <platform/win32/Display.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Exceptions.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/FileVersion.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Memory.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>

// Brings the engine up and takes it down by walking two tables of steps. InitPictrelle stops at
// the first start-up step that answers FALSE, while UnInitPictrelle walks its own table without
// asking how far start-up came. The steps hand their results on through globals: the program
// folder, the display size and the running probe in s_probe, which one step starts and the last
// one collects. Two kinds of failure do not come back as a return value: a missing language file
// and a refused probe result end the process on the spot.
TOVARI_FILE_VERSION("1.1.0.2");

namespace {

// Set by the first InitPictrelle whatever its outcome: start-up runs once.
int s_initialised = 0;
void* s_guiMainWindow = nullptr;
// The sink the engine's log replaced at start-up, put back at shut-down.
bool s_diagnosticsLogged = false;
DiagnosticSink s_previousDiagnosticSink;

constexpr DWORD kProbeBlockBytes = 0x10000;
// Clearing the start of the block is enough for its text to read as empty when the probe writes
// nothing, as printing stops at the first NUL.
constexpr size_t kProbeClearedBytes = 256;
// The display size when no display server tells it.
constexpr int kUnknownDisplayWidth = 1024;
constexpr int kUnknownDisplayHeight = 768;
constexpr int kMinimumDisplayWidth = 800;
constexpr int kMinimumDisplayHeight = 600;
constexpr SIZE_T kTooLittleMemoryMiB = 200;
constexpr SIZE_T kLittleFreeMemoryMiB = 64;

// Ends the process from inside start-up, so InitPictrelle does not get to return 0 and
// UnInitPictrelle is not called from here.
[[noreturn]] void endProcess()
{
    ExitProcess(0xFFFFFFFFu);
}

// Runs before the log is open, so a failure is shown in a box instead of logged. The box only
// informs: the process ends whichever button is pressed.
void loadLanguageFile()
{
    WCHAR file[MAX_PATH];
    _snwprintf(file, MAX_PATH, u"%ls/%ls", g_AppPath, kResLanguageFile);
    file[MAX_PATH - 1] = 0;
    if (LoadHintFile(file, kResLanguageRoot))
        return;
    WCHAR text[516];
    _snwprintf(text, std::size(text), u"Failed to load '%ls' ! \r\n or invalid format .", file);
    text[std::size(text) - 1] = 0;
    MessageBoxW(nullptr, text, nullptr, MB_YESNO | MB_ICONEXCLAMATION | MB_TOPMOST);
    endProcess();
}

// Must come after PrepareCrashReport, because the filter may run from here on and reads the paths
// and texts prepared there.
void installHandlers()
{
    std::set_new_handler(AllocFailedHandler);
    // malloc has no handler to call on Linux: the plain allocator's failures stay its callers' to check.
    SetErrorMode(0);
    SetUnhandledExceptionFilter(CrashFilter);
}

// FALSE only when the user declines to go on with too little memory in total; little free memory
// just brings a warning. With 150 MiB in total the user is asked, with 4096 in total and 40 free
// he is warned, and exactly 200 in total passes the first test.
BOOL checkMemory()
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    if ((status.dwTotalPhys >> 20) < kTooLittleMemoryMiB) {
        PRINTF("Too less memory, Can't RUN OK. ");
        return MessageBoxW(nullptr, g_hints[101], u"Warnning", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
    if ((status.dwAvailPhys >> 20) < kLittleFreeMemoryMiB) {
        PRINTF("Too less memory, Can't RUN OK. quit some application");
        MessageBoxW(nullptr, g_hints[102], u"Warnning", MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

// The probe's block, mapped for the length of the probe.
class ProbeBlock {
public:
    // The name is derived from this process's id, which keeps engines running side by side apart.
    // A failure is logged and leaves view() null, which is what the user of the block has to test.
    ProbeBlock()
    {
        m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kProbeBlockBytes,
                                       ProbeBlockName(GetCurrentProcessId()).c_str());
        if (!m_mapping) {
            PRINTF("FAILED(%d) to CreateFileMapping !", static_cast<int>(GetLastError()));
            return;
        }
        m_view = static_cast<char*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!m_view)
            PRINTF("FAILED(%d) to MapViewOfFile !", static_cast<int>(GetLastError()));
    }
    // Either member is still null when its step in the constructor failed, so a half-made block is
    // cleaned up as well.
    ~ProbeBlock()
    {
        if (m_view)
            UnmapViewOfFile(m_view);
        if (m_mapping)
            CloseHandle(m_mapping);
    }
    // A copy would unmap the view and close the handle a second time.
    ProbeBlock(const ProbeBlock&) = delete;
    ProbeBlock& operator=(const ProbeBlock&) = delete;

    char* view() const { return m_view; }

private:
    HANDLE m_mapping = nullptr;
    char* m_view = nullptr;
};

// The renderer probe while it runs: its block and its process. It is a program of its own, so it runs on the
// other core while start-up goes on: waited for at once, its 20 to 30 ms were the main thread's alone.
class RunningProbe {
public:
    // Starts the probe; started() is false when it could not be (the cause is logged).
    RunningProbe()
    {
        if (!m_block.view())
            return;
        // Done before the process is created, so that nothing the probe writes is wiped.
        std::memset(m_block.view(), 0, kProbeClearedBytes);
        WCHAR command[MAX_PATH];
        // The quotes keep a program folder with spaces in one piece, since CreateProcessW gets no
        // separate program name. It may also write to the command line, so this has to be an array
        // of our own.
        _snwprintf(command, MAX_PATH, u"\"%ls/Probewell.exe\"", g_AppPath);
        command[MAX_PATH - 1] = 0;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            PRINTF("FAILED(%d) to CreateProcess:%ls !!!", static_cast<int>(GetLastError()), command);
            return;
        }
        // Closing the thread handle does not stop the probe; the process handle is the one kept
        // for the wait.
        CloseHandle(process.hThread);
        m_process = process.hProcess;
    }
    // A start-up that stops before it asks for the outcome still waits for the probe and logs what it said.
    ~RunningProbe()
    {
        // finish() sets m_process to null, so a probe already collected is not waited for twice.
        if (m_process)
            finish();
    }
    RunningProbe(const RunningProbe&) = delete;
    RunningProbe& operator=(const RunningProbe&) = delete;

    bool started() const { return m_process != nullptr; }

    // Waits for the probe's end and logs its text; returns its exit code, 0xFFFFFFFF when that is unknown.
    DWORD finish()
    {
        DWORD exit_code = 0;
        // The wait has to come first: asked while the probe runs, GetExitCodeProcess would give
        // STILL_ACTIVE (259), which FinishDirectXProbe would take for a failure. Call this only
        // while started() is true.
        WaitForSingleObject(m_process, INFINITE);
        if (!GetExitCodeProcess(m_process, &exit_code)) {
            PRINTF("FAILED(%d) to GetExitCodeProcess", static_cast<int>(GetLastError()));
            // Not 0, so an unknown outcome counts as a failed probe.
            exit_code = 0xFFFFFFFFu;
        }
        CloseHandle(m_process);
        m_process = nullptr;
        // The probe's text is read as text and within the block, whatever the probe left there.
        PRINTF("%.*s", static_cast<int>(kProbeBlockBytes), m_block.view());
        return exit_code;
    }

private:
    // Members are destroyed after the destructor's body, so the block is still mapped when
    // finish() prints its text from there.
    ProbeBlock m_block;
    HANDLE m_process = nullptr;
};

// The probe from StartDirectXProbe to FinishDirectXProbe (or to a start-up that fails in between).
std::unique_ptr<RunningProbe> s_probe;

void readDisplayMode(const DISPLAY_DEVICEW& device)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) {
        PRINTF("Don't know the display mode: LAST ERROR = %d", static_cast<int>(GetLastError()));
        g_DisplayWidth = kUnknownDisplayWidth;
        g_DisplayHeight = kUnknownDisplayHeight;
        // Windows would measure the shell's window here; there is none.
        return;
    }
    PRINTF("Current display mode : %d*%d*%d", static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
           static_cast<int>(mode.dmBitsPerPel));
    g_DisplayWidth = static_cast<int>(mode.dmPelsWidth);
    g_DisplayHeight = static_cast<int>(mode.dmPelsHeight);
    // A display of 32 bits and at least 800 pixels across needs no change.
    if (mode.dmBitsPerPel == 32 && g_DisplayWidth >= kMinimumDisplayWidth)
        return;
    // The width alone decides, and both sizes are replaced as a pair: 640 by 480 becomes 800 by
    // 600. A 1920 by 1080 display with 16 bits keeps its size and gets here only for its colour
    // depth.
    if (g_DisplayWidth < kMinimumDisplayWidth) {
        g_DisplayWidth = kMinimumDisplayWidth;
        g_DisplayHeight = kMinimumDisplayHeight;
    }
    mode.dmBitsPerPel = 32;
    if (ChangeDisplaySettingsW(&mode, CDS_VIDEOPARAMETERS) != DISP_CHANGE_SUCCESSFUL)
        PRINTF("FAILED to Change Display Mode .");
}

} // namespace

namespace {

// Start-up and shut-down, in order.
struct StartupStep {
    const char* m_call;
    BOOL (*m_run)();
};
// The order matters. InitPictrelleHint sets the program folder the probe is started from and opens
// the log; InitGlobalVar finds the display size with which InitInstance creates the window. The
// probe is started early and collected last, so the steps in between run while it works.
constexpr StartupStep kStartupSteps[] = {
    {"InitPictrelleHint()", InitPictrelleHint},
    {"StartDirectXProbe()", StartDirectXProbe},
    {"InitGlobalVar()", InitGlobalVar},
    {"InitFunctions()", InitFunctions},
    {"InitGdiPlusFunctions()", InitGdiPlusFunctions},
    {"InitInstance()", InitInstance},
    {"InitFilter()", InitFilter},
    {"InitBurn()", InitBurn},
    {"InitEffect()", InitEffect},
    {"InitVideoPlayer()", InitVideoPlayer},
    {"InitPreviewEffect()", InitPreviewEffect},
    {"FinishDirectXProbe()", FinishDirectXProbe},
};

struct ShutdownStep {
    const char* m_call;
    void (*m_run)();
};
// The output run is waited for first, so its thread is over before the graphs and pictures are
// freed. The log closes late, after the steps that release the engine's parts.
constexpr ShutdownStep kShutdownSteps[] = {
    {"WaitForOutputRunEnd()", WaitForOutputRunEnd},
    {"FreeDvdauthorShareMemory()", [] { FreeDvdauthorShareMemory(); }},
    {"FreeAudioTools()", FreeAudioTools},
    {"FreeClipGraphs()", FreeClipGraphs},
    {"ReleaseMainGraph()", ReleaseMainGraph},
    {"FreePreviewPictures()", FreePreviewPictures},
    {"EndVideoPlayer()", EndVideoPlayer},
    {"CloseVideoPlayer()", CloseVideoPlayer},
    {"UnInitEffect()", UnInitEffect},
    {"g_para.UnInstanceAll()", [] { g_para.UnInstanceAll(); }},
    {"CloseBurnEvent()", CloseBurnEvent},
    {"UnInitGdiPlusFunctions()", UnInitGdiPlusFunctions},
    {"CloseEngineLog()", [] { CloseEngineLog(); }},
    {"ReleaseCurrentProject()", ReleaseCurrentProject},
};

} // namespace

// Returns 1 on success and 0 on failure. The flag is set before any work, so later calls return 1
// at once and only the first answer tells how start-up went.
int InitPictrelle()
{
    if (s_initialised)
        return 1;
    s_initialised = 1;
    s_previousDiagnosticSink = SetDiagnosticSink(LogDiagnostic);
    s_diagnosticsLogged = true;
    SetBitmapInterpolation(1);
    PLAYER_RATE_A = 10;
    PLAYER_RATE_B = 10000000;
    g_MotionSpan = 50;
    // Comes before the table, so that COM is ready for all its steps. A thread already initialised
    // in the same mode gives S_FALSE, which FAILED lets pass.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) {
        PRINTF("FAILED(hr=0x%x) in CoInitializeEx(NULL, COINIT_APARTMENTTHREADED), FILE:%s, LINE:%d",
               static_cast<unsigned>(hr), __FILE__, __LINE__);
        return 0;
    }
    for (const StartupStep& step : kStartupSteps) {
        if (step.m_run && !step.m_run()) {
            PRINTF("FAILED on %s, FILE:%s, LINE:%d", step.m_call, __FILE__, __LINE__);
            // Destroying the probe waits for its end and logs its text now, right after the failed
            // step.
            s_probe.reset();
            return 0;
        }
    }
    return 1;
}

void UnInitPictrelle()
{
    // One try covers the whole table: a step that throws ends the walk, but the diagnostic sink
    // below is still put back.
    try {
        for (const ShutdownStep& step : kShutdownSteps) {
            if (step.m_run)
                step.m_run();
        }
    } catch (...) {
        MessageBoxW(nullptr, u"Exception On Uninitance !!", nullptr, MB_OK);
    }
    if (s_diagnosticsLogged) {
        // Cleared so that a second shut-down does not install the sink that has been moved away.
        s_diagnosticsLogged = false;
        SetDiagnosticSink(std::move(s_previousDiagnosticSink));
    }
}

GlobalParam* GetGlobalParam()
{
    return &g_para;
}

void* SetMainWnd(void* window)
{
    s_guiMainWindow = window;
    return window;
}

// Each call leans on the ones before it: the language file is found through g_AppPath, the crash
// report needs the log folder, and the handlers need the prepared report. The header is written
// after that, so a crash while the machine is examined is already reported.
BOOL InitPictrelleHint()
{
    lstrcpynW(g_AppPath, ProgramFolder().c_str(), MAX_PATH);
    loadLanguageFile();
    if (!OpenEngineLog())
        return FALSE;
    PrepareCrashReport(EngineLogFolder());
    installHandlers();
    WriteLogHeader();
    return checkMemory();
}

// Answers TRUE even when the probe could not be started: s_probe then stays empty, and
// FinishDirectXProbe has nothing to judge.
BOOL StartDirectXProbe()
{
    auto probe = std::make_unique<RunningProbe>();
    if (probe->started())
        s_probe = std::move(probe);
    return TRUE;
}

BOOL FinishDirectXProbe()
{
    if (!s_probe)
        return TRUE;
    const DWORD exit_code = s_probe->finish();
    s_probe.reset();
    // An exit code of 0 skips the box. For any other code, an answer other than Yes ends the
    // process.
    if (exit_code != 0 &&
        MessageBoxW(nullptr, g_hints[103], nullptr, MB_YESNO | MB_ICONEXCLAMATION | MB_TOPMOST) != IDYES)
        endProcess();
    return TRUE;
}

BOOL InitGlobalVar()
{
    g_hHeap = GetProcessHeap();
    if (!g_hHeap) {
        PRINTF("FAILD(%d) to GetProcessHeap !!", static_cast<int>(GetLastError()));
        return TRUE;
    }
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    // Asks for adapter 0, the first one. Having none stops start-up, whereas an adapter with an
    // unknown mode only leads to the fallback size in readDisplayMode.
    if (!EnumDisplayDevicesW(nullptr, 0, &device, 0)) {
        PRINTF("FAILED on EnumDisplayDevices(NULL, 0, &DispDev, 0), LastError=%d, FILE:%s, LINE:%d",
               static_cast<int>(GetLastError()), __FILE__, __LINE__);
        return FALSE;
    }
    readDisplayMode(device);
    return TRUE;
}

BOOL InitFunctions()
{
    return TRUE;
}
