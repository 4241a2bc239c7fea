// The burner tools: the tool table, their command lines, their reports and the wait for an image or burn.
#include <engine/output/BurnerTools.h>

#include <engine/base/JobFailure.h>
#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/output/AuthoringTool.h>
#include <outside/kxlog/KxLog.h>
#include <outside/tools/BurnerProtocol.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {

struct BurnTool {
    const WCHAR* m_Path; // relative to the program folder
    const WCHAR* m_Label;
};
constexpr BurnTool kBurnTools[] = {
    {u"StarBurn/kx_burn.exe", u"Built-in"},
    {u"Nero/kxnero.exe", u"NERO"},
    {u"FoxBurner/KX_Burner.exe", u"FOX"},
};

constexpr size_t kCommandLineUnits = 1040;
constexpr size_t kCommandUnits = 520;
constexpr size_t kFolderUnits = MAX_PATH - 1;
constexpr size_t kDriveCount = 4;
constexpr int kFirstValidNeroVersion = 6;

// The drive list of the last "D" run, in report order, each name once. A name has a path's room: a pseudo-drive
// under a home folder is far longer than a device's name.
WCHAR DriveNameTable[kDriveCount][kBurnDriveNameUnits];
int s_driveCount = 0;
// Guards the drive table: reports write it on the GUI thread, a burn reads it on the disc-image thread.
std::mutex s_driveLock;

HANDLE s_burnEvent = nullptr;
// The process of the last drive list asked for, until a run has waited for it: its reports are all handled once
// it has ended, since each waits for its answer.
std::mutex s_listLock;
HANDLE s_listProcess = nullptr;
int s_neroMajorVersion = 0;
// Set once the Nero version and the drives were asked for after InitBurn.
std::atomic<bool> s_toolsAsked{false};

// The image or burn under way (disc-image thread): its operation, its tool's process and whether its tool
// reported success. The process is kept so a tool that ends without its end report cannot leave the run waiting.
std::atomic<int> s_watchedOperation{-1};
std::atomic<bool> s_watchedSucceeded{false};
HANDLE s_watchedProcess = nullptr;

const BurnTool* toolAt(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kBurnTools)) ? &kBurnTools[index] : nullptr;
}

// Starts a tool; with `process` its process handle is kept there, else closed at once.
BOOL startTool(const WCHAR* tool_path, const WCHAR* command, HANDLE* process)
{
    ResetEvent(s_burnEvent);
    const std::u16string line = FormatW(u"\"%ls/%ls\" %d %ls", g_AppPath, tool_path, MainWindowNumber(), command);
    if (line.size() >= kCommandLineUnits) {
        PRINTF("The burner command line is too long (%d characters): %ls", static_cast<int>(line.size()), line.c_str());
        NoteJobFailure("Cannot start the burner tool: its command line is longer than " +
                       std::to_string(kCommandLineUnits - 1) + " characters");
        return FALSE;
    }
    PRINTF("Command:%ls", line.c_str());
    std::u16string writable = line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEOFFFEEDBACK;
    startup.wShowWindow = 0; // SW_HIDE
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &started)) {
        const int error = static_cast<int>(GetLastError());
        PRINTF("FAILED[%d] to CreateProcess !!!", error);
        NoteJobFailure(
            ToUtf8(FormatW(u"Cannot start the burner tool '%ls/%ls': error %d", g_AppPath, tool_path, error)));
        return FALSE;
    }
    CloseHandle(started.hThread);
    if (process)
        *process = started.hProcess;
    else
        CloseHandle(started.hProcess);
    return TRUE;
}

// Starts the image or burn whose outcome the run waits for.
BOOL startWatched(int operation, const WCHAR* tool_path, const std::u16string& command)
{
    if (s_watchedProcess) {
        CloseHandle(s_watchedProcess);
        s_watchedProcess = nullptr;
    }
    s_watchedSucceeded = false;
    s_watchedOperation = operation;
    return startTool(tool_path, command.c_str(), &s_watchedProcess);
}

// A command with its arguments, or empty when it would not fit the tool's command (logged).
std::u16string command(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = VFormatW(format, args);
    va_end(args);
    if (text.size() >= kCommandUnits) {
        PRINTF("The burner command is too long (%d characters): %ls", static_cast<int>(text.size()), text.c_str());
        NoteJobFailure("Cannot start the burner tool: its command is longer than " + std::to_string(kCommandUnits - 1) +
                       " characters: " + ToUtf8(text));
        return {};
    }
    return text;
}

// The folder as the tools take it: at most 259 characters, without its final separator.
std::u16string toolFolder(const WCHAR* folder)
{
    std::u16string text(folder ? folder : u"");
    text.resize(std::min(text.size(), kFolderUnits));
    if (text.size() > 1 && (text.back() == u'/' || text.back() == u'\\'))
        text.pop_back();
    return text;
}

// The drive's name, copied while the table is locked; empty for an index outside the list.
std::u16string driveAt(int index)
{
    std::lock_guard lock(s_driveLock);
    if (index < 0 || index >= s_driveCount)
        return {};
    return DriveNameTable[index];
}

// The drives of the list, numbered as the project's Burn numbers them: "0 '/dev/sr0', 1 'stdio:/x.img'".
std::string listedDrives()
{
    std::lock_guard lock(s_driveLock);
    std::string text;
    for (int i = 0; i < s_driveCount; ++i)
        text += (i ? ", " : "") + std::to_string(i) + " '" + ToUtf8(DriveNameTable[i]) + "'";
    return text;
}

void clearDrives()
{
    std::lock_guard lock(s_driveLock);
    s_driveCount = 0;
    std::memset(DriveNameTable, 0, sizeof DriveNameTable);
}

void addDrive(std::string_view name)
{
    const std::u16string wide = ToUtf16(name);
    // A cut name would be another drive's, or none: the drive is left out, by name.
    if (wide.size() >= kBurnDriveNameUnits) {
        PRINTF("Drive name longer than %d characters left out: %.*s", static_cast<int>(kBurnDriveNameUnits - 1),
               static_cast<int>(name.size()), name.data());
        return;
    }
    std::lock_guard lock(s_driveLock);
    for (int i = 0; i < s_driveCount; ++i)
        if (wide == DriveNameTable[i])
            return;
    // The table keeps the first four drives.
    if (s_driveCount >= static_cast<int>(kDriveCount))
        return;
    std::copy(wide.begin(), wide.end(), DriveNameTable[s_driveCount]);
    DriveNameTable[s_driveCount][wide.size()] = 0;
    ++s_driveCount;
}

// The report's int32 values; a record shorter than `count` values has none.
class ReportValues {
public:
    ReportValues(const COPYDATASTRUCT& report, size_t count)
        : m_bytes(static_cast<const BYTE*>(report.lpData)), m_present(m_bytes && report.cbData >= count * sizeof(INT32))
    {
    }
    bool present() const { return m_present; }
    INT32 operator[](size_t index) const
    {
        INT32 value = 0;
        std::memcpy(&value, m_bytes + index * sizeof value, sizeof value);
        return value;
    }

private:
    const BYTE* m_bytes;
    bool m_present;
};

// The 8-bit text of a record, read within its size whether it ends with a NUL or not.
std::string_view reportText(const COPYDATASTRUCT& report)
{
    const char* text = static_cast<const char*>(report.lpData);
    if (!text)
        return {};
    return {text, strnlen(text, report.cbData)};
}

const char* operationLine(uintptr_t kind, INT32 operation)
{
    struct Line {
        uintptr_t m_kind;
        INT32 m_operation;
        const char* m_text;
    };
    static constexpr Line kLines[] = {
        {kBurnReportSuccess, kBurnOperationDriveList, "GetBurner Success"},
        {kBurnReportSuccess, kBurnOperationDiscInfo, "GetBurnerDiscInfo Success"},
        {kBurnReportSuccess, kBurnOperationIsoImage, "Create ISO Success"},
        {kBurnReportSuccess, kBurnOperationBurn, "Burn DVD/VCD/SVCD Success"},
        {kBurnReportFailure, kBurnOperationDriveList, "GetBurner Failed"},
        {kBurnReportFailure, kBurnOperationDiscInfo, "GetBurnerDiscInfo Failed"},
        {kBurnReportFailure, kBurnOperationIsoImage, "Create ISO file Failed"},
        {kBurnReportFailure, kBurnOperationBurn, "Burn DVD/VCD/SVCD Failed"},
        {kBurnReportStart, kBurnOperationDriveList, "Start GetBurner"},
        {kBurnReportStart, kBurnOperationDiscInfo, "Start GetBurnerDiscInfo"},
        {kBurnReportStart, kBurnOperationIsoImage, "Start Create ISO"},
        {kBurnReportStart, kBurnOperationBurn, "Start Burn DVD/VCD/SVCD"},
        {kBurnReportEnd, kBurnOperationDriveList, "End GetBurner"},
        {kBurnReportEnd, kBurnOperationDiscInfo, "End GetBurnerDiscInfo"},
        {kBurnReportEnd, kBurnOperationIsoImage, "End Create ISO"},
        {kBurnReportEnd, kBurnOperationBurn, "End Burn DVD/VCD/SVCD"},
        {kBurnReportEnd, kBurnOperationVersion, "End Get NERO Version"},
    };
    for (const Line& line : kLines)
        if (line.m_kind == kind && line.m_operation == operation)
            return line.m_text;
    return nullptr;
}

// The version's success report: the application's and Nero's versions.
LRESULT onVersion(const COPYDATASTRUCT& report)
{
    const ReportValues version(report, kBurnVersionValues);
    if (!version.present())
        return 1;
    PRINTF("Application version: %d.%d.%d.%d, Nero version: %d.%d.%d.%d", version[1], version[2], version[3],
           version[4], version[5], version[6], version[7], version[8]);
    s_neroMajorVersion = version[5];
    return 1;
}

// The reports whose first value is an operation: the operation's line, then what the kind does.
LRESULT onOperation(const COPYDATASTRUCT& report)
{
    const ReportValues values(report, 1);
    if (!values.present())
        return 1;
    const INT32 operation = values[0];
    if (report.dwData == kBurnReportSuccess && operation == kBurnOperationVersion)
        return onVersion(report);
    if (const char* line = operationLine(report.dwData, operation))
        PRINTF("%s", line);
    switch (report.dwData) {
    case kBurnReportSuccess:
    case kBurnReportFailure:
        if (operation == s_watchedOperation)
            s_watchedSucceeded = report.dwData == kBurnReportSuccess;
        break;
    case kBurnReportStart:
        // A new drive list replaces the old one.
        if (operation == kBurnOperationDriveList)
            clearDrives();
        break;
    case kBurnReportEnd:
        if (operation == kBurnOperationIsoImage || operation == kBurnOperationBurn)
            SetBurnEvent();
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

const WCHAR* GetBurnToolLabel(int index)
{
    const BurnTool* tool = toolAt(index);
    return tool ? tool->m_Label : u"???";
}

BOOL InitBurn()
{
    s_burnEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!s_burnEvent) {
        PRINTF("Failed to CreateEvent");
        return FALSE;
    }
    s_toolsAsked.store(false);
    return TRUE;
}

void AskBurnerToolsOnce()
{
    if (s_toolsAsked.exchange(true))
        return;
    QueryNeroVersion();
    QueryBurnDrives();
}

void QueryNeroVersion()
{
    StartBurnTool(kBurnTools[kBurnToolNero].m_Path, u"V");
}

void QueryBurnDrives()
{
    HANDLE process = nullptr;
    if (!startTool(kBurnTools[kBurnToolStarBurn].m_Path, u"D", &process))
        return;
    std::lock_guard lock(s_listLock);
    if (s_listProcess)
        CloseHandle(s_listProcess);
    s_listProcess = process;
}

void WaitForBurnDrives()
{
    AskBurnerToolsOnce();
    HANDLE process = nullptr;
    {
        std::lock_guard lock(s_listLock);
        std::swap(process, s_listProcess);
    }
    if (!process)
        return;
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}

std::string BurnDriveProblem(int index)
{
    if (!driveAt(index).empty())
        return {};
    const std::string drives = listedDrives();
    if (drives.empty())
        return "no drive was found: the burner tool lists none, and TOVARI_BURN_DRIVES names none";
    return "the project's Burn " + std::to_string(index) + " names no drive; the drives found are " + drives;
}

BOOL StartBurnTool(const WCHAR* tool_path, const WCHAR* command)
{
    return startTool(tool_path, command, nullptr);
}

BOOL CreateIsoImage(const WCHAR* folder, const WCHAR* iso_file, const WCHAR* volume)
{
    const std::u16string text = command(u"I \"%ls\" \"%ls\" \"%ls\"", iso_file, toolFolder(folder).c_str(), volume);
    return !text.empty() && startWatched(kBurnOperationIsoImage, kBurnTools[kBurnToolStarBurn].m_Path, text);
}

BOOL BurnDisc(int drive, const WCHAR* folder, int burner, const WCHAR* volume)
{
    const std::u16string name = driveAt(drive);
    if (name.empty()) {
        NoteJobFailure("Cannot burn the disc: " + BurnDriveProblem(drive));
        return FALSE;
    }
    if (burner != kBurnToolStarBurn && burner != kBurnToolNero) {
        PRINTF("No burner tool for Burner %d", burner);
        NoteJobFailure("Cannot burn the disc: there is no burner tool for Burner " + std::to_string(burner) +
                       " (0 is the built-in tool, 1 Nero's)");
        return FALSE;
    }
    const std::u16string text = command(u"B \"%ls\" \"%ls\" \"%ls\"", name.c_str(), toolFolder(folder).c_str(), volume);
    return !text.empty() && startWatched(kBurnOperationBurn, kBurnTools[burner].m_Path, text);
}

BOOL BurnVcdDisc(int drive, const WCHAR* cue_file)
{
    const std::u16string name = driveAt(drive);
    if (name.empty()) {
        NoteJobFailure("Cannot burn the disc: " + BurnDriveProblem(drive));
        return FALSE;
    }
    const std::u16string text = command(u"B \"%ls\" \"%ls\"", name.c_str(), cue_file);
    return !text.empty() && startWatched(kBurnOperationBurn, kBurnTools[kBurnToolFox].m_Path, text);
}

BOOL WaitBurn()
{
    const HANDLE handles[] = {s_burnEvent, s_watchedProcess};
    const DWORD count = s_watchedProcess ? 2 : 1;
    const DWORD result = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
    if (result == WAIT_OBJECT_0)
        return TRUE;
    if (result == WAIT_OBJECT_0 + 1) {
        // The end report is answered before the tool can end, so the event is set by now if it came.
        if (WaitForSingleObject(s_burnEvent, 0) == WAIT_OBJECT_0)
            return TRUE;
        DWORD exit_code = 0;
        GetExitCodeProcess(s_watchedProcess, &exit_code);
        PRINTF("The burner tool ended (exit code %d) without its end report", static_cast<int>(exit_code));
        NoteJobFailure("Cannot tell whether the burner tool succeeded: it ended (exit code " +
                       std::to_string(exit_code) + ") without its end report");
        return FALSE;
    }
    if (result == WAIT_TIMEOUT)
        PRINTF("TIMEOUT !! Wait Burn");
    else
        PRINTF("FAILED(%d) to WaitBurn", static_cast<int>(GetLastError()));
    return FALSE;
}

BOOL BurnOperationSucceeded()
{
    return s_watchedSucceeded ? TRUE : FALSE;
}

LRESULT OnBurnerReport(const COPYDATASTRUCT* report)
{
    if (!report)
        return 1;
    switch (report->dwData) {
    case kBurnReportText: {
        const std::string_view text = reportText(*report);
        if (!text.empty())
            PRINTF("%.*s", static_cast<int>(text.size()), text.data());
        return 1;
    }
    case kBurnReportReason: {
        // The tool's own words on why its operation fails: what the failed job says to the user.
        const std::string_view reason = reportText(*report);
        if (!reason.empty()) {
            PRINTF("%.*s", static_cast<int>(reason.size()), reason.data());
            NoteJobFailure(std::string(reason));
        }
        return 1;
    }
    case kBurnReportDriveName: {
        const std::string_view name = reportText(*report);
        if (!name.empty())
            addDrive(name);
        return 1;
    }
    case kBurnReportPercent: {
        const ReportValues percent(*report, 1);
        if (!percent.present())
            return 1;
        return SendMessageW(g_hwndMain, CM_SET_PROGRESS, static_cast<WPARAM>(std::max(percent[0], 0)), 0);
    }
    case kBurnReportEraseStart:
        PRINTF("Start Erase");
        return SendMessageW(g_hwndMain, CM_ERASE_DISC, 1, 0);
    case kBurnReportEraseEnd:
        PRINTF("End Erase");
        return SendMessageW(g_hwndMain, CM_ERASE_DISC, 0, 0);
    case kBurnReportSuccess:
    case kBurnReportFailure:
    case kBurnReportStart:
    case kBurnReportEnd:
        return onOperation(*report);
    default:
        return 1;
    }
}

void SetBurnEvent()
{
    SetEvent(s_burnEvent);
}

void CloseBurnEvent()
{
    if (s_burnEvent) {
        CloseHandle(s_burnEvent);
        s_burnEvent = nullptr;
    }
    if (s_watchedProcess) {
        CloseHandle(s_watchedProcess);
        s_watchedProcess = nullptr;
    }
    std::lock_guard lock(s_listLock);
    if (s_listProcess) {
        CloseHandle(s_listProcess);
        s_listProcess = nullptr;
    }
}

int NeroIsVaild()
{
    AskBurnerToolsOnce();
    return s_neroMajorVersion >= kFirstValidNeroVersion ? 1 : 0;
}

const WCHAR* GetBurnDriveName(int index)
{
    AskBurnerToolsOnce();
    std::lock_guard lock(s_driveLock);
    if (index < 0 || index >= s_driveCount)
        return nullptr;
    return DriveNameTable[index];
}

int GetDiskInfo(int index)
{
    AskBurnerToolsOnce();
    const std::u16string name = driveAt(index);
    if (name.empty())
        return 0;
    const std::u16string text = command(u"C \"%ls\"", name.c_str());
    return !text.empty() && StartBurnTool(kBurnTools[kBurnToolStarBurn].m_Path, text.c_str()) ? 1 : 0;
}
