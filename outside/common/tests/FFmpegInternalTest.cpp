#include <outside/common/FFmpegInternal.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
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

// An error line the libraries logged on this thread says why the call after it failed; it goes with that failure
// once, named by its component, and another thread's line never does.
TEST(FFmpegInternal, AFailureCarriesTheErrorLineLoggedBeforeItOnItsThread)
{
    QuietFFmpegLog();
    FFmpegComplaint().clear();
    AVCodecContext* codec = avcodec_alloc_context3(nullptr);
    ASSERT_NE(codec, nullptr);
    av_log(codec, AV_LOG_ERROR, "width not divisible by 2 (%dx%d)\n", 161, 120);
    std::thread([] { av_log(nullptr, AV_LOG_ERROR, "another thread's trouble\n"); }).join();
    avcodec_free_context(&codec);

    EXPECT_EQ(FFmpegFailureText(AVERROR(EINVAL)), "Invalid argument (NULL: width not divisible by 2 (161x120))");
    EXPECT_EQ(FFmpegFailureText(AVERROR(EINVAL)), "Invalid argument") << "a complaint is taken once";
}

} // namespace
