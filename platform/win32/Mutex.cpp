// Named mutexes across processes.
//
// A name is a small shared-memory file. Each handle opens it anew and holds a read lock on its byte 1 through
// its own open file description (Linux OFD locks: they belong to the descriptor, not to the process, so two
// handles of one process see each other, and the kernel drops them when the descriptor closes, also when the
// process is killed). The mutex exists while any such read lock is held. Creating and closing take a write
// lock on byte 0 first, so a creator's test of byte 1 and its own read lock are one step for every other
// process, and the last closer can remove the name without a creator slipping in between.
#include <platform/win32/Errors.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/NamedObjects.h>
#include <platform/win32/Sync.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {
namespace {

constexpr off_t kGateByte = 0;
constexpr off_t kHolderByte = 1;

// One byte of `fd` locked (F_RDLCK, F_WRLCK) or unlocked (F_UNLCK); `wait` blocks until it can be.
bool LockByte(int fd, short type, off_t byte, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result = 0;
    do
        result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether `fd` is still the file the name leads to (the last closer may have removed it meanwhile).
bool StillNamed(int fd, const std::string& shm_name)
{
    const int current = shm_open(shm_name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (current < 0)
        return false;
    struct stat ours {};
    struct stat named {};
    const bool same = fstat(fd, &ours) == 0 && fstat(current, &named) == 0 && ours.st_dev == named.st_dev &&
                      ours.st_ino == named.st_ino;
    close(current);
    return same;
}

class NamedMutex final : public KernelObject {
public:
    NamedMutex(int fd, std::string shm_name) : m_fd(fd), m_shmName(std::move(shm_name)) {}
    ~NamedMutex() override
    {
        // The last holder removes the name; taking the holders' byte for writing succeeds only then.
        if (LockByte(m_fd, F_WRLCK, kGateByte, true) && LockByte(m_fd, F_WRLCK, kHolderByte, false))
            shm_unlink(m_shmName.c_str());
        close(m_fd);
    }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

private:
    int m_fd;
    std::string m_shmName;
};

class LocalMutex final : public KernelObject {};

} // namespace
} // namespace win32

using namespace win32;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return AddHandle(std::make_shared<LocalMutex>());
    }
    const std::string shm_name = "/tovari-mutex." + NamedObjectName(name);
    // A last closer may remove the name between our open and our turn at the gate; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        const int fd = shm_open(shm_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            SetLastErrorFromErrno(errno);
            return nullptr;
        }
        if (!LockByte(fd, F_WRLCK, kGateByte, true)) {
            const int error = errno;
            close(fd);
            SetLastErrorFromErrno(error);
            return nullptr;
        }
        if (!StillNamed(fd, shm_name)) {
            close(fd);
            continue;
        }
        // Inside the gate only read locks are held on the holders' byte, so a write lock fails exactly when
        // another handle holds the mutex, and the read lock that follows always succeeds.
        const bool exists = !LockByte(fd, F_WRLCK, kHolderByte, false);
        if (!LockByte(fd, F_RDLCK, kHolderByte, false)) {
            const int error = errno;
            close(fd);
            SetLastErrorFromErrno(error);
            return nullptr;
        }
        LockByte(fd, F_UNLCK, kGateByte, false);
        HANDLE handle = AddHandle(std::make_shared<NamedMutex>(fd, shm_name));
        SetLastError(exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return handle;
    }
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
}
