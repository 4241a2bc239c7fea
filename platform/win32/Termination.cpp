/*
 * Carries SIGTERM from the signal handler to a window in two hops: the handler writes a byte into
 * a pipe, and a detached thread blocked on the other end posts WM_CLOSE to whichever window is
 * stored at that moment.
 */
#include <platform/win32/Termination.h>

#include <platform/win32/Messages.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

std::atomic<HWND> s_closeTarget{nullptr};
int s_wakePipe[2] = {-1, -1};

// A signal handler may do next to nothing: it writes one byte, and the watcher thread does the rest.
void onTerminate(int)
{
    // The interrupted code may be between a failed call and its look at errno, which write could
    // overwrite.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(s_wakePipe[1], &byte, 1);
    errno = saved;
}

void watchRequests()
{
    for (;;) {
        char byte = 0;
        const ssize_t got = read(s_wakePipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        if (HWND window = s_closeTarget.load())
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

void startWatching()
{
    if (pipe2(s_wakePipe, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "Termination requests: cannot make the wake pipe: %s\n", std::strerror(errno));
        return;
    }
    std::thread(watchRequests).detach();
    // The handler goes in last, once the pipe it writes to exists.
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0)
        std::fprintf(stderr, "Termination requests: cannot catch SIGTERM: %s\n", std::strerror(errno));
}

} // namespace

void PostCloseOnTermination(HWND window)
{
    static std::once_flag started;
    // Stored before the watcher starts, so the first SIGTERM already finds a window.
    s_closeTarget = window;
    std::call_once(started, startWatching);
}
