// The "tooltips_class32" class (see Tooltip.h).
#include <platform/win32/Tooltip.h>

#include <platform/win32/ControlStateInternal.h>

#include <platform/gdi/Paint.h>
#include <platform/qt/QtWindows.h>
#include <platform/win32/Input.h>
#include <platform/win32/Rects.h>
#include <platform/win32/SystemMetrics.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps tooltip windows and decides when each appears. A tool added with TTF_SUBCLASS gets
// WatchedProc put in front of its window's own procedure, and from there mouse messages reach the
// tips through Relay. A move onto a tool makes it pending, the show timer turns the pending tool
// into the shown one, and the hide timer, a press, a leave or a move off the tool ends it. Tip
// state and the replaced procedures sit in two tables shared by all windows and used without a
// lock. The class has to be registered before a tip can be created.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;

// A tool is identified by `window` and `id` together. With TTF_IDISHWND, `id` is itself the handle
// of the tool's window and `rect` plays no part; otherwise `rect` is an area in the client
// coordinates of `window`.
struct Tool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::u16string text;
};

// `pending` and `shown` are indexes into `tools`, with -1 for none. They stay valid because tools
// are only ever appended.
struct Tip {
    HWND hwnd = nullptr;
    DWORD style = 0;
    bool active = true;
    std::vector<Tool> tools;
    int pending = -1; // the tool under the mouse, waiting for the delay
    int shown = -1;
};

ControlStates<Tip>& Tips()
{
    // Allocated once and not freed, so a window that goes late in the program's exit still finds
    // the table.
    static auto* tips = new ControlStates<Tip>;
    return *tips;
}

// Each watched tool window's own procedure, by window.
std::map<HWND, WNDPROC>& Watched()
{
    static auto* watched = new std::map<HWND, WNDPROC>;
    return *watched;
}

Tip* TipOf(HWND hwnd)
{
    return Tips().find(hwnd);
}

void Hide(Tip& tip)
{
    // Both timers go even when nothing is shown, since a tool that is only pending has its show
    // timer running.
    KillTimer(tip.hwnd, kShowTimer);
    KillTimer(tip.hwnd, kHideTimer);
    tip.pending = -1;
    if (tip.shown >= 0) {
        tip.shown = -1;
        ShowWindow(tip.hwnd, SW_HIDE);
    }
}

// Measures with the same font and prefix rule as WM_PAINT, so the text fits the box. DT_CALCRECT
// draws nothing and writes the extent into `rect`, which starts at 0,0, so right and bottom are
// the width and height.
SIZE TextSize(const Tip& tip, const std::u16string& text)
{
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    RECT rect{0, 0, 400, 0};
    DrawTextW(screen, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_SINGLELINE | ((tip.style & TTS_NOPREFIX) ? DT_NOPREFIX : 0));
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return SIZE{rect.right, rect.bottom};
}

void Show(Tip& tip, int index)
{
    const Tool& tool = tip.tools[size_t(index)];
    const SIZE text = TextSize(tip, tool.text);
    // The margins match the insets in WM_PAINT, 4 pixels at each side and 2 above and below: a
    // text of 60 by 13 gives a box of 68 by 17.
    const int width = text.cx + 8;
    const int height = text.cy + 4;
    POINT at{};
    if (tool.flags & TTF_CENTERTIP) {
        RECT place{};
        if (tool.flags & TTF_IDISHWND)
            GetWindowRect(reinterpret_cast<HWND>(tool.id), &place);
        else {
            place = tool.rect;
            MapWindowPoints(tool.window, nullptr, reinterpret_cast<POINT*>(&place), 2);
        }
        // Centred under the tool: a place from 100 to 200 and a width of 60 give (300 - 60) / 2 =
        // 120, so the tip spans 120 to 180.
        at = POINT{(place.left + place.right - width) / 2, place.bottom + 2};
    } else {
        GetCursorPos(&at);
        at.y += GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
    }
    // Set before the window is shown, so that messages sent while it appears already find the
    // tool.
    tip.shown = index;
    SetWindowPos(tip.hwnd, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tip.hwnd, nullptr, TRUE);
    // Setting a timer that is already running restarts it, so showing again gives the full time:
    // with a double-click time of 500 ms, 5 seconds.
    SetTimer(tip.hwnd, kHideTimer, GetDoubleClickTime() * 10, nullptr);
}

// The tool of `window` under its client point, or -1.
int ToolAt(const Tip& tip, HWND window, POINT point)
{
    // Where tools overlap, the one added first wins.
    for (size_t i = 0; i < tip.tools.size(); ++i) {
        const Tool& tool = tip.tools[i];
        if (tool.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(tool.id) == window)
                return static_cast<int>(i);
        } else if (tool.window == window && PtInRect(&tool.rect, point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Every tip watching `window` hears of its mouse.
void Relay(HWND window, UINT message, LPARAM lParam)
{
    for (auto& [hwnd, tip] : Tips().all()) {
        if (!tip->active)
            continue;
        if (message == WM_MOUSEMOVE) {
            const int tool = ToolAt(*tip, window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (tool < 0) {
                if (tip->pending >= 0 || tip->shown >= 0) {
                    // Only a tip with a tool in this window reacts; a move in a window watched for
                    // another tip leaves it alone.
                    bool ours = false;
                    for (const Tool& candidate : tip->tools)
                        ours = ours || candidate.window == window || reinterpret_cast<HWND>(candidate.id) == window;
                    if (ours)
                        Hide(*tip);
                }
                continue;
            }
            if (tool == tip->shown || tool == tip->pending)
                continue;
            // Hide comes first because it clears `pending` and kills the show timer, both of which
            // are set next.
            Hide(*tip);
            tip->pending = tool;
            SetTimer(tip->hwnd, kShowTimer, GetDoubleClickTime(), nullptr);
            // A leave is reported once per request, so each newly pending tool asks again.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            TrackMouseEvent(&track);
        } else {
            for (const Tool& candidate : tip->tools) {
                if (candidate.window == window || reinterpret_cast<HWND>(candidate.id) == window) {
                    Hide(*tip);
                    break;
                }
            }
        }
    }
}

LRESULT WatchedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto found = Watched().find(hwnd);
    // Copied out before the entry is erased below, because WM_NCDESTROY itself still has to reach
    // the window's own procedure.
    const WNDPROC own = found == Watched().end() ? DefWindowProcW : found->second;
    if (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
        message == WM_MBUTTONDOWN)
        Relay(hwnd, message, lParam);
    if (message == WM_NCDESTROY)
        Watched().erase(hwnd);
    return CallWindowProcW(own, hwnd, message, wParam, lParam);
}

void Watch(HWND window)
{
    // Hooking a window twice would store WatchedProc as its own procedure, and the call would then
    // never end.
    if (!window || Watched().count(window))
        return;
    Watched()[window] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedProc)));
}

Tool* FindTool(Tip& tip, const TOOLINFOW& info)
{
    for (Tool& tool : tip.tools) {
        if (tool.window == info.hwnd && tool.id == info.uId)
            return &tool;
    }
    return nullptr;
}

LRESULT TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto tip = std::make_unique<Tip>();
        tip->hwnd = hwnd;
        tip->style = static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        Tips().add(hwnd, std::move(tip));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        Tips().remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    Tip* tip = TipOf(hwnd);
    if (!tip)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // A transparent tip lets the mouse through to what lies under it.
        if (tip->shown >= 0 && (tip->tools[size_t(tip->shown)].flags & TTF_TRANSPARENT))
            return HTTRANSPARENT;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // Window timers repeat, so the delay is stopped at its first tick.
            KillTimer(hwnd, kShowTimer);
            if (tip->pending >= 0 && tip->active) {
                const int tool = std::exchange(tip->pending, -1);
                Show(*tip, tool);
            }
        } else if (wParam == kHideTimer) {
            Hide(*tip);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC hdc = BeginPaint(hwnd, &paint);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(hdc, &client, GetSysColorBrush(COLOR_INFOTEXT));
        if (tip->shown >= 0) {
            const HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
            RECT text{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
            DrawTextW(hdc, tip->tools[size_t(tip->shown)].text.c_str(), -1, &text,
                      DT_SINGLELINE | DT_VCENTER | ((tip->style & TTS_NOPREFIX) ? DT_NOPREFIX : 0));
            SelectObject(hdc, old);
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    case TTM_ADDTOOLW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (!info)
            return FALSE;
        // The text is copied into the tool, so the caller's buffer need not outlive the message; a
        // null text becomes an empty one.
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : u""};
        tip->tools.push_back(tool);
        if (info->uFlags & TTF_SUBCLASS)
            Watch((info->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(info->uId) : info->hwnd);
        return TRUE;
    }
    case TTM_UPDATETIPTEXTW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (Tool* tool = info ? FindTool(*tip, *info) : nullptr) {
            tool->text = info->lpszText ? info->lpszText : u"";
            // A new text for the visible tool goes through Show again, which resizes the box,
            // repaints it and restarts its time.
            if (tip->shown >= 0 && &tip->tools[size_t(tip->shown)] == tool)
                Show(*tip, tip->shown);
        }
        return 0;
    }
    case TTM_ACTIVATE:
        // Relay skips an inactive tip, and Hide drops a pending tool so that its timer cannot show
        // it later.
        tip->active = wParam != 0;
        if (!tip->active)
            Hide(*tip);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterTooltipClass()
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = TipProc;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = TOOLTIPS_CLASSW;
    RegisterClassExW(&window_class);
}
