// Text fields of the project records as the model reads and writes them, and the model's shared failures.
#pragma once

#include <engine/Pictrelle.h>
#include <platform/win32/Text.h>

#include <string>
#include <string_view>

// Stores `text` into a W[n] field: at most n-1 units (a longer text is cut, never inside a surrogate pair),
// zero-terminated.
template<size_t N>
void StoreText(WCHAR (&field)[N], std::u16string_view text)
{
    const size_t length = CodePointCut(text, N - 1);
    text.copy(field, length);
    field[length] = 0;
}

// The text of a W[n] field, up to its zero.
template<size_t N>
std::u16string ReadText(const WCHAR (&field)[N])
{
    return std::u16string(FieldText(field));
}
