/*
 * Tests the clip editor TFrmVideoEdt on a small project in a temporary folder, with a player that
 * notes its calls. Tests prepare the media item before they call open, because the form takes its
 * trim, filters and sound settings from the item as it opens. They then move markers, tick boxes
 * or call handlers directly, and check the item, the form and player.calls. Message texts collect
 * in told, and answer supplies the button pressed. Recording tests feed the recorder a file
 * through the environment, which has to be set before the recording starts.
 */
#include <gui/app/editors/VideoEdt.h>

#include "EditorTesting.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/PlayLine.h>
#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzTrackBar.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace dialog_testing;
using namespace editor_testing;

namespace {

// Times count in units of 100 nanoseconds, so 33360000 is 3.336 s.
constexpr INT64 kSecond = 10000000;

TEST(VideoBar, TimesAndBarValuesRoundToTheNearestHalvesToEven)
{
    struct Case {
        const char* name;
        INT64 time, length;
        int value;
    };
    // The bar runs from 0 to 100. 3.336 s of 10 s is 33.36 and gives 33; 15 s of 1000 s is 1.5 and
    // goes to the even 2. A length of 0 gives 0 instead of a division by zero.
    const Case to_bar[] = {
        {"3.336 s of 10 s", 33360000, 10 * kSecond, 33},
        {"a half rounds down to even", 25000000, 1000 * kSecond, 0},
        {"a half rounds up to even", 150000000, 1000 * kSecond, 2},
        {"the end", 10 * kSecond, 10 * kSecond, 100},
        {"no length", 5 * kSecond, 0, 0},
    };
    for (const Case& c : to_bar) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoBarValue(c.time, c.length), c.value);
    }
    // The way back takes a hundredth of the length for each step: 30 of 10 s is 3 s.
    EXPECT_EQ(VideoBarTime(30, 10 * kSecond), 3 * kSecond);
    EXPECT_EQ(VideoBarTime(80, 10 * kSecond), 8 * kSecond);
    EXPECT_EQ(VideoBarTime(1, 50), 0); // 0.5 to even
    EXPECT_EQ(VideoBarTime(3, 50), 2); // 1.5 to even
    EXPECT_EQ(VideoBarTime(0, 10 * kSecond), 0);
}

// A project with one album holding a 10-second clip with its own sound, the clip editor open on it and the
// engine's clip player replaced by one that notes the calls.
class VideoEdtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartEditorLook();
        // The lambda reads answer at the time of each question, so a test can change the reply
        // between two steps.
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int) {
            told.push_back(text);
            return answer;
        });
        CurrentDisk = TDisk::CreateIn(folder.path("project"));
        TSlide* album = CurrentDisk->AddSlide();
        // The picture takes index 0, which makes the clip item 1, the index open passes. It also
        // serves as the item without a clip that the editor must refuse.
        album->AddMedia(kMediaPicture);
        media = album->AddMedia(kMediaVideo);
        media->VideoParameter()->SetFile(folder.path("clip.mp4"));
        media->VideoParameter()->SetLength(10 * kSecond);
        media->VideoParameter()->SetHasAudio(true);
        // The item's length is kept apart from the clip's. The trim tests expect this one to
        // shrink to the part that is kept.
        media->SetLength(10 * kSecond);
    }
    void TearDown() override
    {
        // The editor works on an item of the project, so it has to go before the project does. The
        // answerer captures this fixture and is removed last, in case closing the editor still
        // asks something.
        FreeAndNil(editor);
        CurrentDisk.reset();
        SetGenerateMsgboxAnswerer(nullptr);
    }
    void open()
    {
        editor = New<TFrmVideoEdt>(nullptr, 1, 0);
        editor->Show();
    }
    // The recorder's source becomes `seconds` of a 300 Hz tone at its rate, which it reads and then ends.
    void recordFrom(int seconds)
    {
        const std::string source = ToUtf8(folder.path("source.wav"));
        // One channel at 44100 Hz is what the recording test later expects ffprobe to find in the
        // saved file.
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i sine=frequency=300:duration=" + std::to_string(seconds) +
            " -ar 44100 -ac 1 -c:a pcm_s16le '" + source + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        recordFromFile(ToUtf16(source));
    }
    // The recorder reads `file`. Recordings go to the program folder: the test takes a program folder of its own
    // (with the build's skin pictures), so parallel tests do not share the file and the build's folder stays as
    // built.
    void recordFromFile(const std::u16string& file)
    {
        // Both variables stay set until the fixture is destroyed, so a recording that ends late
        // still finds its source and its folder.
        recorderSource.emplace("TOVARI_SONICLE_SOURCE", ToUtf8(file));
        const std::u16string program = folder.makeFolder("program");
        // The link must be made before the variable below is set. After that the program folder is
        // the new one, and the link would point at itself.
        std::filesystem::create_directory_symlink(ToUtf8(ProgramFolder()) + "/Res_iPod", ToUtf8(program) + "/Res_iPod");
        ownProgram.emplace("TOVARI_PROGRAM_DIR", ToUtf8(program));
    }
    // A sound file of `seconds` made by ffmpeg in the test's folder.
    std::u16string song(const std::string& name, int seconds)
    {
        const std::string path = ToUtf8(folder.path(name));
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
            " -ar 22050 -ac 1 '" + path + "'";
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder.path(name);
    }

    // Declared first and therefore destroyed last, so the environment overrides below are undone
    // while the folder they name still exists.
    TempFolder folder;
    NotingVideoPlayer player;
    // Belongs to the project and is valid until TearDown resets CurrentDisk.
    TMedia* media = nullptr;
    TFrmVideoEdt* editor = nullptr;
    std::vector<std::u16string> told;
    // OK unless a test sets another button before the step that asks.
    int answer = IDOK;
    // Empty until recordFromFile runs. Its destruction ends the override, so the source does not
    // carry over into the next test.
    std::optional<ScopedEnvironment> recorderSource;
    std::optional<ScopedEnvironment> ownProgram;
};

TEST_F(VideoEdtTest, OpensOnTheItemWithItsTrimInTheBar)
{
    // 3.336 s of the 10 s clip, which the start marker shows as 33. The stop stays at 0, which
    // stands for the end of the clip and puts the end marker at 100.
    media->VideoParameter()->SetMediaStart(33360000);
    // A Use of 0 silences the clip's own sound, so the box, which means mute, opens ticked.
    media->VideoParameter()->VideoAudio()->SetUse(0);
    open();
    EXPECT_EQ(player.calls, (std::vector<std::string>{"SetPlayWindow", "Begin 0 0 1"}))
        << "the player shows the item in the preview panel";
    EXPECT_EQ(editor->plProcess->SegEndPos(), 100) << "a stop of 0 is the whole clip";
    EXPECT_EQ(editor->plProcess->SegStartPos(), 33);
    EXPECT_EQ(editor->State(), TFrmVideoEdt::psStopped);
    EXPECT_TRUE(editor->SeekFlag());
    EXPECT_TRUE(editor->cbAudioValid->Checked());
    EXPECT_TRUE(editor->cbAudioValid->Enabled());
    EXPECT_FALSE(editor->btnDelMusic->Enabled());
    // Still the full 10 s, although the trim starts at 3.336 s: the test changed the clip's start
    // but not the item's own length.
    EXPECT_EQ(editor->RzLabel2->Caption(), u"00:00:10.00");
    EXPECT_EQ(editor->pgcVideo->ActivePage(), editor->tbsMusic);
    EXPECT_EQ(editor->cbAudioValid->Caption(), GetHintStringW(kTextVideoMuteOriginal));
    EXPECT_EQ(editor->Width(), 676);
    EXPECT_EQ(editor->Height(), 507);
    EXPECT_EQ(SkinCoverage(editor), "");
    EXPECT_TRUE(told.empty());
}

TEST_F(VideoEdtTest, MarkersTrimTheClipAndTheItemsLength)
{
    struct Case {
        const char* name;
        INT64 stop_before;
        int start_marker, end_marker; // -1: not moved
        INT64 start, stop, length;
    };
    // In the first case the stop is already 8 s, so a start at 30 leaves 8 - 3 = 5 s. An end
    // marker at 0 does not give an empty clip but the whole 10 s. In the last case the stored stop
    // of 0 is replaced by a real 10 s once the start moves, which leaves 8 s.
    const Case cases[] = {
        {"start to 30 with stop 8 s", 8 * kSecond, 30, -1, 3 * kSecond, 8 * kSecond, 5 * kSecond},
        {"end to 0 keeps the whole clip", 0, -1, 0, 0, 10 * kSecond, 10 * kSecond},
        {"3 s to 8 s", 0, 30, 80, 3 * kSecond, 8 * kSecond, 5 * kSecond},
        {"a start with stop 0 stops at the end", 0, 20, -1, 2 * kSecond, 10 * kSecond, 8 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form of the previous case must be gone before the trim is reset, since a new one
        // reads it on opening.
        FreeAndNil(editor);
        media->VideoParameter()->SetMediaStart(0);
        media->VideoParameter()->SetMediaStop(c.stop_before);
        open();
        // Drops the calls made while opening, so the checks below see only what the markers
        // caused.
        player.calls.clear();
        // The end moves before the start, so in the 3 s to 8 s case the start marker finds the
        // stop already at 8 s.
        if (c.end_marker >= 0)
            editor->plProcess->SetSegEndPos(c.end_marker);
        if (c.start_marker >= 0)
            editor->plProcess->SetSegStartPos(c.start_marker);
        EXPECT_EQ(media->VideoParameter()->MediaStart(), c.start);
        EXPECT_EQ(media->VideoParameter()->MediaStop(), c.stop);
        EXPECT_EQ(media->Length(), c.length);
        EXPECT_EQ(editor->State(), TFrmVideoEdt::psPaused);
        // Only the presence of the two calls is checked. How often they come, and what stands
        // between them, may vary.
        EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "Pause"), player.calls.end());
        EXPECT_NE(std::find(player.calls.begin(), player.calls.end(), "StartStopChanged"), player.calls.end());
        EXPECT_EQ(editor->RzLabel2->Caption(), FormatDuration(c.length));
    }
}

TEST_F(VideoEdtTest, PlayingFollowsThePlayerAndStopsPastTheTrim)
{
    media->VideoParameter()->SetMediaStart(2 * kSecond);
    media->VideoParameter()->SetMediaStop(6 * kSecond);
    open();
    editor->btnPlayClick(editor->btnPlay);
    EXPECT_EQ(editor->State(), TFrmVideoEdt::psPlaying);
    EXPECT_TRUE(editor->TimerVideo->Enabled());
    EXPECT_FALSE(editor->SeekFlag());
    // 4 s of the 10 s clip is 40 on the bar, which covers the whole clip and not just the trimmed
    // part.
    player.time = 4 * kSecond;
    player.calls.clear();
    // Called by hand, so the test does not wait for a real timer. Moving the bar to the reported
    // time must not seek, or playing would keep interrupting itself.
    editor->TimerVideoTimer(editor->TimerVideo);
    EXPECT_EQ(editor->plProcess->Position(), 40);
    EXPECT_EQ(player.calls, std::vector<std::string>{"GetTime"}) << "a position the player reports is no seek";
    // One unit past the stop of 6 s is enough to end playing. The bar then returns to the trim's
    // start, 2 s or 20, not to 0.
    player.time = 6 * kSecond + 1;
    editor->TimerVideoTimer(editor->TimerVideo);
    EXPECT_EQ(editor->State(), TFrmVideoEdt::psStopped);
    EXPECT_EQ(editor->plProcess->Position(), 20);
    EXPECT_FALSE(editor->TimerVideo->Enabled());
    editor->btnPlayClick(editor->btnPlay);
    // The player's own notice of the end leads to the same state as passing the stop, with a seek
    // back to the start at 2 s.
    editor->PlayEnd(0);
    EXPECT_EQ(editor->State(), TFrmVideoEdt::psStopped);
    EXPECT_EQ(player.calls.back(), "SeekTo 20000000");
}

TEST_F(VideoEdtTest, FilterControlsWriteTheItemsFiltersAndLoadingWritesNothing)
{
    // Filter 1 carries brightness in its first parameter and contrast in its second. No filter 2
    // exists yet, so the colour bar has to fall back to the neutral 50.
    media->AddFilterCopy(FilterRec{1, 70, 20, 0, 0});
    open();
    EXPECT_EQ(editor->tkBrightness->Position(), 70);
    EXPECT_EQ(editor->tkContrast->Position(), 20);
    EXPECT_EQ(editor->tkcolor->Position(), 50);
    EXPECT_EQ(media->FilterCount(), 1) << "loading adds no filter";

    // The first move of the colour bar creates filter 2, with the value in the third parameter and
    // 50 in the two before it.
    editor->tkcolor->SetPosition(80);
    ASSERT_EQ(media->FilterCount(), 2);
    const FilterRec colour = *media->Filters()->Items(1)->Rec();
    EXPECT_EQ(colour.m_ID, 2);
    EXPECT_EQ(colour.m_Param[0], 50);
    EXPECT_EQ(colour.m_Param[1], 50);
    EXPECT_EQ(colour.m_Param[2], 80);
    EXPECT_EQ(editor->State(), TFrmVideoEdt::psPaused);

    // Filter 1 is already there, so it is changed in place: the count stays 2 and the brightness
    // keeps its 70.
    editor->tkContrast->SetPosition(35);
    EXPECT_EQ(media->FilterCount(), 2);
    EXPECT_EQ(media->Filters()->Items(0)->Params(0), 70);
    EXPECT_EQ(media->Filters()->Items(0)->Params(1), 35);
    EXPECT_EQ(editor->edtConstrast->IntValue(), 35);

    // A reset puts the parameters back to 50 but keeps both filters in the item.
    editor->btnResetClick(editor->btnReset);
    EXPECT_EQ(media->Filters()->Items(0)->Params(0), 50);
    EXPECT_EQ(media->Filters()->Items(0)->Params(1), 50);
    EXPECT_EQ(media->Filters()->Items(1)->Params(2), 50);
    EXPECT_EQ(player.calls.back(), "FilterChanged");

    // Opening the page fills the bars again, which must not write to the item.
    editor->pgcVideo->SetActivePage(editor->tbsFilter);
    EXPECT_EQ(media->FilterCount(), 2);
}

TEST_F(VideoEdtTest, TheFilterPageOfAnItemWithoutFiltersAddsNone)
{
    open();
    editor->tkBrightness->SetPosition(10);
    editor->pgcVideo->SetActivePage(editor->tbsMusic);
    // Removes the filters behind the editor's back while another page is open. The filter page has
    // to read the item afresh when it is shown, or the bar would still stand at 10.
    media->RemoveFilters();
    editor->pgcVideo->SetActivePage(editor->tbsFilter);
    EXPECT_EQ(editor->tkBrightness->Position(), 50);
    EXPECT_EQ(media->FilterCount(), 0);
}

TEST_F(VideoEdtTest, MuteFollowsTheBoxAndIsOffWithoutTheClipsSound)
{
    open();
    editor->cbAudioValid->SetChecked(true);
    // The box means mute, so ticking it clears the flag and unticking sets it to -1.
    EXPECT_EQ(media->VideoParameter()->VideoAudio()->Use(), 0);
    editor->cbAudioValid->SetChecked(false);
    EXPECT_EQ(media->VideoParameter()->VideoAudio()->Use(), -1);
    // The form is built anew so that it opens on a clip without sound, where there is nothing to
    // mute.
    FreeAndNil(editor);
    media->VideoParameter()->SetHasAudio(false);
    open();
    EXPECT_FALSE(editor->cbAudioValid->Enabled());
}

TEST_F(VideoEdtTest, ChosenMusicIsCutAtTheItemsEndAndGetsTwoFades)
{
    const std::u16string file = song("song.wav", 60);
    open();
    ASSERT_TRUE(editor->UseMusicFile(file));
    // Choosing music a second time must replace the first choice. The count of two fades below
    // would be four if the old ones were kept.
    ASSERT_TRUE(editor->UseMusicFile(file));
    TMusic* music = media->Music();
    ASSERT_NE(music, nullptr);
    // The length read from the encoded file may differ slightly from the 60 s asked for, so a
    // tenth of a second is allowed.
    EXPECT_NEAR(double(music->Length()), double(60 * kSecond), double(kSecond) / 10);
    EXPECT_EQ(music->TimeStart(), 0);
    // The 60 s song is cut at the item's 10 s, while its own Length stays that of the file.
    EXPECT_EQ(music->TimeStop(), 10 * kSecond);
    EXPECT_EQ(music->MediaStart(), 0);
    ASSERT_EQ(music->VolEffects()->Count(), 2);
    // The first effect starts at volume 10 and the second stops at 10, which makes them the fade
    // in and the fade out.
    EXPECT_EQ(music->VolEffects(0)->Rec()->m_StartVol, 10);
    EXPECT_EQ(music->VolEffects(1)->Rec()->m_StopVol, 10);
    EXPECT_EQ(editor->EdtClipMusic->Text(), file);
    EXPECT_TRUE(editor->btnDelMusic->Enabled());
    EXPECT_TRUE(editor->btnPlyMsuic->Enabled());
    EXPECT_EQ(editor->lbMscLenV->Caption(), u"00:00:10.00");

    // An end marker at 50 shortens the item to 5 s, and the music's stop must follow without the
    // file being chosen again.
    editor->plProcess->SetSegEndPos(50);
    EXPECT_EQ(music->TimeStop(), 5 * kSecond) << "a shorter item cuts its music again";

    editor->btnDelMusicClick(editor->btnDelMusic);
    EXPECT_EQ(media->Music(), nullptr);
    // The record's pointer is checked as well as the accessor, so no reference to the removed
    // music stays behind in the item's data.
    EXPECT_EQ(media->Rec()->m_Music, nullptr);
    EXPECT_FALSE(editor->btnPlyMsuic->Enabled());
    EXPECT_EQ(editor->lbMscLenV->Caption(), u"00:00:00.00");
}

TEST_F(VideoEdtTest, AnAnimatedPictureLastsAsLongAsItsMusic)
{
    const std::u16string file = song("song.wav", 12);
    // No such file is written, so the name's ending is all that marks the item as an animated
    // picture. Such an item has no trim, which is why the bar hides its cut and segment.
    media->VideoParameter()->SetFile(folder.path("dance.gif"));
    open();
    EXPECT_FALSE(editor->plProcess->ShowCut());
    EXPECT_FALSE(editor->plProcess->ShowSegment());
    ASSERT_TRUE(editor->UseMusicFile(file));
    // Here the music sets the item's length and not the reverse: the 12 s song is not cut at the
    // 10 s from SetUp, and the item, its clip length and its stop all grow to match.
    const INT64 length = media->Music()->TimeStop();
    EXPECT_NEAR(double(length), double(12 * kSecond), double(kSecond) / 10);
    EXPECT_EQ(media->Length(), length);
    EXPECT_EQ(media->VideoParameter()->Length(), length);
    EXPECT_EQ(media->VideoParameter()->MediaStop(), length);
}

TEST_F(VideoEdtTest, MusicThatCannotBeReadIsRefusedAndTheItemKeepsItsOwn)
{
    const std::u16string file = song("song.wav", 3);
    open();
    ASSERT_TRUE(editor->UseMusicFile(file));
    // Copied by value, so a stop time changed by the refused files would show in the comparison
    // below.
    const MusicRec before = *media->Music()->Rec();
    folder.write("notes.wav", "not a sound");
    EXPECT_FALSE(editor->UseMusicFile(folder.path("notes.wav")));
    EXPECT_FALSE(editor->UseMusicFile(folder.path("missing.wav")));
    // One message for each refused file: one that holds no sound and one that does not exist.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], GetHintStringW(kTextMusicUnreadable));
    EXPECT_EQ(std::u16string(media->Music()->Rec()->m_File), std::u16string(before.m_File));
    EXPECT_EQ(media->Music()->TimeStop(), before.m_TimeStop);
    EXPECT_EQ(editor->EdtClipMusic->Text(), file);
}

TEST_F(VideoEdtTest, MusicOnARemovableDriveIsCopiedOnlyWhenTheUserAgrees)
{
    folder.makeFolder("device");
    const std::u16string file = song("device/song.wav", 3);
    // Makes the device folder count as a removable drive, so the question comes up without any
    // hardware.
    ScopedEnvironment devices("TOVARI_DEVICE_ROOTS", ToUtf8(folder.path("device")));
    open();
    answer = IDNO;
    EXPECT_FALSE(editor->UseMusicFile(file));
    EXPECT_EQ(media->Music(), nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], GetHintStringW(kTextCopyFromRemovableDrive));
    answer = IDYES;
    // The project's temporary folder is missing: the copy fails and says so.
    EXPECT_FALSE(editor->UseMusicFile(file));
    // One question from the refusal, then a second question and the failure message, so the
    // failure is the third entry.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2], GetHintStringW(kTextCopyFailed));
    EXPECT_EQ(media->Music(), nullptr);
    folder.makeFolder("project/Temp");
    ASSERT_TRUE(editor->UseMusicFile(file));
    // The item refers to the copy in the project, not to the file on the device, so it still has
    // its music after the drive is removed.
    EXPECT_EQ(media->Music()->File(), ProjectTempPath + u"song.wav");
}

TEST_F(VideoEdtTest, AClipThePlayerCannotOpenIsNamedAndStillEdited)
{
    // Must be set before open, because the form starts the player while it opens.
    player.begin_result = 0;
    open();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(folder.path("clip.mp4")), std::u16string::npos);
    editor->plProcess->SetSegStartPos(30);
    EXPECT_EQ(media->VideoParameter()->MediaStart(), 3 * kSecond);
}

TEST_F(VideoEdtTest, AnItemWithoutAClipIsRefusedByName)
{
    // Index 0 is the picture from SetUp, which exists but has no clip. Index 5 lies past the
    // project's two items, and the message has to name it.
    EXPECT_THROW(New<TFrmVideoEdt>(nullptr, 0, 0), Exception);
    try {
        FreeAndNil(editor);
        editor = New<TFrmVideoEdt>(nullptr, 5, 0);
        FAIL() << "an item that is not there";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message.find(u"item 5"), std::u16string::npos);
    }
    editor = nullptr;
}

TEST_F(VideoEdtTest, ARecordingFromTheSoundServerBecomesTheItemsMusic)
{
    recordFrom(2);
    testkit::ScriptedDesktop desktop;
    // Queued before the second click, which asks for the file name. The name has no extension, and
    // the editor adds .wav.
    desktop.answerFile({folder.path("voice")});
    open();
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    EXPECT_EQ(editor->RecordState(), TFrmVideoEdt::kRecording);
    EXPECT_TRUE(editor->pnlRecord->Visible());
    EXPECT_FALSE(editor->btnDelMusic->Enabled());
    // The recorder reads its source on a thread of its own; it has all of it within seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the recorder's thread while the form's messages are handled. The deadline keeps a
    // recorder that stalls from hanging the test.
    while (editor->RecordingTime() < 2 * kSecond && std::chrono::steady_clock::now() < until)
        testkit::Pump();
    ASSERT_EQ(editor->RecordingTime(), 2 * kSecond) << "the recorder took the whole source";
    // The same button stops the recording, saves it and makes it the item's music.
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    EXPECT_EQ(editor->RecordState(), TFrmVideoEdt::kRecordIdle);
    EXPECT_FALSE(editor->pnlRecord->Visible());

    const std::u16string saved = folder.path("voice.wav");
    EXPECT_EQ(editor->EdtClipMusic->Text(), saved);
    ASSERT_NE(media->Music(), nullptr);
    EXPECT_EQ(media->Music()->File(), saved);
    EXPECT_EQ(media->Music()->Length(), 2 * kSecond);
    EXPECT_EQ(media->Music()->TimeStop(), 2 * kSecond);
    EXPECT_EQ(media->Music()->VolEffects()->Count(), 2);
    const std::string probe =
        CommandOutput("ffprobe -v error -show_entries stream=sample_rate,channels:format=duration "
                      "-of csv=p=0 '" +
                      ToUtf8(saved) + "'");
    ASSERT_FALSE(probe.empty());
    // The stream's rate and channels come on the first line of the output and the duration on the
    // second, so the text is split at the line break.
    EXPECT_EQ(probe.substr(0, probe.find('\n')), "44100,1");
    const double duration = std::stod(probe.substr(probe.find('\n') + 1));
    EXPECT_NEAR(duration, 2.0, 0.1);
}

TEST_F(VideoEdtTest, ARecorderThatCannotOpenIsToldAndNothingChanges)
{
    recordFromFile(folder.path("no-such-source.wav"));
    open();
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    EXPECT_EQ(editor->RecordState(), TFrmVideoEdt::kRecordIdle);
    EXPECT_FALSE(editor->pnlRecord->Visible());
    ASSERT_EQ(told.size(), 1u);
    // The message names the file the recording was to go to, not the source that could not be
    // opened.
    EXPECT_NE(told[0].find(u"record.wav"), std::u16string::npos);
    EXPECT_EQ(media->Music(), nullptr);
}

TEST_F(VideoEdtTest, TheCommandShowsTheEditorUntilItsFrameIsClosedAndFreesIt)
{
    // ShowVideoEdt creates the form itself and returns only after it closes, so the actions are
    // set up first and look the form up on the screen.
    WhileShown act([] { return FormOnScreen<TFrmVideoEdt>(); },
                   [] {
                       TFrmVideoEdt* shown = FormOnScreen<TFrmVideoEdt>();
                       shown->plProcess->SetSegStartPos(40);
                       Click(shown->btnParentTLClose);
                   });
    ShowVideoEdt(nullptr, 1, 0);
    EXPECT_TRUE(act.ran());
    EXPECT_EQ(FormOnScreen<TFrmVideoEdt>(), nullptr);
    // A marker at 40 of 10 s is 4 s, and the trim stays in the item after the form is gone.
    EXPECT_EQ(media->VideoParameter()->MediaStart(), 4 * kSecond);
    EXPECT_EQ(player.calls.back(), "End");
}

TEST_F(VideoEdtTest, SavingARecordingOverAFileAsksFirstAndNoKeepsTheFile)
{
    recordFrom(1);
    const std::u16string kept = folder.write("kept.wav", "the user's own file");
    testkit::ScriptedDesktop desktop;
    // Two names are queued because a No to replacing the first file makes the editor ask for
    // another.
    desktop.answerFile({kept});
    desktop.answerFile({folder.path("other.wav")});
    open();
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    // Set between the clicks, so it answers the question about replacing the file.
    answer = IDNO;
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], GetHintStringW(kTextReplaceClipRecording));
    EXPECT_EQ(CommandOutput("cat '" + ToUtf8(kept) + "'"), "the user's own file");
    ASSERT_NE(media->Music(), nullptr);
    EXPECT_EQ(media->Music()->File(), folder.path("other.wav"));
    EXPECT_EQ(desktop.fileRequests().size(), 2u);
    EXPECT_TRUE(desktop.fileRequests()[0].save);
}

TEST_F(VideoEdtTest, ACancelledSaveLeavesTheItemWithoutMusicAndEndsTheRecording)
{
    recordFrom(1);
    testkit::ScriptedDesktop desktop;
    // An empty answer stands for a cancelled file dialog.
    desktop.answerFile({});
    open();
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    EXPECT_EQ(media->Music(), nullptr);
    EXPECT_EQ(editor->RecordState(), TFrmVideoEdt::kRecordIdle);
    // The recording's timer must stop too, or it would go on firing with no recording behind it.
    EXPECT_FALSE(editor->tmRecord->Enabled());
    EXPECT_EQ(editor->btnRecordMusic->Caption(), GetHintStringW(kTextVideoRecordMusic));
}

TEST_F(VideoEdtTest, ClosingWhileRecordingAsksNothingAndKeepsTheSound)
{
    recordFrom(1);
    // No file answer is queued, since closing the form is not supposed to ask for one.
    testkit::ScriptedDesktop desktop;
    open();
    editor->btnRecordMusicClick(editor->btnRecordMusic);
    ASSERT_EQ(editor->RecordState(), TFrmVideoEdt::kRecording);
    // Freeing the form has to end the recording and complete its file. ffprobe could not read the
    // rate from a file without a proper header.
    FreeAndNil(editor);
    EXPECT_TRUE(desktop.fileRequests().empty());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(media->Music(), nullptr);
    const std::string probe = CommandOutput("ffprobe -v error -show_entries stream=sample_rate -of csv=p=0 '" +
                                            ToUtf8(RecordingFile()) + "'");
    EXPECT_EQ(probe, "44100\n") << "the recording is a whole file";
}

} // namespace
