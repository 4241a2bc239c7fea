// The project file: UTF-16 XML with the root element "PHOTOVIDEO".
//
// GUI thread only, one read or save at a time.
#pragma once

#include <engine/project/ProjectExports.h>
#include <engine/records/ProjectRecords.h>
