#include <tools/common/ProgressLine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What `steps` print through a progress line into a file taken as a terminal or not.
template<typename Steps>
std::string printed(bool terminal, Steps steps)
{
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    {
        ProgressLine progress(file, terminal);
        steps(progress);
    }
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

} // namespace

TEST(ProgressLine, PrintsALineAtEachTenthIntoAPipeOrFile)
{
    const std::string text = printed(false, [](ProgressLine& progress) {
        for (int percent : {0, 3, 9, 10, 11, 25, 99, 100, 100})
            progress.show(percent, "frame " + std::to_string(percent));
        progress.end();
        progress.show(0, "again");
    });
    EXPECT_EQ(text,
              "    0% frame 0\n   10% frame 10\n   25% frame 25\n   99% frame 99\n  100% frame 100\n    0% again\n");
}

// Each change rewrites the line, blanking what a longer one left; the end of the line comes once.
TEST(ProgressLine, RewritesOneLineOnATerminal)
{
    const std::string text = printed(true, [](ProgressLine& progress) {
        progress.show(5, "frame 50 of 1000");
        progress.show(5, "frame 50 of 1000");
        progress.show(6, "done");
        progress.end();
        progress.end();
        progress.show(7);
    });
    EXPECT_EQ(text, "\r    5% frame 50 of 1000\r    6% done" + std::string(12, ' ') + "\n\r    7%\n");
}

TEST(ProgressLine, FileIsNoTerminal)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(ProgressLine(file).terminal());
    std::fclose(file);
}
