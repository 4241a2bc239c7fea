// Window scroll bars (WS_HSCROLL, WS_VSCROLL): their range, page and position live with the window; a window's
// bars take their room from the non-client area (see WM_NCCALCSIZE), and on the GUI thread they are Qt scroll
// bars whose actions come to the window as WM_HSCROLL and WM_VSCROLL with the SB_* codes. As on Windows the
// thumb stays where the window puts it (SetScrollInfo), except while it is dragged.
#pragma once

#include <platform/win32/Window.h>

#include <optional>

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

extern "C" {
// Sets what fMask names; the position stays within nMin .. nMax - max(nPage - 1, 0). A range that needs no
// scrolling hides the bar, or with SIF_DISABLENOSCROLL disables it; one that does shows it. Returns the
// position. 0 with ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_PARAMETER (a bar other than SB_HORZ/SB_VERT).
TOVARI_EXPORT int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
TOVARI_EXPORT BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
TOVARI_EXPORT int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
TOVARI_EXPORT int GetScrollPos(HWND hwnd, int bar);
TOVARI_EXPORT BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
TOVARI_EXPORT BOOL GetScrollRange(HWND hwnd, int bar, LPINT minimum, LPINT maximum);
TOVARI_EXPORT BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
TOVARI_EXPORT BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
}

// The colours a window's bars are drawn in, for a window with a look of its own (a dark editor or storyboard):
// the track, the thumb and the arrow buttons' faces, and the arrows. Without them the bars take the system's.
struct ScrollBarColors {
    COLORREF track;
    COLORREF thumb;
    COLORREF arrow;
};
// Gives both bars of the window these colours (NULL: the system's again) and draws them again. FALSE with
// ERROR_INVALID_WINDOW_HANDLE.
TOVARI_EXPORT BOOL SetScrollBarColors(HWND hwnd, const ScrollBarColors* colors);

// The bar's state as its widget shows it: shown (the style bit), the arrows disabled (ESB_*), the info, and the
// colours the window gave its bars, if any.
struct ScrollBarState {
    bool shown = false;
    UINT disabled = ESB_ENABLE_BOTH;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    std::optional<ScrollBarColors> colors;
};
TOVARI_EXPORT bool GetScrollBarState(HWND hwnd, int bar, ScrollBarState* state);
// The thumb being dragged is at `position` (SIF_TRACKPOS answers it until the drag ends).
TOVARI_EXPORT void SetScrollTrackPosition(HWND hwnd, int bar, int position);
