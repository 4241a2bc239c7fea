// Every row of every device profile, chosen in the output options dialog as a user chooses it and made into a
// movie by the output driver from a one-second album with music: ffprobe checks the codecs, the tag, the size, the
// rate, the sample rate and the channels the row asked for. The Windows Media V9 and AMR rows are made as WMV2 and
// AAC (8 kHz mono, as AMR narrowband is), the encoders this system has.
#include <engine/Pictrelle.h>
#include <gui/app/dialogs/tests/DialogTesting.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/DeviceProfiles.h>
#include <gui/app/output/OutputOption.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr INT64 kSecond = 10000000;

std::string shell(const std::string& command)
{
    std::string output = CommandOutput(command);
    while (!output.empty() && (output.back() == '\n' || output.back() == ','))
        output.pop_back();
    return output;
}

// What a device's movie is made as: its output kind, its file's extension and the tags its codecs get.
struct Device {
    const char* name;
    int outputType;
    int outFormat;
    const char* extension;
};
constexpr Device kDevices[] = {
    {"iPod", kOutputTypeiPod, 5, "MP4"}, {"Zune", kOutputTypeZune, 6, "WMV"},     {"AVI", kOutputTypeAVI, 7, "AVI"},
    {"3GP", kOutputType3GP, 8, "3GP"},   {"iPhone", kOutputTypeiPhone, 5, "MP4"},
};

// What ffprobe names the stream a FourCC of the settings becomes.
const std::map<int64_t, std::string>& probedCodecs()
{
    static const std::map<int64_t, std::string> codecs = {
        {FourCCValue("H264"), "h264"}, {FourCCValue("XVID"), "mpeg4"}, {FourCCValue("WMV3"), "wmv2"},
        {FourCCValue("WMV2"), "wmv2"}, {FourCCValue("WMV1"), "wmv1"},  {FourCCValue("AAC "), "aac"},
        {FourCCValue("AMRN"), "aac"},  {FourCCValue("WMA "), "wmav2"}, {FourCCValue("MP3 "), "mp3"},
    };
    return codecs;
}

// The list a row belongs to.
enum class List { Resolution, Frame, Video, Audio, Sample };

struct Row {
    List list;
    int index;
    std::u16string caption;
};

class OutputProfiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog_testing::StartProgramLook();
        m_tone = m_folder.root() + "/tone.wav";
        ASSERT_EQ(std::system(
                      ("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=2 -ar 44100 -ac 2 '" + m_tone + "'")
                          .c_str()),
                  0);
        SetGenerateMsgboxAnswerer([](const std::u16string& text, int) {
            ADD_FAILURE() << "unexpected message: " << ToUtf8(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetGenerateMsgboxAnswerer(nullptr);
        DeviceProfile.reset();
        CurrentDisk.reset();
    }

    // A new project of one album: one second of colour under the tone, H.264 or the device's first codec at
    // 320 x 240, 15 frames/s, CD sound.
    void newProject(const Device& device)
    {
        std::filesystem::create_directories(m_folder.root() + "/project");
        CurrentDisk = TDisk::CreateIn(ToUtf16(m_folder.root() + "/project"));
        TSlide* album = CurrentDisk->AddSlide();
        album->SetName(u"Row");
        album->Mpeg()->AddMedia(kMediaColor)->SetLength(kSecond);
        TMusic* music = album->Mpeg()->AddTrack()->AddMusic();
        music->SetFile(ToUtf16(m_tone));
        music->SetLength(kSecond);
        music->SetTimeStart(0);
        music->SetTimeStop(kSecond);
        music->SetVolume(100);
        SettingRec& setting = *CurrentDisk->Setting()->Rec();
        setting.m_OutFormat = device.outFormat;
        setting.m_VideoFourCC = UINT(DeviceProfile->GetVideoCodec(0));
        setting.m_AudioFourCC = UINT(DeviceProfile->GetAudioCodec(0));
        setting.m_Width = 320;
        setting.m_Height = 240;
        setting.m_FrameRateA = 15;
        setting.m_FrameRateB = 1;
        setting.m_Quality = 1;
        setting.m_Fidelity = 1;
        setting.m_AudioQuality = 1;
        CurrentDisk->Setting()->SetOutPath(ToUtf16(m_folder.root() + "/out/"));
    }

    static void choose(TRzComboBox* box, int index)
    {
        box->SetItemIndex(index);
        if (box->OnSelect)
            box->OnSelect(box);
    }

    // The row chosen in the dialog as the user chooses it, confirmed with OK. Sizes beyond H.264's are chosen
    // with the second codec, as the dialog asks; "Customize..." is given 240 x 176.
    void chooseRow(const Device& device, const Row& row)
    {
        TFrmOutputOption* dialog = New<TFrmOutputOption>(nullptr);
        dialog->LoadSettings(device.outputType);
        if (row.list == List::Resolution) {
            TSizePair size{0, 0};
            DeviceProfile->GetResolution(row.index, size);
            const bool h264First = DeviceProfile->GetVideoCodec(0) == FourCCValue("H264");
            if (h264First && (size.first > 320 || size.second > 240 || size.first == 0))
                choose(dialog->cmbVEncoder, 1);
            choose(dialog->lsbResolution, row.index);
            if (size.first == 0) {
                dialog->seMWidth->SetIntValue(240);
                dialog->seMHeight->SetIntValue(176);
            }
        } else if (row.list == List::Frame) {
            choose(dialog->cmbFramerate, row.index);
        } else if (row.list == List::Video) {
            choose(dialog->cmbVEncoder, row.index);
        } else if (row.list == List::Audio) {
            choose(dialog->cmbAEncoder, row.index);
        } else {
            choose(dialog->cmbSamplerate, row.index);
        }
        dialog->btnOkClick(nullptr);
        dialog->Free();
    }

    // The movie of the project as it is now, made by the output driver: "" when it was made, else what the driver
    // said.
    std::string makeMovie(const Device& device)
    {
        const std::string project = m_folder.root() + "/project/row.pss";
        if (SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(project).c_str()) != 1)
            return "the project was not saved";
        const std::string driver = ToUtf8(ProgramFolder()) + "/OutputDriver";
        const std::string said = CommandOutput("env -u XDG_RUNTIME_DIR '" + driver + "' --overwrite --project '" +
                                               project + "' 2>&1 || echo FAILED");
        if (said.find("FAILED") != std::string::npos || !std::filesystem::exists(movie(device)))
            return said;
        return {};
    }
    std::string movie(const Device& device) const { return m_folder.root() + "/out/Row." + device.extension; }

    // "codec,tag,width,height,rate" of the video and "codec,sample rate,channels" of the sound.
    static std::string probe(const std::string& file)
    {
        return shell("ffprobe -v error -select_streams v:0 -show_entries "
                     "stream=codec_name,codec_tag_string,width,height,r_frame_rate -of csv=p=0 '" +
                     file + "'") +
               "|" +
               shell("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels -of "
                     "csv=p=0 '" +
                     file + "'");
    }

    // What the settings ask for, as ffprobe writes it.
    std::string expected(const std::string& videoTag) const
    {
        const SettingRec& setting = *CurrentDisk->Setting()->Rec();
        const std::string rate = std::to_string(setting.m_FrameRateA) + "/" + std::to_string(setting.m_FrameRateB);
        // AMR narrowband sound is 8 kHz mono whatever the fidelity; the other codecs take the fidelity in stereo.
        const std::string sound = setting.m_AudioFourCC == FourCCValue("AMRN") ? "8000,1"
                                  : setting.m_Fidelity == 0                    ? "22050,2"
                                                                               : "44100,2";
        return probedCodecs().at(setting.m_VideoFourCC) + "," + videoTag + "," + std::to_string(setting.m_Width) + "," +
               std::to_string(setting.m_Height) + "," + rate + "|" + probedCodecs().at(setting.m_AudioFourCC) + "," +
               sound;
    }

    TempFolder m_folder;
    std::string m_tone;
    ScopedEnvironment m_user{"TOVARI_USER_DIR", m_folder.root() + "/user"};
};

std::vector<Row> rowsOf(TMove& profile)
{
    std::vector<Row> rows;
    const std::pair<List, TStrings*> lists[] = {
        {List::Resolution, profile.GetResolutions()}, {List::Frame, profile.GetFrameRates()},
        {List::Video, profile.GetVideoCodecs()},      {List::Audio, profile.GetAudioCodecs()},
        {List::Sample, profile.GetSampleRates()},
    };
    for (const auto& [list, names] : lists) {
        for (int i = 0; i < names->Count(); ++i)
            rows.push_back({list, i, names->Strings(i)});
    }
    return rows;
}

// The tag a container gives a video codec, as ffprobe reads it back.
std::string videoTag(const Device& device, const std::string& codec)
{
    if (device.outFormat == 7)
        return "XVID";
    if (device.outFormat == 6)
        return codec == "wmv1" ? "WMV1" : "WMV2";
    return codec == "h264" ? "avc1" : "mp4v";
}

TEST_F(OutputProfiles, EveryRowOfEveryProfileMakesTheMovieItAsksFor)
{
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        DeviceProfile = CreateDeviceProfile(device.outputType);
        for (const Row& row : rowsOf(*DeviceProfile)) {
            SCOPED_TRACE(ToUtf8(row.caption));
            newProject(device);
            chooseRow(device, row);
            const std::string failure = makeMovie(device);
            ASSERT_EQ(failure, "") << "the driver did not make the movie";
            const std::string codec = probedCodecs().at(CurrentDisk->Setting()->Rec()->m_VideoFourCC);
            EXPECT_EQ(probe(movie(device)), expected(videoTag(device, codec)));
        }
    }
}

} // namespace
