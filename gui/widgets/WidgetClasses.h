// The widget classes a form table may name (see platform/vcl/FormBuilder.h), over the framework's classes.
#pragma once

#include <platform/vcl/FormBuilder.h>

// TRzPanel, TRzBmpButton, TRzLabel, TRzCheckBox, TRzSpinEdit, TRzPageControl, TRzTabSheet (placed in a page
// control), TRzEdit, TRzButtonEdit, TRzRichEdit, TRzMemo, TRzProgressBar, TRzTrackBar, TRzGroupBox, TRzColorEdit,
// TRzComboBox (its Style; OnChange and OnSelect) and TRzBitBtn, then VclClasses.
const TClassTable& WidgetClasses();
