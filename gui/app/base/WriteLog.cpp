/*
 * Builds a line from the level's prefix and the text, then passes it to the engine's LogMessage as
 * a null-terminated string; level 0 returns before that.
 */
#include <gui/app/base/WriteLog.h>

#include <engine/Pictrelle.h>

#include <string>

void WriteLog(int level, std::string_view text)
{
    std::string line;
    switch (level) {
    case 0:
        return;
    case 1:
        line = " Info:\t";
        break;
    case 2:
        line = " Warn:\t";
        break;
    case 3:
        line = " ERROR!!!\t";
        break;
    case 4:
        line = " EXCEPT!!!\t";
        break;
    default:
        break;
    }
    line += text;
    LogMessage(line.c_str());
}
