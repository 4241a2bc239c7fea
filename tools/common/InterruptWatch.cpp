#include <tools/common/InterruptWatch.h>

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> s_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int)
{
    s_interrupted = true;
    std::signal(SIGINT, SIG_DFL);
}

} // namespace

InterruptWatch::InterruptWatch()
{
    s_interrupted = false;
    std::signal(SIGINT, onInterrupt);
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, SIG_DFL);
}

bool InterruptWatch::interrupted()
{
    return s_interrupted.load();
}
