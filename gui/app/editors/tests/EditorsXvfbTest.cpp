// The editors on a real X display with the real engine, driven by the pointer as a user drives them: the trim
// bar's markers are dragged with X input events, the project is saved, and the output driver makes the movie the
// trim asks for. Screens are kept as build/screenshots/editors-*.png for a person to look at.
//
// The main window's clip command is not wired to the editor here: the editor is opened on the project's item
// directly, as that command opens it.
#include <gui/app/editors/EdtMusic.h>
#include <gui/app/editors/TextOperation.h>
#include <gui/app/editors/VideoEdt.h>

#include "EditorTesting.h"

#include <engine/Pictrelle.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/PlayLine.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace dialog_testing;
using namespace editor_testing;

namespace fs = std::filesystem;

namespace {

constexpr INT64 kSecond = 10000000;

constexpr UINT FourCC(char a, char b, char c, char d)
{
    return UINT(uint8_t(a)) | UINT(uint8_t(b)) << 8 | UINT(uint8_t(c)) << 16 | UINT(uint8_t(d)) << 24;
}

std::string RunCommand(const std::string& command)
{
    return CommandOutput(command + " 2>&1");
}

// Presses the left button at one point of a control and lets it go at another, moving through a midpoint, all as
// X input events; then delivers what they became.
// `landed` says when the program has taken the whole drag; the events come through the X server in their own time.
void DragWithPointer(TWinControl* control, POINT from, POINT to, const std::function<bool()>& landed)
{
    const TPoint start = control->ClientToScreen(TPoint(from.x, from.y));
    const TPoint end = control->ClientToScreen(TPoint(to.x, to.y));
    const std::string move = "xdotool mousemove " + std::to_string(start.X) + " " + std::to_string(start.Y) +
                             " mousedown 1 mousemove " + std::to_string((start.X + end.X) / 2) + " " +
                             std::to_string(end.Y) + " mousemove " + std::to_string(end.X) + " " +
                             std::to_string(end.Y) + " mouseup 1";
    ASSERT_EQ(std::system(move.c_str()), 0) << move;
    // The release is the drag's last event: until Qt has seen it, the marker may still be on its way.
    testkit::PumpUntil([&] { return testkit::PointerButtonsReleased() && landed(); });
}

// The window inside `panel` that shows a picture the video renderer drew; null while there is none.
HWND VideoWindowIn(HWND panel)
{
    HWND found = nullptr;
    EnumChildWindows(
        panel,
        [](HWND child, LPARAM found_window) -> BOOL {
            if (!GetWindowBackBuffer(child))
                return TRUE;
            *reinterpret_cast<HWND*>(found_window) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Delivers messages until the preview panel shows the player's picture; false when none came within five seconds
// of real time (the player runs on threads of its own).
bool WaitForVideo(HWND panel)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!VideoWindowIn(panel)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        testkit::Pump();
    }
    return true;
}

// Delivers messages until the clip player's position reaches `time`; false when it did not within five seconds
// of real time.
bool WaitForPlayerTime(INT64 time)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    INT64 now = 0;
    while (VideoPlayerGetTime(&now) && now < time) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        testkit::Pump();
    }
    return now >= time;
}

// Whether the screen shows the video window's latest picture at the window's middle (each channel within 8),
// grabbing the screen as `file_name` until it does: the player draws on its own threads and the picture reaches
// the screen through the window's widget. False when it did not within three seconds of real time.
bool ScreenShowsVideo(HWND video, const std::string& file_name)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        testkit::Pump();
        const auto picture = GetWindowBackBuffer(video);
        const testkit::ScreenGrab grab = testkit::GrabScreen(file_name);
        RECT place{};
        GetWindowRect(video, &place);
        if (picture && grab.width > 0) {
            const uint32_t drawn =
                picture->pixels[size_t(picture->height / 2) * size_t(picture->width) + size_t(picture->width / 2)];
            const uint32_t shown = grab.at((place.left + place.right) / 2, (place.top + place.bottom) / 2);
            bool same = true;
            for (const int shift : {0, 8, 16})
                same = same && std::abs(int((shown >> shift) & 0xFF) - int((drawn >> shift) & 0xFF)) <= 8;
            if (same)
                return true;
        }
        if (std::chrono::steady_clock::now() > until)
            return false;
    }
}

// The mean luma of the movie's frame at `seconds`, 0 to 255; -1 when there is none.
int MeanLuma(const std::string& movie, double seconds)
{
    const std::string bytes = CommandOutput("ffmpeg -v error -ss " + std::to_string(seconds) + " -i '" + movie +
                                            "' -frames:v 1 -vf scale=1:1 -f rawvideo -pix_fmt gray - 2>/dev/null");
    return bytes.size() == 1 ? int(uint8_t(bytes[0])) : -1;
}

double Duration(const std::string& file, const std::string& stream)
{
    const std::string text = CommandOutput("ffprobe -v error -select_streams " + stream +
                                           " -show_entries stream=duration -of csv=p=0 '" + file + "'");
    return text.empty() ? -1.0 : std::stod(text);
}

// A project in the test's folder holding one album whose only item is a 10-second clip, each of its seconds a
// grey one step of 22 lighter than the one before; the engine started over it.
class EditorsOnScreen : public ::testing::Test {
protected:
    void SetUp() override { StartEditorLook(); }
    // The project with a clip of `seconds`, and the engine over it.
    void makeProject(int seconds)
    {
        ASSERT_EQ(
            std::system(("ffmpeg -v error -y -f lavfi -i color=black:s=320x240:r=25:d=" + std::to_string(seconds) +
                         " -vf "
                         "\"geq=lum='30+22*floor(T)':cb=128:cr=128\" -c:v libx264 -pix_fmt yuv420p '" +
                         clip() + "'")
                            .c_str()),
            0);
        CurrentDisk = TDisk::CreateIn(folder.path("project"));
        fs::create_directories(ToUtf8(ProjectTempPath));
        SettingRec& setting = CurrentDisk->Rec()->m_Setting;
        setting.m_OutFormat = 5;
        setting.m_VideoFourCC = FourCC('H', '2', '6', '4');
        setting.m_AudioFourCC = FourCC('A', 'A', 'C', ' ');
        setting.m_Width = 320;
        setting.m_Height = 240;
        setting.m_FrameRateA = 25;
        setting.m_FrameRateB = 1;
        setting.m_Quality = 2;
        const std::u16string out = folder.path("out") + u"/";
        std::copy(out.begin(), out.end(), setting.m_OutPath);
        TSlide* album = CurrentDisk->AddSlide();
        album->SetName(u"Trim");
        media = album->AddMedia(kMediaVideo);
        media->SetWidth(320);
        media->SetHeight(240);
        media->SetLength(seconds * kSecond);
        media->VideoParameter()->SetFile(ToUtf16(clip()));
        media->VideoParameter()->SetLength(seconds * kSecond);
        media->VideoParameter()->SetMediaStop(seconds * kSecond);
        ASSERT_NE(InitPictrelle(), 0) << "the engine from the program folder";
        m_engine = true;
        SetTempPath(ProjectTempPath.c_str());
        SetDisk(CurrentDisk->Rec());
    }
    void TearDown() override
    {
        FreeAndNil(editor);
        if (m_engine) {
            SetDisk(nullptr);
            UnInitPictrelle();
        }
        CurrentDisk.reset();
    }

    std::string clip() const { return ToUtf8(folder.path("clip.mp4")); }
    std::string project() const { return ToUtf8(folder.path("project/trim.pss")); }
    // Saves the project and makes its movie with the output driver; the movie's path, empty when none came.
    std::string makeMovie()
    {
        EXPECT_EQ(SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(project()).c_str()), 1);
        const std::string report =
            RunCommand("'" + ToUtf8(ProgramFolder()) + "/OutputDriver' --project '" + project() + "'");
        for (const auto& entry : fs::directory_iterator(ToUtf8(folder.path("out")))) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".MP4" || extension == ".mp4")
                return entry.path().string();
        }
        ADD_FAILURE() << "no movie; the output driver said:\n" << report;
        return {};
    }

    TempFolder folder;
    ScopedEnvironment user{"TOVARI_USER_DIR", ToUtf8(folder.path("user"))};
    TMedia* media = nullptr;
    TFrmVideoEdt* editor = nullptr;
    bool m_engine = false;
};

TEST_F(EditorsOnScreen, MarkersDraggedTo3And8SecondsMakeAFiveSecondItemFromTheClipsThirdSecond)
{
    makeProject(10);
    editor = New<TFrmVideoEdt>(nullptr, 0, 0);
    editor->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(editor->Handle()));
    testkit::Pump();
    TPlayLine* bar = editor->plProcess;
    const int y = bar->SegEndRect().Y + bar->SegEndRect().Height / 2;
    DragWithPointer(bar, {bar->SegEndRect().X + bar->SegEndRect().Width / 2, y}, {bar->ValueToPixel(80), y},
                    [&] { return media->VideoParameter()->MediaStop() == 8 * kSecond; });
    const int start_y = bar->SegStartRect().Y + bar->SegStartRect().Height / 2;
    DragWithPointer(bar, {bar->SegStartRect().X + bar->SegStartRect().Width / 2, start_y},
                    {bar->ValueToPixel(30), start_y},
                    [&] { return media->VideoParameter()->MediaStart() == 3 * kSecond; });
    EXPECT_EQ(bar->SegStartPos(), 30);
    EXPECT_EQ(bar->SegEndPos(), 80);
    EXPECT_EQ(media->VideoParameter()->MediaStart(), 3 * kSecond);
    EXPECT_EQ(media->VideoParameter()->MediaStop(), 8 * kSecond);
    EXPECT_EQ(media->Length(), 5 * kSecond);
    editor->btnPlayClick(editor->btnPlay);
    EXPECT_TRUE(WaitForVideo(editor->PnlPreview->Handle())) << "the clip plays in the editor's panel";
    EXPECT_TRUE(WaitForPlayerTime(4 * kSecond)) << "it plays on from the start marker";
    editor->btnPauseClick(editor->btnPause);
    testkit::Pump();
    const HWND video = VideoWindowIn(editor->PnlPreview->Handle());
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(ScreenShowsVideo(video, "editors-video-trimmed.png"))
        << "the screen shows the player's picture in the panel";
    FreeAndNil(editor);

    const std::string movie = makeMovie();
    ASSERT_FALSE(movie.empty());
    EXPECT_NEAR(Duration(movie, "v:0"), 5.0, 0.1);
    // Each second of the clip is one grey step (about 25 levels) lighter than the one before: the movie's frames match
    // the clip's at the same place in the trimmed part, within half a step, and not its first seconds.
    struct Probe {
        double movie_seconds, clip_seconds;
    };
    for (const Probe probe : {Probe{0.2, 3.2}, Probe{2.5, 5.5}, Probe{4.8, 7.8}}) {
        SCOPED_TRACE(probe.movie_seconds);
        const int shown = MeanLuma(movie, probe.movie_seconds);
        EXPECT_NEAR(shown, MeanLuma(clip(), probe.clip_seconds), 12);
        EXPECT_GT(std::abs(shown - MeanLuma(clip(), probe.movie_seconds)), 40);
    }
}

// The sound of `file` from `start` for `seconds`, mono 16-bit at 44.1 kHz, as ffmpeg decodes it.
std::vector<int16_t> Samples(const std::string& file, double start, double seconds)
{
    const std::string bytes =
        CommandOutput("ffmpeg -v error -ss " + std::to_string(start) + " -t " + std::to_string(seconds) + " -i '" +
                      file + "' -vn -ac 1 -ar 44100 -f s16le - 2>/dev/null");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The pitch of a tone from its zero crossings, in Hz.
double Pitch(const std::vector<int16_t>& samples)
{
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return samples.empty() ? 0.0 : crossings / 2.0 / (double(samples.size()) / 44100.0);
}

double Loudness(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (const int16_t sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

TEST_F(EditorsOnScreen, MusicTrimmedTo10To30SecondsWithFadesStartsAtItsTenthSecondAndFades)
{
    makeProject(20);
    // A 40-second tune whose pitch rises by 50 Hz each second, from 200 Hz: its second n sounds at 200 + 50 n.
    const std::string tune = ToUtf8(folder.path("tune.wav"));
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i \"aevalsrc=0.5*sin(2*PI*(200+50*floor(t))*t):s=44100:d=40\" "
                           "-c:a pcm_s16le '" +
                           tune + "'")
                              .c_str()),
              0);
    editor = New<TFrmVideoEdt>(nullptr, 0, 0);
    editor->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(editor->Handle()));
    ASSERT_TRUE(editor->UseMusicFile(ToUtf16(tune)));
    testkit::Pump();
    testkit::GrabScreen("editors-video-music.png");
    editor->pgcVideo->SetActivePage(editor->tbsFilter);
    testkit::Pump();
    testkit::GrabScreen("editors-video-effects.png");
    editor->pgcVideo->SetActivePage(editor->tbsMusic);
    WhileShown act([] { return FrmEdtMusic; },
                   [] {
                       ASSERT_TRUE(testkit::WaitUntilShown(FrmEdtMusic->Handle()));
                       FrmEdtMusic->PlayLine1->SetSegEndPos(30 * kSecond);
                       FrmEdtMusic->PlayLine1->SetSegStartPos(10 * kSecond);
                       Click(FrmEdtMusic->cbFadeIn);
                       Click(FrmEdtMusic->cbFadeOut);
                       testkit::Pump();
                       testkit::GrabScreen("editors-music-trimmed.png");
                       Click(FrmEdtMusic->btnOk);
                   });
    editor->btnPlyMsuicClick(editor->btnPlyMsuic);
    ASSERT_TRUE(act.ran());
    TMusic* music = media->Music();
    EXPECT_EQ(music->MediaStart(), 10 * kSecond);
    EXPECT_EQ(music->TimeStop() - music->TimeStart(), 20 * kSecond);
    EXPECT_EQ(music->VolEffects(0)->Stop(), 3 * kSecond);
    EXPECT_EQ(music->VolEffects(1)->Start(), 17 * kSecond);
    FreeAndNil(editor);

    const std::string movie = makeMovie();
    ASSERT_FALSE(movie.empty());
    EXPECT_NEAR(Duration(movie, "a:0"), 20.0, 0.2);
    EXPECT_NEAR(Pitch(Samples(movie, 1.2, 0.6)), 200 + 50 * 11, 15) << "the sound starts at the tune's tenth second";
    EXPECT_NEAR(Pitch(Samples(movie, 8.2, 0.6)), 200 + 50 * 18, 15);
    const double full = Loudness(Samples(movie, 8.0, 1.0));
    EXPECT_LT(Loudness(Samples(movie, 0.0, 0.3)), full * 0.6) << "it fades in";
    EXPECT_LT(Loudness(Samples(movie, 19.6, 0.3)), full * 0.6) << "and out";
}

// The art text dialog as the slide editor shows it, on both its pages; the picture editor is the library of the
// program folder with no editor open, which refuses each change.
TEST(ArtTextOnScreen, BothPagesShow)
{
    StartEditorLook();
    TfrmTextOperation* dialog = New<TfrmTextOperation>(nullptr);
    PictureTextRec record{};
    record.m_IsShadow = -1;
    record.m_ShadowOffsetX = 3;
    record.m_ShadowOffsetY = 3;
    record.m_ShadowOpacity = 60;
    dialog->SetTextData(record);
    dialog->LoadTextControls();
    dialog->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(dialog->Handle()));
    testkit::Pump();
    testkit::ExpectShownAsDrawn(testkit::GrabScreen("editors-art-text-custom.png"), dialog->Handle(),
                                {{3, 100}, {178, 5}, {352, 200}});
    dialog->cmbType->SetItemIndex(1);
    dialog->cmbTypeChange(dialog->cmbType);
    // The thumbnails are drawn by a worker of the view; the screen is kept once each has come.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto all_drawn = [dialog] {
        TFSPhotoList* items = dialog->lstvArtWord->Items();
        for (int i = 0; i < items->Count(); ++i) {
            if (!items->GetItem(i)->Drawn)
                return false;
        }
        return true;
    };
    while (!all_drawn() && std::chrono::steady_clock::now() < until)
        testkit::Pump();
    EXPECT_TRUE(all_drawn()) << "every style's thumbnail";
    testkit::ExpectShownAsDrawn(testkit::GrabScreen("editors-art-text-styles.png"), dialog->Handle(),
                                {{3, 100}, {178, 5}, {352, 200}});
    dialog->Free();
}

} // namespace
