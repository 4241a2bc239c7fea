// A program folder of a test's own for running the real program: every entry of build/bin/ as a link, except
// what a run writes (the settings file, the working projects, the log and the registry), which stay files of
// the copy. The test may then change what the program reads (its skin) without touching build/bin/.
#pragma once

#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ProgramFolderCopy {
public:
    ProgramFolderCopy()
    {
        namespace fs = std::filesystem;
        const fs::path source = ToUtf8(ProgramFolder());
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (name == "Ifile.cfg" || name == "Temp" || name == "log" || name == "installed-copy")
                continue;
            if (name == "registry" || name == "Res_iPod")
                fs::copy(entry.path(), root() / name, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), root() / name);
        }
    }

    std::filesystem::path root() const { return m_folder.root(); }
    std::u16string path() const { return m_folder.path(); }

    // The whole text of a file of the copy; empty when there is none.
    std::string read(const std::string& relative) const
    {
        std::ifstream file(root() / relative, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Runs the program of the copy with `arguments` (appended to its command line as they are) and returns its
    // exit code once it has ended; the test fails when it does not start or has not ended within a minute.
    DWORD run(const std::u16string& arguments = {}) const
    {
        std::u16string commandLine = u"\"" + path() + u"/Tovari\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process)) {
            ADD_FAILURE() << "cannot start " << ToUtf8(commandLine);
            return 0xFFFFFFFFu;
        }
        DWORD exitCode = 0xFFFFFFFFu;
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &exitCode);
        else {
            ADD_FAILURE() << "the program has not ended within a minute";
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return exitCode;
    }

private:
    TempFolder m_folder;
};
