// Copying text into fixed-capacity fields.
#include <engine/base/TextFields.h>

#include <platform/win32/Text.h>

void CopyTextTo(WCHAR* field, size_t capacity, std::u16string_view text)
{
    if (capacity == 0)
        return;
    // One unit is held back for the zero; the cut may fall one lower to keep a surrogate pair
    // whole.
    const size_t length = CodePointCut(text, capacity - 1);
    text.copy(field, length);
    field[length] = 0;
}

bool CopyWholeTextTo(WCHAR* field, size_t capacity, std::u16string_view text)
{
    if (capacity == 0)
        return false;
    // Equal length is already too long: a field of 4 takes "abc" but is emptied for "abcd".
    if (text.size() >= capacity) {
        field[0] = 0;
        return false;
    }
    text.copy(field, text.size());
    field[text.size()] = 0;
    return true;
}
