// Tovari: the slideshow maker's window program.
#include <gui/app/startup/Startup.h>

#include <platform/win32/FileVersion.h>

TOVARI_FILE_VERSION("1.0.0.0");

int main(int argc, char** argv)
{
    return RunProgram(ProgramArguments(argv + 1, argv + argc));
}
