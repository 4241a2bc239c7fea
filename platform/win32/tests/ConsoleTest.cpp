/*
 * Checks _isatty on real descriptors: a pseudo-terminal, a pipe and a temporary file, then on one
 * that is not open and on _fileno's answer for null.
 */
#include <platform/win32/Console.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

TEST(Console, TellsATerminalFromAPipeAFileAndNothing)
{
    // O_NOCTTY here and below keeps the test process from gaining a controlling terminal.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int follower = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(follower, 0);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);

    // 1000 is taken to be a number no open descriptor has.
    const struct {
        const char* name;
        int descriptor;
        int terminal;
    } cases[] = {
        {"terminal", follower, 1}, {"pipe", pipe_ends[1], 0},     {"file", _fileno(file), 0},
        {"closed", 1000, 0},       {"none", _fileno(nullptr), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_isatty(c.descriptor), c.terminal);
    }
    std::fclose(file);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    close(follower);
    close(terminal);
}
