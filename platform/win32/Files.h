// Files and folders: opening, reading, writing, listing, moving and copying.
//
// Paths arrive as UTF-16 and reach the operating system as UTF-8, canonicalised (a backslash is a
// separator) and, under the program folder, with the case-insensitive fallback of path::ResolveCase.
// Every function may be called on any thread and blocks on the disk; none services messages. Failures
// return the value named below and set the last error to the Windows code (2 file not found, 3 path not
// found, 5 access denied, 80 file exists, 112 disk full, 183 already exists; others as Win32ErrorFromErrno
// maps them).
//
// Sharing modes are accepted but not enforced: Linux has no mandatory locks, and a file being written is
// readable meanwhile. File handles are closed with CloseHandle, listing handles with FindClose; no handle
// is inherited by child processes.
#pragma once

#include <platform/win32/Types.h>

#include <string>

// Access rights of CreateFileW.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

// Sharing modes of CreateFileW (accepted, see above).
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

// Creation dispositions of CreateFileW.
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;

constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000u;
constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000u;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// Move methods of SetFilePointer(Ex).
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// With ReadFile/WriteFile, only Offset/OffsetHigh are used: the transfer starts there, synchronously.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36);

// A listing entry begins with the same fields as WIN32_FILE_ATTRIBUTE_DATA, in the same places, so it is
// declared as an extension of it; callers use the fields by name as they always do.
struct WIN32_FIND_DATAW : WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14]; // always empty: there are no short names here
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;
static_assert(sizeof(WIN32_FIND_DATAW) == 592);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

extern "C" {
// Opens or creates a file. `access` is GENERIC_READ and/or GENERIC_WRITE. CREATE_NEW fails with 80 on
// an existing file; CREATE_ALWAYS and OPEN_ALWAYS succeed with last error 183 when the file existed
// (CREATE_ALWAYS then empties it), 0 otherwise; TRUNCATE_EXISTING needs GENERIC_WRITE. A folder opens
// only with FILE_FLAG_BACKUP_SEMANTICS and without write access (else 5). FILE_FLAG_DELETE_ON_CLOSE
// removes the file when the handle closes. Returns INVALID_HANDLE_VALUE on failure.
TOVARI_EXPORT HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags_and_attributes, HANDLE template_file);
// Reads up to `size` bytes; TRUE with *read == 0 at the end of the file. 5 on a handle opened without
// GENERIC_READ.
TOVARI_EXPORT BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped);
// Writes all `size` bytes or fails: a full disk is FALSE with 112, *written telling what did reach it.
TOVARI_EXPORT BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
// Makes the written data durable (fsync).
TOVARI_EXPORT BOOL FlushFileBuffers(HANDLE file);
// Returns the low 32 bits of the new position (the high ones in *distance_high when given), or
// INVALID_SET_FILE_POINTER with the last error set; a position before the start is 131. On success the
// last error is 0, so a position whose low part is 0xFFFFFFFF can be told from a failure.
TOVARI_EXPORT DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method);
TOVARI_EXPORT BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* new_position, DWORD method);
// Cuts or extends the file at the current position.
TOVARI_EXPORT BOOL SetEndOfFile(HANDLE file);
// The low 32 bits of the size (high ones in *size_high), INVALID_FILE_SIZE on failure; last error 0 on
// success, as with SetFilePointer.
TOVARI_EXPORT DWORD GetFileSize(HANDLE file, LPDWORD size_high);
TOVARI_EXPORT BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
// Creation time is the birth time where the file system keeps one, else the last write time.
TOVARI_EXPORT BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write);

// FILE_ATTRIBUTE_DIRECTORY for a folder; READONLY when this user may not write the file; HIDDEN for a
// name starting with a dot; NORMAL when none of these apply. INVALID_FILE_ATTRIBUTES with 2 or 3.
TOVARI_EXPORT DWORD GetFileAttributesW(LPCWSTR name);
TOVARI_EXPORT BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information);

// Lists the entries of one folder that match the name pattern of `pattern` ("folder/*.jpg"; see
// path::MatchesPattern), "." and ".." included where the pattern matches them, sorted by name
// case-insensitively (exact order breaking ties), "." and ".." first. Fails with 2 when nothing matches
// in an existing folder and 3 when the folder is missing. FindNextFileW fails with 18 after the last.
TOVARI_EXPORT HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
TOVARI_EXPORT BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
TOVARI_EXPORT BOOL FindClose(HANDLE find);

// 183 when the folder (or a file of that name) exists, 3 when its parent is missing.
TOVARI_EXPORT BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
// Removes an empty folder: 145 when it is not empty, 267 when it is a file.
TOVARI_EXPORT BOOL RemoveDirectoryW(LPCWSTR name);
// Removes a file; a folder is 5.
TOVARI_EXPORT BOOL DeleteFileW(LPCWSTR name);
// Moves a file or folder; never replaces: 183 when the target exists. A file moves to another file system
// by copy and delete; a folder cannot (17).
TOVARI_EXPORT BOOL MoveFileW(LPCWSTR existing, LPCWSTR target);
// MOVEFILE_REPLACE_EXISTING replaces an existing file atomically, but never a folder, and never with a
// folder (5). MOVEFILE_COPY_ALLOWED lets a file move to another file system (else 17).
TOVARI_EXPORT BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags);
// Copies a file with its permissions and last write time. With fail_if_exists an existing target is 80;
// otherwise it is replaced. The copy is written beside the target and renamed into place, so a failed
// copy never leaves a partial file under the target's name.
TOVARI_EXPORT BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL fail_if_exists);

// Space on the file system holding `folder` (the current folder for NULL): free for this user, total, free.
TOVARI_EXPORT BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total,
                                       PULARGE_INTEGER free_total);
// $TMPDIR, else "/tmp", with a trailing '/'. Returns its length, or the size needed (NUL included) when
// `size` is too small (the buffer is then untouched).
TOVARI_EXPORT DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// The canonical absolute form of `name` (relative names start from the current folder), returned like
// GetTempPathW. *file_part, when given, points at the last component in `buffer`, NULL when the name ends
// with a separator.
TOVARI_EXPORT DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part);
}

// The operating system's descriptor behind a file handle, for the one caller that must write without this
// layer's locks (the crash report, from a signal handler); -1 for an unknown handle or one that is not a file.
// The descriptor stays the handle's: never close it. Any thread.
TOVARI_EXPORT int FileDescriptorOfHandle(HANDLE file);

// The test seam of the space figures: while set, GetDiskFreeSpaceExW answers with what `figures` gives for the
// folder (the native path) instead of asking the file system, so tests show a nearly full device without filling
// a disk. nullptr restores the real figures. Tests set it before starting the code under test.
struct DiskSpaceFigures {
    ULONGLONG free_to_caller = 0;
    ULONGLONG total = 0;
    ULONGLONG free_total = 0;
};
using DiskSpaceSource = DiskSpaceFigures (*)(const std::string& folder);
TOVARI_EXPORT void SetDiskSpaceForTesting(DiskSpaceSource figures);
