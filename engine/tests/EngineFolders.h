// A program folder and a user folder of their own for one engine test: the language file, the demo pictures, a
// stand-in probe program, and the environment that points the engine at them.
#pragma once

#include <outside/probewell/ProbeBlock.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/NamedObjects.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class EngineFolders {
public:
    EngineFolders()
        : m_programEnvironment("TOVARI_PROGRAM_DIR", m_program.root()),
          m_userEnvironment("TOVARI_USER_DIR", m_user.root())
    {
        std::filesystem::copy_file(TOVARI_SOURCE_DIR "/resources/pictrelle.xml", m_program.root() + "/pictrelle.xml");
        std::filesystem::create_directories(m_program.root() + "/" + kDemoPictures);
        std::filesystem::copy(TOVARI_DEMO_PICTURES_DIR, m_program.root() + "/" + kDemoPictures);
        setProbe(0, "stand-in probe: all good");
        for (const char* library : kFilterLibraries) {
            std::filesystem::create_directories(std::filesystem::path(m_program.root() + "/" + library).parent_path());
            std::filesystem::copy_file(TOVARI_FAKE_FILTER_SERVER, m_program.root() + "/" + library);
        }
    }

    // The effect previews' demo pictures, which start-up loads.
    static constexpr const char* kDemoPictures = "Resource/EffectImage/DemoPic";
    // The filter libraries start-up registers, each a stand-in that notes its calls in "registered.txt".
    static constexpr const char* kFilterLibraries[] = {"Encoders/libEncodrift.so", "libSonorack.so", "libLinkvale.so",
                                                       "libVettaline.so"};

    const TempFolder& program() const { return m_program; }
    const TempFolder& user() const { return m_user; }

    // The probe program: a script that leaves `text` in the block of the process that started it (the engine's)
    // and exits with `exit_code`.
    void setProbe(int exit_code, const std::string& text) const
    {
        const std::string prefix = ToUtf8(kProbeBlockName) + ".";
        const std::string suffix = NamedObjectName(ToUtf16(prefix)).substr(prefix.size());
        const std::string block = "\"/dev/shm/" + prefix + "$PPID" + suffix + "\"";
        const std::string script = "#!/bin/sh\nprintf '%s' '" + text + "' | dd of=" + block +
                                   " conv=notrunc status=none\nexit " + std::to_string(exit_code) + "\n";
        const std::string file = m_program.root() + "/Probewell";
        std::ofstream(file) << script;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    void removeProbe() const { std::filesystem::remove(m_program.root() + "/Probewell"); }

    // The lines of a log file of the program folder's log folder, time stamps removed.
    std::vector<std::string> logLines(const std::string& name = "Log_0.log") const
    {
        return linesOf(m_program.root() + "/log/" + name);
    }
    static std::vector<std::string> linesOf(const std::string& file)
    {
        std::ifstream input(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(input, line);) {
            const size_t stamp = line.rfind("]  ", 14);
            lines.push_back(line.rfind('[', 0) == 0 && stamp != std::string::npos ? line.substr(stamp + 3) : line);
        }
        return lines;
    }
    static std::string contentOf(const std::string& file)
    {
        std::ifstream input(file, std::ios::binary);
        std::stringstream content;
        content << input.rdbuf();
        return content.str();
    }

private:
    TempFolder m_program;
    TempFolder m_user;
    ScopedEnvironment m_programEnvironment;
    ScopedEnvironment m_userEnvironment;
};

// Start-up runs once per process, so each run happens in a child process (a death test forked from the test,
// so it sees the test's folders), which ends with `code`; the parent then looks at what it left on disk.
#define EXPECT_CHILD_EXIT(statements, code, stderr_pattern)                            \
    do {                                                                               \
        GTEST_FLAG_SET(death_test_style, "fast");                                      \
        EXPECT_EXIT({ statements; }, ::testing::ExitedWithCode(code), stderr_pattern); \
    } while (0)
