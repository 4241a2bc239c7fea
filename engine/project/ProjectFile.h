// The project file: UTF-16 XML with the root element "PHOTOVIDEO".
//
// GUI thread only, one read or save at a time.
#pragma once

#include <engine/records/ProjectRecords.h>

extern "C" {
// Reads a project file into a new tree that the engine owns (it becomes the current project), checks and
// times it, and returns it; the tree is returned also when the check fails. Null when the file could not be
// read: missing, malformed, hostile or with a refused duplicate element; the reason is logged with the file.
// Reading changes the disk only inside the project's folders: the project's Temp folder (moved from its old
// place when the project was moved), the output folder and PNG copies of GIF pictures.
TOVARI_EXPORT DiskRec* LoadDiskFromXmlFile(const WCHAR* path);
// The "vision" of the last file read that had one; 0 before.
TOVARI_EXPORT int GetCurrentVersion();
// Writes the tree as a project file. 1 when the whole file was written. On any failure (the folder is
// missing, the disk is full) the log says why, 0 is returned and a file already at `path` is left as it was:
// the new file is written beside it and renamed over it only when complete.
TOVARI_EXPORT int SaveDiskToXmlFile(DiskRec* disk, const WCHAR* path);
}
