// A limit on the size of the files this process writes, for one scope: a write that would grow a file past it
// fails (as on a full disk) instead of stopping the process. Restores the previous limit when it ends.
#pragma once

#include <cstdint>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    uint64_t m_soft = 0;
    uint64_t m_hard = 0;
    void (*m_previousHandler)(int) = nullptr;
};
