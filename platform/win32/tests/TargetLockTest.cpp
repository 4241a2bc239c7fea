#include <platform/testing/TempFolder.h>

#include <platform/win32/TargetLock.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// One writer at a time: a second holder of the same target is refused while the first holds it, even in
// the same process, and takes it once the first has let go; the lock file goes with the last holder.
TEST(TargetLock, OneHolderAtATimeAndNoFileLeftBehind)
{
    TempFolder folder;
    const std::u16string target = ToUtf16(folder.root() + "/movie.mp4");
    const std::string lock_file = folder.root() + "/movie.mp4.lock";
    {
        Result<TargetLock> first = TargetLock::acquire(target);
        ASSERT_TRUE(first) << first.error().message();
        EXPECT_TRUE(std::filesystem::exists(lock_file));

        Result<TargetLock> second = TargetLock::acquire(target);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().code(), TargetLock::kBusy);
        EXPECT_NE(second.error().message().find("movie.mp4"), std::string::npos) << second.error().message();

        Result<TargetLock> other = TargetLock::acquire(ToUtf16(folder.root() + "/other.mp4"));
        EXPECT_TRUE(other) << "another target is not held";

        TargetLock moved = std::move(first.value());
        EXPECT_FALSE(first->held());
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(TargetLock::acquire(target)) << "a moved lock is still held";
    }
    EXPECT_FALSE(std::filesystem::exists(lock_file));
    Result<TargetLock> again = TargetLock::acquire(target);
    EXPECT_TRUE(again);
}

// A holder killed outright leaves an unlocked file that the next writer takes over; a folder that does not
// exist is an error naming the lock, not a busy target.
TEST(TargetLock, AKilledHolderLeavesNoStaleLock)
{
    TempFolder folder;
    const std::u16string target = ToUtf16(folder.root() + "/movie.mp4");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Result<TargetLock> held = TargetLock::acquire(target);
        const char answer = held ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1)
            _exit(2);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(answer, 'y');
    EXPECT_FALSE(TargetLock::acquire(target)) << "held by the child";
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(std::filesystem::exists(folder.root() + "/movie.mp4.lock"));
    Result<TargetLock> after = TargetLock::acquire(target);
    EXPECT_TRUE(after) << after.error().message();

    Result<TargetLock> nowhere = TargetLock::acquire(ToUtf16(folder.root() + "/missing/movie.mp4"));
    ASSERT_FALSE(nowhere);
    EXPECT_NE(nowhere.error().code(), TargetLock::kBusy);
    EXPECT_NE(nowhere.error().message().find("missing/movie.mp4.lock"), std::string::npos);
}

// The lock's name is known in advance, so a writer of the folder can plant a symbolic link there, to a file
// of someone else's or to a name that does not exist yet: the link is removed, not followed, and the lock is a
// file of its own.
TEST(TargetLock, APlantedLinkAtTheLocksNameIsNotFollowed)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.root() + "/elsewhere");
    const std::string precious = folder.root() + "/elsewhere/precious.txt";
    std::ofstream(precious) << "keep me";
    const std::string absent = folder.root() + "/elsewhere/absent.txt";
    const std::string lock_file = folder.root() + "/movie.mp4.lock";
    for (const std::string& planted : {precious, absent}) {
        SCOPED_TRACE(planted);
        std::filesystem::create_symlink(planted, lock_file);
        {
            Result<TargetLock> lock = TargetLock::acquire(ToUtf16(folder.root() + "/movie.mp4"));
            ASSERT_TRUE(lock) << lock.error().message();
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock_file)));
        }
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(lock_file)));
        EXPECT_FALSE(std::filesystem::exists(absent));
        std::ifstream in(precious);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "keep me");
    }
}

} // namespace
