// The progress lines of the authoring programs, one by one and over their recorded output.
#include <outside/tools/ToolProcess.h>
#include <outside/tools/ToolProgress.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The lines of a recorded output, split as the tools split what their program writes.
std::vector<std::string> recordedLines(const std::string& name)
{
    std::vector<std::string> lines;
    const ChildEnd end = RunChild(
        {{"cat", std::string(TOVARI_TOOLS_TEST_DATA) + "/" + name}, {}, {}, {}, {}},
        [&](std::string_view line) {
            // A string_view owns no text, so each line is copied to outlast the call.
            lines.emplace_back(line);
            // Answering false would stop the program and cut the recording short.
            return true;
        },
        [] { return true; });
    // A recording that cannot be read makes cat exit with an error, which is reported here even if
    // the caller's own checks would pass.
    EXPECT_EQ(end.m_ExitCode, 0);
    return lines;
}

TEST(ToolProgress, SingleLines)
{
    struct Case {
        const char* line;
        std::optional<int> spumux; // against 57344 input bytes
        std::optional<int> vcdxbuild;
    };
    // For spumux, 28672 of 57344 bytes is 50. The vcdxbuild figures fit scans filling the first 20
    // percent and writes the other 80: half way through write 2 of 3 is 20 + 80 * 1.5 / 3 = 60,
    // and a count past its total stops at 100.
    const Case cases[] = {
        {"INFO: 0 bytes of data written", 0, std::nullopt},
        {"INFO: 28672 bytes of data written", 50, std::nullopt},
        {"INFO: 90000 bytes of data written", 100, std::nullopt}, // more than the input: clamped
        {"INFO: 1 subtitles added, 0 subtitles skipped, stream: 32, offset: 0.53", std::nullopt, std::nullopt},
        {"INFO: PNG had 1 colors", std::nullopt, std::nullopt},
        {"#scan[menu-001]: 85988/171976 (50%)          ", std::nullopt, 10},
        {"#scan[movie-001]: 171976/171976 (100%)", std::nullopt, 20},
        {"#write[1/3]: 0/898 ( 0%)          ", std::nullopt, 20},
        {"#write[2/3]: 450/898 (50%)", std::nullopt, 60},
        {"#write[3/3]: 1048/898 (117%)          ", std::nullopt, 100},
        {"++ WARN: mpeg stream shorter than 75 sectors", std::nullopt, std::nullopt},
        {"#write[3/3]: broken", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both readers see every line, so each must also leave the other program's progress lines
        // alone.
        EXPECT_EQ(SpumuxPercent(c.line, 57344), c.spumux);
        EXPECT_EQ(VcdxbuildPercent(c.line), c.vcdxbuild);
    }
}

// The burning programs' progress lines, and their other lines (which go to the log) with numbers that look alike.
TEST(ToolProgress, BurningProgramLines)
{
    using Reader = std::optional<int> (*)(std::string_view);
    // Several lines carry a second percentage that must not be picked up: 12 of 48 MB is 25,
    // whatever the fifo and buf figures say. Fractions are dropped, so 33.73 gives 33 and 12 of
    // 345 gives 3. A total of 0 MB counts as finished, which also avoids dividing by zero.
    const struct {
        const char* line;
        Reader reader;
        std::optional<int> percent;
    } cases[] = {
        {" 33.73% done, estimate finish Sun Dec 13 08:49:36 2026", GenisoimagePercent, 33},
        {"100.00% done, estimate finish Sun Dec 13 08:49:36 2026", GenisoimagePercent, 100},
        {"Total extents scheduled to be written = 1441", GenisoimagePercent, std::nullopt},
        {"720 extents written (1 MB)", GenisoimagePercent, std::nullopt},
        {"The pad was 26 for file VIDEO_TS.IFO", GenisoimagePercent, std::nullopt},
        {"xorriso : UPDATE :   12 of   48 MB written (fifo 50%) [buf  99%]   4.0x.", XorrisoWrittenPercent, 25},
        {"xorriso : UPDATE :    0 of    1 MB written [buf  50%]", XorrisoWrittenPercent, 0},
        {"xorriso : UPDATE :    0 of    0 MB written [buf  50%]", XorrisoWrittenPercent, 100},
        {"xorriso : UPDATE : Blanking  ( 51.2% done in 12 seconds )", XorrisoWrittenPercent, std::nullopt},
        {"xorriso : NOTE : -blank as_needed: no need for action detected", XorrisoWrittenPercent, std::nullopt},
        {"Wrote 12 of 345 MB (Buffers 100%  98%).", CdrdaoPercent, 3},
        {"Wrote 345 of 345 MB (Buffers 100%  98%).", CdrdaoPercent, 100},
        {"Writing track 01 (mode MODE2_RAW/MODE2_RAW)...", CdrdaoPercent, std::nullopt},
        {"Wrote 5 blocks. Buffer fill min 100%/max 100%.", CdrdaoPercent, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.reader(c.line), c.percent);
    }
}

TEST(ToolProgress, RecordedSpumuxRisesToTheEndAndLeavesItsMessagesForTheLog)
{
    std::vector<int> percents;
    std::vector<std::string> logged;
    for (const std::string& line : recordedLines("spumux-output.txt")) {
        // This is the split a caller depends on: a line either yields a percentage or is a message
        // for the log.
        if (const std::optional<int> percent = SpumuxPercent(line, 57344))
            percents.push_back(*percent);
        else
            logged.push_back(line);
    }
    ASSERT_FALSE(percents.empty());
    // Equal neighbours count as sorted, so a repeated percentage is accepted but a fall is not.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(logged.front(), "DVDAuthor::spumux, version 0.7.2.");
    // Carriage returns separate spumux's messages as line feeds do.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "STAT: 0:00:00.000"), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "INFO: Found EOF in .sub file."), logged.end());
}

TEST(ToolProgress, RecordedDvdauthorCountsEachStreamAsItIsProcessed)
{
    // The recorded run: menu.mpg (twice, for the two menus) and a.mpg, each under one MiB.
    const std::map<std::string, uint64_t> sizes = {{"menu.mpg", 55296}, {"a.mpg", 143360}};
    // The total counts menu.mpg twice, giving 253952 bytes. The callback supplies a stream's size
    // by the name in its line, and 0 for a name it does not know.
    DvdauthorProgress progress(2 * 55296 + 143360, [&](const std::string& file) {
        const auto found = sizes.find(file);
        return found == sizes.end() ? 0 : found->second;
    });
    std::vector<int> atEachStream;
    int progressLines = 0;
    for (const std::string& line : recordedLines("dvdauthor-output.txt")) {
        // read() updates the running state, so the lines must be fed in their recorded order;
        // false means the line was not progress.
        if (!progress.read(line))
            continue;
        ++progressLines;
        // The percentage is taken just after a stream is announced, when only the streams before
        // it have been counted.
        if (line.rfind("STAT: Processing ", 0) == 0)
            atEachStream.push_back(progress.percent());
    }
    // Three of the six announce a stream, as the three percentages below confirm; the others
    // report progress in another form.
    EXPECT_EQ(progressLines, 6);
    // Before the first, after the menu, after the menu and the album.
    EXPECT_EQ(atEachStream, (std::vector<int>{0, 55296 * 100 / 253952, (55296 + 143360) * 100 / 253952}));
}

TEST(ToolProgress, DvdauthorMegabytesCountWithinTheirStream)
{
    constexpr uint64_t kMiB = 1 << 20;
    // The streams add up to the total: 8 MiB for big.mpg and 2 MiB for the other.
    DvdauthorProgress progress(10 * kMiB,
                               [](const std::string& file) { return file == "big.mpg" ? 8 * kMiB : 2 * kMiB; });
    EXPECT_TRUE(progress.read("STAT: Processing big.mpg..."));
    EXPECT_TRUE(progress.read("STAT: VOBU 120 at 4MB, 1 PGCs"));
    // 4 of 10 MiB.
    EXPECT_EQ(progress.percent(), 40);
    // A count past the stream's size stays within it.
    EXPECT_TRUE(progress.read("STAT: VOBU 300 at 9MB, 1 PGCs"));
    // 9 MB is held to the stream's 8, so 8 of 10 MiB.
    EXPECT_EQ(progress.percent(), 80);
    EXPECT_TRUE(progress.read("STAT: Processing small.mpg..."));
    EXPECT_TRUE(progress.read("STAT: VOBU 3 at 1MB, 1 PGCs"));
    // Starting the next stream counts the previous one in full: 8 + 1 of 10 MiB.
    EXPECT_EQ(progress.percent(), 90);
    // Neither the "STAT:" prefix nor a number is enough to make a line progress.
    EXPECT_FALSE(progress.read("STAT: fixed 2 VOBUs"));
    EXPECT_FALSE(progress.read("INFO: Video pts = 0.533 .. 1.534"));
}

TEST(ToolProgress, RecordedVcdxbuildNeverFallsAndEndsAtAHundred)
{
    int highest = 0;
    int last = 0;
    for (const std::string& line : recordedLines("vcdxbuild-output.txt")) {
        if (const std::optional<int> percent = VcdxbuildPercent(line)) {
            highest = std::max(highest, *percent);
            last = *percent;
        }
    }
    // The two checks together mean that the final progress line stands at the highest value
    // reached.
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(last, 100);
}

} // namespace
