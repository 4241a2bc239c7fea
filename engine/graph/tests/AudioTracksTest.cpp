// The album's tracks before they reach the music library: an album without sound, and the items' own music and
// clip sound that do reach it.
#include <engine/tests/LogCapture.h>

#include <engine/graph/AudioTracks.h>
#include <engine/graph/EncoderRecords.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr INT64 kSecond = 10000000;
const HRESULT kFileNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

struct MpegDeleter {
    void operator()(MpegRec* mpeg) const { FreeRec(mpeg); }
};

// An album of one picture item of 2 s.
std::unique_ptr<MpegRec, MpegDeleter> albumOfOneItem()
{
    std::unique_ptr<MpegRec, MpegDeleter> mpeg(NewRec<MpegRec>());
    MediaRec* item = AddItem(mpeg->m_Video.m_Media);
    item->m_Type = kMediaPicture;
    item->m_Length = 2 * kSecond;
    item->m_StartTime = 0;
    item->m_StopTime = 2 * kSecond;
    mpeg->m_Video.m_TotalTime = 2 * kSecond;
    return mpeg;
}

} // namespace

// Which parts of an album count as sound: only those with a file and a length reach the library (a missing
// file then fails the load); an album with none logs "No Music ." and answers 1.
TEST(AudioTracks, OnlyAlbumsWithSoundReachTheLibrary)
{
    struct Case {
        const char* what;
        void (*add)(MpegRec&);
        HRESULT expected;
    };
    const Case cases[] = {
        {"nothing", [](MpegRec&) {}, 1},
        {"a clip whose sound is not used",
         [](MpegRec& mpeg) {
             auto* clip = new VideoParameterRec();
             clip->m_Audio = NewRec<VideoAudioRec>();
             clip->m_Audio->m_Length = kSecond;
             CopyText(clip->m_File, u"/nonexistent/clip.mpg");
             mpeg.m_Video.m_Media.m_Items[0]->m_Type = kMediaVideo;
             mpeg.m_Video.m_Media.m_Items[0]->m_Parameter = clip;
         },
         1},
        {"a clip's sound",
         [](MpegRec& mpeg) {
             auto* clip = new VideoParameterRec();
             clip->m_Audio = NewRec<VideoAudioRec>();
             clip->m_Audio->m_Use = 1;
             clip->m_Audio->m_Length = kSecond;
             clip->m_Audio->m_Volume = 100;
             CopyText(clip->m_File, u"/nonexistent/clip.mpg");
             mpeg.m_Video.m_Media.m_Items[0]->m_Type = kMediaVideo;
             mpeg.m_Video.m_Media.m_Items[0]->m_Parameter = clip;
         },
         kFileNotFound},
        {"an item's own music",
         [](MpegRec& mpeg) {
             MusicRec* music = NewRec<MusicRec>();
             CopyText(music->m_File, u"/nonexistent/song.mp3");
             music->m_Length = 3 * kSecond;
             music->m_TimeStop = kSecond;
             music->m_Volume = 100;
             mpeg.m_Video.m_Media.m_Items[0]->m_Music = music;
         },
         kFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mpeg = albumOfOneItem();
        c.add(*mpeg);
        LogCapture log;
        EXPECT_EQ(CreateAudioTracks(*mpeg, GetDefaultSampleRate(), FALSE, FALSE), c.expected);
        EXPECT_EQ(log.has("No Music ."), c.expected == 1);
    }
}
