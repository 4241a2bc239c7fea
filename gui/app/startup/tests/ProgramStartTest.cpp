// The real program, started offscreen in a program folder of the test's own with message boxes answered by
// script: what a start that cannot be completed reports, and how it ends.
#include "ProgramFolderCopy.h"

#include <platform/testing/ScopedEnvironment.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test spoils one thing in a private copy of the program folder, runs the program there to
// its end, and then judges the run by its exit code and by the lines its log holds or lacks. The
// fixture sets up folder, environment and scripted answers before a test body starts, so a body
// only has to do its damage before calling run().
constexpr char kEndBanner[] = "***************************************End  Orlavue  0.0"
                              "******************************************";

class ProgramStart : public ::testing::Test {
protected:
    // Members are built in the order declared and destroyed in reverse: each folder has to stand
    // above the environment variable that takes its path, or that variable would read an unbuilt
    // object.
    ProgramFolderCopy m_program;
    ScopedEnvironment m_programFolder{"TOVARI_PROGRAM_DIR", m_program.root().string()};
    ScopedEnvironment m_answers{"TOVARI_MSGBOX_ANSWERS", "OK,OK,OK"};
    TempFolder m_user;
    ScopedEnvironment m_userFolder{"TOVARI_USER_DIR", m_user.root()};
};

TEST_F(ProgramStart, UnreadableSkinEndsWithAMessageNamingTheFile)
{
    struct Case {
        const char* name;
        const char* content; // nullptr: no skin description at all
        // A fragment looked for after the error line's start, so it need not be the whole message.
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "File was not found"},
        {"malformed", "<production><module Name=\"frmMain\">", "at offset"},
        {"another document", "<skin/>", "not <production>"},
        {"no module for the main window", "<production Name=\"Tovari\"><module Name=\"frmOther\"/></production>",
         "it has no module \"frmMain\""},
        {"no module at all", "<production Name=\"Tovari\"/>", "it has no module \"frmMain\""},
    };
    const std::filesystem::path skin = m_program.root() / "Res_iPod/Skin.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "missing" case writes nothing afterwards, so the file must really be gone; an empty
        // file would be a different failure.
        std::filesystem::remove(skin);
        if (c.content)
            std::ofstream(skin) << c.content;
        // Without this, a run that wrote no log could pass on the lines an earlier case left
        // behind.
        std::filesystem::remove_all(m_program.root() / "log");

        EXPECT_EQ(m_program.run(), 1u);
        const std::string log = m_program.read("log/Log_0.log");
        const size_t error = log.find(" ERROR!!!\tThe skin could not be loaded from " + skin.string() + ": ");
        // An assertion that stops here also protects the substr below, which throws when given
        // npos; the remaining cases are then not run.
        ASSERT_NE(error, std::string::npos) << log;
        EXPECT_NE(log.find(c.reason, error), std::string::npos) << log.substr(error);
        EXPECT_NE(log.find(kEndBanner), std::string::npos) << "the shut-down ran";
        EXPECT_FALSE(std::filesystem::exists(m_program.root() / "log/Crash.log"));
        EXPECT_EQ(log.find("Initalize application successfully."), std::string::npos);
    }
}

TEST_F(ProgramStart, MainWindowThatCannotBeMadeEndsWithAMessage)
{
    // The main window applies the skin while it is made; a colour that is no colour stops it there.
    std::ofstream(m_program.root() / "Res_iPod/Skin.xml")
        << R"(<production Name="Tovari"><module Name="frmMain" bgColor="blue"/></production>)";

    EXPECT_EQ(m_program.run(), 1u);
    const std::string log = m_program.read("log/Log_0.log");
    const size_t error = log.find(" ERROR!!!\tThe main window could not be made: ");
    ASSERT_NE(error, std::string::npos) << log;
    EXPECT_NE(log.find("blue", error), std::string::npos) << "the reason: " << log.substr(error);
    // Searching from the error onwards also proves the order: message first, banner after it.
    EXPECT_NE(log.find(kEndBanner, error), std::string::npos) << "the shut-down ran";
    EXPECT_FALSE(std::filesystem::exists(m_program.root() / "log/Crash.log"));
}

TEST_F(ProgramStart, FailedPlatformCheckEndsBeforeTheMainWindowWithoutShutDown)
{
    const std::filesystem::path probe = m_program.root() / "Probewell";
    std::filesystem::remove(probe);
    std::ofstream(probe) << "#!/bin/sh\nexit 1\n";
    // A file made by ofstream has no execute permission, so the script could not be started
    // without this.
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);

    EXPECT_EQ(m_program.run(), 1u);
    const std::string log = m_program.read("log/Log_0.log");
    // Shows that logging had begun, so the missing lines checked next mean steps not reached
    // rather than an empty log.
    EXPECT_NE(log.find("Begin Orlavue 0.0"), std::string::npos) << log;
    EXPECT_EQ(log.find("Succeed to get the directX version."), std::string::npos);
    EXPECT_EQ(log.find("Initalize application successfully."), std::string::npos);
    EXPECT_EQ(log.find("Release the mutex object."), std::string::npos) << "an early end skips the shut-down";
    EXPECT_FALSE(std::filesystem::exists(m_program.root() / "log/Crash.log"));
}

} // namespace
