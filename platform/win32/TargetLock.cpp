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
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Symbolic links under the lock's name removed before giving up: one planted again at once each time is an attack
// the run refuses rather than fights.
constexpr int kLinkRemovals = 3;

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
    int links_removed = 0;
    for (;;) {
        win32::FdGuard fd(open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.get() < 0 && errno == ELOOP && links_removed < kLinkRemovals) {
            // A link under the lock's name is someone else's, planted to have its target created or locked in
            // our stead: the link goes, its target is never opened.
            unlink(lock_path.c_str());
            ++links_removed;
            continue;
        }
        if (fd.get() < 0)
            return Error::fromErrno("create the lock", lock_path, errno);
        struct stat facts = {};
        if (fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
            return Error("lock", lock_path, "it is not a regular file");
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
