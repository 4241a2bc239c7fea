// What a shell command prints on its standard output, for tests that check files with outside programs
// (ffprobe, ffmpeg).
#pragma once

#include <cstdio>
#include <string>

// The command's whole standard output; empty when it cannot be started.
inline std::string CommandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}
