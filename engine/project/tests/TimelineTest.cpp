/*
 * Checks how the timeline passes turn item lengths, transitions and frame rates into times and
 * frame numbers. Each test builds a small record tree, runs a pass over it, reads the results back
 * from the same records and frees the tree. The second test also makes its tree the current
 * project, because the passes for output and preview take no argument; they leave their frame-rate
 * base in globals, so the order of the calls matters.
 */
#include <engine/project/Timeline.h>

#include <engine/project/CurrentProject.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/LogCapture.h>
#include <engine/tests/ProjectFixtures.h>

#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace {

constexpr INT64 kSecond = 10000000;

} // namespace

TEST(Timeline, ItemsOverlapByThePreviousTransition)
{
    auto* video = NewRec<VideoRec>();
    for (int i = 0; i < 3; ++i) {
        MediaRec* media = AddItem(video->m_Media);
        media->m_Length = 5 * kSecond;
        if (i < 2) {
            media->m_Transition.m_ID = 1;
            media->m_Transition.m_Time = kSecond;
        }
    }
    TimeVideo(*video);
    // A span holds the item's own 5 s plus the transitions on both sides, and the next item starts
    // where the transition begins: 0+5+1 = 6, then 6-1 = 5 to 5+1+5+1 = 12, then 12-1 = 11 to
    // 11+1+5 = 17.
    const INT64 expected[3][2] = {{0, 6}, {5, 12}, {11, 17}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(video->m_Media.m_Items[i]->m_StartTime, expected[i][0] * kSecond);
        EXPECT_EQ(video->m_Media.m_Items[i]->m_StopTime, expected[i][1] * kSecond);
    }
    EXPECT_EQ(video->m_TotalTime, 17 * kSecond);
    FreeRec(video);
}

TEST(Timeline, FramesAndMotionSpanFollowTheFrameRate)
{
    TempFolder folder;
    DiskRec* disk = NewRec<DiskRec>();
    CopyText(disk->m_Setting.m_ProjectPath, folder.path() + u"/");
    disk->m_Setting.m_FrameRateA = 25;
    disk->m_Setting.m_FrameRateB = 1;
    TextRec* text = AddItem(EnsureList(AddItem(disk->m_Slides)->m_Body.m_Texts));
    text->m_Start = 2 * kSecond;
    SetDisk(disk);

    LogCapture log;
    TimeDiskForOutput();
    EXPECT_EQ(text->m_StartFrame, 50);
    EXPECT_EQ(g_MotionSpan, 125);
    EXPECT_TRUE(log.has("Convert Disk Time Successfully...."));

    disk->m_Setting.m_FrameRateA = 30000;
    disk->m_Setting.m_FrameRateB = 1001;
    TimeDiskForOutput();
    // Results are truncated, not rounded: 5 s at 30000/1001 is 149.85 frames and 2 s is 59.94.
    EXPECT_EQ(g_MotionSpan, 149);
    EXPECT_EQ(text->m_StartFrame, 59);

    TimeDiskForPreview();
    EXPECT_EQ(text->m_StartFrame, 20);
    EXPECT_EQ(g_MotionSpan, 50);
    EXPECT_TRUE(log.has("Convert Slide 0 Time Successfully..."));

    // A frame rate no check accepted leaves the time base alone instead of dividing by zero.
    disk->m_Setting.m_FrameRateB = 0;
    TimeDiskForOutput();
    EXPECT_EQ(PLAYER_RATE_B, 10000000);

    // The current project refers to this very tree, so it is detached before the tree is freed.
    SetDisk(nullptr);
    FreeRec(disk);
}

TEST(Timeline, AudioLengthIsTheLongestTrack)
{
    auto* audio = NewRec<AudioRec>();
    AddItem(AddItem(audio->m_Tracks)->m_Music)->m_TimeStop = 7;
    AddItem(audio->m_Tracks);
    EXPECT_EQ(TimeAudio(*audio), 7);
    // A track without music counts as length 0 and does not disturb the maximum.
    EXPECT_EQ(audio->m_Tracks.m_Items[1]->m_Length, 0);
    FreeRec(audio);
}
