// File mappings: memory shared between the threads of a process or, by name, between processes.
//
// A mapping backed by the paging file (hFile = INVALID_HANDLE_VALUE) is a POSIX shared-memory object when
// it has a name (the Linux name comes from NamedObjectName, so $TOVARI_IPC_SUFFIX applies) and an anonymous
// memory file when it has none. Views are shared mappings of that memory: what one process writes, every
// other process that maps the same name reads.
//
// Where this differs from Windows:
// - A name lives as long as the handle that created the object. Closing that handle removes the name
//   (views and other handles keep working, but OpenFileMappingW no longer finds it), so the objects of
//   finished runs do not pile up. An object whose creator is gone (a crashed process) is taken over by the
//   next CreateFileMappingW of that name as if it were new: cleared, never shrunk, reported with
//   ERROR_SUCCESS, and its name is then removed when the new creating handle is closed.
// - A mapping of a file (hFile from CreateFileW) cannot have a name: ERROR_NOT_SUPPORTED.
// - View offsets must be multiples of the page size, not of 64 KiB.
#pragma once

#include <platform/win32/Handles.h>

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD SEC_COMMIT = 0x08000000;

constexpr DWORD FILE_MAP_COPY = 0x0001;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

extern "C" {
// With `file` INVALID_HANDLE_VALUE: creates or opens the shared memory `name` (NULL or empty: unnamed) of
// `size_high:size_low` bytes (not 0). An existing named object is opened instead, grown to the asked size
// when it is smaller, and GetLastError() is then ERROR_ALREADY_EXISTS; otherwise it is ERROR_SUCCESS and
// the memory is zero-filled.
// With a file handle (opened with GENERIC_READ, and GENERIC_WRITE for PAGE_READWRITE; else
// ERROR_ACCESS_DENIED): maps that file, of the asked size or, for 0, its current size (an empty file
// fails with ERROR_FILE_INVALID). A larger size grows the file. The file handle may be closed at once.
// `protect` is PAGE_READWRITE or PAGE_READONLY, optionally with SEC_COMMIT.
// Returns a handle for CloseHandle, or NULL with a last error (ERROR_INVALID_PARAMETER for a zero size or
// an unknown protection, ERROR_FILENAME_EXCED_RANGE for a name too long for the system). Thread-safe.
TOVARI_EXPORT HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD size_high,
                                        DWORD size_low, LPCWSTR name);
// Opens the existing named mapping for FILE_MAP_READ, FILE_MAP_WRITE (which includes reading) or
// FILE_MAP_ALL_ACCESS. NULL with ERROR_FILE_NOT_FOUND when no object has that name.
TOVARI_EXPORT HANDLE OpenFileMappingW(DWORD desired_access, BOOL inherit_handle, LPCWSTR name);

// Maps `bytes` bytes from `offset_high:offset_low` (page-aligned; ERROR_MAPPED_ALIGNMENT otherwise) with
// FILE_MAP_READ, FILE_MAP_WRITE, FILE_MAP_ALL_ACCESS or FILE_MAP_COPY (private copy-on-write). `bytes` 0
// maps to the end of the object. A view past the end of the object, or one asking for more access than the
// handle has, fails with ERROR_ACCESS_DENIED. The view stays valid after the mapping handle is closed,
// until UnmapViewOfFile. NULL with a last error on failure.
TOVARI_EXPORT LPVOID MapViewOfFile(HANDLE mapping, DWORD desired_access, DWORD offset_high, DWORD offset_low,
                                   SIZE_T bytes);
// Unmaps the view that MapViewOfFile returned at `base`; ERROR_INVALID_ADDRESS for any other address.
TOVARI_EXPORT BOOL UnmapViewOfFile(LPCVOID base);
// Writes `bytes` bytes (0: to the end of the view) of a view starting at `base` through to its backing
// store and waits until that is done. ERROR_INVALID_ADDRESS when `base` lies in no view.
TOVARI_EXPORT BOOL FlushViewOfFile(LPCVOID base, SIZE_T bytes);
}
