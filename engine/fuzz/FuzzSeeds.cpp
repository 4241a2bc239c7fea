// Writes seed project files for the fuzzer into the folder given as the only argument.
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include "../tests/ProjectFixtures.h"

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Text.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_fuzz_seeds FOLDER\n");
        return 2;
    }
    SetKxLogSink([](std::string_view) {});
    const std::string folder = argv[1];
    DiskRec* empty = NewRec<DiskRec>();
    TempFolder scratch; // the files the rich project names
    DiskRec* rich = MakeRichProject(2, scratch.path());
    const bool written = SaveDiskToXmlFile(empty, ToUtf16(folder + "/empty.xml").c_str()) &&
                         SaveDiskToXmlFile(rich, ToUtf16(folder + "/rich.xml").c_str());
    FreeRec(empty);
    FreeRec(rich);
    return written ? 0 : 1;
}
