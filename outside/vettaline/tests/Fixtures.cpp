/*
 * Runs ffmpeg through the shell to make the test clip and judges success by its exit status.
 */
#include "Fixtures.h"

#include <cstdio>

bool MakeFixture(const std::string& file, const std::string& output_options, bool with_video, std::string* log)
{
    std::string command = "ffmpeg -nostdin -v error -y ";
    // Frame 75 is painted (112, 48, 48), levels 3, 1 and 1: 3 + 8 * 1 (blue) + 64 * 1 (green) =
    // 75.
    if (with_video)
        command += "-f lavfi -i \"color=black:s=64x48:r=25:d=4,format=gbrp,"
                   "geq=r='16+32*mod(N,8)':g='16+32*floor(N/64)':b='16+32*mod(floor(N/8),8)'\" ";
    command += "-f lavfi -i \"sine=f=440:d=4:sample_rate=44100\" " + output_options + " '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        log->append(buffer, got);
    return pclose(pipe) == 0;
}
