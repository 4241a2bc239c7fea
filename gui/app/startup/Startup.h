// The program's start-up and shut-down: one running copy per user, the engine, the settings, the language, the
// splash while the skin loads, the main window and its message loop, then the release of all of it in a fixed
// order. The rules that decide something on the way (the output switch, the language by its index, what is
// handed to a copy that already runs) are separate functions, so they can be checked without starting anything.
//
// GUI thread only (the thread that runs main).
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// 1 when the second argument asked for the output window at once.
extern uint8_t AutoOutput;
// 1 when the language file was loaded; forms test it before they ask for language texts.
extern uint8_t LanguageLoaded;
// The language file and the skin description, as the start-up read them (UTF-8).
extern std::string LanguageFileName;
extern std::string SkinFileName;

// The program's arguments after its own name, as given.
using ProgramArguments = std::vector<std::string>;

// True exactly when the second argument is "/P:01", compared with case.
bool IsAutoOutputRequest(const ProgramArguments& arguments);

// What the LanguageIndex setting selects: the language's name for the language library, the splash's picture
// (relative to the program folder) once the language file is loaded, and where the splash's notice line moves
// (-1: it stays where the form put it).
struct LanguageChoice {
    std::u16string_view name;
    std::u16string_view splashPicture;
    int noticeLeft = -1;
};
LanguageChoice ChooseLanguage(int languageIndex);

// The splash's version line: with the language file the language's prefix (cut to 255 characters), a blank and
// the version; without it "Version : " and the version.
std::u16string SplashVersionCaption(bool languageLoaded, std::u16string_view languagePrefix,
                                    std::u16string_view version);

// The path handed to a copy that already runs: the first argument when it names an existing file (a folder is
// not handed over); nothing otherwise.
std::optional<std::string> HandOverPath(const ProgramArguments& arguments);

// Sends the hand-over record to the running copy's main window: dwData that window, cbData the path's length in
// bytes (its terminating zero not counted), lpData the path with its zero. Blocks until the window has handled
// it; returns the window's answer (0 also when the window or its program is gone).
LRESULT SendHandOver(HWND runningWindow, const std::string& path);

// The first step: claims the program's named mutex. When no other copy holds it, returns true with `mutex` the
// mutex, owned for the whole run (null when it could not be made at all: the run is then unguarded). When
// another copy runs, brings its main window to the front, hands it the first argument when that names a file
// (HandOverPath), closes the mutex handle and returns false: this process then ends without starting anything.
bool ClaimSingleInstance(const ProgramArguments& arguments, HANDLE& mutex);

// The points of the start-up that the benchmark times, in order.
enum class StartupPhase {
    Invalid,
    ApplicationReady,
    EngineStarted,
    LanguageLoaded,
    SkinLoaded,
    PlatformChecked,
    MainWindowCreated,
};

// The benchmark's observer of the phases; empty in the program.
extern std::function<void(StartupPhase)> OnStartupPhase;

// The whole program from its first step to its last: the start-up, the message loop and the shut-down. Returns
// the process's exit code: 0 after a normal run and after handing over to a running copy; non-zero when the
// start-up could not be completed (the engine did not start, the platform check failed, the skin or the main
// window could not be made: the last two with a message naming the file or the window and the reason).
int RunProgram(const ProgramArguments& arguments);
