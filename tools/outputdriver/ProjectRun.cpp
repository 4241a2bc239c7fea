// A project's outputs made without the GUI (ProjectRun.h).
#include "ProjectRun.h"

#include "OutputReport.h"

#include <engine/Pictrelle.h>
#include <engine/base/EngineLog.h>
#include <engine/project/OutputKinds.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>
#include <tools/common/EngineLogCapture.h>
#include <tools/common/InterruptWatch.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// How long the message wait sleeps before it looks at Ctrl-C again.
constexpr DWORD kInterruptCheckMs = 100;

OutputReport s_report(stdout);

// Stops the engine when the run is over, whatever its outcome.
struct EngineSession {
    ~EngineSession() { UnInitPictrelle(); }
};

int reportMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return s_report.handle(message, wParam, lParam);
}

// The engine's log file of this run; empty before the engine made it.
std::string logFile()
{
    return EngineLogFolder().empty() ? std::string() : ToUtf8(EngineLogFolder()) + "/Log_0.log";
}

// Whether the machine hives, where the filter classes and the custom effects are registered, can be read. One that
// cannot leaves the engine without the filters a run builds its graph from, or without effects the project names;
// the registry has logged its file and the line it stopped at.
bool registryReadable()
{
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        const LSTATUS status = RegOpenKeyExW(root, u"Software", 0, KEY_READ, &key);
        if (status == ERROR_SUCCESS)
            RegCloseKey(key);
        if (status == ERROR_BADDB)
            return false;
    }
    return true;
}

// Delivers the engine's messages until the run has completed and its thread has ended; cancels the run on
// Ctrl-C.
void pumpUntilComplete(const OutputReport& report)
{
    bool cancelling = false;
    while (!report.complete() || g_JobState.m_bRunning.load()) {
        if (InterruptWatch::interrupted() && !cancelling) {
            cancelling = true;
            s_report.endProgress();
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

// Whether a file (a link included, whether or not it leads anywhere) is at `path`.
bool taken(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

int RunProject(const ToolDescription& tool, const std::string& project, bool overwrite, const std::string& movie)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(project, error))
        return Fail(tool, kExitMissing, "there is no project file '" + project + "'");
    EngineLogCapture capture;
    if (!InitPictrelle())
        return capture.fail(tool, kExitNoEngine, "the engine did not start", 0, logFile());
    EngineSession session;
    if (!registryReadable())
        return capture.fail(tool, kExitNoEngine, "the engine did not start: its registry cannot be read", 0, logFile());

    // What start-up logs (a custom effect without its registry key ...) says nothing about this project.
    const size_t projectLines = capture.lineCount();
    SetPictrelleMessageProc(reportMessage);
    DiskRec* disk = LoadDiskFromXmlFile(ToUtf16(project).c_str());
    if (!disk)
        return capture.fail(tool, kExitUnreadable, "'" + project + "' is not a readable project file", projectLines,
                            logFile());
    SetDisk(disk);
    WCHAR existing[MAX_PATH];
    if (!overwrite && FindFileToReplace(existing, MAX_PATH))
        return Fail(tool, kExitNotStarted,
                    "'" + ToUtf8(existing) +
                        "' is already there, and this run did not make it: --overwrite replaces it");
    if (!movie.empty()) {
        if (disk->m_Slides.m_Count != 1 || IsDisk(disk->m_Setting))
            return Fail(tool, kExitNotStarted,
                        "--movie takes the movie of a project of one album made as a movie file");
        if (!overwrite && taken(movie))
            return Fail(tool, kExitNotStarted,
                        "'" + movie + "' is already there, and this run did not make it: --overwrite replaces it");
    }
    std::string outputs;
    {
        InterruptWatch interrupt;
        if (!CreateDiskImage())
            return capture.fail(tool, kExitNotStarted, "the output run did not start", projectLines, logFile());
        // As the run took it: a relative output folder is the project file's folder's.
        outputs = ToUtf8(FieldText(disk->m_Setting.m_OutPath));
        pumpUntilComplete(s_report);
    }
    SetPictrelleMessageProc(nullptr);
    s_report.endProgress();

    if (s_report.cancelled())
        return Fail(tool, kExitCancelled, "cancelled; nothing unfinished is left under its final name");
    if (!s_report.succeeded()) {
        if (!s_report.begun())
            return capture.fail(tool, kExitNotStarted, "the output run ended before its first job", projectLines,
                                logFile());
        const std::string job = s_report.failedJob();
        return capture.fail(tool, kExitFailed, "the output run failed" + (job.empty() ? "" : " at " + job),
                            projectLines, logFile());
    }
    if (movie.empty()) {
        std::printf("Done: the outputs are in %s\n", outputs.c_str());
        return kExitDone;
    }
    // A rename within one file system: the movie is whole under its name or not there at all, and the script that
    // asks for it spends no process on moving it.
    const std::string made = ToUtf8(FieldText(disk->m_Slides.m_Items[0]->m_OutPut));
    std::filesystem::rename(made, movie, error);
    if (error)
        return Fail(tool, kExitFailed,
                    "the movie '" + made + "' cannot be moved to '" + movie + "': " + error.message());
    std::printf("Done: the movie is %s\n", movie.c_str());
    return kExitDone;
}
