/*
 * Reports through a capturing sink and through the default one, then compares what arrives. The
 * first two tests keep a CapturedDiagnostics alive while they report; the third creates none and
 * captures standard error instead.
 */
#include <platform/base/Diagnostics.h>
#include <platform/testing/CapturedDiagnostics.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Line = CapturedDiagnostic;

TEST(Diagnostics, SinkReceivesLevelModuleAndFormattedText)
{
    CapturedDiagnostics captured;
    Diagnose(DiagnosticLevel::Warning, "dshow", "no sound device (%s); %d Hz", "busy", 48000);
    // Diagnose removes the final line end before the sink gets the text.
    Diagnose(DiagnosticLevel::Debug, "vettaline", "seek to %.1f s\n", 2.5);

    const std::vector<Line> lines = captured.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_level, DiagnosticLevel::Warning);
    EXPECT_EQ(lines[0].m_module, "dshow");
    EXPECT_EQ(lines[0].m_text, "no sound device (busy); 48000 Hz");
    EXPECT_EQ(lines[1].m_level, DiagnosticLevel::Debug);
    EXPECT_EQ(lines[1].m_text, "seek to 2.5 s") << "a trailing line end is the sink's business";
}

TEST(Diagnostics, LongLinesAndManyThreadsArriveWhole)
{
    CapturedDiagnostics captured;
    // The threads hold this string by reference, so it must outlive them; the joins below see to
    // that.
    const std::string long_text(5000, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&long_text] {
            for (int i = 0; i < 50; ++i)
                Diagnose(DiagnosticLevel::Info, "test", "%s", long_text.c_str());
        });
    for (std::thread& thread : threads)
        thread.join();

    // Read after the joins, when all 4 * 50 lines are in. The texts are equal, so the order of the
    // threads does not matter.
    const std::vector<Line> lines = captured.lines();
    ASSERT_EQ(lines.size(), 200u);
    for (const Line& line : lines)
        ASSERT_EQ(line.m_text, long_text);
}

TEST(Diagnostics, DefaultSinkWritesToStandardErrorWithoutDebugLines)
{
    testing::internal::CaptureStderr();
    Diagnose(DiagnosticLevel::Error, "com", "cannot load the server of class %s", "{1}");
    Diagnose(DiagnosticLevel::Debug, "com", "hidden");
    const std::string written = testing::internal::GetCapturedStderr();
    // The exact match also proves that the debug line was dropped.
    EXPECT_EQ(written, "com: error: cannot load the server of class {1}\n");
}
