// The engine's start-up finds its language file and demo pictures in the program folder the build fills, when
// started from there with no environment variable pointing elsewhere: the output driver, a program of that
// folder, gets past InitPictrelle and stops only at the project it is given.
#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <string>

TEST(ProgramFolderStart, EngineStartsFromTheBuiltProgramFolder)
{
    TempFolder folder;
    folder.write("not-a-project.xml", "<nothing/>");
    // Exit 4: the engine started and the file is no project; 5 would be an engine that did not start.
    const std::string command = "env -u TOVARI_PROGRAM_DIR -u TOVARI_USER_DIR TOVARI_USER_DIR='" + folder.root() +
                                "/user' '" OUTPUT_DRIVER_FILE "' --project '" + folder.root() +
                                "/not-a-project.xml' 2>&1; echo \"exit $?\"";
    const std::string output = CommandOutput(command);
    EXPECT_NE(output.find("exit 4"), std::string::npos) << output;
}
