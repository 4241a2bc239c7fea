// The library's own log state (see LogPrint.h). The bitmap source writes under the frame source's name.
#include <filters/common/LogPrint.h>

const char g_LogPrefix[] = "Stillspring";
std::atomic<LogCallback> g_LogCallback{nullptr};
