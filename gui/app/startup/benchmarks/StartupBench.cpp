// One start of the program up to the main window's first paint, with the moments the start-up passes on the
// way: each line "<moment> <microseconds of the system clock>", the first at entry to main. The program ends
// right after its first paint, through the ordinary shut-down. scripts/bench-startup runs it under Xvfb and
// takes the time of the exec itself.
#include <gui/app/startup/Startup.h>

#include <platform/vcl/TApplication.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

long long NowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

const char* PhaseName(StartupPhase phase)
{
    switch (phase) {
    case StartupPhase::ApplicationReady:
        return "application";
    case StartupPhase::EngineStarted:
        return "engine";
    case StartupPhase::LanguageLoaded:
        return "language";
    case StartupPhase::SkinLoaded:
        return "skin";
    case StartupPhase::PlatformChecked:
        return "checks";
    case StartupPhase::MainWindowCreated:
        return "window";
    case StartupPhase::Invalid:
        break;
    }
    return "unknown";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, long long>> moments{{"main", NowMicroseconds()}};
    OnStartupPhase = [&moments](StartupPhase phase) {
        moments.emplace_back(PhaseName(phase), NowMicroseconds());
        if (phase != StartupPhase::MainWindowCreated)
            return;
        // The loop goes idle only once the window's first paint has been handled.
        Application->OnIdle = [&moments](TObject*, bool&) {
            if (Application->Terminated())
                return;
            moments.emplace_back("shown", NowMicroseconds());
            Application->Terminate();
        };
    };
    const int code = RunProgram(ProgramArguments(argv + 1, argv + argc));
    for (const auto& [name, time] : moments)
        std::printf("%s %lld\n", name.c_str(), time);
    return code;
}
