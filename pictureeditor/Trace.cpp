/*
 * Formats a message and hands it to the debugger as one line.
 */
#include <pictureeditor/Trace.h>

#include <platform/win32/DebugOutput.h>
#include <platform/win32/Format.h>

#include <cstdarg>
#include <string>

void PETrace(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    _vsnprintf(buffer, sizeof buffer - 1, format, args);
    va_end(args);
    // _vsnprintf writes no terminator when the text fills its space, so the byte held back
    // supplies it.
    buffer[sizeof buffer - 1] = 0;
    std::string line(buffer);
    line += "\r\n";
    OutputDebugStringA(line.c_str());
}
