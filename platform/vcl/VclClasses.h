// The framework's classes a form table may name (see FormBuilder.h), and the tables of form properties and
// events that the classes of higher floors chain to.
#pragma once

#include <platform/vcl/FormBuilder.h>

// What a row may set on any control: Caption, Text, Visible, Enabled, Color, ParentColor, ParentFont, the font's
// Name, Size, Height, Color and Style ("Font.Color"), Hint, ShowHint, Tag, AutoSize, and PopupMenu (a reference).
TOVARI_EXPORT const TPropertyTable* ControlFormProperties();
// Any control's OnClick, OnDblClick, OnResize and OnMouseDown; a windowed control's adds OnKeyPress.
TOVARI_EXPORT const TEventTable* ControlFormEvents();
TOVARI_EXPORT const TEventTable* WinControlFormEvents();

// TForm (the form's own row), TImage, TTimer, TPopupMenu, TMenuItem (placed in a menu or an item),
// TApplicationEvents, TLabel, TOpenDialog and TSaveDialog.
TOVARI_EXPORT const TClassTable& VclClasses();
