// The probe's side of the block's name: its parent's process id.
#include <outside/probewell/ProbeBlock.h>

#include <unistd.h>

std::u16string ParentProbeBlockName()
{
    return ProbeBlockName(static_cast<DWORD>(getppid()));
}
