// The plug-in the module tests load: one export, so a lookup can be told from a call.
#include <platform/win32/Types.h>

extern "C" TOVARI_EXPORT int ProbeAnswer(int question)
{
    return question * 2 + 1;
}
