// The program folder, the user's folder and where files meant for the program folder are written.
//
// Paths are UTF-16 without a trailing separator.
#pragma once

#include <platform/win32/Types.h>

#include <string>

// The program folder: $TOVARI_PROGRAM_DIR when set, else the folder of the running executable.
TOVARI_EXPORT std::u16string ProgramFolder();
