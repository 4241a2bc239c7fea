// One filter library's own log state (see LogPrint.h), compiled into each library with the prefix its lines carry.
#include <filters/common/LogPrint.h>

const char g_LogPrefix[] = TOVARI_FILTER_LOG_PREFIX;
std::atomic<LogCallback> g_LogCallback{nullptr};
