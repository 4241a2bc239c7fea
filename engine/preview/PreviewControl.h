// Previewing a project's album on the main graph: the checks before it and the start of the selected album.
// GUI thread only.
#pragma once

#include <engine/preview/PreviewExports.h>
#include <platform/win32/Types.h>

// Builds the preview graph for the selected album and starts its segment: 1 started, 0 failed (logged).
int PreviewSelectedAlbum();
