/*
 * Keeps one failure text behind a mutex: the first non-empty cause stays until it is taken or
 * cleared, which frees the slot for the next.
 */
#include <engine/base/JobFailure.h>

#include <mutex>
#include <utility>

namespace {

std::mutex s_lock;
std::string s_cause;

} // namespace

void ClearJobFailure()
{
    std::lock_guard hold(s_lock);
    s_cause.clear();
}

void NoteJobFailure(std::string cause)
{
    std::lock_guard hold(s_lock);
    if (s_cause.empty())
        s_cause = std::move(cause);
}

std::string TakeJobFailure()
{
    std::lock_guard hold(s_lock);
    return std::exchange(s_cause, {});
}
