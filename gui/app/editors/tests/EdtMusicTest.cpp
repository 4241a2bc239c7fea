/*
 * Checks the music trim editor: what it shows for a given item, what it writes back, and which
 * calls it makes to the player. The tests build an item with MakeMusic and mostly show the editor
 * through open(), then move markers and call its handlers directly. Where the modal result matters
 * they go through ShowEdtMusic, with a WhileShown set up beforehand to press a button. The noting
 * player takes the engine's place, so playback is judged by the order of the noted calls and not
 * by sound. Tests that compare those calls clear the list first to drop the ones made earlier.
 */
#include <gui/app/editors/EdtMusic.h>

#include "EditorTesting.h"

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/model/TMusic.h>
#include <gui/components/PlayLine.h>
#include <gui/components/tests/SkinCoverage.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/vcl/TTimer.h>
#include <resources/TextIds.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace dialog_testing;
using namespace editor_testing;

namespace {

// Times count 10,000,000 to the second, so a noted "SeekTo 120000000" means 12 s.
constexpr INT64 kSecond = 10000000;

// Times count from the start of the music item, not of the file: a part cut from 10 s to 30 s
// fades out at 17 to 20 s. Both at 0 stand for a fade that is off.
struct Fade {
    INT64 start;
    INT64 stop;
};

// A music item of the project model: `length` of sound, lying at time_start..time_stop in the album and starting
// at media_start in the file, with the given volume effects.
std::unique_ptr<TMusic> MakeMusic(INT64 length, INT64 time_start, INT64 time_stop, INT64 media_start,
                                  const std::vector<Fade>& fades)
{
    auto music = std::make_unique<TMusic>();
    music->SetFile(u"/music/song.mp3");
    music->SetLength(length);
    music->SetTimeStart(time_start);
    music->SetTimeStop(time_stop);
    music->SetMediaStart(media_start);
    // The order given is the order kept: the editor reads the first effect as the fade in and the
    // second as the fade out. An empty list makes an item without effects.
    for (const Fade& fade : fades) {
        TVolEffect* effect = music->AddVolEffect();
        effect->SetStart(fade.start);
        effect->SetStop(fade.stop);
    }
    return music;
}

// TearDown frees the editor while the noting player still lives, so the editor never outlasts the
// calls it is tested against.
class EdtMusicTest : public ::testing::Test {
protected:
    void SetUp() override { StartEditorLook(); }
    void TearDown() override { FreeAndNil(editor); }

    // The editor loaded from `music` and shown, as ShowEdtMusic shows it but without its modal loop.
    void open(const TMusic& music)
    {
        // The editor has no owner and a former one is not freed here, so a test that opens several
        // must call FreeAndNil before each. The music is loaded before the window shows.
        editor = New<TFrmEdtMusic>(nullptr);
        editor->LoadMusic(music);
        editor->Show();
    }

    NotingSinglePlayer player;
    TFrmEdtMusic* editor = nullptr;
};

// The in point is the item's start in the file, and the out point lies the item's album length
// after it. In the first case the item runs from 5 s to 25 s and starts at 10 s in the file, so
// the part is 10 s to 30 s.
TEST_F(EdtMusicTest, OpensOnThePartOfTheFileTheMusicUses)
{
    struct Case {
        const char* name;
        INT64 length, time_start, time_stop, media_start;
        std::vector<Fade> fades;
        INT64 in_point, out_point;
        const char16_t* trim_length;
        // Reset is offered when the part is less than the whole file. A fade box is checked when
        // its effect has a length.
        bool reset_enabled, fade_in, fade_out;
    };
    const Case cases[] = {
        {"a part inside the file",
         60 * kSecond,
         5 * kSecond,
         25 * kSecond,
         10 * kSecond,
         {{0, 0}, {0, 0}},
         10 * kSecond,
         30 * kSecond,
         u"00:00:20.00",
         true,
         false,
         false},
        {"the whole file",
         60 * kSecond,
         0,
         60 * kSecond,
         0,
         {{0, 3 * kSecond}, {57 * kSecond, 60 * kSecond}},
         0,
         60 * kSecond,
         u"00:01:00.00",
         false,
         true,
         true},
        {"only a fade out",
         40 * kSecond,
         2 * kSecond,
         12 * kSecond,
         0,
         {{0, 0}, {7 * kSecond, 10 * kSecond}},
         0,
         10 * kSecond,
         u"00:00:10.00",
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeAndNil(editor);
        // Cleared after the former editor is gone, so calls made while it closes do not count for
        // the next case.
        player.calls.clear();
        const auto music = MakeMusic(c.length, c.time_start, c.time_stop, c.media_start, c.fades);
        open(*music);
        EXPECT_EQ(editor->InPoint(), c.in_point);
        EXPECT_EQ(editor->OutPoint(), c.out_point);
        EXPECT_EQ(editor->PlayLine1->Min(), 0);
        EXPECT_EQ(editor->PlayLine1->Max(), c.length);
        EXPECT_EQ(editor->PlayLine1->SegStartPos(), c.in_point);
        EXPECT_EQ(editor->PlayLine1->SegEndPos(), c.out_point);
        EXPECT_EQ(editor->lbTrimLength->Caption(), c.trim_length);
        EXPECT_EQ(editor->btnReset->Enabled(), c.reset_enabled);
        EXPECT_EQ(editor->cbFadeIn->Checked(), c.fade_in);
        EXPECT_EQ(editor->cbFadeOut->Checked(), c.fade_out);
        EXPECT_EQ(editor->edtFileName->Text(), u"/music/song.mp3");
        EXPECT_EQ(editor->State(), TFrmEdtMusic::psStopped);
        EXPECT_TRUE(editor->btnPlay->Enabled());
        EXPECT_FALSE(editor->btnPause->Enabled());
        EXPECT_FALSE(editor->btnStop->Enabled());
        // The player is given the whole file, from 0 to its length, and not the trimmed part, so
        // the markers can later move anywhere. Opening neither seeks nor plays.
        EXPECT_EQ(player.calls, std::vector<std::string>{"BeginAudio /music/song.mp3 0 " + std::to_string(c.length)});
    }
    EXPECT_EQ(editor->Width(), 439);
    EXPECT_EQ(editor->Height(), 301);
    EXPECT_EQ(editor->RzLabel1->Caption(), GetHintStringW(kTextTrimSoundFile));
    EXPECT_EQ(editor->cbFadeIn->Caption(), GetHintStringW(kTextTrimFadeIn));
    EXPECT_EQ(SkinCoverage(editor), "");
}

// Storing keeps the item's place in the album and moves its stop to that start plus the part's
// length. In the last case 15 s to 60 s is 45 s, so the stop is 4 + 45 = 49 s and the three-second
// fade out covers 42 s to 45 s.
TEST_F(EdtMusicTest, OkWritesTheChosenPartAndTheFadesFromTheItemsStart)
{
    struct Case {
        const char* name;
        INT64 in_point, out_point;
        bool fade_in, fade_out;
        INT64 media_start, time_stop;
        Fade first, second;
    };
    // The music lies at 4 s in its album; a 20-second part ends at 24 s.
    const Case cases[] = {
        {"both fades",
         10 * kSecond,
         30 * kSecond,
         true,
         true,
         10 * kSecond,
         24 * kSecond,
         {0, 3 * kSecond},
         {17 * kSecond, 20 * kSecond}},
        {"no fades", 0, 5 * kSecond, false, false, 0, 9 * kSecond, {0, 0}, {0, 0}},
        {"fade out only",
         15 * kSecond,
         60 * kSecond,
         false,
         true,
         15 * kSecond,
         49 * kSecond,
         {0, 0},
         {42 * kSecond, 45 * kSecond}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeAndNil(editor);
        const auto music = MakeMusic(60 * kSecond, 4 * kSecond, 64 * kSecond, 0, {{0, 0}, {0, 0}});
        open(*music);
        editor->PlayLine1->SetSegEndPos(c.out_point);
        editor->PlayLine1->SetSegStartPos(c.in_point);
        editor->cbFadeIn->SetChecked(c.fade_in);
        editor->cbFadeOut->SetChecked(c.fade_out);
        // Called directly, without the OK button; the way through the dialog has its own test
        // below.
        editor->StoreMusic(*music);
        EXPECT_EQ(music->MediaStart(), c.media_start);
        EXPECT_EQ(music->TimeStart(), 4 * kSecond);
        EXPECT_EQ(music->TimeStop(), c.time_stop);
        EXPECT_EQ(music->VolEffects(0)->Start(), c.first.start);
        EXPECT_EQ(music->VolEffects(0)->Stop(), c.first.stop);
        EXPECT_EQ(music->VolEffects(1)->Start(), c.second.start);
        EXPECT_EQ(music->VolEffects(1)->Stop(), c.second.stop);
    }
}

// The label and the Reset button follow the markers at once: 40 s less 15 s shows 25 s. After a
// reset the points and the bar's markers agree again and the button is off.
TEST_F(EdtMusicTest, MarkersMoveTheTrimLengthAndResetTakesTheWholeFile)
{
    const auto music = MakeMusic(60 * kSecond, 0, 60 * kSecond, 0, {{0, 0}, {0, 0}});
    open(*music);
    EXPECT_FALSE(editor->btnReset->Enabled());
    editor->PlayLine1->SetSegEndPos(40 * kSecond);
    editor->PlayLine1->SetSegStartPos(15 * kSecond);
    EXPECT_EQ(editor->lbTrimLength->Caption(), u"00:00:25.00");
    EXPECT_TRUE(editor->btnReset->Enabled());
    editor->btnResetClick(editor->btnReset);
    EXPECT_EQ(editor->InPoint(), 0);
    EXPECT_EQ(editor->OutPoint(), 60 * kSecond);
    EXPECT_EQ(editor->PlayLine1->SegStartPos(), 0);
    EXPECT_EQ(editor->PlayLine1->SegEndPos(), 60 * kSecond);
    EXPECT_FALSE(editor->btnReset->Enabled());
}

// Playing after a pause goes on from the reached position; playing after a stop begins where the
// bar stands. A stop itself takes the bar back to the in point, here 10 s.
TEST_F(EdtMusicTest, PlayResumesAfterPauseAndStartsAtTheBarAfterStop)
{
    const auto music = MakeMusic(60 * kSecond, 0, 20 * kSecond, 10 * kSecond, {{0, 0}, {0, 0}});
    open(*music);
    editor->PlayLine1->SetPosition(12 * kSecond);
    player.calls.clear();
    editor->btnPlayClick(editor->btnPlay);
    EXPECT_EQ(editor->State(), TFrmEdtMusic::psPlaying);
    EXPECT_TRUE(editor->tmrPlay->Enabled());
    // The ticks are made by hand, so the position does not depend on real time. Two of them lead
    // from 12 s to the 122200000 in the expected calls, which makes one step 1,100,000, or 0.11 s.
    editor->tmrPlayTimer(editor->tmrPlay);
    editor->tmrPlayTimer(editor->tmrPlay);
    EXPECT_EQ(editor->PlayingPosition(), 12 * kSecond + 2 * kMusicTimerStep);
    editor->btnPauseClick(editor->btnPause);
    EXPECT_EQ(editor->State(), TFrmEdtMusic::psPaused);
    EXPECT_FALSE(editor->tmrPlay->Enabled());
    EXPECT_TRUE(editor->btnStop->Enabled());
    editor->btnPlayClick(editor->btnPlay);
    editor->btnStopClick(editor->btnStop);
    EXPECT_EQ(editor->PlayLine1->Position(), 10 * kSecond);
    editor->PlayLine1->SetPosition(14 * kSecond);
    editor->btnPlayClick(editor->btnPlay);
    // In order: play from 12 s, pause, resume at 12.22 s, stop (a pause and a seek to the in
    // point), then play from 14 s.
    const std::vector<std::string> expected = {
        "SeekTo 120000000", "Play", "Pause", "SeekTo 122200000", "Play", "Pause", "SeekTo 100000000",
        "SeekTo 140000000", "Play"};
    EXPECT_EQ(player.calls, expected);
}

// The bar plays at 20 s when the end marker moves to 15 s. The next tick finds the position past
// the end and stops, which puts the bar back at the in point, 0.
TEST_F(EdtMusicTest, AnEndMarkerBeforeThePlayingPositionStopsAtTheNextTick)
{
    const auto music = MakeMusic(60 * kSecond, 0, 30 * kSecond, 0, {{0, 0}, {0, 0}});
    open(*music);
    editor->PlayLine1->SetPosition(20 * kSecond);
    editor->btnPlayClick(editor->btnPlay);
    editor->PlayLine1->SetSegEndPos(15 * kSecond);
    editor->tmrPlayTimer(editor->tmrPlay);
    EXPECT_EQ(editor->State(), TFrmEdtMusic::psStopped);
    EXPECT_FALSE(editor->tmrPlay->Enabled());
    EXPECT_EQ(editor->PlayLine1->Position(), 0);
}

// Pressing pauses the player, and moving changes the playing position without a call. The release
// makes the single seek and plays on, so a long drag does not flood the player with seeks.
TEST_F(EdtMusicTest, DraggingTheTickWhilePlayingSeeksAndPlaysOnAtTheRelease)
{
    const auto music = MakeMusic(60 * kSecond, 0, 60 * kSecond, 0, {{0, 0}, {0, 0}});
    open(*music);
    editor->btnPlayClick(editor->btnPlay);
    player.calls.clear();
    editor->PlayLine1MouseDown(editor->PlayLine1, mbLeft, {}, 0, 0);
    editor->PlayLine1->SetPosition(25 * kSecond);
    EXPECT_EQ(editor->PlayingPosition(), 25 * kSecond);
    editor->PlayLine1MouseUp(editor->PlayLine1, mbLeft, {}, 0, 0);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Pause", "SeekTo 250000000", "Play"}));
}

// Music from an older project, or edited by hand, may lack its fade records; the editor used to read them
// regardless and crash.
TEST_F(EdtMusicTest, MusicWithoutItsFadesGetsBothOffAndOpens)
{
    // With no effect both are added; with one, that one stays as the fade in and just the second
    // is added. A kept stop of 3 s against 0 tells the two apart.
    for (const size_t count : {size_t{0}, size_t{1}}) {
        SCOPED_TRACE(count);
        std::vector<Fade> fades(count, Fade{0, 3 * kSecond});
        const auto music = MakeMusic(60 * kSecond, 0, 20 * kSecond, 0, fades);
        // Must stand before ShowEdtMusic, which does not return until the dialog is closed. Cancel
        // is pressed, so the added effects come from opening and not from storing.
        WhileShown act([] { return FrmEdtMusic; }, [] { Click(FrmEdtMusic->btnCancel); });
        EXPECT_EQ(ShowEdtMusic(music.get()), 0);
        EXPECT_TRUE(act.ran());
        ASSERT_NE(music->VolEffects(), nullptr);
        ASSERT_EQ(music->VolEffects()->Count(), 2);
        EXPECT_EQ(music->VolEffects(0)->Stop(), count == 1 ? 3 * kSecond : 0);
        EXPECT_EQ(music->VolEffects(1)->Start(), 0);
        EXPECT_EQ(music->VolEffects(1)->Stop(), 0);
        // The same volumes as a new music's fade out gets: from 100 down to 10.
        EXPECT_EQ(music->VolEffects(1)->Rec()->m_StartVol, 100);
        EXPECT_EQ(music->VolEffects(1)->Rec()->m_StopVol, 10);
        // The global pointer is null again after the dialog, so the next round's WhileShown cannot
        // pick up a dead window.
        EXPECT_EQ(FrmEdtMusic, nullptr);
    }
}

// One item goes through both runs, Cancel first, so the OK run also starts from the unchanged
// values.
TEST_F(EdtMusicTest, OkChangesTheMusicAndCancelLeavesItByteForByte)
{
    const auto music = MakeMusic(60 * kSecond, 0, 20 * kSecond, 5 * kSecond, {{0, 0}, {0, 0}});
    // Copies of the records, not pointers to them, since the dialog works on the same item. The
    // fade's record is copied and compared on its own.
    const MusicRec before = *music->Rec();
    const VolEffectRec fade_before = *music->VolEffects(1)->Rec();
    {
        WhileShown act([] { return FrmEdtMusic; },
                       [] {
                           FrmEdtMusic->PlayLine1->SetSegEndPos(40 * kSecond);
                           FrmEdtMusic->cbFadeOut->SetChecked(true);
                           Click(FrmEdtMusic->btnCancel);
                       });
        EXPECT_EQ(ShowEdtMusic(music.get()), 0);
    }
    EXPECT_EQ(std::memcmp(music->Rec(), &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(music->VolEffects(1)->Rec(), &fade_before, sizeof fade_before), 0);
    {
        WhileShown act([] { return FrmEdtMusic; },
                       [] {
                           FrmEdtMusic->PlayLine1->SetSegEndPos(40 * kSecond);
                           FrmEdtMusic->cbFadeOut->SetChecked(true);
                           Click(FrmEdtMusic->btnOk);
                       });
        EXPECT_EQ(ShowEdtMusic(music.get()), 1);
    }
    // The part runs from 5 s to the moved marker at 40 s, so it lasts 35 s. The item starts at 0
    // in the album and stops at 35 s, and the fade out takes its last three seconds.
    EXPECT_EQ(music->TimeStop(), 35 * kSecond);
    EXPECT_EQ(music->VolEffects(1)->Start(), 32 * kSecond);
    EXPECT_EQ(music->VolEffects(1)->Stop(), 35 * kSecond);
}

} // namespace

namespace {

// While the editor is open it takes over the engine's end-of-play event, and gives the slot back
// when it is freed.
TEST_F(EdtMusicTest, TheEnginesEndOfPlayStopsAtTheInPointWhileTheEditorIsOpen)
{
    TPictrelleEvent* events = New<TPictrelleEvent>(nullptr);
    int before = 0;
    // Set before the editor opens, so there is a handler for it to replace and later restore. The
    // counter shows which of the two got the event.
    events->OnPlayEnd = [&before](uint32_t) { ++before; };
    const auto music = MakeMusic(60 * kSecond, 0, 20 * kSecond, 10 * kSecond, {{0, 0}, {0, 0}});
    open(*music);
    editor->btnPlayClick(editor->btnPlay);
    player.calls.clear();
    events->Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(editor->State(), TFrmEdtMusic::psStopped);
    // The end of play runs the same calls as the Stop button: a pause, then a seek to the in point
    // at 10 s.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Pause", "SeekTo 100000000"}));
    EXPECT_EQ(before, 0);
    // Freed here rather than in TearDown, because the second event must arrive without an editor
    // and the event object goes at the end of the test.
    FreeAndNil(editor);
    events->Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(before, 1) << "the slot's handler is back once the editor is gone";
    events->Free();
}

} // namespace
