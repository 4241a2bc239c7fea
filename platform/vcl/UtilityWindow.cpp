/*
 * Gives each thread a message-only window and runs handlers from that thread's message loop.
 * WM_TIMER carries the id from AddTimerHandler, which finds the handler in the thread's map; a
 * posted call travels as a heap pointer in lParam. The state is thread-local, so a timer must be
 * removed on the thread that added it.
 */
#include <platform/vcl/UtilityWindow.h>

#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/TThread.h>

#include <memory>
#include <unordered_map>

namespace {

struct ThreadWindow {
    HWND hwnd = nullptr;
    UINT_PTR nextId = 1;
    std::unordered_map<UINT_PTR, TimerHandler> timers;
    ~ThreadWindow()
    {
        if (hwnd)
            DestroyWindow(hwnd);
    }
};

thread_local ThreadWindow t_window;
constexpr UINT kPostedCallMessage = kSynchronizeMessage + 1;

LRESULT CALLBACK UtilityProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        // KillTimer does not take back a WM_TIMER already queued, so the id may be gone by now;
        // such a message is dropped.
        const auto found = t_window.timers.find(wParam);
        if (found != t_window.timers.end()) {
            // The handler may remove itself (a timer freed in its own OnTimer): call a copy.
            const TimerHandler handler = found->second;
            GuardedCall(handler);
        }
        return 0;
    }
    if (message == kPostedCallMessage) {
        // Takes over the pointer that PostCall gave up, so the call is freed once it has run.
        std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
        GuardedCall(*call);
        return 0;
    }
    if (message == kSynchronizeMessage) {
        CheckSynchronize();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HWND UtilityWindow()
{
    if (!t_window.hwnd) {
        // Window classes belong to the process, so one registration serves every thread's window.
        static const ATOM registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = UtilityProcedure;
            window_class.lpszClassName = u"TPUtilWindow";
            return RegisterClassExW(&window_class);
        }();
        (void)registered;
        t_window.hwnd =
            CreateWindowExW(0, u"TPUtilWindow", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    return t_window.hwnd;
}

UINT_PTR AddTimerHandler(TimerHandler handler)
{
    UtilityWindow();
    // Ids count up from 1 and are not reused, so a late WM_TIMER cannot reach a newer handler.
    const UINT_PTR id = t_window.nextId++;
    t_window.timers.emplace(id, std::move(handler));
    return id;
}

void RemoveTimerHandler(UINT_PTR id)
{
    if (t_window.hwnd)
        KillTimer(t_window.hwnd, id);
    t_window.timers.erase(id);
}

void PostCall(std::function<void()> call)
{
    auto* posted = new std::function<void()>(std::move(call));
    // Without a message nobody else will receive the pointer, so it is freed here.
    if (!PostMessageW(UtilityWindow(), kPostedCallMessage, 0, reinterpret_cast<LPARAM>(posted)))
        delete posted;
}
