// Project validation: checks record by record, corrects some fields in place and logs every finding.
//
// Each check is exported so the GUI can check one part; CheckDisk runs them all. A nonzero result means the
// part is usable. GUI thread only (the output run calls CheckDisk on its thread while the GUI waits).
#pragma once

#include <engine/project/ProjectExports.h>
#include <engine/records/ProjectRecords.h>
