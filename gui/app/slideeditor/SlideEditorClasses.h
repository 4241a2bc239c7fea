// The classes the slide editor's form names beyond the program's table: tool buttons and link labels,
// with the properties and events its rows set.
#pragma once

#include <platform/vcl/FormBuilder.h>

// Chained to the program's table (ComponentClasses), which answers every other class.
const TClassTable& SlideEditorClasses();
