// The skin: the description loaded once at start-up and the process-wide document every window reads.
//
// GUI thread only: the start-up code loads the skin before the first window is made, and windows read it
// while they are made.
#pragma once

#include <gui/components/SkinReader.h>

#include <platform/vcl/VclTypes.h>

// Parses the skin description (see LoadProductionDocument, whose errors pass through) and makes it the
// process-wide skin, replacing any earlier one. On failure the earlier skin stays.
void LoadSkin(const String& file_name);

// The loaded skin; null until LoadSkin has succeeded.
const TXMLProductionType* SkinDocument();
