// The slide editor on a real X display, worked with the X server's own mouse and keys (xdotool): a text "Hello"
// in bold italic, a clip art, a frame, a crop to 16:9, then Save and the window's close button. The project is
// saved and the frame renderer draws that slide: its picture matches the editor's on screen (see
// ExpectSamePicture for the tolerance). The screenshot stays as build/screenshots/slideeditor.png.
#include "EditorFixture.h"

#include <engine/project/ProjectExports.h>
#include <gui/app/model/TMusic.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzToolButton.h>
#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/listview/ListView.h>
#include <platform/testing/CommandOutput.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Path.h>
#include <platform/win32/Window.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace slide_testing;

void Xdotool(const std::string& arguments)
{
    CommandOutput("xdotool " + arguments);
    testkit::Pump();
}

void ClickScreen(POINT point, int clicks = 1)
{
    Xdotool("mousemove " + std::to_string(point.x) + " " + std::to_string(point.y) + " click --repeat " +
            std::to_string(clicks) + " --delay 80 1");
    testkit::Pump();
}

void Click(TControl* control)
{
    const TPoint centre = control->ClientToScreen(TPoint(control->Width() / 2, control->Height() / 2));
    ClickScreen(POINT{centre.X, centre.Y});
}

// Double clicks the first thumbnail of a view.
void DoubleClickFirst(TFSPhotoView* view)
{
    RECT cell{};
    cell.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(view->Handle(), LVM_GETITEMRECT, 0, LPARAM(&cell)));
    const TPoint centre = view->ClientToScreen(TPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    ClickScreen(POINT{centre.X, centre.Y}, 2);
}

using Picture = testkit::ScreenGrab;

Picture LoadPicture(const std::u16string& file)
{
    Picture picture;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(file.c_str(), &bitmap) != Gdiplus::Ok)
        return picture;
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels.resize(size_t(width) * height);
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            Gdiplus::ARGB colour = 0;
            GdipBitmapGetPixel(bitmap, INT(x), INT(y), &colour);
            picture.pixels[size_t(y) * width + x] = colour | 0xFF000000u;
        }
    }
    GdipDisposeImage(bitmap);
    return picture;
}

int Difference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The smallest rectangle of `area` holding every pixel that differs from `background` by more than 24.
RECT Bounds(const Picture& picture, RECT area, uint32_t background)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (Difference(picture.at(x, y), background) > 24) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box;
}

bool IsDark(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 150;
}

// The two pictures, each taken within its box and compared on a grid of 64 x 36 points at the same places: at
// least 85% of the points within 48 of each other in every channel, and the dark pixels (the text's) with their
// centre of mass within 3% of each box's size of each other.
void ExpectSamePicture(const Picture& a, RECT a_box, const Picture& b, RECT b_box)
{
    const auto at = [](const Picture& p, RECT box, double u, double v) {
        return p.at(int(box.left + u * (box.right - box.left - 1)), int(box.top + v * (box.bottom - box.top - 1)));
    };
    int close = 0;
    int points = 0;
    for (int j = 0; j < 36; ++j) {
        for (int i = 0; i < 64; ++i) {
            const double u = (i + 0.5) / 64;
            const double v = (j + 0.5) / 36;
            close += Difference(at(a, a_box, u, v), at(b, b_box, u, v)) <= 48;
            ++points;
        }
    }
    EXPECT_GE(close * 100, points * 85) << close << " of " << points << " points alike";
    const auto dark_centre = [](const Picture& p, RECT box) {
        double sum_u = 0;
        double sum_v = 0;
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (IsDark(p.at(x, y))) {
                    sum_u += double(x - box.left) / (box.right - box.left);
                    sum_v += double(y - box.top) / (box.bottom - box.top);
                    ++count;
                }
            }
        }
        return std::make_tuple(count, count ? sum_u / count : 0.0, count ? sum_v / count : 0.0);
    };
    const auto [a_count, a_u, a_v] = dark_centre(a, a_box);
    const auto [b_count, b_u, b_v] = dark_centre(b, b_box);
    EXPECT_GT(a_count, 20) << "the text shows in the editor";
    EXPECT_GT(b_count, 20) << "the text shows in the rendered frame";
    EXPECT_NEAR(a_u, b_u, 0.03);
    EXPECT_NEAR(a_v, b_v, 0.03);
}

using SlideEditorOnScreen = EditorTest;

TEST_F(SlideEditorOnScreen, WhatTheEditorShowsIsWhatTheFrameShows)
{
    CurrentDisk->Setting()->SetDefaultAspect(3);
    // The renderer readies the next items too: the fixture's clip is no real one.
    album().DeleteMedia(kVideo);
    for (int i = 0; i < album().MediaCount(); ++i)
        album().Medias(i)->SetLength(3 * 10'000'000);
    TMedia& photo = item(kPlain);
    photo.PictureParameter()->SetOldFile(WritePicture(fixture.folder, "Large.png", 800, 600, 0xFF4080C0));
    photo.PictureParameter()->SetWidth(800);
    photo.PictureParameter()->SetHeight(600);
    photo.SetWidth(800);
    photo.SetHeight(600);
    open(kPlain);
    Picture shown;
    RECT shown_box{};
    dialog_testing::WhileShown acting(
        [this] { return editor; },
        [&] {
            ASSERT_TRUE(testkit::WaitUntilShown(editor->Handle()));
            testkit::Pump();
            Click(editor->lblPageText);
            Click(editor->btnAddText);
            ASSERT_TRUE(editor->mmContent->Enabled());
            Click(editor->mmContent);
            Xdotool("key --clearmodifiers ctrl+a BackSpace type --delay 20 Hello");
            EXPECT_EQ(editor->mmContent->Text(), u"Hello");
            Click(editor->btnBold);
            Click(editor->btnItalic);
            PictureTextRec text{};
            Layerwell()->PEGetCurrentLayerData(editor->Editor(), &text);
            EXPECT_EQ(std::u16string(text.m_Caption), u"Hello");
            EXPECT_EQ(text.m_Font.m_Style, 3);
            EXPECT_NE(text.m_Font.m_Name[0], 0) << "the text has a font";

            Click(editor->btnHomePage);
            Click(editor->lblPageClipart);
            DoubleClickFirst(editor->lstvClip);
            Click(editor->btnHomePage);
            Click(editor->lblPageFrame);
            DoubleClickFirst(editor->lstvFrame);
            EXPECT_TRUE(editor->btnDelFrame->Enabled());
            EXPECT_EQ(Layerwell()->PEGetLayersCount(editor->Editor()), 2);

            // The crop page's "Video Aspect Ratio" asks 4:3; entered again, the crop
            // takes the project's 16:9.
            Click(editor->btnHomePage);
            Click(editor->lblPageCrop);
            Click(editor->cboRatio);
            Xdotool("key Down Down Return");
            EXPECT_EQ(editor->cboRatio->ItemIndex(), 2);
            Click(editor->btnHomePage);
            Click(editor->lblPageCrop);
            Click(editor->btnCutOk);
            float margins[4] = {};
            Layerwell()->PEGetCutPostion(editor->Editor(), margins);
            EXPECT_NEAR((800 - margins[0] - margins[2]) / (600 - margins[1] - margins[3]), 16.0 / 9.0, 0.02);

            shown = testkit::GrabScreen("slideeditor.png");
            // The editor's client area, without its scroll bars.
            RECT client{};
            GetClientRect(editor->EditorWindow(), &client);
            POINT origin{0, 0};
            ClientToScreen(editor->EditorWindow(), &origin);
            const RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
            shown_box = Bounds(shown, area, shown.at(area.left + 2, area.top + 2));

            // "Save And Exit" from the Save button's arrow; the desktop's menu answers with the second item.
            testkit::ScriptedDesktop menus;
            menus.answerMenu(2);
            const TPoint arrow =
                editor->btnSave->ClientToScreen(TPoint(editor->btnSave->Width() - 5, editor->btnSave->Height() / 2));
            ClickScreen(POINT{arrow.X, arrow.Y});
            testkit::Pump();
            ASSERT_EQ(menus.menuRequests().size(), 1u);
            ASSERT_EQ(menus.menuRequests()[0].items.size(), 2u);
            EXPECT_EQ(menus.menuRequests()[0].items[1].caption, u"Save And Exit");
        });
    editor->ShowModal();
    ASSERT_TRUE(acting.ran());
    std::u16string picture;
    EXPECT_TRUE(editor->GetResult(picture));
    close();
    ASSERT_TRUE(Exists(picture));
    EXPECT_EQ(item(kPlain).File(), path::FileName(picture));
    ASSERT_FALSE(heardOf(kClipPictureMessage).empty());

    // The project saved and read again; the frame renderer draws the slide's first frame.
    const std::string project = fixture.folder.root() + "/project/Slides.pss";
    ASSERT_EQ(SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(project).c_str()), 1);
    const std::string out = fixture.folder.root() + "/frames";
    const std::string command = std::string("'") + FRAME_RENDER_FILE + "' --project '" + project +
                                "' --album 1 --frames 0 --out '" + out + "' 2>&1; echo exit=$?";
    const std::string run = CommandOutput(command);
    ASSERT_NE(run.find("exit=0"), std::string::npos) << run;
    // Kept beside the screenshot for a person to compare.
    std::filesystem::copy_file(out + "/frame_00000.png", std::string(TOVARI_SCREENSHOT_DIR) + "/slideeditor-frame.png",
                               std::filesystem::copy_options::overwrite_existing);
    const Picture frame = LoadPicture(ToUtf16(out + "/frame_00000.png"));
    ASSERT_GT(frame.width, 0);
    const RECT frame_box = Bounds(frame, RECT{0, 0, frame.width, frame.height}, 0xFF000000u);
    SCOPED_TRACE("editor " + std::to_string(shown_box.right - shown_box.left) + " x " +
                 std::to_string(shown_box.bottom - shown_box.top) + ", frame " +
                 std::to_string(frame_box.right - frame_box.left) + " x " +
                 std::to_string(frame_box.bottom - frame_box.top));
    ExpectSamePicture(shown, shown_box, frame, frame_box);
}

// The crop edits on screen: like every spin edit of the program they take no typing (digits are refused and the
// value stays), but the arrow keys and the wheel step them, and each step reaches the crop at once.
TEST_F(SlideEditorOnScreen, CropEditsStepWithTheArrowsAndTheWheelAndRefuseTyping)
{
    open(kPlain);
    const auto margin = [this](int index) {
        float margins[4] = {};
        Layerwell()->PEGetCutPostion(editor->Editor(), margins);
        return margins[index];
    };
    const auto work = [&] {
        ASSERT_TRUE(testkit::WaitUntilShown(editor->Handle()));
        testkit::Pump();
        Click(editor->lblPageCrop);
        EXPECT_EQ(editor->lblSourceSize->Caption(), u"320 x 240");
        Click(editor->edtTop);
        Xdotool("key --clearmodifiers ctrl+a type --delay 20 40");
        EXPECT_EQ(editor->edtTop->Text(), u"0") << "typing is refused";
        Xdotool("key Up Up Up");
        EXPECT_EQ(editor->edtTop->Text(), u"3");
        EXPECT_FLOAT_EQ(margin(1), 3.0f) << "the top margin";
        Click(editor->edtLeft);
        EXPECT_EQ(editor->edtTop->Text(), u"3") << "the stepped value stays when the focus leaves";
        Xdotool("click --repeat 2 --delay 80 4");
        EXPECT_EQ(editor->edtLeft->Text(), u"2");
        EXPECT_FLOAT_EQ(margin(0), 2.0f) << "the left margin";
        EXPECT_EQ(editor->lblCutsize->Caption(), u"318 x 237");
        testkit::GrabScreen("slideeditor-crop-steps.png");
        Click(editor->btnCutCancel);
        Click(editor->btnParentTLClose);
    };
    dialog_testing::WhileShown acting([this] { return editor; }, work);
    editor->ShowModal();
    ASSERT_TRUE(acting.ran());
}

constexpr INT64 kSecond = 10'000'000;

constexpr UINT FourCC(char a, char b, char c, char d)
{
    return UINT(uint8_t(a)) | UINT(uint8_t(b)) << 8 | UINT(uint8_t(c)) << 16 | UINT(uint8_t(d)) << 24;
}

// A 16-bit mono PCM WAV file of a 440 Hz tone, the recorder's stand-in for a voice.
void WriteVoice(const std::string& file, double seconds)
{
    constexpr int kRate = 44100;
    const uint32_t samples = uint32_t(kRate * seconds);
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / kRate))));
}

// The loudest level of the movie's sound between two times, in dB (-91 for silence or none).
double MaxVolume(const std::string& movie, double from_seconds, double seconds)
{
    const std::string report =
        CommandOutput("ffmpeg -v info -ss " + std::to_string(from_seconds) + " -t " + std::to_string(seconds) +
                      " -i '" + movie + "' -vn -af volumedetect -f null - 2>&1");
    const size_t at = report.find("max_volume: ");
    if (at == std::string::npos)
        return -91;
    const std::string value = report.substr(at + 12, report.find(' ', at + 12) - at - 12);
    return value == "-inf" ? -91 : std::stod(value);
}

TEST_F(SlideEditorOnScreen, AVoiceRecordedOnTheMusicPageIsTheMoviesSound)
{
    album().DeleteMedia(kVideo);
    for (TSlide* each : {CurrentDisk->Slides(0), &album()}) {
        for (int i = 0; i < each->MediaCount(); ++i)
            each->Medias(i)->SetLength(3 * kSecond);
    }
    SettingRec& setting = CurrentDisk->Rec()->m_Setting;
    setting.m_OutFormat = 5;
    setting.m_VideoFourCC = FourCC('H', '2', '6', '4');
    setting.m_AudioFourCC = FourCC('A', 'A', 'C', ' ');
    setting.m_Width = 320;
    setting.m_Height = 240;
    setting.m_FrameRateA = 25;
    setting.m_FrameRateB = 1;
    const std::u16string out_folder = fixture.folder.path("out") + u"/";
    std::copy(out_folder.begin(), out_folder.end(), setting.m_OutPath);

    const std::string voice = fixture.folder.root() + "/voice-source.wav";
    WriteVoice(voice, 2.0);
    const ScopedEnvironment source("TOVARI_SONICLE_SOURCE", voice);
    const std::u16string saved = fixture.folder.path("voice.wav");
    open(kPlain);
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({saved});
    const auto work = [&] {
        ASSERT_TRUE(testkit::WaitUntilShown(editor->Handle()));
        // The music page has no entry on the home page; the program shows it.
        editor->pcText->SetActivePage(editor->tsMusicPage);
        testkit::Pump();
        Click(editor->btnRecordMusic);
        ASSERT_TRUE(editor->Recording());
        // Bounded only so that a recorder that never starts fails instead of hanging.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (editor->RecordedLength() < 2 * kSecond - kSecond / 100 && std::chrono::steady_clock::now() < give_up)
            testkit::Pump();
        Click(editor->btnRecordMusic);
        EXPECT_FALSE(editor->Recording());
        testkit::GrabScreen("slideeditor-music.png");
        Click(editor->btnSave);
        Click(editor->btnParentTLClose);
    };
    dialog_testing::WhileShown acting([this] { return editor; }, work);
    editor->ShowModal();
    ASSERT_TRUE(acting.ran());
    close();

    const TMusic* music = item(kPlain).Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->File(), saved);
    EXPECT_NEAR(double(music->Length()), 2.0 * kSecond, 0.02 * kSecond);
    EXPECT_EQ(item(kPlain).Length(), music->Length());
    const std::string rate =
        CommandOutput("ffprobe -v error -show_entries stream=sample_rate -of csv=p=0 '" + ToUtf8(saved) + "'");
    EXPECT_EQ(rate, "44100\n");

    const std::string project = fixture.folder.root() + "/project/Voice.pss";
    ASSERT_EQ(SaveDiskToXmlFile(CurrentDisk->Rec(), ToUtf16(project).c_str()), 1);
    const std::string report =
        CommandOutput("'" + ToUtf8(ProgramFolder()) + "/OutputDriver' --project '" + project + "' 2>&1");
    const std::string movie = ToUtf8(out_folder) + "Summer.MP4";
    ASSERT_TRUE(std::filesystem::exists(movie)) << report;
    EXPECT_GT(MaxVolume(movie, 0.2, 1.6), -30.0) << "the voice plays under the slide";
    EXPECT_LT(MaxVolume(movie, 3.0, 5.0), -60.0) << "and only under it";
}

} // namespace
