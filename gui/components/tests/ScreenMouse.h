// The user's mouse on a window, as screen input: once a drag runs, its capture takes the moves and the release.
#pragma once

#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Window.h>

// Presses, moves or releases the left button at a client point of `hwnd`, with `keys` held; pumps after.
inline void ScreenMouse(HWND hwnd, MouseAction action, WPARAM keys, POINT client_point)
{
    ClientToScreen(hwnd, &client_point);
    MouseInput input;
    input.action = action;
    input.button = action == MouseAction::Move ? MouseButton::None : MouseButton::Left;
    input.screen = client_point;
    input.keys = keys;
    DeliverMouseInput(input);
    testkit::Pump();
}
