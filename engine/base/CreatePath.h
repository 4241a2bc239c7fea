// CreatePath: makes a folder and every missing folder above it.
#pragma once

#include <platform/win32/Types.h>

// Trims blanks, adds a trailing separator and canonicalises `path` in place (a buffer of MAX_PATH units), then
// creates every missing level. Each level that cannot be created logs "FAILD(%d)  to CreatePath : %ls !" with
// the system error and the folder, and the walk goes on. TRUE when the folder exists afterwards. An empty
// path creates nothing and returns FALSE.
BOOL CreatePath(WCHAR* path);
