// The missing media check over the project model: what is listed, in which order, and what a repair leaves.
#include <gui/app/main/MissingMedia.h>

#include <gui/app/dialogs/LoseDlg.h>
#include <gui/app/model/ProjectModel.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a small project with known losses in a temporary folder, then checks how
// CollectMissingFiles lists them and what ShowMissingFiles does once its dialog is answered. The
// project is reached through the globals CurrentDisk and ProjectTempPath, so SetUp points both at
// the test's own folder before the albums are filled, and TearDown puts them back. Paths handed
// out by the helpers decide what counts as lost: some are written to disk, others are only named.
// The dialog is answered by a callback that each test installs.
class MissingMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is a global that outlives the test, so it is kept here for TearDown to restore.
        savedTempPath = ProjectTempPath;
        CurrentDisk = TDisk::CreateIn(folder.path());
        ProjectTempPath = folder.path("Temp/");
        buildProject();
    }
    void TearDown() override
    {
        // The tests install callbacks that capture their local variables by reference; one left
        // installed would refer to variables that no longer exist.
        SetLoseDlgAnswerer(nullptr);
        CurrentDisk.reset();
        ProjectTempPath = savedTempPath;
    }

    // Writes the file and gives its path, whereas gone() and temp() only form a path and create
    // nothing.
    std::u16string present(const std::string& name) { return folder.write(name); }
    std::u16string gone(const std::string& name) { return folder.path(name); }
    std::u16string temp(const std::string& name) { return folder.path("Temp/" + name); }

    // The source is a full path, while the file is a bare name looked up in the temporary folder.
    // No working copy is written here, so it counts as lost unless the caller writes it.
    TMedia* picture(TSlide* album, const std::u16string& caption, const std::u16string& source,
                    const std::u16string& file)
    {
        TMedia* item = album->AddMedia(kMediaPicture);
        item->SetCaption(caption);
        item->PictureParameter()->SetOldFile(source);
        item->SetFile(file);
        return item;
    }
    TMedia* clip(TSlide* album, const std::u16string& caption, const std::u16string& source)
    {
        TMedia* item = album->AddMedia(kMediaVideo);
        item->SetCaption(caption);
        item->VideoParameter()->SetFile(source);
        item->SetFile(caption + u"_Thumbnail.jpg");
        // The thumbnail is always written, so the source video is the only file a clip can lose.
        folder.write("Temp/" + ToUtf8(caption) + "_Thumbnail.jpg");
        return item;
    }
    void music(TTrack* track, const std::u16string& file) { track->AddMusic()->SetFile(file); }

    // Two albums: every kind of loss once, two clips gone one after the other (a removal must not skip the
    // next item), and one music file gone that both albums use.
    void buildProject()
    {
        TSlide* first = CurrentDisk->AddSlide();
        folder.write("Temp/whole.jpg");
        picture(first, u"whole", present("whole.jpg"), u"whole.jpg");
        // Only the source is written: Temp/copy.jpg does not exist, so the working copy is what
        // gets listed.
        picture(first, u"copy gone", present("copy.jpg"), u"copy.jpg");
        // A name of nothing but blanks counts as no working copy, and as the source exists, this
        // item adds nothing to the list.
        picture(first, u"blank file", present("blank.jpg"), u" \t");
        picture(first, u"source gone", gone("source.jpg"), u"");
        clip(first, u"clip gone 1", gone("one.avi"));
        clip(first, u"clip gone 2", gone("two.mpg"));
        clip(first, u"clip kept", present("kept.avi"));
        TMedia* colour = first->AddMedia(kMediaColor);
        colour->SetCaption(u"colour");
        // No Temp/colour.bmp is written, so this item is listed, yet it must survive a repair.
        colour->SetFile(u"colour.bmp");
        TMedia* voiced = picture(first, u"voice gone", present("voiced.jpg"), u"");
        voiced->AddMusic()->SetFile(gone("voice.wav"));
        TTrack* track = first->Mpeg()->AddTrack();
        music(track, present("song.mp3"));
        music(track, gone("shared.mp3"));
        music(track, gone("lost.mp3"));

        TSlide* second = CurrentDisk->AddSlide();
        picture(second, u"other", present("other.jpg"), u"");
        music(second->Mpeg()->AddTrack(), gone("shared.mp3"));
    }

    std::vector<std::u16string> captions(int album) const
    {
        std::vector<std::u16string> result;
        for (int i = 0; i < CurrentDisk->Slides(album)->MediaCount(); ++i)
            result.push_back(CurrentDisk->Slides(album)->Medias(i)->Caption());
        return result;
    }
    // Reads the album's first track only, the one buildProject adds; the overload taking a track
    // adds music instead.
    std::vector<std::u16string> music(int album) const
    {
        std::vector<std::u16string> result;
        const TTrack* track = CurrentDisk->Slides(album)->Mpeg()->Tracks(0);
        for (int i = 0; i < track->MusicCount(); ++i)
            result.push_back(track->Musics(i)->File());
        return result;
    }

    TempFolder folder;
    std::u16string savedTempPath;
};

TEST_F(MissingMediaTest, ListsEachLossOncePerOccurrenceInWalkingOrder)
{
    // The old entry shows that collecting replaces the list's content instead of adding to it.
    std::vector<std::u16string> list{u"left over"};
    EXPECT_FALSE(CollectMissingFiles(list));
    // The first album's items come first, then its track, then the second album. shared.mp3
    // appears twice because each use counts.
    const std::vector<std::u16string> expected = {
        temp("copy.jpg"),  gone("source.jpg"), gone("one.avi"),  gone("two.mpg"),    temp("colour.bmp"),
        gone("voice.wav"), gone("shared.mp3"), gone("lost.mp3"), gone("shared.mp3"),
    };
    EXPECT_EQ(list, expected);
}

TEST_F(MissingMediaTest, AProjectWithEverythingInPlaceListsNothingAndShowsNoDialog)
{
    // Replaces the project from SetUp, whose losses would otherwise be listed.
    CurrentDisk = TDisk::CreateIn(folder.path());
    ProjectTempPath = folder.path("Temp/");
    folder.write("Temp/here.jpg");
    TSlide* album = CurrentDisk->AddSlide();
    picture(album, u"here", present("here.jpg"), u"here.jpg");
    // A colour or gradient item that never had a picture of its own is drawn from its colours: nothing of it
    // can be missing (the temporary folder itself must not be listed as a lost file).
    for (int type : {kMediaColor, kMediaGradient2, kMediaGradient3})
        album->AddMedia(type)->SetCaption(u"drawn");
    // A picture with no file it came from is its working copy, which is there.
    picture(album, u"made by a tool", u"", u"here.jpg");
    std::vector<std::u16string> list{u"left over"};
    EXPECT_TRUE(CollectMissingFiles(list));
    EXPECT_TRUE(list.empty());
    bool asked = false;
    // The callback would accept the repair, so the false result below comes from having nothing to
    // show, not from a cancel.
    SetLoseDlgAnswerer([&](const std::vector<std::u16string>&) { return asked = true; });
    EXPECT_FALSE(ShowMissingFiles(list, true));
    EXPECT_FALSE(asked);
}

TEST_F(MissingMediaTest, OkRemovesWhatIsGoneKeepsPicturesWithTheirSourceAndLeavesColourItems)
{
    std::vector<std::u16string> list;
    CollectMissingFiles(list);
    std::vector<std::u16string> shown;
    SetLoseDlgAnswerer([&](const std::vector<std::u16string>& files) {
        shown = files;
        return true;
    });
    EXPECT_TRUE(ShowMissingFiles(list, true));
    EXPECT_EQ(shown, list);
    // Three of the nine items go: the picture without source or copy, and both lost clips. The
    // voiced picture stays and loses only its music.
    EXPECT_EQ(captions(0), (std::vector<std::u16string>{u"whole", u"copy gone", u"blank file", u"clip kept", u"colour",
                                                        u"voice gone"}));
    const TSlide* first = CurrentDisk->Slides(0);
    EXPECT_EQ(first->Medias(0)->File(), u"whole.jpg");
    EXPECT_EQ(first->Medias(1)->File(), u"") << "a picture whose copy alone is gone keeps its source";
    // Indexes have shifted with the removals: the colour item was at 7 and is now at 4.
    EXPECT_EQ(first->Medias(4)->File(), u"colour.bmp");
    EXPECT_EQ(first->Medias(5)->Music(), nullptr);
    // The two lost files sit next to each other in the track, so this also catches a removal that
    // skips the following entry.
    EXPECT_EQ(music(0), std::vector<std::u16string>{present("song.mp3")});
    EXPECT_EQ(captions(1), std::vector<std::u16string>{u"other"});
    EXPECT_TRUE(music(1).empty());

    // What is left is whole but for the colour item's picture, which a repair never touches.
    CollectMissingFiles(list);
    EXPECT_EQ(list, std::vector<std::u16string>{temp("colour.bmp")});
}

TEST_F(MissingMediaTest, CancelLeavesTheProjectAsItWasAndAbortsWhenAsked)
{
    std::vector<std::u16string> list;
    CollectMissingFiles(list);
    SetLoseDlgAnswerer([](const std::vector<std::u16string>&) { return false; });
    EXPECT_FALSE(ShowMissingFiles(list, false));
    // The second argument decides what a cancel does: false just returns false, true raises
    // EAbort.
    EXPECT_THROW(ShowMissingFiles(list, true), EAbort);
    EXPECT_EQ(captions(0).size(), 9u);
    EXPECT_EQ(music(0).size(), 3u);
    // Collecting again compares the files themselves, which the counts above would not reveal.
    std::vector<std::u16string> again;
    CollectMissingFiles(again);
    EXPECT_EQ(again, list);
}

} // namespace
