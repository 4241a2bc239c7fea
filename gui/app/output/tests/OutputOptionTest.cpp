/*
 * Checks how the output options dialog loads a project's settings, reacts to choices and writes
 * them back, by calling its handlers directly instead of running it modally. A test fills the
 * settings, opens the dialog on them, chooses list entries, calls the OK or Cancel handler and
 * compares the settings, the size boxes, the messages or the log. The project, the device profile
 * and the message box answerer are global, so the fixture sets them before a test and clears them
 * after it. Settings and profile have to be in place before the dialog is opened, because loading
 * reads them.
 */
#include <gui/app/output/OutputOption.h>

#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/DeviceProfiles.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <outside/kxlog/KxLog.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TStrings.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The lists every device shares, with H.264 first and sizes above 320 x 240.
class CommonProfile : public TMoveParent {};

// The open project of a test folder, the dialog as ShowOutputOption makes it, and the message boxes it shows.
class OutputOptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog_testing::StartProgramLook();
        CurrentDisk = TDisk::CreateIn(m_folder.path());
        // Answers a message box with OK at once, so no test waits for a user, and keeps its text
        // for comparison. It captures the fixture, which is why TearDown has to take it out again.
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int) {
            m_messages.push_back(text);
            return IDOK;
        });
        DeviceProfile.reset();
    }
    void TearDown() override
    {
        // Null when the test has freed its dialog itself. The dialog goes first, while the project
        // and profile it was loaded from still exist.
        if (m_dialog)
            m_dialog->Free();
        SetGenerateMsgboxAnswerer(nullptr);
        DeviceProfile.reset();
        CurrentDisk.reset();
    }

    SettingRec& settings() { return *CurrentDisk->Setting()->Rec(); }

    // The array of five takes exactly four characters and the terminator, so a shorter code has to
    // be padded with a space, as "WMA " is.
    void setVideo(int outFormat, const char (&fourcc)[5], int width, int height)
    {
        settings().m_OutFormat = outFormat;
        settings().m_VideoFourCC = UINT(FourCCValue(fourcc));
        settings().m_Width = width;
        settings().m_Height = height;
    }

    // The fixture owns the dialog. A second call overwrites the pointer, so a test that opens
    // several frees the earlier one first and sets m_dialog to null.
    TFrmOutputOption& open(int outputType)
    {
        m_dialog = New<TFrmOutputOption>(nullptr);
        m_dialog->LoadSettings(outputType);
        return *m_dialog;
    }

    // Chooses an entry of a list as the user does: the selection, then the list's own select handler.
    static void choose(TRzComboBox* box, const std::u16string& caption)
    {
        // Captions are the profile's own, spaces included: the iPhone list has " H.264" where the
        // common one has "H.264". A failed ASSERT leaves this helper but not the test that called
        // it.
        const int index = box->Items()->IndexOf(caption);
        ASSERT_GE(index, 0) << "no entry " << ToUtf8(caption);
        box->SetItemIndex(index);
        if (box->OnSelect)
            box->OnSelect(box);
    }

    // A list with nothing selected has index -1, which must not reach Strings; the placeholder
    // makes a failed comparison readable.
    static std::u16string selected(TRzComboBox* box)
    {
        const int index = box->ItemIndex();
        return index < 0 ? u"(none)" : box->Items()->Strings(index);
    }

    TempFolder m_folder;
    TFrmOutputOption* m_dialog = nullptr;
    std::vector<std::u16string> m_messages;
};

constexpr char16_t kH264Message[] = u"The video size is not compliant with H.264!";

// The limit depends on the project's output format as well as the codec: 5 and 8 refuse, 7 does
// not. For 640 x 480 in format 5, one message appears, the boxes stay at 320 x 240 and the list
// returns to that row.
TEST_F(OutputOptionTest, H264RefusesSizesWiderThan320ForMpeg4And3gp)
{
    struct Case {
        const char* name;
        int outFormat;
        const char16_t* choice;
        bool refused;
        int width;
        int height;
    };
    const Case cases[] = {
        {"640 x 480 in an MPEG4 project", 5, u"640 x 480", true, 320, 240},
        {"Customize... is 0 x 0", 5, u"Customize...", true, 320, 240},
        {"640 x 480 in a 3GP project", 8, u"640 x 480", true, 320, 240},
        {"320 x 180 fits", 5, u"320 x 180", false, 320, 180},
        {"an AVI project takes any size", 7, u"640 x 480", false, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        // Set before opening, so the dialog uses this profile although it is asked for the iPod.
        DeviceProfile = MakeProfile<CommonProfile>();
        setVideo(c.outFormat, "H264", 320, 240);
        TFrmOutputOption& dialog = open(kOutputTypeiPod);
        // Makes sure the case starts from H.264, without which a refusal would not be tested.
        ASSERT_EQ(selected(dialog.cmbVEncoder), u"H.264");
        choose(dialog.lsbResolution, c.choice);
        EXPECT_EQ(m_messages, c.refused ? std::vector<std::u16string>{kH264Message} : std::vector<std::u16string>{});
        EXPECT_EQ(dialog.seMWidth->IntValue(), c.width);
        EXPECT_EQ(dialog.seMHeight->IntValue(), c.height);
        if (c.refused) {
            EXPECT_EQ(selected(dialog.lsbResolution), u"320 x 240");
        }
        m_dialog->Free();
        m_dialog = nullptr;
    }
}

// Changing the codec corrects the size without a message, whereas choosing too large a size under
// H.264 is refused with one. Here 480 x 320 becomes 320 x 240 in both the list and the boxes.
TEST_F(OutputOptionTest, ChoosingH264ShrinksALargerSizeSilently)
{
    setVideo(0, "XVID", 480, 320);
    TFrmOutputOption& dialog = open(kOutputTypeiPhone);
    ASSERT_EQ(selected(dialog.lsbResolution), u"480 x 320");
    choose(dialog.cmbVEncoder, u" H.264");
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(selected(dialog.lsbResolution), u"320 x 240");
    EXPECT_EQ(dialog.seMWidth->IntValue(), 320);
    EXPECT_EQ(dialog.seMHeight->IntValue(), 240);
}

TEST_F(OutputOptionTest, OnlyCustomizeMakesTheSizeEditable)
{
    // Format 0 matters: with H.264, a project of format 5 or 8 refuses "Customize..." and the
    // boxes would not open.
    setVideo(0, "H264", 320, 240);
    TFrmOutputOption& dialog = open(kOutputType3GP);
    choose(dialog.lsbResolution, u"Customize...");
    EXPECT_FALSE(dialog.seMWidth->ReadOnly());
    EXPECT_FALSE(dialog.seMHeight->ReadOnly());
    EXPECT_EQ(dialog.seMWidth->IntValue(), 320) << "Customize... keeps the size shown";
    choose(dialog.lsbResolution, u"176 x 144");
    EXPECT_TRUE(dialog.seMWidth->ReadOnly());
    EXPECT_EQ(dialog.seMWidth->IntValue(), 176);
    EXPECT_EQ(dialog.seMHeight->IntValue(), 144);
}

// The size boxes, not the selected row, decide what OK stores. The list falls back to 480 x 320,
// yet 352 x 288 is written, and loading does not apply the H.264 limit to it either.
TEST_F(OutputOptionTest, AStoredSizeTheProfileLacksIsKeptOnOk)
{
    setVideo(5, "H264", 352, 288);
    TFrmOutputOption& dialog = open(kOutputTypeiPhone);
    EXPECT_EQ(selected(dialog.lsbResolution), u"480 x 320") << "the last entry when none has the size";
    EXPECT_EQ(dialog.seMWidth->IntValue(), 352);
    EXPECT_EQ(dialog.seMHeight->IntValue(), 288);
    dialog.btnOkClick(nullptr);
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    EXPECT_EQ(settings().m_Width, 352);
    EXPECT_EQ(settings().m_Height, 288);
}

TEST_F(OutputOptionTest, OkWritesTheChosenRows)
{
    setVideo(5, "H264", 320, 240);
    TFrmOutputOption& dialog = open(kOutputType3GP);
    choose(dialog.cmbVEncoder, u"XviD");
    choose(dialog.lsbResolution, u"176 x 144");
    choose(dialog.cmbFramerate, u"29.97 F/S (NTSC)");
    choose(dialog.cmbVQuality, u"Very High");
    choose(dialog.cmbAEncoder, u"AMR(Adaptive Multi-Rate Narrowband Codec )");
    choose(dialog.cmbSamplerate, u"Radio (22.05kHz) ");
    choose(dialog.cmbAQuality, u"Low");
    dialog.btnOkClick(nullptr);
    EXPECT_EQ(settings().m_VideoFourCC, UINT(FourCCValue("XVID")));
    EXPECT_EQ(settings().m_Width, 176);
    EXPECT_EQ(settings().m_Height, 144);
    // The rate is stored as a fraction: 30000 / 1001 is about 29.97.
    EXPECT_EQ(settings().m_FrameRateA, 30000);
    EXPECT_EQ(settings().m_FrameRateB, 1001);
    EXPECT_EQ(settings().m_Quality, 2);
    EXPECT_EQ(settings().m_AudioFourCC, UINT(FourCCValue("AMRN")));
    EXPECT_EQ(settings().m_Fidelity, 0);
    EXPECT_EQ(settings().m_AudioQuality, 0);
}

TEST_F(OutputOptionTest, AListWithoutASelectionKeepsItsSetting)
{
    // A Zune project's codecs and an unknown rate, fidelity and quality: an iPod profile offers none of them.
    setVideo(5, "WMV2", 320, 240);
    settings().m_AudioFourCC = UINT(FourCCValue("WMA "));
    settings().m_FrameRateA = 7;
    settings().m_FrameRateB = 3;
    settings().m_Fidelity = 5;
    settings().m_Quality = 9;
    settings().m_AudioQuality = 8;
    TFrmOutputOption& dialog = open(kOutputTypeiPod);
    for (TRzComboBox* box : {dialog.cmbVEncoder, dialog.cmbAEncoder, dialog.cmbFramerate, dialog.cmbSamplerate,
                             dialog.cmbVQuality, dialog.cmbAQuality})
        EXPECT_EQ(box->ItemIndex(), -1) << ToUtf8(box->Name());
    dialog.btnOkClick(nullptr);
    EXPECT_EQ(settings().m_VideoFourCC, UINT(FourCCValue("WMV2")));
    EXPECT_EQ(settings().m_AudioFourCC, UINT(FourCCValue("WMA ")));
    EXPECT_EQ(settings().m_FrameRateA, 7);
    EXPECT_EQ(settings().m_FrameRateB, 3);
    EXPECT_EQ(settings().m_Fidelity, 5);
    EXPECT_EQ(settings().m_Quality, 9);
    EXPECT_EQ(settings().m_AudioQuality, 8);
}

TEST_F(OutputOptionTest, CancelAndNonDeviceTypesChangeNothing)
{
    setVideo(5, "H264", 320, 240);
    // A copy, not a reference, so that the later dialogs cannot change it along with the project.
    const SettingRec before = settings();
    {
        TFrmOutputOption& dialog = open(kOutputTypeiPod);
        choose(dialog.cmbVEncoder, u"XviD");
        choose(dialog.cmbSamplerate, u"Radio (22.05kHz) ");
        dialog.btnCancelClick(nullptr);
        EXPECT_EQ(dialog.ModalResult(), mrCancel);
        m_dialog->Free();
        m_dialog = nullptr;
    }
    {
        // Type 3 is no device: its lists stay empty, so OK has nothing to write but still closes
        // with mrOk.
        TFrmOutputOption& dialog = open(3);
        EXPECT_EQ(dialog.cmbVEncoder->Items()->Count(), 0);
        dialog.btnOkClick(nullptr);
        EXPECT_EQ(dialog.ModalResult(), mrOk);
    }
    // Compares the whole record, so a change to a field not named in this test shows too.
    EXPECT_EQ(std::memcmp(&before, &settings(), sizeof before), 0);
}

// The type passed on opening matters only when no profile exists. The Zune profile made first
// still supplies the codec list, which is why WMV3 is found in a dialog opened for the iPod.
TEST_F(OutputOptionTest, AnExistingProfileServesWhateverItsDevice)
{
    setVideo(5, "WMV3", 320, 240);
    DeviceProfile = CreateDeviceProfile(kOutputTypeZune);
    TFrmOutputOption& dialog = open(kOutputTypeiPod);
    EXPECT_EQ(selected(dialog.cmbVEncoder), u"Windows Media Video V9");
}

TEST_F(OutputOptionTest, RowsMadeWithAnotherCodecSaySoInTheLog)
{
    struct Case {
        const char* name;
        int outputType;
        const char16_t* video;
        const char16_t* audio;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Windows Media Video V9",
         kOutputTypeZune,
         u"Windows Media Video V9",
         u"Windows Media Audio",
         {" Warn:\tOutput options: there is no WMV3 encoder here, the movie's video is encoded as WMV2"}},
        {"AMR",
         kOutputType3GP,
         u"XviD",
         u"AMR(Adaptive Multi-Rate Narrowband Codec )",
         {" Warn:\tOutput options: there is no AMR encoder here, the movie's sound is encoded as AAC"}},
        {"codecs made as asked", kOutputTypeZune, u"Windows Media Video V8", u"Windows Media Audio", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setVideo(6, "WMV2", 320, 240);
        // Lets each case get the profile of its own device; the Zune one from the first case would
        // otherwise serve the 3GP case too.
        DeviceProfile.reset();
        TFrmOutputOption& dialog = open(c.outputType);
        choose(dialog.cmbVEncoder, c.video);
        choose(dialog.cmbAEncoder, c.audio);
        std::vector<std::string> lines;
        // Installed just around OK, so lines logged while opening or choosing do not count. The
        // sink refers to the local vector, so the previous one is put back before the pass ends.
        const KxLogSink previous = SetKxLogSink([&](std::string_view line) { lines.emplace_back(line); });
        dialog.btnOkClick(nullptr);
        SetKxLogSink(previous);
        EXPECT_EQ(lines, c.lines);
        // Freed in each pass because the next open overwrites the pointer; the null keeps TearDown
        // from freeing the last dialog again.
        m_dialog->Free();
        m_dialog = nullptr;
    }
}

} // namespace
