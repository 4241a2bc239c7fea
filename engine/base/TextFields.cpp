// Copying text into fixed-capacity fields.
#include <engine/base/TextFields.h>

#include <platform/win32/Text.h>

void CopyTextTo(WCHAR* field, size_t capacity, std::u16string_view text)
{
    if (capacity == 0)
        return;
    const size_t length = CodePointCut(text, capacity - 1);
    text.copy(field, length);
    field[length] = 0;
}
