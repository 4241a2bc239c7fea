#include <tools/common/InterruptWatch.h>

#include <atomic>
#include <csignal>

namespace {

// A terminal's Ctrl-C, a session that ends (SIGHUP) and a service manager or `kill` (SIGTERM) all mean: stop
// the run, leave nothing half-made.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> s_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int)
{
    s_interrupted = true;
    for (const int stop_signal : kStopSignals)
        std::signal(stop_signal, SIG_DFL);
}

} // namespace

InterruptWatch::InterruptWatch()
{
    s_interrupted = false;
    for (const int stop_signal : kStopSignals)
        std::signal(stop_signal, onInterrupt);
}

InterruptWatch::~InterruptWatch()
{
    for (const int stop_signal : kStopSignals)
        std::signal(stop_signal, SIG_DFL);
}

bool InterruptWatch::interrupted()
{
    return s_interrupted.load();
}
