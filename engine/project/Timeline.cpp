// The timeline passes.
#include <engine/project/OutputKinds.h>
#include <engine/project/Timeline.h>

#include <engine/project/CurrentProject.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/kxlog/KxLog.h>

namespace {

// Narrows a frame number to int for the records' frame fields, so it must stay within 2147483647.
int frameOf(INT64 time)
{
    return static_cast<int>(TimeToFrame(time));
}

void timeBody(MpegRec& body)
{
    TimeVideo(body.m_Video);
    TimeTexts(body.m_Texts);
}

// Menus (when the project is a disc with menus), then albums.
template<typename OnAlbum>
void timeProject(DiskRec& disk, const char* menu_line, OnAlbum on_album)
{
    // HasMenus comes first because the next line follows both menu pointers.
    if (HasMenus(disk)) {
        MenuList& menus = *disk.m_Menus->m_Menus;
        for (UINT i = 0; i < menus.m_Count; ++i) {
            if (!menus.m_Items[i]) {
                PRINTF("ERROR MPEG POINTER....");
                continue;
            }
            timeBody(menus.m_Items[i]->m_Body);
        }
        if (menu_line)
            PRINTF("%s", menu_line);
    }
    for (UINT j = 0; j < disk.m_Slides.m_Count; ++j) {
        if (!disk.m_Slides.m_Items[j]) {
            PRINTF("ERROR MPEG POINTER....");
            continue;
        }
        timeBody(disk.m_Slides.m_Items[j]->m_Body);
        // Reached only for an album that is present and timed, so a skipped entry leaves a gap in
        // the numbers passed on.
        on_album(static_cast<int>(j));
    }
}

} // namespace

INT64 TimeAudio(AudioRec& audio)
{
    INT64 longest = 0;
    for (UINT i = 0; i < audio.m_Tracks.m_Count; ++i) {
        TrackRec& track = *audio.m_Tracks.m_Items[i];
        const MusicList& music = track.m_Music;
        // The last item's stop counts, not the latest one, so the items must be in time order; an
        // empty track gets 0. Two items that stop at 30000000 and 75000000 give 75000000.
        track.m_Length = music.m_Count > 0 ? music.m_Items[music.m_Count - 1]->m_TimeStop : 0;
        longest = std::max(longest, track.m_Length);
    }
    audio.m_Length = longest;
    return longest;
}

void TimeTexts(TextList* texts)
{
    if (!texts)
        return;
    for (UINT i = 0; i < texts->m_Count; ++i) {
        TextRec& text = *texts->m_Items[i];
        text.m_StartFrame = frameOf(text.m_Start);
        text.m_StopFrame = frameOf(text.m_Stop);
        text.m_EntranceFrames = frameOf(text.m_EntranceTime);
        text.m_ExitFrames = frameOf(text.m_ExitTime);
        text.m_EmphasisFrames = frameOf(text.m_EmphasisTime);
    }
}

void TimeVideo(VideoRec& video)
{
    if (video.m_Grounds) {
        for (UINT i = 0; i < video.m_Grounds->m_Count; ++i) {
            GroundRec& ground = *video.m_Grounds->m_Items[i];
            ground.m_StartFrame = frameOf(ground.m_Start);
        }
    }
    // An item overlaps the previous one by the previous item's transition; its own transition lengthens it.
    INT64 end = 0;
    // In seconds: A of length 5 without a transition runs 0 to 5. B of length 4 with a transition
    // of 1 starts at 5 and stops at 5 + 1 + 4 = 10. C of length 3 without one starts at 10 - 1 = 9
    // and stops at 13, which becomes the total.
    const MediaRec* previous = nullptr;
    for (UINT j = 0; j < video.m_Media.m_Count; ++j) {
        MediaRec& media = *video.m_Media.m_Items[j];
        media.m_StartTime = end;
        if (previous && previous->m_Transition.m_ID != 0)
            media.m_StartTime = SubtractTimes(end, previous->m_Transition.m_Time);
        // Frames come from the running time and not from the previous item's frames, so the
        // rounding of one item is not carried into the next.
        media.m_StartFrame = frameOf(media.m_StartTime);
        if (media.m_Transition.m_ID != 0)
            end = AddTimes(end, media.m_Transition.m_Time);
        media.m_StopTime = AddTimes(end, media.m_Length);
        media.m_StopFrame = frameOf(media.m_StopTime);
        media.m_Transition.m_Frames = frameOf(media.m_Transition.m_Time);
        TimeTexts(media.m_Texts);
        end = media.m_StopTime;
        previous = &media;
    }
    video.m_TotalTime = end;
    video.m_TotalFrame = TimeToFrame(end);
    if (video.m_Frames) {
        for (UINT i = 0; i < video.m_Frames->m_Count; ++i) {
            FrameRec& frame = *video.m_Frames->m_Items[i];
            frame.m_StartFrame = frameOf(frame.m_Start);
            frame.m_StopFrame = frameOf(frame.m_Stop);
        }
    }
}

void TimeDiskForPreview()
{
    // The base is set before the disk test, so it changes even when no project is current. It must
    // be in place before timeProject converts the times.
    PLAYER_RATE_A = 10;
    PLAYER_RATE_B = 10000000;
    g_MotionSpan = 50;
    if (!g_Project.m_Disk)
        return;
    timeProject(*g_Project.m_Disk, "Convert Menu Time Successfully....",
                [](int album) { PRINTF("Convert Slide %d Time Successfully...", album); });
}

void TimeDiskForOutput()
{
    if (!g_Project.m_Disk)
        return;
    const SettingRec& setting = g_Project.m_Disk->m_Setting;
    // CheckSetting refuses such rates; a caller that went on anyway must not divide by zero.
    if (setting.m_FrameRateA <= 0 || setting.m_FrameRateB <= 0) {
        // Returning here, as with no disk, keeps the previous base and the old frame numbers.
        PRINTF("ERROR: FrameRate=%d/%d", setting.m_FrameRateA, setting.m_FrameRateB);
        return;
    }
    PLAYER_RATE_A = setting.m_FrameRateA;
    // Times count 10000000 to the second, so the rate's denominator is scaled by that; the cast
    // comes first to multiply in 64 bits.
    PLAYER_RATE_B = static_cast<INT64>(setting.m_FrameRateB) * 10000000;
    // At 25/1 this is 25 * 50000000 / 10000000 = 125; at 30000/1001 the quotient 149.85 is cut to
    // 149.
    g_MotionSpan = static_cast<int>(PLAYER_RATE_A * 50000000 / PLAYER_RATE_B);
    timeProject(*g_Project.m_Disk, nullptr, [](int) {});
    PRINTF("Convert Disk Time Successfully....");
}
