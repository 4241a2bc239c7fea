// Inside the platform layer only, for its Qt-using code (the standard controls of the Qt bridge): a GDI font as
// Qt draws it, with the same face substitution and height rules as the canvas.
#pragma once

#include <platform/gdi/Gdi.h>

#include <QFont>

// The selected default font (DejaVu Sans 11 px) for NULL or a handle that is no font.
TOVARI_EXPORT QFont QtFontOfHandle(HFONT font);
