// Fixed-capacity UTF-16 text fields (W[n] arrays in records and path buffers): copying in and reading out.
#pragma once

#include <platform/win32/Types.h>

#include <string_view>

// Copies text into a W[n] field: at most n-1 code units, never splitting a surrogate pair, zero-terminated.
template<size_t N>
void CopyText(WCHAR (&field)[N], std::u16string_view text);
void CopyTextTo(WCHAR* field, size_t capacity, std::u16string_view text);
// Copies text into a W[n] field only when all of it fits; otherwise empties the field and returns false. For
// paths, which must never be kept cut short: a cut path names another file.
template<size_t N>
[[nodiscard]] bool CopyWholeText(WCHAR (&field)[N], std::u16string_view text);
[[nodiscard]] bool CopyWholeTextTo(WCHAR* field, size_t capacity, std::u16string_view text);
// The text of a W[n] field (up to its zero, never past the field).
template<size_t N>
std::u16string_view FieldText(const WCHAR (&field)[N]);

template<size_t N>
void CopyText(WCHAR (&field)[N], std::u16string_view text)
{
    CopyTextTo(field, N, text);
}

template<size_t N>
bool CopyWholeText(WCHAR (&field)[N], std::u16string_view text)
{
    return CopyWholeTextTo(field, N, text);
}

template<size_t N>
std::u16string_view FieldText(const WCHAR (&field)[N])
{
    size_t length = 0;
    while (length < N && field[length])
        ++length;
    return std::u16string_view(field, length);
}
