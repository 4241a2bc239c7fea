// A process-wide interruption of blocking media reads. The output run's cancel must reach an open or a read that
// waits inside FFmpeg, whichever library started it (the clip source, the music mixer) and on whichever thread;
// those libraries are reached only through their COM and exported interfaces, so the interruption is one shared
// state rather than a call into each.
//
// A reader notes the generation when it starts and gives up while an interruption begun after that is in force;
// once it is over (the cancelled run has let go of its graphs), the reader reads again. Readers started after the
// interruption began are not affected: a preview opened meanwhile plays. Any thread.
#pragma once

#include <platform/base/Export.h>

#include <cstdint>

// The current generation; starts at 0.
TOVARI_EXPORT uint64_t MediaReadGeneration();

// Interrupts every media read started before this call, until ResumeMediaReads().
TOVARI_EXPORT void InterruptMediaReads();
// Ends the interruption: every reader reads again.
TOVARI_EXPORT void ResumeMediaReads();
// Whether a reader started at `generation` must give up now.
TOVARI_EXPORT bool MediaReadsInterrupted(uint64_t generation);
