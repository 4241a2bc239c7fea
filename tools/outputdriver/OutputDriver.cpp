// OutputDriver --project FILE: makes the outputs of a project (its movie files, or its disc streams and disc)
// without the GUI. It starts the engine from the program folder ($TOVARI_PROGRAM_DIR moves it), reads the
// project, runs the output and delivers the engine's messages on its main thread as the GUI does, printing
// the jobs, their progress and the result. Ctrl-C cancels the run (a second one ends the program at once).
// Exit codes: 0 every job done; 2 bad command line; 3 no such project file; 4 the project cannot be read;
// 5 the engine did not start; 6 the run did not start; 7 a job failed; 130 cancelled.
#include "OutputReport.h"

#include <engine/base/EngineLog.h>
#include <engine/base/JobState.h>
#include <engine/output/OutputRun.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/startup/MainWindowProc.h>
#include <engine/startup/Startup.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

enum ExitCode : int {
    kDone = 0,
    kUsage = 2,
    kNoProject = 3,
    kBadProject = 4,
    kNoEngine = 5,
    kNotStarted = 6,
    kFailed = 7,
    kCancelled = 130,
};

// How long the message wait sleeps before it looks at Ctrl-C again.
constexpr DWORD kInterruptCheckMs = 100;

std::atomic<bool> s_interrupted {false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int)
{
    s_interrupted = true;
    std::signal(SIGINT, SIG_DFL);
}

OutputReport s_report(stdout);

// Stops the engine when the run is over, whatever its outcome.
struct EngineSession {
    ~EngineSession() { UnInitPictrelle(); }
};

int reportMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return s_report.handle(message, wParam, lParam);
}

std::string logFile()
{
    return ToUtf8(EngineLogFolder()) + "/Log_0.log";
}

int fail(int code, const std::string& text)
{
    std::fprintf(stderr, "OutputDriver: %s\n", text.c_str());
    return code;
}

// Delivers the engine's messages until the run has completed and its thread has ended; cancels the run on
// Ctrl-C.
void pumpUntilComplete(const OutputReport& report)
{
    bool cancelling = false;
    while (!report.complete() || g_JobState.m_bRunning.load()) {
        if (s_interrupted.load() && !cancelling) {
            cancelling = true;
            std::printf("Cancelling the run...\n");
            std::fflush(stdout);
            CancelProgress();
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kInterruptCheckMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int run(const std::string& project)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(project, error))
        return fail(kNoProject, "there is no project file '" + project + "'");
    if (!InitPictrelle())
        return fail(kNoEngine, "the engine did not start; its log says why: " + logFile());
    EngineSession session;

    SetPictrelleMessageProc(reportMessage);
    DiskRec* disk = LoadDiskFromXmlFile(ToUtf16(project).c_str());
    if (!disk)
        return fail(kBadProject, "'" + project + "' is not a readable project file; the log says why: " + logFile());
    SetDisk(disk);
    const std::string outputs = ToUtf8(FieldText(disk->m_Setting.m_OutPath));

    std::signal(SIGINT, onInterrupt);
    if (!CreateDiskImage())
        return fail(kNotStarted, "the output run did not start; the log says why: " + logFile());
    pumpUntilComplete(s_report);
    std::signal(SIGINT, SIG_DFL);
    SetPictrelleMessageProc(nullptr);

    if (s_report.cancelled())
        return fail(kCancelled, "cancelled; nothing unfinished is left under its final name");
    if (!s_report.succeeded()) {
        std::string text = "the output run failed";
        for (const std::string& job : s_report.failedJobs())
            text += (job == s_report.failedJobs().front() ? " at: " : ", ") + job;
        return fail(kFailed, text + "; the log says why: " + logFile());
    }
    std::printf("Done: the outputs are in %s\n", outputs.c_str());
    return kDone;
}

void printUsage()
{
    std::fprintf(stderr, "usage: OutputDriver --project FILE\n"
                         "Makes the outputs of the project (its movie files, or its disc) as the program's output\n"
                         "window does, printing each job, its progress and the result. Ctrl-C cancels.\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--project") {
        printUsage();
        return kUsage;
    }
    return run(argv[2]);
}
