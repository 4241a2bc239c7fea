// For our tool programs: reporting to a window of the program that started them.
//
// The program passes its window as a number on the tool's command line ("-W %d"); the tool reports progress,
// log lines and WM_COPYDATA records to it and reads the answers (0 from a progress report means "stop").
// Every call blocks until the window's procedure has answered, or returns 0 at once when the program has
// ended. These are the user layer's own SendMessageW underneath, so the same rules hold.
#pragma once

#include <platform/win32/Messages.h>

// The window named by a decimal number as the program wrote it with "%d" (negative numbers included);
// NULL for text that is not a whole number in the 32-bit range.
HWND WindowFromNumber(const char* text);

// The procedure's answer; 0 when the window or its program is gone.
LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_COPYDATA with `size` bytes of `data` and the record kind `kind` (COPYDATASTRUCT::dwData); `sender` goes
// in wParam. The procedure's answer; 0 when the window or its program is gone.
LRESULT CopyDataToWindow(HWND hwnd, HWND sender, ULONG_PTR kind, const void* data, DWORD size);
