#include <platform/win32/TargetLock.h>

#include <platform/win32/FdGuardInternal.h>
#include <platform/win32/Text.h>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// Only when the locked file is still the one under the lock's name: a holder that let go may have removed it
// between our open and our flock, and a lock on a removed file guards nothing.
bool stillNamed(int fd, const std::string& path)
{
    struct stat opened = {};
    struct stat named = {};
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

} // namespace

TargetLock::TargetLock(TargetLock&& other) noexcept
    : m_lockPath(std::move(other.m_lockPath)), m_fd(std::exchange(other.m_fd, -1))
{
}

TargetLock& TargetLock::operator=(TargetLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_lockPath = std::move(other.m_lockPath);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

TargetLock::~TargetLock()
{
    release();
}

Result<TargetLock> TargetLock::acquire(const std::u16string& target)
{
    const std::string target_path = ToUtf8(target);
    const std::string lock_path = target_path + ".lock";
    for (;;) {
        win32::FdGuard fd(open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (fd.get() < 0)
            return Error::fromErrno("create the lock", lock_path, errno);
        int rc = 0;
        while ((rc = flock(fd.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            if (errno == EWOULDBLOCK)
                return Error("write", target_path, "another run is writing it now", kBusy);
            return Error::fromErrno("lock", lock_path, errno);
        }
        if (!stillNamed(fd.get(), lock_path))
            continue;
        TargetLock lock;
        lock.m_lockPath = lock_path;
        lock.m_fd = fd.release();
        return lock;
    }
}

void TargetLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: a writer waiting on this file then sees that it is no longer the named one.
    unlink(m_lockPath.c_str());
    close(m_fd);
    m_fd = -1;
}
