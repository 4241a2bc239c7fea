// The classes the output windows' forms name beyond the program's common table: combo boxes, group boxes, plain
// labels, the progress bar, the default button and the file dialog. It stands on ComponentClasses().
#pragma once

#include <platform/vcl/FormBuilder.h>

const TClassTable& OutputFormClasses();
