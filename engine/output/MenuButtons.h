// The buttons of a DVD menu: their rectangles in menu-encode pixels, their outline plane in the authoring
// shared memory, and the spumux step that muxes them into the menu stream as a subpicture. Disc-image thread.
#pragma once

#include <engine/output/OutputRun.h>

#include <string>

// The menu step for the menu selected with SlelectMpeg, whose stream is `menu_file`: the plane of its buttons,
// then SpuMux. 0 when a button lies outside the menu button range, or when SpuMux fails (both logged).
BOOL SlideSpuMux(const WCHAR* menu_file);
// Draws one button's outline into `plane` (rows of `width` bytes): 3 on the upper and left edge, 2 on the lower
// and right edge, 1 for the shadow, 0 inside. The rectangle must lie in the menu button range.
void DrawButtonFrame(BYTE* plane, int width, const ButtonRect& rect);
// 1 when the rectangle keeps 2 pixels from the upper and left and 4 from the lower and right edge of a
// width x height menu and is at least 4 pixels wide and high; otherwise logs "Button out of range: ..." and
// gives 0.
BOOL MenuButtonInRange(const ButtonRect& rect, int width, int height);
// Moves the menu stream to "<menu_file>.mpeg" and runs spumux2 from there back into `menu_file` with the stored
// rectangles. 1 when it ran well and wrote the stream, or when the menu has no button (logged, nothing runs).
BOOL SpuMux(const WCHAR* menu_file);
// Where SpuMux moves `menu_file` for the tool to read: an intermediate stream of the run, as the menu stream is.
std::u16string SpuMuxInput(const WCHAR* menu_file);
// The spumux2 command line for the stored rectangles.
std::u16string SpuMuxCommandLine(const WCHAR* input, const WCHAR* output);
// The tool's exit code, -1 when it could not be started (logged).
int RunSpumux(const std::u16string& command_line);

// The pauses before SpuMux's second try and before its copy: Sleep unless a test sets another wait. Null
// restores Sleep.
void SetSpuMuxWait(void (*wait)(DWORD milliseconds));
