// The classes the main window's form names: the components' table and, over it, the controls of the application's
// own floors that the main window holds.
#pragma once

#include <platform/vcl/FormBuilder.h>

const TClassTable& MainFormClasses();
