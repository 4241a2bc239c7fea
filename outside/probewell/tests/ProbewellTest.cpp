#include <outside/probewell/ProbeBlock.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>
#include <platform/win32/tests/TestChild.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/wait.h>

// The probe leaves one line in the engine's block and says by its exit code that the renderers can run.
TEST(Probewell, WritesItsLineIntoTheBlockAndExitsZero)
{
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x10000,
                                        ProbeBlockName(GetCurrentProcessId()).c_str());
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

// Another run's probe block, under the plain name or another process's, is never written: the probe answers in the
// block of the process that started it, so two runs starting at once each read their own line.
TEST(Probewell, AnswersOnlyInItsOwnParentsBlock)
{
    const auto makeBlock = [](const std::u16string& name) {
        HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x10000, name.c_str());
        EXPECT_NE(mapping, nullptr);
        char* block = mapping ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) : nullptr;
        EXPECT_NE(block, nullptr);
        if (block)
            std::memset(block, 0, 256);
        return std::make_pair(mapping, block);
    };
    const auto own = makeBlock(ProbeBlockName(GetCurrentProcessId()));
    const auto plain = makeBlock(kProbeBlockName);
    const auto another = makeBlock(ProbeBlockName(GetCurrentProcessId() + 1));
    ASSERT_TRUE(own.second && plain.second && another.second);

    EXPECT_EQ(testchild::Run(u"\"" + ProgramFolder() + u"/Probewell.exe\""), 0u);
    EXPECT_EQ(std::string(own.second).rfind("Software renderer: ", 0), 0u) << own.second;
    EXPECT_EQ(std::string(plain.second), "");
    EXPECT_EQ(std::string(another.second), "");
    for (const auto& [mapping, block] : {own, plain, another}) {
        UnmapViewOfFile(block);
        CloseHandle(mapping);
    }
}

// Where the two frames cannot be had, the probe says so and exits 1, so the engine knows before a movie fails
// half-way. An address space of 12 MB lets the probe start but not map 16 MB of frames; run from a shell, its
// parent has no block and the line goes to standard output.
TEST(Probewell, SaysSoWhenTheFramesDoNotFit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit leaves";
#else
    const std::string program = ToUtf8(ProgramFolder()) + "/Probewell";
    FILE* output = popen(("ulimit -v 12000 && exec '" + program + "'").c_str(), "r");
    ASSERT_NE(output, nullptr);
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, output) != nullptr;
    const int status = pclose(output);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(line).rfind("Software renderer: no memory for frames; processors: ", 0), 0u) << line;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
#endif
}
