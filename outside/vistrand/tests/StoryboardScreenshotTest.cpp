// The storyboard on a real display, for a person to look at: twelve clips in storyboard mode, the timeline with
// two music items, and a drag showing where the clips would drop. Pictures go to build/screenshots/storyboard/.
#include <outside/vistrand/StoryboardColors.h>
#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/Vistrand.h>

#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/Input.h>
#include <platform/win32/Text.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

using namespace storyboard;

namespace {

// Red, green and blue only; the screen's pixels are masked to 24 bits before they are compared
// with it.
constexpr uint32_t kAmber = 0xF09B14;

// A photograph stand-in: a gradient in the clip's own hue with its number, at a size and shape of its own.
std::u16string MakePicture(const TempFolder& folder, int k)
{
    // Landscape, wide, upright and square take turns, so one screen shows how each shape is fitted
    // into its cell.
    const QSize sizes[] = {{1600, 1200}, {1920, 1080}, {900, 1200}, {1200, 1200}};
    QImage image(sizes[k % 4], QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    // Steps of 30 degrees give twelve clips twelve different hues.
    gradient.setColorAt(0, QColor::fromHsv(k * 30 % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((k * 30 + 60) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(image.height() / 3);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(k + 1));
    painter.end();
    // The number in the name and in the picture is one above the clip's index: clip 2 shows a 3.
    const std::string name = "photo " + std::to_string(k + 1) + ".jpg";
    image.save(QString::fromStdString(folder.root() + "/" + name), "JPG");
    return folder.path(name);
}

// The light bar is 28, 38 or 48 pixels wide in turn, so neighbouring marks can be told apart in
// the screenshot.
std::u16string MakeTransitionThumbnail(const TempFolder& folder, int k)
{
    QImage image(56, 56, QImage::Format_RGB32);
    image.fill(QColor(40, 50, 70));
    QPainter painter(&image);
    painter.fillRect(0, 0, 28 + (k % 3) * 10, 56, QColor(220, 220, 230));
    painter.end();
    const std::string name = "transition " + std::to_string(k) + ".png";
    image.save(QString::fromStdString(folder.root() + "/" + name));
    return folder.path(name);
}

// Paints until every picture the painting asked for is decoded and shown.
void ShowAll(HWND view)
{
    // A paint can ask for pictures that were not wanted before, so one round may not be enough:
    // paint, wait for the decoding, paint the results, and start again if that last paint asked
    // for more.
    do {
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
        while (VistrandPendingPictureCount() > 0) {
            // The messages have to be handled while waiting, since this is the GUI thread and
            // nobody else empties its queue.
            testkit::Pump();
            std::this_thread::yield();
        }
        testkit::Pump();
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
    } while (VistrandPendingPictureCount() > 0);
    testkit::Pump();
}

// x goes in the low word and y in the high word, as mouse messages carry them. The WORD casts keep
// a negative x from spilling into y.
LPARAM At(int x, int y)
{
    return LPARAM(DWORD(WORD(x)) | DWORD(WORD(y)) << 16);
}

TEST(StoryboardScreenshots, StoryboardTimelineAndADrag)
{
    testkit::EnsureGuiApplication();
    QDir().mkpath(QStringLiteral(TOVARI_SCREENSHOT_DIR "/storyboard"));
    TempFolder folder;
    ScriptedWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    // The fixed pixel positions tested below, such as y = 272 for the scroll bar, hold for a
    // window of this size at the screen's origin.
    options.rect = {0, 0, 1000, 280};
    ScriptedWindow host(options);
    CreateStoryBoardView(host.hwnd(), 0, 0, 1000, 280);
    const HWND view = VistrandViewWindow();
    ASSERT_NE(view, nullptr);

    const char16_t* names[] = {u"Harbour at dawn", u"Market",       u"Old town walls",
                               u"Lighthouse",      u"Picnic",       u"The long road home through the hills",
                               u"Ferry",           u"Sunset",       u"Family",
                               u"Boats",           u"Missing file", u"Evening"};
    for (int k = 0; k < 12; ++k) {
        VistrandClipRec record{};
        // Clip 10 gets a path at which no file is ever made, so the screenshot also shows what the
        // view draws for a missing picture.
        const std::u16string picture = k == 10 ? folder.path("gone.jpg") : MakePicture(folder, k);
        std::copy(picture.begin(), picture.end(), record.Path);
        std::u16string name = names[k];
        std::copy(name.begin(), name.end(), record.Name);
        // The clips last 3, 4, 5 and 6 seconds in turn, 54 seconds in all, so the timeline has
        // cells of different widths.
        record.ImageDuration = (3 + k % 4) * kSecond;
        record.TransitionDuration = 2 * kSecond;
        const int index = AddVideoClip(&record);
        UpdateVideoTransition(index, k + 1, MakeTransitionThumbnail(folder, k).c_str());
        // Clips 1, 4, 7 and 10 get a motion mark. Their own index serves as the identifier, which
        // works because none of them is 0, the value that removes the mark.
        if (k % 3 == 1)
            SetVideoClipMotionID(index, k);
    }
    SetVideoClipMusic(1, 5 * kSecond);
    // Selects clip 2, whose frame is tested below. It already lies on the first screen, so the
    // strip stays at scroll position 0, which the boxes below assume.
    GotoVideoClip(2);
    ASSERT_TRUE(testkit::WaitUntilShown(host.hwnd()));
    ShowAll(view);
    testkit::ScreenGrab grab = testkit::GrabScreen("storyboard/storyboard.png");
    ASSERT_GT(grab.width, 0);
    const Box selected_picture = pictureBox(2, 0);
    // Three pixels left of the picture lies the frame, not the picture or the gap; the mask drops
    // the top byte of the screen's pixel.
    EXPECT_EQ(grab.at(selected_picture.x - 3, selected_picture.y + 20) & 0xFFFFFF, kAmber) << "the selection frame";
    // The scroll bar along the bottom: its thumb over the first half, the dark track past it.
    EXPECT_EQ(grab.at(200, 272) & 0xFFFFFF, kScrollThumb & 0xFFFFFF) << "the scroll bar's thumb";
    EXPECT_EQ(grab.at(900, 272) & 0xFFFFFF, kScrollTrack & 0xFFFFFF) << "the scroll bar's track";

    // The timeline with two music items, the second one selected.
    for (int k = 0; k < 2; ++k) {
        VistrandMusicRec music{};
        const std::u16string path = k == 0 ? u"/music/Morning song.mp3" : u"/music/Second piece.ogg";
        std::copy(path.begin(), path.end(), music.Path);
        music.Length = 20 * kSecond;
        // Item 0 plays 14 seconds from 0. Item 1 is trimmed at 2 s, so it plays 12 seconds and,
        // being unplaced, runs from 14 s to 26 s.
        music.TrimStart = k * 2 * kSecond;
        music.TrimStop = 14 * kSecond;
        music.StartTime = -1;
        AudioTrackAddMusic(&music, 0);
    }
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, At(kTimelineButton.x + 10, kTimelineButton.y + 5));
    SendMessageW(view, WM_LBUTTONUP, 0, At(kTimelineButton.x + 10, kTimelineButton.y + 5));
    RECT client{};
    GetClientRect(view, &client);
    // Measured from the client area's bottom, since the lane's place follows the client height and
    // not the window's.
    const int lane = musicLaneTop(client.bottom) + kMusicLaneHeight / 2;
    const int pps = kZoomSteps[kDefaultZoomStep];
    // 20 s lies between 14 s and 26 s, so this click selects the second item.
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, At(timeToX(20 * kSecond, pps, 0), lane));
    SendMessageW(view, WM_LBUTTONUP, 0, At(timeToX(20 * kSecond, pps, 0), lane));
    ASSERT_EQ(GetStoryBoardViewMode(), FALSE);
    ShowAll(view);
    testkit::GrabScreen("storyboard/timeline.png");

    // Back in storyboard mode, clip 2 dragged towards the gap before clip 5, not yet dropped.
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, At(kStoryboardButton.x + 10, kStoryboardButton.y + 5));
    SendMessageW(view, WM_LBUTTONUP, 0, At(kStoryboardButton.x + 10, kStoryboardButton.y + 5));
    const Box from = pictureBox(2, 0);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, At(from.x + 30, from.y + 30));
    // A first move of 20 pixels gets the drag going, and the second carries it to its target.
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, At(from.x + 50, from.y + 30));
    // Ten pixels beside the gap: the mark has to jump to the gap itself, which is where the test
    // below looks for it.
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, At(storyboardGapX(5, 0) + 10, from.y + 40));
    ShowAll(view);
    grab = testkit::GrabScreen("storyboard/drag.png");
    EXPECT_EQ(grab.at(storyboardGapX(5, 0), kStripTop + 50) & 0xFFFFFF, kAmber) << "the insertion mark";
    // Lets go of the button before the view is destroyed, so the test does not end in the middle
    // of a drag.
    SendMessageW(view, WM_LBUTTONUP, 0, At(storyboardGapX(5, 0) + 10, from.y + 40));
    DestroyStoryBoardView();
}

} // namespace
