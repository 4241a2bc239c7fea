// The component classes a form table may name (see platform/vcl/FormBuilder.h), over the widgets' classes: the
// table the program's forms build from.
#pragma once

#include <platform/vcl/FormBuilder.h>

// TFSPhotoView, then WidgetClasses.
const TClassTable& ComponentClasses();
