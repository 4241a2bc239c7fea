// The import and the missing media check with the storyboard showing, through the real storyboard library: what
// the storyboard shows against the album, files dropped on it from another program, and the views after a repair.
#include "ImportFixture.h"

#include <gui/app/dialogs/LoseDlg.h>
#include <gui/app/storyboard/TVistrand.h>
#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/Vistrand.h>
#include <platform/win32/DragDrop.h>

using namespace import_testing;

namespace {

constexpr int64_t kSecond = 10'000'000;

class StoryboardImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        form->FViewMode = 0;
        form->FStoryboardLive = 1;
        form->Show();
        testkit::Pump();
    }
    void TearDown() override
    {
        SetLoseDlgAnswerer(nullptr);
        ImportTest::TearDown();
    }
    static std::vector<int64_t> clipSeconds()
    {
        std::vector<int64_t> seconds;
        for (int i = 0; i < GetVideoClipCount(); ++i)
            seconds.push_back(GetVideoImageDuration(i) / kSecond);
        return seconds;
    }
    std::vector<int64_t> itemSeconds() const
    {
        std::vector<int64_t> seconds;
        for (int i = 0; i < album()->MediaCount(); ++i)
            seconds.push_back(album()->Medias(i)->Length() / kSecond);
        return seconds;
    }
    // The music items on the lane: each has a trim of its length; an index past them answers 0.
    static int musicOnLane()
    {
        int count = 0;
        while (count < 64 && AudioTrackGetMusicTrimStop(count, 0) > 0)
            ++count;
        return count;
    }
    // Pictures of distinct lengths once imported: each a picture of 3 s, stretched to `seconds` afterwards so the
    // storyboard's order can be read from its durations.
    void stretch(const std::vector<int64_t>& seconds)
    {
        for (int i = 0; i < album()->MediaCount(); ++i) {
            album()->Medias(i)->SetLength(seconds[size_t(i)] * kSecond);
            SetVideoImageDuration(i, seconds[size_t(i)] * kSecond);
        }
    }
};

TEST_F(StoryboardImportTest, EveryImportedItemAndMusicShowsOnTheStoryboard)
{
    const std::u16string clip = media.path("clip.avi");
    const std::u16string song = media.path("song.wav");
    ASSERT_TRUE(WriteClip(clip, "red", 4));
    ASSERT_TRUE(WriteMusic(song, 2));
    form->AddMediaFiles({WriteJpeg(media, "a.jpg", 64, 48), clip, WriteJpeg(media, "b.JPG", 48, 64)});
    form->AddMusicFiles({song, song});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(itemSeconds(), (std::vector<int64_t>{3, 4, 3}));
    EXPECT_EQ(clipSeconds(), itemSeconds());
    EXPECT_EQ(musicOnLane(), 2);
    EXPECT_EQ(AudioTrackGetMusicStartTime(1, 0), album()->Mpeg()->Tracks(0)->Musics(1)->TimeStart());

    // An insert in the storyboard puts the frames of a file at the index, as the album does.
    form->InsertMediaFiles(1, {WriteJpeg(media, "c.jpg", 32, 24)});
    EXPECT_EQ(captions()[1], u"c.jpg");
    EXPECT_EQ(GetVideoClipCount(), 4);
}

TEST_F(StoryboardImportTest, FilesDroppedOnTheStoryboardGoWhereTheyFellInTheirOrder)
{
    std::vector<std::u16string> photos;
    for (const char* name : {"p0.jpg", "p1.jpg", "p2.jpg"})
        photos.push_back(WriteJpeg(media, name, 32, 24));
    form->AddMediaFiles(photos);
    stretch({5, 6, 7});
    const std::u16string first = WriteJpeg(media, "dropped 1.jpg", 40, 30);
    const std::u16string second = WriteJpeg(media, "dropped 2.jpg", 40, 30);
    // Between the first clip and the second.
    const POINT gap{storyboard::storyboardGapX(1, 0), storyboard::pictureBox(0, 0).y + 10};
    ASSERT_TRUE(DeliverDroppedFiles(VistrandViewWindow(), {first, second}, gap));
    testkit::Pump();
    EXPECT_EQ(captions(),
              (std::vector<std::u16string>{u"p0.jpg", u"dropped 1.jpg", u"dropped 2.jpg", u"p1.jpg", u"p2.jpg"}));
    EXPECT_EQ(clipSeconds(), (std::vector<int64_t>{5, 3, 3, 6, 7}));
    EXPECT_EQ(clipSeconds(), itemSeconds());
    EXPECT_FALSE(ProgressWindowStanding());

    // Past the last clip: appended.
    const POINT end{storyboard::storyboardGapX(5, 0), storyboard::pictureBox(0, 0).y + 10};
    ASSERT_TRUE(DeliverDroppedFiles(VistrandViewWindow(), {first}, end));
    testkit::Pump();
    EXPECT_EQ(captions().back(), u"dropped 1.jpg");
    EXPECT_EQ(clipSeconds(), itemSeconds());
    EXPECT_TRUE(told.empty());
}

TEST_F(StoryboardImportTest, AfterARepairTheViewShowingHoldsWhatIsLeftInBothModes)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "storyboard" : "thumbnails");
        album()->ClearMedia();
        form->FViewMode = mode;
        form->RefreshAlbumView(0);
        std::vector<std::u16string> photos;
        for (int i = 0; i < 4; ++i)
            photos.push_back(WriteJpeg(media, "m" + std::to_string(mode) + "_" + std::to_string(i) + ".jpg", 32, 24));
        form->AddMediaFiles(photos);
        stretch({4, 5, 6, 7});
        form->RefreshAlbumView(0);
        form->FSelectedClip = 3;
        std::filesystem::remove(ToUtf8(photos[1]));
        std::filesystem::remove(ToUtf8(photos[3]));
        SetLoseDlgAnswerer([](const std::vector<std::u16string>&) { return true; });
        form->CheckMissingMedia();
        SetLoseDlgAnswerer(nullptr);
        ASSERT_EQ(album()->MediaCount(), 2);
        EXPECT_EQ(itemSeconds(), (std::vector<int64_t>{4, 6}));
        if (mode == 0)
            EXPECT_EQ(clipSeconds(), itemSeconds());
        else
            EXPECT_EQ(shownCaptions(), captions());
        EXPECT_LT(form->FSelectedClip, 2) << "the selection stays inside the album";
    }
}

} // namespace
