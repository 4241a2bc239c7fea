/*
 * Keeps one Windows error code per thread and translates errno values into such codes. The setter
 * that takes an errno value runs the translation first and then stores its result, so a failed
 * system call is reported in one step. The mapping is a fixed table except for ENOENT, where a
 * look at the file system picks between two codes.
 */
#include <platform/win32/Errors.h>

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace {
thread_local DWORD t_last_error = ERROR_SUCCESS;

// ENOENT means "file not found" when the folder exists and "path not found" when it does not.
bool FolderOfPathExists(const char* path)
{
    std::string folder(path);
    // Trailing slashes go first, so that the last name is cut off and not an empty one: "/a/b/"
    // becomes "/a/b" and then "/a". For "/x" the slash is at 0 and one character is kept, leaving
    // "/".
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return true; // relative to the current folder, which exists
    folder.resize(slash == 0 ? 1 : slash);
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

DWORD GetLastError()
{
    return t_last_error;
}

void SetLastError(DWORD code)
{
    t_last_error = code;
}

DWORD Win32ErrorFromErrno(int errno_value, const char* path_for_context)
{
    switch (errno_value) {
    // Through SetLastErrorFromErrno, a zero value clears the thread's last error.
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return (path_for_context && !FolderOfPathExists(path_for_context)) ? ERROR_PATH_NOT_FOUND
                                                                           : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the largest file the file system or the process's limit allows, as Windows says on FAT
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno(int errno_value, const char* path_for_context)
{
    const DWORD code = Win32ErrorFromErrno(errno_value, path_for_context);
    SetLastError(code);
    return code;
}
