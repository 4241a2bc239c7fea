/*
 * Answers the engine's packed version from a constant, needing no start-up.
 */
#include <engine/base/BaseExports.h>

UINT GetDllVersion()
{
    return 0x01010002;
}
