// The program folder, the user's folder and where files meant for the program folder are written.
//
// Paths are UTF-16 without a trailing separator. Every function may be called on any thread; none sets the
// last error.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <string_view>

// The program folder: $TOVARI_PROGRAM_DIR when set, else the folder of the running executable.
TOVARI_EXPORT std::u16string ProgramFolder();

// The user's folder: $TOVARI_USER_DIR when set, else $XDG_CONFIG_HOME/tovari, else ~/.config/tovari.
// Created (with missing parents) when it does not exist; when that fails the path is still returned, and
// the first write there reports the cause.
TOVARI_EXPORT std::u16string UserFolder();

// The user's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), with
// $HOME expanded, else ~/Documents. Not created.
TOVARI_EXPORT std::u16string DocumentsFolder();

// True when the program folder is an installed copy: it holds the file "installed-copy", which
// `cmake --install` writes and the build tree lacks.
TOVARI_EXPORT bool ProgramFolderIsInstalled();

// Where files that belong in the program folder are written (the log, settings written back, working
// projects, recordings): the program folder when it is no installed copy and this user may write there (the
// build tree), else the user's folder.
TOVARI_EXPORT std::u16string WritableProgramFolder();

// A resource of the program folder: ProgramFolder() joined with `relative` ("Resource/EffectImage",
// backslashes allowed), with the case-insensitive fallback of path::ResolveCase.
TOVARI_EXPORT std::u16string ProgramResource(std::u16string_view relative);
