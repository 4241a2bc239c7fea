// The frame composition's steps as the output tests need them: every frame is a flat grey that rises with the
// frame number.
#pragma once

#include <platform/win32/Types.h>

#include <atomic>

// Frame at which the fake stops drawing until the run is cancelled (-1: never), and whether it got there.
extern std::atomic<int> g_FakeHoldAtFrame;
extern std::atomic<bool> g_FakeHeld;
// The grey of frame n.
BYTE FakeFrameGrey(DWORD frame);
