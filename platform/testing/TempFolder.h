// A folder of its own for one test, removed with everything in it when the test ends.
#pragma once

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovari-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        m_root = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& root() const { return m_root; }
    // The UTF-16 path of `relative` inside the folder ("" for the folder itself).
    std::u16string path(const std::string& relative = {}) const
    {
        return ToUtf16(relative.empty() ? m_root : m_root + "/" + relative);
    }
    // Writes a file (making its folders) and returns its UTF-16 path.
    std::u16string write(const std::string& relative, const std::string& content = "x") const
    {
        const std::filesystem::path file = std::filesystem::path(m_root) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return path(relative);
    }
    std::u16string makeFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_root) / relative);
        return path(relative);
    }

private:
    std::string m_root;
};
