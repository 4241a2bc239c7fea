// A lock that one writer of a file holds while it makes that file, so two processes never write one target.
//
// The lock is "<target>.lock" beside the target, locked with flock: the kernel lets go of it when the holding
// process ends however it ends (a crash or kill -9 leaves at most an unlocked file, which the next writer takes
// over). The holder removes the lock file when it lets go. Any thread; a lock is not shared between threads.
#pragma once

#include <platform/base/Result.h>
#include <platform/win32/Types.h>

#include <string>

class TOVARI_EXPORT TargetLock {
public:
    TargetLock() = default;
    TargetLock(TargetLock&& other) noexcept;
    TargetLock& operator=(TargetLock&& other) noexcept;
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;
    ~TargetLock();

    // Takes the lock of `target` without waiting. Fails with code kBusy when another writer holds it, or with
    // the errno of what else went wrong (a missing or read-only folder).
    static Result<TargetLock> acquire(const std::u16string& target);
    static constexpr long kBusy = -1;

    bool held() const { return m_fd >= 0; }
    // Removes the lock file and lets go; nothing when not held.
    void release();

private:
    std::string m_lockPath; // UTF-8
    int m_fd = -1;
};
