/*
 * Reads a window handle from decimal text and passes messages and WM_COPYDATA records to that
 * window through SendMessageW.
 */
#include <platform/win32/WindowMessageClient.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

HWND WindowFromNumber(const char* text)
{
    if (!text || !*text)
        return nullptr;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" leaves `end` on the x and is
    // refused.
    if (errno || *end || number < INT32_MIN || number > INT32_MAX)
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<intptr_t>(number));
}

LRESULT SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(hwnd, message, wParam, lParam);
}

LRESULT CopyDataToWindow(HWND hwnd, HWND sender, ULONG_PTR kind, const void* data, DWORD size)
{
    COPYDATASTRUCT copy{kind, size, const_cast<void*>(data)};
    return SendMessageW(hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&copy));
}
