// The storyboard's class as a form table names it (see platform/vcl/FormBuilder.h): the main window lists this
// entry in the class table its form builds from, over the components' table.
#pragma once

#include <platform/vcl/FormBuilder.h>

// TVistrand: the control's bounds, align and anchors, Enabled and TabStop, and every published event.
TClassTable::Entry VistrandClass();
