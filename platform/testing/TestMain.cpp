// The main of every test executable.
//
// It pins the C numeric locale (the code under test must not depend on the user's), keeps a UTF-8 character
// type so conversions behave, and gives this process and its children their own named-object suffix, so tests
// that ctest runs side by side never meet in shared memory, sockets or mutexes.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    if (!std::getenv("TOVARI_IPC_SUFFIX")) {
        const std::string suffix = ".test" + std::to_string(getpid());
        setenv("TOVARI_IPC_SUFFIX", suffix.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
