// A process-wide interruption of blocking media reads. The output run's cancel must reach an open or a read that
// waits inside FFmpeg, whichever library started it (the clip source, the music mixer) and on whichever thread;
// those libraries are reached only through their COM and exported interfaces, so the interruption is one shared
// counter rather than a call into each.
//
// A reader notes the generation when it starts and gives up once the generation has moved on; readers started
// afterwards are not affected. Any thread.
#pragma once

#include <platform/base/Export.h>

#include <cstdint>

// The current generation; starts at 0.
TOVARI_EXPORT uint64_t MediaReadGeneration();

// Interrupts every media read started before this call: their generation is no longer the current one.
TOVARI_EXPORT void InterruptMediaReads();
