// The library's own log state (see LogPrint.h).
#include <filters/common/LogPrint.h>

const char g_LogPrefix[] = "Bridge";
std::atomic<LogCallback> g_LogCallback{nullptr};
