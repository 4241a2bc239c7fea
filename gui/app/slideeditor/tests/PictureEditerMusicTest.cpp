/*
 * Drives the music commands of the slide editor by calling their button handlers directly, with
 * scripted file dialogs and answers in place of a user. WAV files are written on the spot, so
 * their lengths are known, and each test compares the music stored on the item with the labels and
 * buttons of the window. Environment variables point the recorder and the removable drives at
 * temporary files; they have to be set before the command that reads them. Lengths are compared
 * with a tolerance where they are measured from sound, and exactly where one value is taken from
 * another.
 */
#include "EditorFixture.h"

#include <gui/app/editors/EdtMusic.h>
#include <gui/components/CommUnt.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <platform/vcl/Dialogs.h>
#include <platform/win32/Path.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using namespace slide_testing;

// Lengths count units of 100 nanoseconds, so three seconds are 30,000,000.
constexpr int64_t kSecond = 10'000'000;

// A 16-bit mono PCM WAV file of a 440 Hz tone.
void WriteWave(const std::string& file, int rate, double seconds)
{
    // At 22050 Hz, 3 seconds give 66150 samples and 132300 bytes of sound, two bytes a sample.
    const uint32_t samples = uint32_t(rate * seconds);
    const uint32_t data_bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes as they lie in memory, which matches the little-endian WAV
    // format only on a little-endian machine.
    const auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte head: 44 bytes of header less 8 gives 36, plus the
    // sound.
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    // The sample goes through int16_t first because converting a negative floating-point value
    // straight to an unsigned type is undefined. The peak of 8000 stays well inside the 16-bit
    // range.
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
}

// The sample rate sits at byte 24 of the plain header that WriteWave also uses, so 28 bytes are
// enough. The buffer starts zeroed and the WAVE mark is checked, so a missing, short or foreign
// file gives 0.
uint32_t WaveRate(const std::u16string& file)
{
    std::ifstream in(ToUtf8(file), std::ios::binary);
    char header[28] = {};
    in.read(header, sizeof header);
    uint32_t rate = 0;
    std::memcpy(&rate, header + 24, 4);
    return std::strncmp(header + 8, "WAVE", 4) == 0 ? rate : 0;
}

using SlideEditorMusic = EditorTest;

// The same file is chosen twice, with one scripted answer for each dialog, to show that the second
// choice replaces the two volume ramps and does not raise them to four. The item takes over the
// length of the music, and deleting the music sets the label and button back.
TEST_F(SlideEditorMusic, AChosenFileBecomesTheItemsMusicWithTwoRamps)
{
    const std::string song = fixture.folder.root() + "/song.wav";
    WriteWave(song, 22050, 3.0);
    open(kPlain);
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({ToUtf16(song)});
    desktop.answerFile({ToUtf16(song)});
    editor->EdtClipMusicButtonClick(nullptr);
    editor->EdtClipMusicButtonClick(nullptr);

    const TMusic* music = item(kPlain).Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->File(), ToUtf16(song));
    // The probe may be off by 0.05 seconds, or 500,000 units; the stop mark and the item length
    // have to equal the measured value exactly.
    EXPECT_NEAR(double(music->Length()), 3.0 * kSecond, 0.05 * kSecond);
    EXPECT_EQ(music->TimeStart(), 0);
    EXPECT_EQ(music->TimeStop(), music->Length());
    ASSERT_NE(music->VolEffects(), nullptr);
    EXPECT_EQ(music->VolEffects()->Count(), 2) << "choosing the same file twice";
    EXPECT_EQ(item(kPlain).Length(), music->Length());
    EXPECT_EQ(editor->lbMscLenV->Caption(), FormatDuration(music->Length()));
    EXPECT_TRUE(editor->btnDelMusic->Enabled());
    EXPECT_TRUE(editor->btnEditMusic->Enabled());

    editor->btnDelMusicClick(nullptr);
    EXPECT_EQ(item(kPlain).Music(), nullptr);
    EXPECT_FALSE(editor->btnDelMusic->Enabled());
    EXPECT_EQ(editor->lbMscLenV->Caption(), u"00:00:00.00");
}

TEST_F(SlideEditorMusic, AFileTheProbeCannotMeasureIsRefusedAndTheMusicKept)
{
    // The name ends in .wav but the contents are text, so the refusal has to come from measuring
    // the file and not from its extension.
    const std::u16string text = fixture.folder.write("notes.wav", "not a sound");
    open(kPlain);
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({text});
    editor->EdtClipMusicButtonClick(nullptr);
    EXPECT_EQ(item(kPlain).Music(), nullptr);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], LanguageCaption(21, u"The music file cannot be opened."));
}

TEST_F(SlideEditorMusic, AFileOnARemovableDriveIsCopiedFirstWhenTheUserAgrees)
{
    TempFolder device;
    const std::string song = device.root() + "/song.wav";
    WriteWave(song, 22050, 1.0);
    // Makes the temporary folder count as a removable drive until the test ends.
    const ScopedEnvironment devices("TOVARI_DEVICE_ROOTS", device.root());
    open(kPlain);
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({ToUtf16(song)});
    desktop.answerFile({ToUtf16(song)});
    // One answer for each click: No leaves the item without music, Yes copies the file and goes
    // on. The path checked below is therefore in the project's temporary folder and not on the
    // device.
    answers = {IDNO, IDYES};
    editor->EdtClipMusicButtonClick(nullptr);
    EXPECT_EQ(item(kPlain).Music(), nullptr) << "No ends the command";
    editor->EdtClipMusicButtonClick(nullptr);
    ASSERT_NE(item(kPlain).Music(), nullptr);
    EXPECT_EQ(item(kPlain).Music()->File(), path::WithTrailingSeparator(ProjectTempPath) + u"song.wav");
    EXPECT_TRUE(Exists(item(kPlain).Music()->File()));
}

// The recorder takes a 2-second WAV file as its source: the item's music is a 44.1 kHz WAV of that length.
TEST_F(SlideEditorMusic, ARecordedVoiceBecomesTheItemsMusic)
{
    const std::string voice_source = fixture.folder.root() + "/voice-source.wav";
    WriteWave(voice_source, 44100, 2.0);
    const ScopedEnvironment source("TOVARI_SONICLE_SOURCE", voice_source);
    open(kTurned);
    // The turned item has neighbours on both sides, so both buttons start enabled. Without that,
    // finding them enabled again after the recording would prove nothing.
    ASSERT_TRUE(editor->BtnPrevious->Enabled());
    ASSERT_TRUE(editor->btnNext->Enabled());

    editor->btnRecordMusicClick(editor->btnRecordMusic);
    EXPECT_TRUE(editor->Recording());
    EXPECT_FALSE(editor->BtnPrevious->Enabled());
    EXPECT_FALSE(editor->tkZoom->Enabled());
    EXPECT_TRUE(editor->pnlRecord->Visible());
    EXPECT_EQ(editor->btnRecordMusic->Caption(), u"Stop");
    // The source ends after two seconds of sound, which the recorder's thread reads as fast as it can; the wait
    // is bounded only so that a recorder that never starts fails the test instead of hanging it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The wait accepts a hundredth of a second less than the full length, 19,900,000 of 20,000,000
    // units.
    while (editor->RecordedLength() < 2 * kSecond - kSecond / 100 && std::chrono::steady_clock::now() < give_up) {
        editor->tmRecordTimer(nullptr);
        testkit::Pump();
        std::this_thread::yield();
    }
    // Separates the two ways out of the loop: reaching the deadline fails here, before the save is
    // tried.
    ASSERT_GE(editor->RecordedLength(), 2 * kSecond - kSecond / 100);
    // The recording can grow between the last tick and the loop's check, so one more tick brings
    // the label up to date before it is compared.
    editor->tmRecordTimer(nullptr);
    EXPECT_EQ(editor->lbRecordTime->Caption(), FormatDuration(editor->RecordedLength()));

    testkit::ScriptedDesktop desktop;
    desktop.answerFile({fixture.folder.path("my voice.mp3")});
    // The same button stops the recording and asks for a file name. The answer ends in .mp3, but
    // the stored file gets .wav in its place, as its contents are WAV.
    editor->btnRecordMusicClick(editor->btnRecordMusic);

    const std::u16string saved = fixture.folder.path("my voice.wav");
    const TMusic* music = item(kTurned).Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->File(), saved) << "stored as .wav";
    EXPECT_EQ(WaveRate(saved), 44100u);
    EXPECT_NEAR(double(music->Length()), 2.0 * kSecond, 0.02 * kSecond);
    EXPECT_EQ(item(kTurned).Length(), music->Length());
    EXPECT_FALSE(editor->Recording());
    EXPECT_TRUE(editor->BtnPrevious->Enabled()) << "back as before Record";
    EXPECT_TRUE(editor->btnNext->Enabled());
    EXPECT_TRUE(editor->tkZoom->Enabled());
    EXPECT_FALSE(editor->pnlRecord->Visible());
    EXPECT_EQ(editor->btnRecordMusic->Caption(), u"Record");
}

// Only a name already in use leads to a question. The flag is passed on from call to call: No sets
// it to false and Yes back to true. It is then cleared by hand to show that a free name sets it to
// true without asking, which keeps the count at two.
TEST_F(SlideEditorMusic, NoToReplacingARecordingKeepsTheSaveDialogOpen)
{
    const std::u16string taken = fixture.folder.write("taken.wav");
    open(kPlain);
    TSaveDialog dialog(nullptr);
    dialog.FileName = taken;
    answers = {IDNO};
    bool can_close = true;
    editor->RecordSaveCanClose(&dialog, can_close);
    EXPECT_FALSE(can_close);
    answers = {IDYES};
    editor->RecordSaveCanClose(&dialog, can_close);
    EXPECT_TRUE(can_close);
    dialog.FileName = fixture.folder.path("free.wav");
    can_close = false;
    editor->RecordSaveCanClose(&dialog, can_close);
    EXPECT_TRUE(can_close);
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(SlideEditorMusic, TheMusicEditorsPartGivesTheItemItsLength)
{
    const std::string song = fixture.folder.root() + "/song.wav";
    WriteWave(song, 22050, 3.0);
    TMusic* music = item(kPlain).AddMusic();
    music->SetFile(ToUtf16(song));
    music->SetLength(3 * kSecond);
    // The part runs from 0.5 to 2.5 seconds, 25,000,000 - 5,000,000 = 20,000,000 units, so the
    // item becomes 2 seconds long and not the 3 of the file.
    music->SetTimeStart(kSecond / 2);
    music->SetTimeStop(5 * kSecond / 2);
    open(kPlain);
    // Set up before the click because it acts while the dialog is shown: it waits for the music
    // editor and presses OK. ran() then proves that the dialog really came up.
    dialog_testing::WhileShown acting([] { return static_cast<TCustomForm*>(FrmEdtMusic); },
                                      [] { FrmEdtMusic->btnOKClick(FrmEdtMusic->btnOk); });
    editor->btnEditMusicClick(editor->btnEditMusic);
    EXPECT_TRUE(acting.ran());
    EXPECT_EQ(item(kPlain).Length(), 2 * kSecond);
    EXPECT_EQ(editor->lbMscLenV->Caption(), FormatDuration(2 * kSecond));
    EXPECT_TRUE(editor->btnSave->Enabled());
}

} // namespace
