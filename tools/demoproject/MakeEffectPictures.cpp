// MakeEffectPictures DIR: paints the effect previews' demo pictures into DIR ("begin.jpg" and "end.jpg" for the
// catalogue transitions and motions, "Transit.jpg" and "Motion.jpg" for the effects being designed).
#include "DemoPictures.h"

#include <outside/quorrel/Quorrel.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Picture {
    const char* name;
    int landscape; // the painted landscape, far apart in colour so a blend of two is easy to tell
};

constexpr Picture kPictures[] = {{"begin.jpg", 0}, {"end.jpg", 5}, {"Transit.jpg", 2}, {"Motion.jpg", 7}};
constexpr int kWidth = 640;
constexpr int kHeight = 480;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeEffectPictures DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "MakeEffectPictures: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    InitGdiPlusFunctions();
    int code = 0;
    for (const Picture& picture : kPictures) {
        const Result<void> written =
            WriteDemoPicture(picture.landscape, kWidth, kHeight, (folder / picture.name).string());
        if (!written) {
            std::fprintf(stderr, "MakeEffectPictures: %s\n", written.error().message().c_str());
            code = 1;
        }
    }
    UnInitGdiPlusFunctions();
    return code;
}
