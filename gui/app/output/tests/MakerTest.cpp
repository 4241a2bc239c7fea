/*
 * Exercises the window that makes the movie, without running the engine, showing a message or
 * shutting the computer down. MakerTest builds a project in a temporary folder and replaces the
 * message boxes and the shutdown with counters and scripted answers. A test opens the window, then
 * either sends engine messages through m_events->Dispatch, as a run would, or sets the controls
 * and starts the output. It reads the results from the window, the project, the recorded messages
 * and the disk. The event component must exist before the window opens and outlive it, because the
 * window takes over its handlers and gives them back.
 */
#include <gui/app/output/Maker.h>

#include <engine/Pictrelle.h>
#include <engine/base/TextFields.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/base/PictrelleEvent.h>
#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/DeviceProfiles.h>
#include <gui/components/CommUnt.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(FormatSeconds, WritesHoursMinutesAndSeconds)
{
    struct Case {
        int seconds;
        const char16_t* expected;
    };
    // 3725 is 3600 + 2 * 60 + 5, hence 1:02:05. Hours are neither padded nor wrapped at a day:
    // 360000 / 3600 gives 100.
    const Case cases[] = {
        {0, u"0:00:00"},    {5, u"0:00:05"},      {59, u"0:00:59"},       {60, u"0:01:00"},
        {3725, u"1:02:05"}, {86399, u"23:59:59"}, {360000, u"100:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSeconds(c.seconds), c.expected) << c.seconds;
}

TEST(RemainingSeconds, ScalesTheElapsedTimeByWhatIsLeft)
{
    struct Case {
        const char* name;
        uint32_t elapsed_ms;
        int32_t percent;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a quarter after a minute", 60000, 25, 180},
        {"done", 60000, 100, 0},
        {"nothing yet", 60000, 0, 0},
        {"rounded to the nearest second", 1499, 50, 1},
        {"rounded down below the half", 1499 * 2 / 3, 40, 1},
        // 13 hours at 1 percent: the product of milliseconds and percents left needs more than 32 bits.
        {"thirteen hours at one percent", 13u * 3600u * 1000u, 1, 13u * 3600u * 99u},
        {"the longest job the tick count holds", 0xFFFFFFFFu, 1, 425201762},
    };
    // The expected value is elapsed * (100 - percent) / percent, turned into seconds: 60000 ms at
    // 25 percent gives 60000 * 75 / 25 = 180000 ms, or 180. At 0 percent there is nothing to
    // divide by and the answer is 0. The case of 999 ms at 40 percent leaves 1498.5 ms, which
    // rounds to 1.
    for (const Case& c : cases)
        EXPECT_EQ(RemainingSeconds(c.elapsed_ms, c.percent), c.expected) << c.name;
}

// The window as ShowMaker makes it, over a project of a test folder with one album, with the engine's event
// component in place, the program's questions and the shutdown answered by the test.
class MakerTest : public ::testing::Test {
protected:
    // Order matters: the project comes first because the settings and the album belong to it, and
    // the event component gets its own completion handler before any window can take it over.
    void SetUp() override
    {
        dialog_testing::StartProgramLook();
        CurrentDisk = TDisk::CreateIn(m_folder.path());
        CurrentDisk->AddSlide()->SetName(u"Holiday");
        CurrentDisk->Setting()->SetOutPath(m_folder.path() + u"/out/");
        m_events = std::make_unique<TPictrelleEvent>(nullptr);
        m_events->OnJobComplete = [this](uint32_t, uint32_t) { ++m_earlierCompletions; };
        // Stands in for every message box: it records the text and hands out the prepared answers
        // in order. With none left it answers OK, so a test that expects plain messages need not
        // prepare anything.
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int) {
            m_messages.push_back(text);
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
        // Reports success and only counts, so the shutdown path can be followed to its end with
        // the computer left running.
        SetSystemShutdownHook([this] {
            ++m_shutdowns;
            return TRUE;
        });
        // The settings file lies in the temporary folder, so a reference time that a test stores
        // does not reach the user's own settings.
        IniSettings = std::make_unique<TMVQInifile>(m_folder.path() + u"/Ifile.cfg");
    }
    void TearDown() override
    {
        // The window goes first, while the event component it returns the handlers to still
        // exists. A null pointer means that the test has already freed it, which is why tests
        // clear m_window after Free.
        if (m_window)
            m_window->Free();
        m_events.reset();
        SetGenerateMsgboxAnswerer(nullptr);
        SetSystemShutdownHook(nullptr);
        IniSettings.reset();
        DeviceProfile.reset();
        CurrentDisk.reset();
    }

    // Remembers one window only. A test that opens another must free the first, or TearDown loses
    // track of it and its handlers stay installed.
    TFrmMaker& open()
    {
        m_window = New<TFrmMaker>(nullptr);
        return *m_window;
    }

    std::string path(const std::string& relative) const { return ToUtf8(m_folder.path()) + "/" + relative; }

    // Declared first and therefore destroyed last, after the members below.
    TempFolder m_folder;
    std::unique_ptr<TPictrelleEvent> m_events;
    TFrmMaker* m_window = nullptr;
    std::vector<std::u16string> m_messages;
    // Answers for the coming message boxes, used up from the front.
    std::vector<int> m_answers;
    int m_shutdowns = 0;
    // Completions that reached the handler installed before the window: it must stand still while
    // a window is open.
    int m_earlierCompletions = 0;
};

TEST_F(MakerTest, OpensOnTheProjectsOutputWithTheIPodProfile)
{
    // The values are set before open() because the window selects its list entries from the
    // project when it is made. 176 x 144 is the third of the iPod's five sizes, so index 2 is
    // expected.
    CurrentDisk->Setting()->MovieVideo().Width = 176;
    CurrentDisk->Setting()->MovieVideo().Height = 144;
    CurrentDisk->Setting()->MovieAudio().Fidelity = 1;
    TFrmMaker& window = open();
    // The path is put together from the project's output folder, the album's name and the
    // extension .MP4.
    EXPECT_EQ(window.BtnEdtOutPath->Text(), m_folder.path() + u"/out/Holiday.MP4");
    EXPECT_EQ(window.lsbResolution->Items()->Count(), 5);
    EXPECT_EQ(window.lsbResolution->ItemIndex(), 2);
    EXPECT_EQ(window.cmbSamplerate->ItemIndex(), 1);
    // Tag 0 marks the button as ready to start; the refusal tests below look for the same value.
    EXPECT_EQ(window.btnStart->Tag(), 0);
    EXPECT_TRUE(window.grbSetting->Visible());
    EXPECT_FALSE(window.grbProgress->Visible());
    EXPECT_TRUE(window.cbOpenFloder->Checked());
    EXPECT_FALSE(window.chxShutDown->Checked());
    // The profile stays in the global DeviceProfile, and the cast gives null for a profile of
    // another device.
    ASSERT_NE(dynamic_cast<TMoveiPod*>(DeviceProfile.get()), nullptr);
}

TEST_F(MakerTest, HoldsTheRunsEventsWhileOpenAndGivesThemBack)
{
    open();
    // A cancelled completion is used because it brings up no message and no shutdown, so only the
    // handlers are being tested.
    m_events->Dispatch(CM_JOB_COMPLETE, 1, kResultCancelled);
    EXPECT_EQ(m_earlierCompletions, 0) << "the window has the completion while it is open";
    m_window->Free();
    m_window = nullptr;
    m_events->Dispatch(CM_JOB_COMPLETE, 1, kResultCancelled);
    EXPECT_EQ(m_earlierCompletions, 1) << "the handler of before is back";
}

// The engine's messages of a run, as the window receives them.
struct Event {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Text for CM_JOB_MESSAGE, whose wParam carries a pointer. The table leaves wParam 0 there and
    // the loop fills in the address.
    const char* text = nullptr;
};

TEST_F(MakerTest, TellsSuccessOnlyWhenEveryJobIsDone)
{
    const std::u16string failed = u"Output failed!";
    const std::u16string reason = u"Output failed!\nCannot open '/x/Holiday.MP4': permission denied";
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<std::u16string> messages;
    };
    // Success needs as many CM_JOB_OK as CM_JOB_ADD and no failure; kResultMainOutput alone is not
    // enough. Two jobs added and one done is a failure. A failure is told once, even when both
    // CM_JOB_FAIL and CM_JOB_COMPLETE report it, with the last job message on a second line if
    // there was one. Cancelling adds no message of its own.
    const Case cases[] = {
        {"every job done",
         {{CM_JOB_ADD, 0, 30}, {CM_JOB_BEGIN, 0, 0}, {CM_JOB_OK, 0, 0}, {CM_JOB_COMPLETE, 1, kResultMainOutput}},
         {u"Output successfully!"}},
        {"the first job failed without a failure message",
         {{CM_JOB_ADD, 0, 30},
          {CM_JOB_BEGIN, 0, 0},
          {CM_JOB_MESSAGE, 0, 1, "Cannot open '/x/Holiday.MP4': permission denied"},
          {CM_JOB_COMPLETE, 1, 0}},
         {reason}},
        {"a failed job, then the completion",
         {{CM_JOB_ADD, 0, 30},
          {CM_JOB_ADD, 0, 30},
          {CM_JOB_BEGIN, 0, 0},
          {CM_JOB_OK, 0, 0},
          {CM_JOB_BEGIN, 1, 0},
          {CM_JOB_MESSAGE, 0, 1, "Cannot open '/x/Holiday.MP4': permission denied"},
          {CM_JOB_FAIL, 1, 2},
          {CM_JOB_COMPLETE, 1, 0}},
         {reason}},
        {"a failure whose completion carries the main output bit",
         {{CM_JOB_ADD, 0, 30}, {CM_JOB_BEGIN, 0, 0}, {CM_JOB_FAIL, 0, 0}, {CM_JOB_COMPLETE, 1, kResultMainOutput}},
         {failed}},
        {"a job announced but never done",
         {{CM_JOB_ADD, 0, 30},
          {CM_JOB_ADD, 0, 30},
          {CM_JOB_BEGIN, 0, 0},
          {CM_JOB_OK, 0, 0},
          {CM_JOB_COMPLETE, 1, kResultMainOutput}},
         {failed}},
        {"cancelled", {{CM_JOB_ADD, 0, 30}, {CM_JOB_BEGIN, 0, 0}, {CM_JOB_COMPLETE, 1, kResultCancelled}}, {}},
        {"cancelled after a failure shown",
         {{CM_JOB_ADD, 0, 30}, {CM_JOB_BEGIN, 0, 0}, {CM_JOB_FAIL, 0, 0}, {CM_JOB_COMPLETE, 1, kResultCancelled}},
         {failed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        TFrmMaker& window = open();
        // The box is checked when the window opens, and a successful run would then ask the
        // desktop to open the folder. This test has no scripted desktop to take that request.
        window.cbOpenFloder->SetChecked(false);
        // The message carries the address of these characters, so the string must live through the
        // whole dispatch loop.
        const std::u16string title = u"Holiday";
        for (const Event& event : c.events) {
            // Only these two messages carry a pointer in wParam: a UTF-16 title for CM_JOB_ADD and
            // a narrow text for CM_JOB_MESSAGE. The rest pass the number from the table.
            const WPARAM wParam = event.message == CM_JOB_ADD       ? reinterpret_cast<WPARAM>(title.c_str())
                                  : event.message == CM_JOB_MESSAGE ? reinterpret_cast<WPARAM>(event.text)
                                                                    : event.wParam;
            m_events->Dispatch(event.message, wParam, event.lParam);
        }
        // Comparing the whole list checks the number of messages as well as their texts, so a
        // failure told twice would not pass.
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(window.FCompleted, 1);
        EXPECT_FALSE(window.Timer1->Enabled());
        EXPECT_EQ(m_shutdowns, 0);
        // Each case needs a new window, since job counts and the last failure text belong to a
        // run, and the old one must return the event handlers before the next takes them.
        m_window->Free();
        m_window = nullptr;
    }
}

TEST_F(MakerTest, ShutsDownInsteadOfTellingSuccessWhenAsked)
{
    TFrmMaker& window = open();
    window.chxShutDown->SetChecked(true);
    const std::u16string title = u"Holiday";
    m_events->Dispatch(CM_JOB_ADD, reinterpret_cast<WPARAM>(title.c_str()), 30);
    m_events->Dispatch(CM_JOB_BEGIN, 0, 0);
    m_events->Dispatch(CM_JOB_OK, 0, 0);
    // The same successful sequence as in the table above; with the box checked, the shutdown takes
    // the place of the success message.
    m_events->Dispatch(CM_JOB_COMPLETE, 1, kResultMainOutput);
    EXPECT_EQ(m_shutdowns, 1);
    EXPECT_TRUE(m_messages.empty());

    // A cancelled run never shuts down.
    m_window->Free();
    // open() overwrites the pointer to the window just freed, so m_window is valid again for
    // TearDown. The shutdown count must then stay at 1 rather than reach 2.
    open().chxShutDown->SetChecked(true);
    m_events->Dispatch(CM_JOB_COMPLETE, 1, kResultCancelled);
    EXPECT_EQ(m_shutdowns, 1);
}

TEST_F(MakerTest, OpensTheOutputFolderAfterSuccessWhenAsked)
{
    testkit::ScriptedDesktop desktop;
    // Answers the request to open the folder in place of the real desktop, and records it for the
    // check below.
    desktop.answerOpen(true);
    TFrmMaker& window = open();
    const std::u16string title = u"Holiday";
    m_events->Dispatch(CM_JOB_ADD, reinterpret_cast<WPARAM>(title.c_str()), 30);
    m_events->Dispatch(CM_JOB_BEGIN, 0, 0);
    m_events->Dispatch(CM_JOB_OK, 0, 0);
    m_events->Dispatch(CM_JOB_COMPLETE, 1, kResultMainOutput);
    EXPECT_EQ(m_messages, std::vector<std::u16string>{u"Output successfully!"});
    // The folder is opened, not the movie file, and its path keeps the closing separator.
    EXPECT_EQ(desktop.opened(), std::vector<std::u16string>{m_folder.path() + u"/out/"});
    // Closing hides the window but does not free it, so it can still be read here and TearDown
    // frees it.
    EXPECT_FALSE(window.Visible()) << "the window closes after success";
}

TEST_F(MakerTest, FollowsTheProgressOfTheCurrentJob)
{
    // The clock must be in place before the job begins, because the start time is taken then and
    // later progress is measured against it.
    testkit::FakeClock clock;
    TFrmMaker& window = open();
    const std::u16string title = u"Holiday";
    m_events->Dispatch(CM_JOB_ADD, reinterpret_cast<WPARAM>(title.c_str()), 120);
    m_events->Dispatch(CM_JOB_BEGIN, 0, 0);
    EXPECT_TRUE(window.Timer1->Enabled());
    EXPECT_EQ(window.Label5->Caption(), u"Elapsed time 0:00:00/Remain time 0:00:00");
    clock.advance(60000);
    // 60 seconds for 25 percent leaves 60 * 75 / 25 = 180 seconds.
    m_events->Dispatch(CM_SET_PROGRESS, 25, 0);
    EXPECT_EQ(window.pb->Percent(), 25);
    EXPECT_EQ(window.FRemaining, 180u);
    // The timer's next second shows the times, then counts the remaining time down.
    const int elapsed = window.FElapsed;
    clock.advance(1000);
    // Advancing the clock also fires the window's timer. The test compares with the count read
    // just before, so it does not depend on how often the timer fired during the minute advanced
    // in one step.
    EXPECT_EQ(window.FElapsed, elapsed + 1);
    EXPECT_EQ(window.Label5->Caption(), u"Elapsed time " + FormatSeconds(elapsed + 1) + u"/Remain time 0:03:00");
    EXPECT_EQ(window.FRemaining, 179u);
    // A repeated percent changes nothing.
    m_events->Dispatch(CM_SET_PROGRESS, 25, 0);
    // By now 61 seconds have passed, and a new estimate at 25 percent would be 61 * 75 / 25 = 183.
    // The unchanged 179 shows that the countdown was not overwritten.
    EXPECT_EQ(window.FRemaining, 179u);
    m_events->Dispatch(CM_SET_PROGRESS, 100, 0);
    EXPECT_EQ(window.FRemaining, 0u);
}

TEST_F(MakerTest, ADoneJobSetsTheWorkPerSecondOfOutput)
{
    testkit::FakeClock clock;
    open();
    const std::u16string title = u"Holiday";
    m_events->Dispatch(CM_JOB_ADD, reinterpret_cast<WPARAM>(title.c_str()), 120);
    m_events->Dispatch(CM_JOB_BEGIN, 0, 0);
    clock.advance(90000);
    m_events->Dispatch(CM_JOB_OK, 0, 0);
    // 90000 ms of work divided by the length of 120 announced with CM_JOB_ADD gives 750.
    EXPECT_EQ(IniSettings->ReferenceTime, 750);
}

TEST_F(MakerTest, ARefusedSettingGoesBackToTheStartState)
{
    // A plain file named "file" makes it impossible to create a folder of that name, which the
    // first case needs.
    std::ofstream(path("file")) << "x";
    struct Case {
        const char* name;
        std::string path;
        const char* message; // the start of the message shown
        // What the path box shows after the refusal. Where the folder cannot be created, the path
        // moves to iPodOutput in the documents folder and keeps the file name; in the other cases
        // the user's text stays for correction.
        std::u16string pathAfter;
    };
    const std::u16string docsTarget = IncludeTrailingPathDelimiter(GetMyDocumentsPath()) + u"iPodOutput/Demo.MP4";
    // /proc exists but accepts no new files, so this case gets past the folder check and fails at
    // writing. The cases after it are refused for the form of the path itself: a forbidden
    // character, a ".." as the name or within the path, and a missing folder.
    const Case cases[] = {
        {"a file where the folder should be", path("file/Demo.MP4"), "Failed to create file folder!", docsTarget},
        {"a folder no file can be written in", "/proc/Demo.MP4", "No file can be written in the folder /proc/",
         u"/proc/Demo.MP4"},
        {"a forbidden character", path("a&b.MP4"), "The movie cannot be made as", ToUtf16(path("a&b.MP4"))},
        {"a name of two dots", path("out/.."), "The movie cannot be made as", ToUtf16(path("out/.."))},
        {"a path through ..", path("out/../x.MP4"), "The movie cannot be made as", ToUtf16(path("out/../x.MP4"))},
        {"no folder", "Demo.MP4", "The movie cannot be made as", u"Demo.MP4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // Taken as a copy, since a pointer would follow any change the refused start makes to the
        // record.
        const SettingRec before = *CurrentDisk->Setting()->Rec();
        TFrmMaker& window = open();
        window.BtnEdtOutPath->SetText(ToUtf16(c.path));
        window.btnStartClick(window.btnStart);
        ASSERT_EQ(m_messages.size(), 1u);
        // With the start position 0, rfind can match only at the very beginning, so this is a
        // prefix test and the path that follows in the message is left open.
        EXPECT_EQ(ToUtf8(m_messages[0]).rfind(c.message, 0), 0u) << ToUtf8(m_messages[0]);
        EXPECT_EQ(window.btnStart->Tag(), 0) << "the start button is a start button again";
        EXPECT_TRUE(window.grbSetting->Visible());
        EXPECT_FALSE(window.grbProgress->Visible());
        EXPECT_EQ(window.BtnEdtOutPath->Text(), c.pathAfter);
        EXPECT_EQ(CurrentDisk->Setting()->OutPath(), std::u16string(FieldText(before.m_OutPath)));
        EXPECT_EQ(CurrentDisk->Slides(0)->Name(), u"Holiday");
        m_window->Free();
        m_window = nullptr;
    }
}

TEST_F(MakerTest, AMissingFolderIsMadeAndTheAlbumTakesTheFilesName)
{
    TFrmMaker& window = open();
    // Neither "new" nor "sub" exists yet, so both levels have to be created.
    window.BtnEdtOutPath->SetText(ToUtf16(path("new/sub/Trip.MP4")));
    window.lsbResolution->SetItemIndex(2);
    window.cmbSamplerate->SetItemIndex(0);
    // Called directly instead of through the start button, so the settings are applied and checked
    // without starting a run.
    ASSERT_TRUE(window.ApplyOutputSettings());
    EXPECT_TRUE(std::filesystem::is_directory(path("new/sub")));
    EXPECT_EQ(CurrentDisk->Setting()->OutPath(), ToUtf16(path("new/sub/"))) << "the folder ends with a separator";
    // The album takes the file name without folder and extension: ".../new/sub/Trip.MP4" becomes
    // "Trip".
    EXPECT_EQ(CurrentDisk->Slides(0)->Name(), u"Trip");
    EXPECT_EQ(CurrentDisk->Setting()->MovieVideo().Width, 176);
    EXPECT_EQ(CurrentDisk->Setting()->MovieVideo().Height, 144);
    EXPECT_EQ(CurrentDisk->Setting()->MovieAudio().Fidelity, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(MakerTest, ListsWithoutASelectionKeepTheirSettings)
{
    // 352 x 288 is not among the iPod's sizes, and 7 is not one of the two sample rate values, so
    // neither list finds an entry to select.
    CurrentDisk->Setting()->MovieVideo().Width = 352;
    CurrentDisk->Setting()->MovieVideo().Height = 288;
    CurrentDisk->Setting()->MovieAudio().Fidelity = 7;
    TFrmMaker& window = open();
    EXPECT_EQ(window.lsbResolution->ItemIndex(), -1);
    EXPECT_EQ(window.cmbSamplerate->ItemIndex(), -1);
    // An index of -1 has to be skipped when applying. A lookup with it would give no size and a
    // sample rate of -1, and the project would lose values that the user never touched here.
    ASSERT_TRUE(window.ApplyOutputSettings());
    EXPECT_EQ(CurrentDisk->Setting()->MovieVideo().Width, 352);
    EXPECT_EQ(CurrentDisk->Setting()->MovieVideo().Height, 288);
    EXPECT_EQ(CurrentDisk->Setting()->MovieAudio().Fidelity, 7);
}

} // namespace

namespace {

TEST_F(MakerTest, NoToTheReplaceQuestionKeepsTheFileAndTheProject)
{
    CurrentDisk->Setting()->Rec()->m_OutFormat = 5;
    SetDisk(CurrentDisk->Rec());
    std::filesystem::create_directories(path("mine"));
    const std::string theirs = path("mine/Trip.MP4");
    // The length 19 is passed because the text holds a zero byte: 11 characters, the zero, then 7
    // more. Without it the string would end at "not a movie", and the comparison below would miss
    // a file cut off there.
    std::ofstream(theirs, std::ios::binary) << std::string("not a movie\0of ours", 19);
    // The copy is taken after the format is set, so it holds exactly the state that the refused
    // start must leave behind.
    const SettingRec before = *CurrentDisk->Setting()->Rec();

    TFrmMaker& window = open();
    window.BtnEdtOutPath->SetText(ToUtf16(theirs));
    window.lsbResolution->SetItemIndex(0);
    // One answer for one question. The folder "mine/" and the name "Trip" both differ from the
    // project's, so settings written before the question and not restored would show in the checks
    // below.
    m_answers = {IDNO};
    window.btnStartClick(window.btnStart);
    // Done ahead of the first ASSERT, which may end the test early. The record belongs to
    // CurrentDisk, and TearDown frees that.
    SetDisk(nullptr);

    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], u"File " + ToUtf16(theirs) + u" already exists, do you want to repalce it?");
    std::ifstream stream(theirs, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    EXPECT_EQ(bytes.str(), std::string("not a movie\0of ours", 19)) << "the file stays byte for byte";
    // Comparing the raw bytes covers every field of the record, including those no other check
    // here names.
    EXPECT_EQ(std::memcmp(&before, CurrentDisk->Setting()->Rec(), sizeof before), 0) << "the settings as before";
    EXPECT_EQ(CurrentDisk->Slides(0)->Name(), u"Holiday");
    EXPECT_EQ(window.btnStart->Tag(), 0);
    EXPECT_TRUE(window.grbSetting->Visible());
}

} // namespace

namespace {

TEST_F(MakerTest, TheFileButtonTakesAChosenMovieFile)
{
    struct Case {
        const char* name;
        std::u16string chosen;
        std::u16string shown; // empty: the path stays
        size_t messages;
    };
    // The extension is replaced by .MP4 or added if there is none. A name with "&" is refused with
    // one message. The folder /films need not exist, since choosing a file only changes the text
    // in the box.
    const Case cases[] = {
        {"a file of another extension", u"/films/Trip.mov", u"/films/Trip.MP4", 0},
        {"a file without one", u"/films/Trip", u"/films/Trip.MP4", 0},
        {"a forbidden character", u"/films/Trip & more.mp4", u"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // A new desktop for each case, so that the request count below starts from zero.
        testkit::ScriptedDesktop desktop;
        desktop.answerFile({c.chosen});
        TFrmMaker& window = open();
        // The text from before the click, which must still be there when the chosen name is
        // refused.
        const std::u16string before = window.BtnEdtOutPath->Text();
        window.BtnEdtOutPathButtonClick(nullptr);
        // Must stop the test if there was no request, because the next lines read the first one.
        ASSERT_EQ(desktop.fileRequests().size(), 1u);
        EXPECT_TRUE(desktop.fileRequests()[0].save);
        EXPECT_EQ(desktop.fileRequests()[0].title, u"Save file");
        // The file dialog starts in the folder of the path shown in the box, here the project's
        // output folder.
        EXPECT_EQ(desktop.fileRequests()[0].folder, m_folder.path() + u"/out/");
        EXPECT_EQ(window.BtnEdtOutPath->Text(), c.shown.empty() ? before : c.shown);
        EXPECT_EQ(m_messages.size(), c.messages);
        m_window->Free();
        m_window = nullptr;
    }
}

} // namespace
