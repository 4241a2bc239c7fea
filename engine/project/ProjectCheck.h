// Project validation: checks record by record, corrects some fields in place and logs every finding.
//
// Each check is exported so the GUI can check one part; CheckDisk runs them all. A nonzero result means the
// part is usable. GUI thread only (the output run calls CheckDisk on its thread while the GUI waits).
#pragma once

#include <engine/project/ProjectExports.h>
#include <engine/records/ProjectRecords.h>

#include <string>

// The output folder as a run uses it: a relative or empty OutPath is taken from the project's folder
// (ProjectPath), never from the working folder, and comes with a trailing separator. An absolute OutPath, or any
// when the project names no folder, is the field's text as it is.
std::u16string OutputFolderOf(const SettingRec& setting);
