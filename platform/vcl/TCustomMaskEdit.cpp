/*
 * Reports refused input with a beep, then an EDBEditError exception.
 */
#include <platform/vcl/TCustomMaskEdit.h>

#include <platform/win32/Desktop.h>

void TCustomMaskEdit::ValidateError()
{
    MessageBeep(0);
    throw EDBEditError(u"Invalid input value");
}
