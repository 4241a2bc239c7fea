// The file size limit of the process, with its signal ignored so the write itself reports the failure.
#include <platform/testing/FileSizeLimit.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    m_hard = limit.rlim_max;
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "cannot limit the file size to " << bytes;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    const rlimit limit{m_soft, m_hard};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}
