/*
 * Implements Windows-style file, folder, search and path calls on Linux system calls. An open file
 * or running search is an object in the handle table: CreateFileW and FindFirstFileW put one in,
 * later calls look it up by handle and share ownership while they work. Failures are reported as a
 * Windows last error, translated from errno soon after the failing call, before another call can
 * change it. Transfers go through helpers that retry interrupted and partial reads and writes.
 * Copies, including moves between file systems, are built in a temporary file and renamed into
 * place, so an unfinished copy does not appear under the target name.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/FdGuardInternal.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Null means the real figures from statvfs. It is atomic so that a test may switch it while
// another thread is asking.
std::atomic<DiskSpaceSource> s_diskSpaceSource{nullptr};

using win32::FdGuard;

// Owns the descriptor from construction on. The flags repeat the access asked for at opening, so a
// forbidden transfer is refused with ERROR_ACCESS_DENIED before any system call.
class FileObject final : public win32::KernelObject {
public:
    FileObject(int fd, std::string native_path, bool readable, bool writable, bool delete_on_close)
        : m_fd(fd),
          m_native_path(std::move(native_path)),
          m_readable(readable),
          m_writable(writable),
          m_delete_on_close(delete_on_close)
    {
    }
    // Runs when the last shared owner lets go, which can be later than CloseHandle if another
    // thread is still inside a call on this file.
    ~FileObject() override
    {
        close(m_fd);
        if (m_delete_on_close)
            unlink(m_native_path.c_str());
    }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int fd() const { return m_fd; }
    // Lets code that knows just KernelObject reach the file: CreateFileMappingW duplicates this
    // descriptor for its mapping.
    int descriptor() const override { return m_fd; }
    bool readable() const { return m_readable; }
    bool writable() const { return m_writable; }

private:
    int m_fd;
    // Needed for delete-on-close alone: unlink takes a name, not a descriptor.
    std::string m_native_path;
    bool m_readable;
    bool m_writable;
    bool m_delete_on_close;
};

// A search is a snapshot: FindFirstFileW collects all names and facts at once, so files created or
// removed afterwards do not change what FindNextFileW returns.
class FindObject final : public win32::KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : m_entries(std::move(entries)) {}

    // Copies the next entry into `data`; false when the listing is exhausted.
    bool next(WIN32_FIND_DATAW& data)
    {
        if (m_next >= m_entries.size())
            return false;
        data = m_entries[m_next++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAW> m_entries;
    // Index of the entry to hand out next. FindFirstFileW takes entry 0 itself, so the first
    // FindNextFileW gets entry 1; equal to the size means exhausted.
    size_t m_next = 0;
};

// The returned pointer keeps the descriptor open for as long as the caller holds it, even if the
// handle is closed meanwhile. Callers must therefore keep it in a local until their system call is
// done.
std::shared_ptr<FileObject> LookupFile(HANDLE handle)
{
    std::shared_ptr<FileObject> file = win32::LookupHandleAs<FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Takes errno by value, so the caller's value is fixed before anything here can change it. Always
// returns FALSE, which lets callers fail in a single return statement.
BOOL FailWithErrno(int errno_value, const std::string& path_for_context = {})
{
    SetLastErrorFromErrno(errno_value, path_for_context.empty() ? nullptr : path_for_context.c_str());
    return FALSE;
}

BOOL Fail(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

// Example: 1.5 s after the Unix epoch gives (1 + 11644473600) * 10000000 + 5000000 =
// 116444736015000000 ticks. Adding the offset before the cast keeps times between 1601 and 1970
// positive, although their tv_sec is negative.
FILETIME FileTimeFrom(const struct statx_timestamp& time)
{
    // FILETIME counts 100 ns from 1601-01-01; Unix time counts from 1970-01-01, 11644473600 s later.
    const uint64_t ticks = (static_cast<uint64_t>(time.tv_sec + 11644473600LL) * 10000000u) + time.tv_nsec / 100u;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Attributes, size and times of a path, or of the open descriptor `fd` when the path is empty; 0 or errno.
// Follows symbolic links; a dangling link describes the link itself.
int ReadFacts(int fd, const std::string& native_path, WIN32_FILE_ATTRIBUTE_DATA& facts)
{
    struct statx info {};
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    // A descriptor has no name here, so the hidden and read-only attributes, which depend on the
    // path, are left out for it.
    int result = native_path.empty() ? statx(fd, "", AT_EMPTY_PATH, mask, &info)
                                     : statx(AT_FDCWD, native_path.c_str(), 0, mask, &info);
    if (result != 0 && errno == ENOENT && !native_path.empty())
        result = statx(AT_FDCWD, native_path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &info);
    if (result != 0)
        return errno;
    const bool folder = S_ISDIR(info.stx_mode);
    DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!native_path.empty()) {
        const size_t slash = native_path.rfind('/');
        const std::string name = native_path.substr(slash == std::string::npos ? 0 : slash + 1);
        // ".profile" counts as hidden; "." fails the length test and ".." is excluded by name, so
        // the folder entries of a listing stay visible.
        if (name.size() > 1 && name[0] == '.' && name != "..")
            attributes |= FILE_ATTRIBUTE_HIDDEN;
        // Read-only means that this process may not write the file, by permission or because the
        // file system is mounted read-only. Other access errors, such as a file that has just
        // vanished, do not set it.
        if (!folder && access(native_path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
            attributes |= FILE_ATTRIBUTE_READONLY;
    }
    // Folders report size 0. A file of 5 GiB (0x140000000) is split into a high part of 1 and a
    // low part of 0x40000000.
    const uint64_t size = folder ? 0 : info.stx_size;
    // FILE_ATTRIBUTE_NORMAL stands alone: it is used when no other attribute applies. The facts
    // are first written here, after the error returns, so a failed call leaves the caller's
    // structure as it was.
    facts.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    facts.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    facts.nFileSizeLow = static_cast<DWORD>(size);
    facts.ftLastAccessTime = FileTimeFrom(info.stx_atime);
    facts.ftLastWriteTime = FileTimeFrom(info.stx_mtime);
    // Not all file systems record a creation time; stx_mask tells whether this one did. The last
    // write time stands in for it otherwise.
    facts.ftCreationTime = (info.stx_mask & STATX_BTIME) ? FileTimeFrom(info.stx_btime) : facts.ftLastWriteTime;
    return 0;
}

// Writes everything; 0 or errno. A write that makes no progress is a full disk.
int WriteAll(int fd, const void* data, size_t size, size_t& written)
{
    // The count is kept current even on failure, so WriteFile can tell its caller how much reached
    // the file before the error.
    written = 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (written < size) {
        const ssize_t result = write(fd, bytes + written, size - written);
        // A signal interrupted the call before it moved any data, so the same range is simply
        // tried again.
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return errno;
        if (result == 0)
            return ENOSPC;
        written += static_cast<size_t>(result);
    }
    return 0;
}

// Reads until `size` bytes or the end of the file; 0 or errno.
int ReadUpTo(int fd, void* data, size_t size, size_t& done)
{
    done = 0;
    auto* bytes = static_cast<unsigned char*>(data);
    while (done < size) {
        const ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        // The end of the file is success with a smaller count. A read at the very end gives 0 and
        // a count of 0, which is how CopyNative and callers of ReadFile recognise it.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return 0;
}

enum class Transfer { Invalid, Read, Write };

// The file of a ReadFile or WriteFile call, checked for the access the transfer needs and moved to the
// overlapped offset when one is given; null with the last error set. Zeroes the caller's count first.
std::shared_ptr<FileObject> FileForTransfer(HANDLE handle, Transfer direction, const void* buffer, DWORD size,
                                            const OVERLAPPED* overlapped, LPDWORD count)
{
    if (count)
        *count = 0;
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return nullptr;
    // Testing against Read sends all other values to the stricter reading of a write, so the file
    // must have been opened with GENERIC_WRITE for them.
    if (!(direction == Transfer::Read ? file->readable() : file->writable())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // A null buffer is accepted for a transfer of 0 bytes, which then does nothing and succeeds.
    if (!buffer && size > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The offset is applied by moving the file position, so after the transfer the position is at
    // its end, and a following call without an overlapped structure continues from there.
    if (overlapped) {
        const uint64_t offset = (static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
        if (lseek(file->fd(), static_cast<off_t>(offset), SEEK_SET) < 0) {
            SetLastErrorFromErrno(errno);
            return nullptr;
        }
    }
    return file;
}

// rename() that never replaces: 0, or errno (EEXIST when the target exists).
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the file system or kernel lacks the flag; any other error,
    // EEXIST included, is the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: a hard link is just as atomic, where links exist.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return 0;
    }
    // link() also refuses folders with EPERM, so a folder on a file system without the flag
    // arrives here and is moved by the plain rename below.
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool IsFolder(const std::string& native_path)
{
    struct stat info {};
    return stat(native_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Uses lstat, so a dangling symbolic link counts as existing: its name is taken. IsFolder uses
// stat and follows links instead.
bool Exists(const std::string& native_path)
{
    struct stat info {};
    return lstat(native_path.c_str(), &info) == 0;
}

// Copies `from` to `to` through a temporary file beside `to`; returns the Windows error code or 0.
DWORD CopyNative(const std::string& from, const std::string& to, bool fail_if_exists)
{
    FdGuard source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0)
        return Win32ErrorFromErrno(errno, from.c_str());
    struct stat source_info {};
    if (fstat(source.get(), &source_info) != 0)
        return Win32ErrorFromErrno(errno);
    if (S_ISDIR(source_info.st_mode) || IsFolder(to))
        return ERROR_ACCESS_DENIED;
    // An early answer that saves copying the data for nothing. The target can still appear during
    // the copy, so the rename at the end checks again.
    if (fail_if_exists && Exists(to))
        return ERROR_FILE_EXISTS;

    // The temporary must be in the target's own folder because rename cannot cross file systems.
    // "/data/a.txt" gives "/data/.a.txt.copy-XXXXXX", "/a.txt" gives "/.a.txt.copy-XXXXXX", and
    // "a.txt" gives "./.a.txt.copy-XXXXXX".
    const size_t slash = to.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash == 0 ? 1 : slash);
    const std::string name = to.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string temporary = (folder == "/" ? "" : folder) + "/." + name + ".copy-XXXXXX";
    // mkostemp replaces the six X in place, so `temporary` holds the real name afterwards. If it
    // fails there is no file to remove, hence the plain return.
    FdGuard target(mkostemp(temporary.data(), O_CLOEXEC));
    if (target.get() < 0)
        return Win32ErrorFromErrno(errno, to.c_str());

    // For failures once the temporary exists. errno arrives as an argument, read before unlink can
    // overwrite it.
    const auto give_up = [&](int errno_value) {
        unlink(temporary.c_str());
        return Win32ErrorFromErrno(errno_value);
    };
    std::vector<unsigned char> buffer(1 << 18);
    for (;;) {
        size_t got = 0;
        if (const int error = ReadUpTo(source.get(), buffer.data(), buffer.size(), got))
            return give_up(error);
        if (got == 0)
            break;
        size_t written = 0;
        if (const int error = WriteAll(target.get(), buffer.data(), got, written))
            return give_up(error);
    }
    // After the last write, because each write would set a new modification time. mkostemp creates
    // the file for its owner alone, so the source's permission bits have to be put on as well.
    // Failure of either call does not fail the copy.
    const struct timespec times[2] = {source_info.st_atim, source_info.st_mtim};
    fchmod(target.get(), source_info.st_mode & 07777);
    futimens(target.get(), times);
    // The data must be on disk before the rename: otherwise a power failure could leave the target
    // name on an empty or partial file.
    if (fsync(target.get()) != 0)
        return give_up(errno);
    if (const int error = target.closeNow())
        return give_up(error);
    if (fail_if_exists) {
        if (const int error = RenameNoReplace(temporary, to)) {
            unlink(temporary.c_str());
            return error == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorFromErrno(error);
        }
    } else if (rename(temporary.c_str(), to.c_str()) != 0) {
        return give_up(errno);
    }
    return ERROR_SUCCESS;
}

// Names longer than MAX_PATH - 1 units are cut so that the terminator still fits.
void StoreName(const std::u16string& name, WCHAR (&out)[MAX_PATH])
{
    const size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.begin(), length, out);
    out[length] = 0;
}

// "." comes first, then "..", then the rest by path::Compare. Names which that comparison calls
// equal are ordered by their code units, so the result does not depend on the order readdir gave.
bool ListsFirst(const std::u16string& a, const std::u16string& b)
{
    const auto rank = [](const std::u16string& name) { return name == u"." ? 0 : name == u".." ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    if (const int order = path::Compare(a, b))
        return order < 0;
    return a < b;
}

// Two meanings in one result: the length without terminator on success, the needed size with
// terminator when the buffer is too small. "/tmp/" with size 5 returns 6 and writes nothing; with
// size 6 it returns 5.
DWORD ReturnPathText(const std::u16string& text, DWORD size, LPWSTR buffer)
{
    if (!buffer || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

} // namespace

// The share mode is not applied, so an open file does not keep others from opening, renaming or
// deleting it. Security attributes and template file are ignored too.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD /*share_mode*/, LPSECURITY_ATTRIBUTES /*security*/,
                   DWORD disposition, DWORD flags_and_attributes, HANDLE /*template_file*/)
{
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool readable = (access & GENERIC_READ) != 0;
    const bool writable = (access & GENERIC_WRITE) != 0;
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
        (disposition == TRUNCATE_EXISTING && !writable)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string native = path::ToNative(name);
    int flags = O_CLOEXEC | (writable ? (readable ? O_RDWR : O_WRONLY) : O_RDONLY);
    if (flags_and_attributes & FILE_FLAG_WRITE_THROUGH)
        flags |= O_DSYNC;

    int fd = -1;
    bool existed = false;
    // The range check above leaves exactly these five dispositions, so one of the cases always
    // runs.
    switch (disposition) {
    case CREATE_NEW:
        fd = open(native.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
        // Create exclusively first, so we know whether the file was there before (last error 183).
        const int when_existing = flags | (disposition == CREATE_ALWAYS ? O_TRUNC : 0);
        // If the exclusive creation finds a file, it is opened without O_CREAT; if that file
        // vanished in between, the round is repeated. After three such rounds the ENOENT of the
        // last one is reported below.
        for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
            fd = open(native.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) {
                fd = open(native.c_str(), when_existing);
                existed = fd >= 0;
                if (fd < 0 && errno != ENOENT)
                    break; // gone between the two calls is the only reason to try again
            } else {
                break;
            }
        }
        break;
    }
    case OPEN_EXISTING:
        fd = open(native.c_str(), flags);
        break;
    case TRUNCATE_EXISTING:
        fd = open(native.c_str(), flags | O_TRUNC);
        break;
    }
    if (fd < 0) {
        SetLastErrorFromErrno(errno, native.c_str());
        return INVALID_HANDLE_VALUE;
    }
    struct stat info {};
    // Linux opens a folder for reading like a file, so it has to be turned away here unless the
    // caller asked for folders.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && !(flags_and_attributes & FILE_FLAG_BACKUP_SEMANTICS)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // From here the object owns the descriptor; no later path may close it directly.
    HANDLE handle = win32::AddHandle(std::make_shared<FileObject>(
        fd, native, readable, writable, (flags_and_attributes & FILE_FLAG_DELETE_ON_CLOSE) != 0));
    // Set last, so that it is what the caller finds: with OPEN_ALWAYS or CREATE_ALWAYS the last
    // error of a successful call tells whether the file was already there.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD read_count, LPOVERLAPPED overlapped)
{
    const std::shared_ptr<FileObject> file =
        FileForTransfer(handle, Transfer::Read, buffer, size, overlapped, read_count);
    if (!file)
        return FALSE;
    size_t done = 0;
    const int error = ReadUpTo(file->fd(), buffer, size, done);
    // Stored on failure too: bytes read before the error are in the buffer and are counted.
    if (read_count)
        *read_count = static_cast<DWORD>(done);
    return error ? FailWithErrno(error) : TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD size, LPDWORD written_count, LPOVERLAPPED overlapped)
{
    const std::shared_ptr<FileObject> file =
        FileForTransfer(handle, Transfer::Write, buffer, size, overlapped, written_count);
    if (!file)
        return FALSE;
    size_t done = 0;
    const int error = WriteAll(file->fd(), buffer, size, done);
    if (written_count)
        *written_count = static_cast<DWORD>(done);
    return error ? FailWithErrno(error) : TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    const std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return FALSE;
    return fsync(file->fd()) == 0 ? TRUE : FailWithErrno(errno);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* new_position, DWORD method)
{
    const std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return FALSE;
    // The method is unsigned and FILE_END is the highest of the three, so one comparison rejects
    // all unknown values.
    if (method > FILE_END)
        return Fail(ERROR_INVALID_PARAMETER);
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    const off_t position = lseek(file->fd(), static_cast<off_t>(distance.QuadPart), whence);
    // lseek answers EINVAL for a position before the start of the file. A position past the end is
    // allowed and leaves the size alone until something is written there.
    if (position < 0)
        return Fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : Win32ErrorFromErrno(errno));
    if (new_position)
        new_position->QuadPart = position;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distance_high, DWORD method)
{
    LARGE_INTEGER move{};
    // Without a high part the distance is a signed 32-bit number; with one, the two halves form 64 bits.
    move.QuadPart = distance_high
                        ? static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*distance_high)) << 32) |
                                                static_cast<uint32_t>(distance))
                        : distance;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(handle, move, &position, method))
        return INVALID_SET_FILE_POINTER;
    // The limit is 0xFFFFFFFE because 0xFFFFFFFF is the failure value itself.
    if (!distance_high && position.QuadPart > 0xFFFFFFFELL) {
        // The position moved, but cannot be told to a caller that gave no high part.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high)
        *distance_high = position.u.HighPart;
    // With a high part, a low part of 0xFFFFFFFF can be a real position. The caller tells it from
    // failure by the last error, so success must clear it.
    SetLastError(ERROR_SUCCESS);
    return position.u.LowPart;
}

BOOL SetEndOfFile(HANDLE handle)
{
    const std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return FALSE;
    if (!file->writable())
        return Fail(ERROR_ACCESS_DENIED);
    // The current position becomes the size: a caller first seeks to the wanted length. Beyond the
    // old end the file grows with zeros.
    const off_t position = lseek(file->fd(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd(), position) != 0)
        return FailWithErrno(errno);
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size)
{
    const std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return FALSE;
    if (!size)
        return Fail(ERROR_INVALID_PARAMETER);
    struct stat info {};
    if (fstat(file->fd(), &info) != 0)
        return FailWithErrno(errno);
    size->QuadPart = info.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD size_high)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size))
        return INVALID_FILE_SIZE;
    if (size_high)
        *size_high = static_cast<DWORD>(size.u.HighPart);
    // A size such as 0xFFFFFFFF has the same low part as INVALID_FILE_SIZE; the cleared last error
    // marks it as valid.
    SetLastError(ERROR_SUCCESS);
    return size.u.LowPart;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write)
{
    const std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file)
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (const int error = ReadFacts(file->fd(), {}, facts))
        return FailWithErrno(error);
    if (creation)
        *creation = facts.ftCreationTime;
    if (last_access)
        *last_access = facts.ftLastAccessTime;
    if (last_write)
        *last_write = facts.ftLastWriteTime;
    return TRUE;
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information)
{
    if (!name || !*name)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (level != GetFileExInfoStandard || !information)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string native = path::ToNative(name);
    if (const int error = ReadFacts(-1, native, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information)))
        return FailWithErrno(error, native);
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name, GetFileExInfoStandard, &data))
        return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    if (!pattern || !*pattern || !data) {
        SetLastError(!data ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::u16string folder = path::Folder(pattern);
    const std::u16string name_pattern = path::FileName(pattern);
    const std::string native_folder = path::ToNative(folder.empty() ? u"." : folder);
    DIR* listing = opendir(native_folder.c_str());
    if (!listing) {
        // A missing folder is a path error, while an existing folder without a match gives
        // ERROR_FILE_NOT_FOUND below.
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::u16string> names;
    while (const dirent* entry = readdir(listing)) {
        std::u16string entry_name = ToUtf16(entry->d_name);
        if (path::MatchesPattern(entry_name, name_pattern))
            names.push_back(std::move(entry_name));
    }
    closedir(listing);
    if (names.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(names.begin(), names.end(), ListsFirst);

    // The root already ends in a slash; adding another would give "//name".
    const std::string prefix = native_folder == "/" ? native_folder : native_folder + "/";
    std::vector<WIN32_FIND_DATAW> entries;
    entries.reserve(names.size());
    for (const std::u16string& entry_name : names) {
        WIN32_FIND_DATAW entry{};
        // The find record itself is filled with the attributes, size and times, and the name is
        // added after. An entry whose facts cannot be read is left out rather than ending the
        // search.
        if (ReadFacts(-1, prefix + ToUtf8(entry_name), entry) != 0)
            continue; // removed while we listed
        StoreName(entry_name, entry.cFileName);
        entries.push_back(entry);
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(std::move(entries));
    // Cannot fail, as the list is not empty, and has to come before `find` is moved into the
    // handle table.
    find->next(*data);
    HANDLE handle = win32::AddHandle(std::move(find));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data)
{
    const std::shared_ptr<FindObject> find = win32::LookupHandleAs<FindObject>(handle);
    if (!find)
        return Fail(ERROR_INVALID_HANDLE);
    if (!data)
        return Fail(ERROR_INVALID_PARAMETER);
    return find->next(*data) ? TRUE : Fail(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE handle)
{
    // Checks the kind first, so a file handle passed by mistake is refused instead of closed.
    if (!win32::LookupHandleAs<FindObject>(handle))
        return Fail(ERROR_INVALID_HANDLE);
    return CloseHandle(handle);
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES /*security*/)
{
    if (!name || !*name)
        return Fail(ERROR_PATH_NOT_FOUND);
    const std::string native = path::ToNative(name);
    if (mkdir(native.c_str(), 0777) == 0)
        return TRUE;
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
}

BOOL RemoveDirectoryW(LPCWSTR name)
{
    if (!name || !*name)
        return Fail(ERROR_PATH_NOT_FOUND);
    const std::string native = path::ToNative(name);
    if (rmdir(native.c_str()) == 0)
        return TRUE;
    // ENOTDIR also comes from a file in the middle of the path. For "a/b" with `a` a file, Exists
    // fails and the general translation is used; ERROR_DIRECTORY is kept for a name that is itself
    // no folder.
    if (errno == ENOTDIR && Exists(native) && !IsFolder(native))
        return Fail(ERROR_DIRECTORY);
    return FailWithErrno(errno, native);
}

BOOL DeleteFileW(LPCWSTR name)
{
    if (!name || !*name)
        return Fail(ERROR_PATH_NOT_FOUND);
    const std::string native = path::ToNative(name);
    if (unlink(native.c_str()) == 0)
        return TRUE;
    return FailWithErrno(errno, native);
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags)
{
    if (!existing || !*existing || !target || !*target)
        return Fail(ERROR_PATH_NOT_FOUND);
    const std::string from = path::ToNative(existing);
    const std::string to = path::ToNative(target);
    struct stat source_info {};
    // lstat makes a symbolic link move as a link. It also proves that the source exists, on which
    // the reading of ENOENT below rests.
    if (lstat(from.c_str(), &source_info) != 0)
        return FailWithErrno(errno, from);
    const bool source_is_folder = S_ISDIR(source_info.st_mode);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;

    int error = 0;
    if (replace) {
        // Replacing never touches folders: neither an existing folder nor a file by a folder.
        if (Exists(to) && (source_is_folder || IsFolder(to)))
            return Fail(ERROR_ACCESS_DENIED);
        error = rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    } else {
        error = RenameNoReplace(from, to);
    }
    if (error == 0)
        return TRUE;
    if (error == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS);
    if (error == ENOENT)
        return Fail(ERROR_PATH_NOT_FOUND); // the source exists, so the target's folder is missing
    if (error != EXDEV)
        return FailWithErrno(error);
    // Another file system needs a copy, which CopyNative can do for files alone and which the
    // caller must have allowed.
    if (source_is_folder || !(flags & MOVEFILE_COPY_ALLOWED))
        return Fail(ERROR_NOT_SAME_DEVICE);

    // Passing !replace keeps the no-overwrite rule during the copy. A move reports a taken name as
    // ERROR_ALREADY_EXISTS, a copy as ERROR_FILE_EXISTS, hence the translation.
    if (const DWORD copy_error = CopyNative(from, to, !replace))
        return Fail(copy_error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : copy_error);
    if (unlink(from.c_str()) != 0) {
        // Keep the move all-or-nothing: the source stays, so the copy goes.
        const int unlink_error = errno;
        unlink(to.c_str());
        return FailWithErrno(unlink_error);
    }
    return TRUE;
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR target)
{
    return MoveFileExW(existing, target, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL fail_if_exists)
{
    if (!existing || !*existing || !target || !*target)
        return Fail(ERROR_PATH_NOT_FOUND);
    const DWORD error = CopyNative(path::ToNative(existing), path::ToNative(target), fail_if_exists != FALSE);
    return error ? Fail(error) : TRUE;
}

void SetDiskSpaceForTesting(DiskSpaceSource figures)
{
    s_diskSpaceSource = figures;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total,
                         PULARGE_INTEGER free_total)
{
    const std::string native = folder && *folder ? path::ToNative(folder) : std::string(".");
    DiskSpaceFigures figures;
    // Loaded once into a local, so a switch between the test and the call cannot lead to calling
    // null.
    if (const DiskSpaceSource source = s_diskSpaceSource.load()) {
        figures = source(native);
    } else {
        struct statvfs info {};
        if (statvfs(native.c_str(), &info) != 0)
            return FailWithErrno(errno, native);
        // f_bavail leaves out the blocks reserved for privileged users, which f_bfree includes.
        // Counts are in units of f_frsize: 1000 blocks of 4096 give 4096000 bytes. The cast makes
        // the product 64 bits wide.
        figures = {static_cast<ULONGLONG>(info.f_bavail) * info.f_frsize,
                   static_cast<ULONGLONG>(info.f_blocks) * info.f_frsize,
                   static_cast<ULONGLONG>(info.f_bfree) * info.f_frsize};
    }
    if (free_to_caller)
        free_to_caller->QuadPart = figures.free_to_caller;
    if (total)
        total->QuadPart = figures.total;
    if (free_total)
        free_total->QuadPart = figures.free_total;
    return TRUE;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer)
{
    const char* configured = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The folder is not checked for existence.
    const std::u16string folder = path::WithTrailingSeparator(ToUtf16(configured && *configured ? configured : "/tmp"));
    return ReturnPathText(folder, size, buffer);
}

DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::u16string full = name;
    if (full.front() != u'/' && full.front() != u'\\') {
        // With a null buffer getcwd allocates one of the right size, which must be released with
        // free.
        char* current = getcwd(nullptr, 0);
        if (!current) {
            SetLastErrorFromErrno(errno);
            return 0;
        }
        full = path::Join(ToUtf16(current), full);
        std::free(current);
    }
    full = path::Canonical(full);
    const DWORD result = ReturnPathText(full, size, buffer);
    // The result equals the length just when the buffer was filled, so the pointer is set into
    // valid text; with a buffer too small it is left untouched. A path ending in a slash has no
    // file part.
    if (file_part && result == full.size())
        *file_part = full.back() == u'/' ? nullptr : PathFindFileNameW(buffer);
    return result;
}

// The descriptor stays the property of the handle: the caller must not close it, nor use it after
// the handle is closed.
int FileDescriptorOfHandle(HANDLE handle)
{
    const std::shared_ptr<FileObject> file = win32::LookupHandleAs<FileObject>(handle);
    return file ? file->fd() : -1;
}
