// Starting win32_test_child from the tests and reading what it reports (see ChildProgram.cpp).
#pragma once

#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace testchild {

constexpr DWORD kMappingBytes = 64 * 1024;

// The command line that runs the child by its full Windows-style name, the way the callers name tools.
inline std::u16string Command(std::u16string_view arguments)
{
    return u"\"" + ProgramFolder() + u"\\win32_test_child.exe\" " + std::u16string(arguments);
}

// Starts `command_line` and returns the process information (handles NULL when the start failed).
inline PROCESS_INFORMATION Start(std::u16string command_line, LPCWSTR current_directory = nullptr,
                                 LPVOID environment = nullptr, DWORD creation_flags = CREATE_NO_WINDOW)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, creation_flags, environment,
                        current_directory, &startup, &info))
        ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
    return info;
}

// Waits for the child, closes its handles and returns its exit code.
inline DWORD Finish(const PROCESS_INFORMATION& info)
{
    DWORD exit_code = 0xDEADu;
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &exit_code));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return exit_code;
}

inline DWORD Run(std::u16string command_line, LPCWSTR current_directory = nullptr, LPVOID environment = nullptr,
                 DWORD creation_flags = CREATE_NO_WINDOW)
{
    const PROCESS_INFORMATION info = Start(std::move(command_line), current_directory, environment, creation_flags);
    return info.hProcess ? Finish(info) : 0xDEADu;
}

// A named mapping that the child writes its report into.
class ReportMapping {
public:
    explicit ReportMapping(std::u16string name) : m_name(std::move(name))
    {
        m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingBytes, m_name.c_str());
        EXPECT_NE(m_mapping, nullptr) << "error " << GetLastError();
        m_view = static_cast<char*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        EXPECT_NE(m_view, nullptr) << "error " << GetLastError();
    }
    ~ReportMapping()
    {
        UnmapViewOfFile(m_view);
        CloseHandle(m_mapping);
    }
    ReportMapping(const ReportMapping&) = delete;
    ReportMapping& operator=(const ReportMapping&) = delete;

    const std::u16string& name() const { return m_name; }
    char* view() { return m_view; }

    // The strings the child wrote; empty when it wrote nothing.
    std::vector<std::string> strings() const
    {
        std::vector<std::string> strings;
        if (!m_view)
            return strings;
        const char* text = m_view;
        const int count = std::atoi(text);
        for (int i = 0; i < count; ++i) {
            text += std::strlen(text) + 1;
            strings.emplace_back(text);
        }
        return strings;
    }

private:
    std::u16string m_name;
    HANDLE m_mapping = nullptr;
    char* m_view = nullptr;
};

} // namespace testchild
