// The probe the start-up check runs, for the tests: it exits with $TOVARI_TEST_PROBE_EXIT, or 7 when the
// first 256 bytes of the shared block were not cleared before it ran.
#include <outside/probewell/ProbeBlock.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/FileVersion.h>
#include <platform/win32/Handles.h>

#include <cstdlib>

TOVARI_FILE_VERSION("9.4.2.77");

int main()
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, ParentProbeBlockName().c_str());
    if (!mapping)
        return 6;
    const auto* block = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (!block)
        return 6;
    for (int index = 0; index < 256; ++index) {
        if (block[index] != 0)
            return 7;
    }
    UnmapViewOfFile(block);
    CloseHandle(mapping);
    const char* exit_code = std::getenv("TOVARI_TEST_PROBE_EXIT");
    return exit_code ? std::atoi(exit_code) : 0;
}
