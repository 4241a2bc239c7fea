#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/NamedObjects.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {
namespace {

// The memory behind a mapping handle. A handle that created a named object owns its name: it holds an
// exclusive lock on the object while it lives (the kernel drops the lock when the process dies, which is
// how a later creator tells a stale object of a crashed run from a live one) and removes the name when
// it is closed.
class FileMapping final : public KernelObject {
public:
    FileMapping(int fd, bool writable, std::string owned_name)
        : m_fd(fd), m_writable(writable), m_owned_name(std::move(owned_name))
    {
    }
    ~FileMapping() override
    {
        // The name goes before the lock: once the lock is released another creator may take the name over.
        if (!m_owned_name.empty())
            shm_unlink(m_owned_name.c_str());
        close(m_fd);
    }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    int fd() const { return m_fd; }
    bool writable() const { return m_writable; }

private:
    const int m_fd;
    const bool m_writable;
    const std::string m_owned_name;
};

// Every live view with its length, which munmap needs and UnmapViewOfFile is not given.
struct Views {
    std::mutex lock;
    std::map<uintptr_t, size_t> length_by_address;
};

Views& LiveViews()
{
    static Views* views = new Views;
    return *views;
}

uint64_t Combine(DWORD high, DWORD low)
{
    return (static_cast<uint64_t>(high) << 32) | low;
}

size_t PageSize()
{
    static const size_t page_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page_size;
}

// Grows the object to at least `num_bytes` (never shrinks it: another process may be growing it at the same
// time) and reserves its memory now, so that a full /dev/shm fails here with ERROR_DISK_FULL instead of
// killing the process with SIGBUS on its first write.
bool Reserve(int fd, uint64_t num_bytes)
{
    if (const int error = posix_fallocate(fd, 0, static_cast<off_t>(num_bytes)); error != 0) {
        SetLastErrorFromErrno(error);
        return false;
    }
    return true;
}

HANDLE Wrap(int fd, bool writable, std::string owned_name, DWORD last_error)
{
    HANDLE handle = AddHandle(std::make_shared<FileMapping>(fd, writable, std::move(owned_name)));
    SetLastError(last_error);
    return handle;
}

HANDLE CreateUnnamed(bool writable, uint64_t num_bytes)
{
    const int fd = memfd_create("tovari-file-mapping", MFD_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    if (!Reserve(fd, num_bytes)) {
        close(fd);
        return nullptr;
    }
    return Wrap(fd, writable, {}, ERROR_SUCCESS);
}

// A mapping of the file behind `file`, which must have been opened for reading (and writing, for a
// writable mapping). It keeps its own descriptor, so it outlives the caller's file handle, as on Windows.
HANDLE CreateForFile(HANDLE file, bool writable, uint64_t num_bytes)
{
    const std::shared_ptr<KernelObject> object = LookupHandle(file);
    if (!object || object->descriptor() < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const int file_fd = object->descriptor();
    const int open_mode = fcntl(file_fd, F_GETFL) & O_ACCMODE;
    struct stat info {};
    if (fstat(file_fd, &info) != 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    const uint64_t file_size = static_cast<uint64_t>(info.st_size);
    if (open_mode == O_WRONLY || (writable && open_mode != O_RDWR) || (!writable && num_bytes > file_size)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (num_bytes == 0 && file_size == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return nullptr;
    }
    if (num_bytes > file_size && !Reserve(file_fd, num_bytes))
        return nullptr;
    const int fd = fcntl(file_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    return Wrap(fd, writable, {}, ERROR_SUCCESS);
}

// Opens the object `fd` found under `shm_name`: shares it while its creator lives, takes it over otherwise.
HANDLE Adopt(int fd, const std::string& shm_name, bool writable, uint64_t num_bytes)
{
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        SetLastErrorFromErrno(errno);
        close(fd);
        return nullptr;
    }
    const bool creator_gone = flock(fd, LOCK_EX | LOCK_NB) == 0;
    // A taken-over object is cleared as a new one would be. Punching holes keeps its size, so anything
    // of the crashed run that still maps it reads zeros instead of dying with SIGBUS.
    if (creator_gone && info.st_size > 0 &&
        fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, info.st_size) != 0) {
        SetLastErrorFromErrno(errno);
        close(fd);
        return nullptr;
    }
    if (!Reserve(fd, num_bytes)) {
        close(fd);
        return nullptr;
    }
    if (creator_gone)
        return Wrap(fd, writable, shm_name, ERROR_SUCCESS);
    return Wrap(fd, writable, {}, ERROR_ALREADY_EXISTS);
}

HANDLE CreateNamed(const std::string& shm_name, bool writable, uint64_t num_bytes)
{
    // Another process may remove the name between our two opens; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        int fd = shm_open(shm_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Between our creation and our lock, another creator may have found the object unlocked and
            // taken it over; then it is theirs and we share it.
            if (flock(fd, LOCK_EX | LOCK_NB) != 0)
                return Adopt(fd, shm_name, writable, num_bytes);
            if (Reserve(fd, num_bytes))
                return Wrap(fd, writable, shm_name, ERROR_SUCCESS);
            shm_unlink(shm_name.c_str());
            close(fd);
            return nullptr;
        }
        if (errno != EEXIST) {
            SetLastErrorFromErrno(errno);
            return nullptr;
        }
        fd = shm_open(shm_name.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd >= 0)
            return Adopt(fd, shm_name, writable, num_bytes);
        if (errno != ENOENT) {
            SetLastErrorFromErrno(errno);
            return nullptr;
        }
    }
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
}

} // namespace
} // namespace win32

using namespace win32;

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD size_high, DWORD size_low,
                          LPCWSTR name)
{
    const bool named = name && *name;
    const bool paging_file = file == INVALID_HANDLE_VALUE;
    if (named && !paging_file) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const DWORD page_protection = protect & ~SEC_COMMIT;
    const uint64_t num_bytes = Combine(size_high, size_low);
    if ((page_protection != PAGE_READWRITE && page_protection != PAGE_READONLY) || (paging_file && num_bytes == 0) ||
        num_bytes > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool writable = page_protection == PAGE_READWRITE;
    if (!paging_file)
        return CreateForFile(file, writable, num_bytes);
    if (!named)
        return CreateUnnamed(writable, num_bytes);
    return CreateNamed("/" + NamedObjectName(name), writable, num_bytes);
}

HANDLE OpenFileMappingW(DWORD desired_access, BOOL, LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool writable = (desired_access & FILE_MAP_WRITE) != 0;
    const std::string shm_name = "/" + NamedObjectName(name);
    const int fd = shm_open(shm_name.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    return Wrap(fd, writable, {}, ERROR_SUCCESS);
}

LPVOID MapViewOfFile(HANDLE handle, DWORD desired_access, DWORD offset_high, DWORD offset_low, SIZE_T bytes)
{
    auto mapping = LookupHandleAs<FileMapping>(handle);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    int protection = PROT_READ;
    int sharing = MAP_SHARED;
    // FILE_MAP_ALL_ACCESS contains the FILE_MAP_COPY bit: only FILE_MAP_COPY alone asks for a private copy.
    if (desired_access == FILE_MAP_COPY) {
        protection = PROT_READ | PROT_WRITE;
        sharing = MAP_PRIVATE;
    } else if (desired_access & FILE_MAP_WRITE) {
        if (!mapping->writable()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        protection = PROT_READ | PROT_WRITE;
    } else if (!(desired_access & FILE_MAP_READ)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const uint64_t offset = Combine(offset_high, offset_low);
    if (offset % PageSize() != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    struct stat info {};
    if (fstat(mapping->fd(), &info) != 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    const uint64_t object_size = static_cast<uint64_t>(info.st_size);
    const uint64_t length = bytes != 0 ? bytes : (offset < object_size ? object_size - offset : 0);
    if (length == 0 || offset > object_size || length > object_size - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    void* view = mmap(nullptr, length, protection, sharing, mapping->fd(), static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    Views& views = LiveViews();
    std::lock_guard guard(views.lock);
    views.length_by_address[reinterpret_cast<uintptr_t>(view)] = length;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID base)
{
    Views& views = LiveViews();
    std::lock_guard guard(views.lock);
    auto found = views.length_by_address.find(reinterpret_cast<uintptr_t>(base));
    if (found == views.length_by_address.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    munmap(const_cast<void*>(base), found->second);
    views.length_by_address.erase(found);
    return TRUE;
}

BOOL FlushViewOfFile(LPCVOID base, SIZE_T bytes)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(base);
    uintptr_t view_end = 0;
    {
        Views& views = LiveViews();
        std::lock_guard guard(views.lock);
        auto after = views.length_by_address.upper_bound(address);
        if (after != views.length_by_address.begin()) {
            const auto& [view_start, length] = *std::prev(after);
            if (address < view_start + length)
                view_end = view_start + length;
        }
    }
    if (view_end == 0) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    const uintptr_t start = address & ~(static_cast<uintptr_t>(PageSize()) - 1);
    const uintptr_t end = bytes == 0 || bytes > view_end - address ? view_end : address + bytes;
    if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
