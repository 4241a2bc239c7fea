// Previewing a project's album on the main graph: the checks before it and the start of the selected album.
// GUI thread only.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// Checks the current project: 1 valid, 0 not (logged).
TOVARI_EXPORT int StartDisk();
// Stops any preview, checks the project and times it for previews: 1, or 0 when the check failed.
TOVARI_EXPORT int PlayDisk();
// Stops any preview and previews slide (type 0) or menu (type 1) `index`: 1 started, 0 failed.
TOVARI_EXPORT int GotoSlide(int type, int index);
// As GotoSlide, timing the album's pictures and captions first.
TOVARI_EXPORT int PlayMpeg(int type, int index);
}

// Builds the preview graph for the selected album and starts its segment: 1 started, 0 failed (logged).
int PreviewSelectedAlbum();
