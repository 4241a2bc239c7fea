#include <outside/common/FFmpegInternal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FFmpegInternal, TheLibrariesOwnLinesAreDebugDiagnostics)
{
    QuietFFmpegLog();
    struct Line {
        DiagnosticLevel level;
        std::string module;
        std::string text;
    };
    std::vector<Line> lines;
    const DiagnosticSink previous =
        SetDiagnosticSink([&lines](DiagnosticLevel level, std::string_view module, std::string_view text) {
            lines.push_back({level, std::string(module), std::string(text)});
        });
    av_log(nullptr, AV_LOG_ERROR, "cannot read packet %d\n", 7);
    // Below the errors: chatter, dropped.
    av_log(nullptr, AV_LOG_INFO, "stream mapping\n");
    SetDiagnosticSink(previous);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, DiagnosticLevel::Debug);
    EXPECT_EQ(lines[0].module, "ffmpeg");
    EXPECT_EQ(lines[0].text, "cannot read packet 7");
}

} // namespace
