#include <platform/win32/FileMapping.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/tests/TestChild.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The probe leaves one line in the engine's block and says by its exit code that the renderers can run.
TEST(Probewell, WritesItsLineIntoTheBlockAndExitsZero)
{
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x10000, u"GetDirectxInfomation");
    ASSERT_NE(mapping, nullptr);
    char* block = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(block, nullptr);
    std::memset(block, 'x', 0x10000);
    std::memset(block, 0, 256);

    EXPECT_EQ(testchild::Run(u"\"" + ProgramFolder() + u"/Probewell.exe\""), 0u);
    const std::string line(block, strnlen(block, 256));
    EXPECT_EQ(line.rfind("Software renderer: ready; processors: ", 0), 0u) << line;
    EXPECT_NE(line.find("; SSE2: "), std::string::npos) << line;
    EXPECT_LT(line.size(), 256u);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}
