/*
 * Pins down what a tool may rely on while it runs engine code with an EngineLogCapture alive.
 * Lines from PRINTF and from Diagnose end up in one numbered list, and a count taken at some
 * moment serves as a mark for asking only about the problems that came later. The tests wrap a
 * capture in gtest's own standard error capture, so both a leaked line and a failure to hand the
 * stream back show up. Sorting lines into problems, merging repeats, and shortening long lists are
 * checked on fixed examples.
 */
#include <platform/base/Diagnostics.h>
#include <tools/common/EngineLogCapture.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

TEST(EngineLogCapture, TellsProblemLinesFromTheRest)
{
    // The wording decides, not the mere presence of a word: misspelt openings such as "FAILD" and
    // "WARING" count as problems, while "WARN: Error OldFile" and "LAST ERROR = 50" do not, though
    // both hold the word error.
    const struct {
        const char* line;
        bool problem;
    } cases[] = {
        {"FAILED on Source.LoadFile(t) (Status=10) FILE:SlidePicture.cpp, LINE:177", true},
        {"FAILED(hr=0x80004005) in BuildEncoder(), FILE:OutputRun.cpp, LINE:569", true},
        {"WARNING: Not Found Media file = \"/p/Temp/a.jpg\" !!!", true},
        {"ERROR OutFormat Type, OutFormat=42 !!!", true},
        {"ERROR: Time Value=-1,m_Length", true},
        {"Failed to check disk...", true},
        {"FAILD to Laod file:/p/a.jpg, Status=2", true},
        {"WARING: The Stretch Size Is Empty !!", true},
        {"NOT Load XML !!!", true},
        {"Invaild Entrance Effect(9>=4) !!", true},
        {"  Exception On Finsh !!", true},
        {"Tunewick: Cannot run the music graph (hr=0x80004005)", true},
        {"WARN: Error OldFile Size = 0 * 0 in MENU !", false},
        {"WANGING: OldFile is Empty !!!", false},
        {"HINT: No Audio in VIDEO", false},
        {"Succeed to check Disk...", false},
        {"Encoding /p/Demo.MP4", false},
        {"Don't know the display mode: LAST ERROR = 50", false},
        {"Tunewick: No music is loaded to the preview", false},
        {"com: error: cannot load the server of class {1}", true},
        {"vcl: warning: no bitmap resource 'MISSING'", true},
        {"qt: info: a note", false},
        {"win32: debug: trace", false},
        {"win32: warning: registry hive '/p/registry/HKEY_CLASSES_ROOT.reg' line 3 is not a registry line", true},
        {"d3d9: error: no device", true},
        {"dshow/graph: error: the graph cannot run", true},
        {"", false},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since every row fails at the same line.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(EngineLogCapture::isProblem(c.line), c.problem);
    }
}

// While the capture lives no line reaches standard error (no log file is open here); the problems after a
// mark come back in order, each once, also when written from other threads.
TEST(EngineLogCapture, KeepsLinesOffTheTerminalAndGivesBackTheProblems)
{
    // Has to start before the first PRINTF, or a leaked line would go to the real terminal unseen
    // by the check at the end.
    testing::internal::CaptureStderr();
    std::vector<std::string> problems;
    std::vector<std::string> all;
    {
        // The inner block ends the capture's life before the last PRINTF, which must reach
        // standard error again.
        EngineLogCapture capture;
        PRINTF("ERROR: before the mark");
        // The mark is 1 here, so the ERROR line already written falls outside problemsSince(mark)
        // but inside problemsSince(0).
        const size_t mark = capture.lineCount();
        std::thread worker([] {
            PRINTF("WARNING: Not Found Media file = \"%s\" !!!", "/p/a.jpg");
            PRINTF("Succeed to check Disk...");
        });
        // Joining before the next PRINTF settles the order of the lines and makes sure both of the
        // worker's lines are in.
        worker.join();
        PRINTF("WARNING: Not Found Media file = \"%s\" !!!", "/p/a.jpg");
        PRINTF("FAILED on Encode(lpSlide->m_OutPut, 0), FILE:%s, LINE:%d", "OutputRun.cpp", 580);
        problems = capture.problemsSince(mark);
        all = capture.problemsSince(0);
        // Counts every line, harmless and repeated ones too: one before the mark, two from the
        // worker, two after it.
        EXPECT_EQ(capture.lineCount(), 5u);
    }
    PRINTF("after the capture");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after the capture\n");
    // The same warning came from the worker and from this thread, yet is listed once, at its first
    // place.
    EXPECT_EQ(problems,
              (std::vector<std::string>{"WARNING: Not Found Media file = \"/p/a.jpg\" !!!",
                                        "FAILED on Encode(lpSlide->m_OutPut, 0), FILE:OutputRun.cpp, LINE:580"}));
    // The ERROR before the mark plus the two distinct problems after it.
    EXPECT_EQ(all.size(), 3u);
}

// A tool that runs engine code without starting the engine keeps the house diagnostics off the terminal too:
// they become log lines with their module and level, and a warning or an error is a problem.
TEST(EngineLogCapture, TakesTheHouseDiagnosticsAsLogLines)
{
    testing::internal::CaptureStderr();
    std::vector<std::string> problems;
    {
        EngineLogCapture capture;
        Diagnose(DiagnosticLevel::Warning, "vcl", "no bitmap resource '%s'", "MISSING");
        Diagnose(DiagnosticLevel::Debug, "win32", "trace");
        // The debug line counts as a line, though it is missing from the problems below.
        EXPECT_EQ(capture.lineCount(), 2u);
        problems = capture.problemsSince(0);
    }
    Diagnose(DiagnosticLevel::Error, "com", "after the capture");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "com: error: after the capture\n");
    EXPECT_EQ(problems, std::vector<std::string>{"vcl: warning: no bitmap resource 'MISSING'"});
}

TEST(EngineLogCapture, PrintsAFewLinesWholeAndTheEndsOfMany)
{
    // Gives back exactly what print writes for `count` numbered lines, by way of a temporary file.
    const auto printed = [](size_t count) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < count; ++i)
            lines.push_back("line " + std::to_string(i));
        FILE* out = std::tmpfile();
        EngineLogCapture::print(out, lines);
        // A stream that was written to must be repositioned before it is read.
        std::rewind(out);
        std::string text;
        // The character stays an int until it is compared, so that no byte can be mistaken for
        // EOF.
        for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
            text += static_cast<char>(c);
        std::fclose(out);
        return text;
    };
    EXPECT_EQ(printed(2), "  line 0\n  line 1\n");
    const std::string many = printed(40);
    // Of 40 lines the first eight (0 to 7) and the last eight (32 to 39) stay, and 40 - 16 = 24
    // are only counted.
    EXPECT_NE(many.find("  line 7\n  ... 24 more lines ...\n  line 32\n"), std::string::npos) << many;
    EXPECT_EQ(many.find("line 8\n"), std::string::npos);
    EXPECT_NE(many.find("  line 39\n"), std::string::npos);
}

// A run that complains on every frame keeps its first complaints (the check's) and its last (the failure's).
TEST(EngineLogCapture, KeepsTheFirstAndTheLastOfManyProblems)
{
    EngineLogCapture capture;
    // The number makes each warning different; equal lines would merge into one problem and never
    // fill the list.
    for (int i = 0; i < 3000; ++i)
        PRINTF("WARNING: frame %d", i);
    PRINTF("FAILED on Encode(lpSlide->m_OutPut, 0)");
    const std::vector<std::string> problems = capture.problemsSince(0);
    // 3001 distinct problems went in and 1000 come back: index 499 is still frame 499, so the
    // first 500 are kept unbroken, and the other half ends with the newest.
    EXPECT_EQ(problems.size(), 1000u);
    EXPECT_EQ(problems.front(), "WARNING: frame 0");
    EXPECT_EQ(problems[499], "WARNING: frame 499");
    EXPECT_EQ(problems.back(), "FAILED on Encode(lpSlide->m_OutPut, 0)");
}
