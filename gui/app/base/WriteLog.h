// The GUI's one way into the engine's log file. GUI thread.
#pragma once

#include <string_view>

// Writes `text` (UTF-8) as one line of the engine's log with the prefix of its level: 1 " Info:\t",
// 2 " Warn:\t", 3 " ERROR!!!\t", 4 " EXCEPT!!!\t"; level 0 writes nothing, any other level the text alone.
void WriteLog(int level, std::string_view text);
