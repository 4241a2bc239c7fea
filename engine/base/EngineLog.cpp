// Opening, rotating and closing the engine log, and the engine's own ways to write to it.
#include <engine/base/EngineLog.h>

#include <engine/base/AccessRights.h>
#include <engine/base/CreatePath.h>
#include <engine/base/JobFailure.h>
#include <engine/base/ProcessFacts.h>
#include <platform/win32/Files.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Memory.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>
#include <platform/win32/Time.h>

#include <new>
#include <vector>

namespace {

constexpr int kKeptLogs = 10;
// Every right on a file or folder; what every user really gets is decided by AddAccessRights.
constexpr DWORD kAllFileAccess = 0x1FFFFF;

std::u16string s_logFolder;

std::u16string logFile(const std::u16string& folder, int number)
{
    return FormatW(u"%ls/Log_%d.log", folder.c_str(), number);
}

// Makes `folder` and rotates its logs; the new Log_0.log's handle, or INVALID_HANDLE_VALUE.
HANDLE createLogIn(const std::u16string& folder)
{
    WCHAR created[MAX_PATH];
    lstrcpynW(created, folder.c_str(), MAX_PATH);
    if (!CreatePath(created))
        return INVALID_HANDLE_VALUE;
    DeleteFileW(logFile(folder, kKeptLogs - 1).c_str());
    for (int number = kKeptLogs - 2; number >= 0; --number) {
        const std::u16string older = logFile(folder, number);
        if (PathFileExistsW(older.c_str()))
            MoveFileW(older.c_str(), logFile(folder, number + 1).c_str());
    }
    // When a rename failed, the old file goes here.
    const std::u16string current = logFile(folder, 0);
    DeleteFileW(current.c_str());
    return CreateFileW(current.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

} // namespace

void LogMessage(const char* text)
{
    if (text)
        PRINTF("%s", text);
}

void LogMessageV(const char* prefix, const char* format, va_list args)
{
    const std::string message = VFormatA(format, args);
    const std::string lead = prefix ? prefix : "";
    const bool separated = lead.empty() || lead.back() == ' ' || lead.back() == '\t';
    PRINTF("%s%s%s", lead.c_str(), separated ? "" : " ", message.c_str());
}

BOOL OpenEngineLog()
{
    // An installed copy cannot write into its program folder; the user's folder then holds the log. A folder
    // that refuses the log (a file named "log" in the way, a full disk) also sends it to the next one.
    std::vector<std::u16string> folders{path::Join(WritableProgramFolder(), u"log")};
    const std::u16string userFolder = path::Join(UserFolder(), u"log");
    if (!path::Equal(userFolder, folders.front()))
        folders.push_back(userFolder);
    for (const std::u16string& folder : folders) {
        const HANDLE file = createLogIn(folder);
        if (file == INVALID_HANDLE_VALUE || !file)
            continue;
        g_handle_log_file_enc_mgr = file;
        g_dowrd_tick_start_enc_mgr = timeGetTime();
        s_logFolder = folder;
        // Granted once the log is open, so what the grant has to say goes into the log, not onto the terminal.
        AddAccessRights(folder.c_str(), u"Everyone", kAllFileAccess);
        return TRUE;
    }
    WCHAR text[MAX_PATH + 128];
    _snwprintf(text, std::size(text),
               u"Create log file Failed ! \n you can't run this program on readonly disk .\nThe log files location in "
               u":%ls\r\n",
               logFile(folders.front(), 0).substr(0, MAX_PATH).c_str());
    text[std::size(text) - 1] = 0;
    MessageBoxW(nullptr, text, nullptr, MB_ICONHAND);
    return FALSE;
}

BOOL CloseEngineLog()
{
    HANDLE file = g_handle_log_file_enc_mgr;
    if (!file)
        return FALSE;
    g_handle_log_file_enc_mgr = nullptr;
    return CloseHandle(file);
}

const std::u16string& EngineLogFolder()
{
    return s_logFolder;
}

void LogDiagnostic(DiagnosticLevel level, std::string_view module, std::string_view text)
{
    PRINTF("%s", DiagnosticLine(level, module, text).c_str());
    // A library's error (a file it cannot open, a disk that is full) is what the user needs to see of a failed job.
    if (level == DiagnosticLevel::Error)
        NoteJobFailure(std::string(text));
}

void LogMemoryStatus(int tag)
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    PRINTF("**************[%d]******************", tag);
    PRINTF("MemoryStatus:");
    PRINTF("%d percent of memory is in use.", static_cast<int>(status.dwMemoryLoad));
    PRINTF("Physical memory : %dM / %dM .", static_cast<int>(status.dwAvailPhys >> 20),
           static_cast<int>(status.dwTotalPhys >> 20));
    PRINTF("Virtual memory : %dM / %dM .", static_cast<int>(status.dwAvailVirtual >> 20),
           static_cast<int>(status.dwTotalVirtual >> 20));
    PRINTF("**************[%d]******************", tag);
}

void AllocFailedHandler()
{
    // Logging allocates too; a failure on the way must not come back here for ever.
    thread_local bool s_inside = false;
    if (!s_inside) {
        s_inside = true;
        try {
            // A C++ new handler is not told the size that failed.
            PRINTF("******Allocation failed, size=%d *****\r\n", 0);
        } catch (...) {
        }
        s_inside = false;
    }
    throw std::bad_alloc();
}
