// The filter libraries the engine's graphs are built from, registered at every start.
#pragma once

#include <platform/win32/Types.h>

// Registers the encoder, the audio converter, the bridges and the file source from the program folder, then
// unregisters the system's MPEG audio codec so it is never picked. FALSE (logged with the library) when one
// cannot be registered. GUI thread, at start-up.
BOOL InitFilter();
