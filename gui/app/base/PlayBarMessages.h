// The messages between the main window, its floating play bar and the windows that stop or release the preview.
// Every one is posted; none carries parameters.
#pragma once

#include <platform/win32/Messages.h>

// Main window to play bar: move back onto the preview panel (the panel or the main window moved).
constexpr UINT WM_PLAYBAR_FOLLOW = WM_USER + 9910;
// Play bar to main window: its play, stop and pause buttons were released. The import commands and the output
// run post the stop too, so nothing plays while they work.
constexpr UINT WM_PLAYBAR_PLAY = WM_USER + 9911;
constexpr UINT WM_PLAYBAR_STOP = WM_USER + 9912;
constexpr UINT WM_PLAYBAR_PAUSE = WM_USER + 9914;
// A window that kept the bar away on closing (the About window, the video editor): the bar may appear again.
constexpr UINT WM_PLAYBAR_ALLOW = WM_USER + 9915;
// The About window on closing: show the bar when the album has items.
constexpr UINT WM_PLAYBAR_SHOW = WM_USER + 9916;

static_assert(WM_PLAYBAR_FOLLOW == 0x2AB6 && WM_PLAYBAR_SHOW == 0x2ABC);
