// The window text messages' common answer, for the window procedures of this layer's classes.
#pragma once

#include <platform/win32/Types.h>

#include <string_view>

// WM_GETTEXT's answer: the text cut to the buffer (whole characters) with its terminator, and the length copied.
TOVARI_EXPORT LRESULT AnswerGetText(std::u16string_view text, WPARAM buffer_size, LPARAM buffer);
