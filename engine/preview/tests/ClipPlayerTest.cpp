// The clip edit player and the single-file player through the registered filters, the clip decoder and the
// stock renderers of the program folder, on clips ffmpeg makes for each test.
#include <engine/tests/LogCapture.h>
#include <engine/tests/PlayWindow.h>
#include <engine/tests/PreviewProject.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/effects/EffectCatalogue.h>
#include <engine/preview/ClipPlayer.h>
#include <engine/preview/SinglePlayer.h>
#include <engine/project/CurrentProject.h>
#include <engine/startup/MainWindowProc.h>
#include <platform/dshow/renderers/tests/Eventually.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Messages.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr INT64 kSecond = 10000000;
constexpr UINT kRed = 0xFFFF0000u;
constexpr UINT kBlue = 0xFF0000FFu;

bool s_playEnded = false;

int endProc(UINT message, WPARAM, LPARAM)
{
    if (message == CM_PLAY_END)
        s_playEnded = true;
    return 1;
}

// The pixel in the middle of a bitmap, alpha set.
UINT middle(const CBitMapEx* bitmap)
{
    if (!bitmap || !bitmap->Bits())
        return 0;
    UINT pixel = 0;
    std::memcpy(&pixel, bitmap->Bits() + (bitmap->Height() / 2) * bitmap->Stride() + bitmap->Width() / 2 * 4, 4);
    return pixel | 0xFF000000u;
}

bool near(UINT actual, UINT expected, int tolerance = 40)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// Pixels in which two bitmaps of the same size differ.
int differing(const CBitMapEx* a, const CBitMapEx* b)
{
    int count = 0;
    for (int y = 0; y < a->Height(); ++y) {
        for (int x = 0; x < a->Width(); ++x)
            count += std::memcmp(a->Bits() + y * a->Stride() + x * 4, b->Bits() + y * b->Stride() + x * 4, 3) != 0;
    }
    return count;
}

// A copy that outlives the player's next frame.
struct Snapshot {
    explicit Snapshot(const CBitMapEx* from)
    {
        bitmap.Instance(from->Width(), from->Height(), Gdiplus::PixelFormat32bppRGB);
        bitmap.Blt(*const_cast<CBitMapEx*>(from));
    }
    CBitMapEx bitmap;
};

class ClipPlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartPreviewWindows();
        ASSERT_TRUE(InitEffect());
        ASSERT_TRUE(InitVideoPlayer());
    }
    static void TearDownTestSuite() { UnInitEffect(); }
    void SetUp() override
    {
        s_playEnded = false;
        SetPictrelleMessageProc(endProc);
        m_playWindow = MakePlayWindow(333, 250);
        ASSERT_TRUE(IsWindow(m_playWindow));
        ASSERT_EQ(VideoPlayerSetPlayWindow(m_playWindow), 1);
    }
    void TearDown() override
    {
        EndVideoPlayer();
        SinglePlayerEnd();
        DestroyWindow(m_playWindow);
        SetPictrelleMessageProc(nullptr);
        ReleaseCurrentProject();
        FreeRec(m_disk);
    }

    // A 160 x 120 clip of 10 frames per second: one second red, one second blue; every frame a key frame, so a
    // seek decodes one frame.
    std::string makeClip()
    {
        const std::string clip = m_folder.root() + "/clip.mp4";
        CommandOutput("ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=160x120:r=10:d=1 -f lavfi -i "
                      "color=c=blue:s=160x120:r=10:d=1 -filter_complex concat=n=2:v=1:a=0 -c:v mpeg4 -q:v 2 -g 1 '" +
                      clip + "'");
        EXPECT_TRUE(std::filesystem::exists(clip)) << "ffmpeg made no clip";
        return clip;
    }

    // A 160 x 120 movie project whose one album holds `item`, 2 s long, with a white caption over `captionFrom` ..
    // `captionTo`.
    MediaRec* makeProject(INT64 captionFrom, INT64 captionTo)
    {
        m_disk = MakePreviewProject();
        SlideRec* slide = m_disk->m_Slides.m_Items[0];
        MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
        item->m_Width = 160;
        item->m_Height = 120;
        item->m_Length = 2 * kSecond;
        item->m_Texts = NewRec<TextList>();
        TextRec* text = AddItem(*item->m_Texts);
        text->m_Start = captionFrom;
        text->m_Stop = captionTo;
        CopyText(text->m_Caption, u"WWWW");
        text->m_Rect = {0.0f, 0.0f, 1.0f, 1.0f};
        CopyText(text->m_Font.m_Name, u"DejaVu Sans");
        text->m_Font.m_Size = 40;
        text->m_Font.m_Color = 0xFFFFFFFF;
        SetDisk(m_disk);
        return item;
    }

    TempFolder m_folder;
    HWND m_playWindow = nullptr;
    DiskRec* m_disk = nullptr;
};

// A clip with a brightness filter and a caption: paused it shows its first frame, a seek while paused brings the
// frame of the new position without playing, the stages of its picture show the filter and the
// caption, the frame is saved as a JPEG file, and played on it ends.
TEST_F(ClipPlayer, ClipPausesSeeksShowsItsEditsAndPlaysToTheEnd)
{
    MediaRec* item = makeProject(0, 2 * kSecond);
    const std::string clip = makeClip();
    auto* video = new VideoParameterRec{};
    CopyText(video->m_File, std::u16string(clip.begin(), clip.end()));
    video->m_Length = 2 * kSecond;
    video->m_SourceWidth = 160;
    video->m_SourceHeight = 120;
    video->m_MediaStop = 2 * kSecond;
    item->m_Type = kMediaVideo;
    item->m_Parameter = video;
    item->m_Filters = NewRec<FilterList>();
    *AddItem(*item->m_Filters) = FilterRec{1, {75, 50, 0, 0}}; // brighter by half the range

    ASSERT_EQ(BeginVideoPlayer(0, 0, 0), 1);
    RECT place{};
    ASSERT_EQ(VideoPlayerGetWindowPosition(&place), 1);
    EXPECT_EQ(place.right - place.left, 320) << "the play window's width cut to 16, at the output's aspect";
    EXPECT_EQ(place.bottom - place.top, 240);
    EXPECT_FLOAT_EQ(VideoPlayerGetTextScale(), 2.0f);

    VideoPlayerPause();
    ASSERT_TRUE(eventually([] { return near(middle(VideoPlayerGetBitmapEx(0)), kRed); }));

    // The seek waits a while (up to 100 ms) for the new frame; how long decoding takes is the machine's, so the
    // test only asks that the paused player comes to show it without being played.
    ASSERT_EQ(VideoPlayerSeekToForEdit(15 * kSecond / 10, -1), 1);
    ASSERT_TRUE(eventually([] { return near(middle(VideoPlayerGetBitmapEx(0)), kBlue); }));
    INT64 now = 0;
    ASSERT_EQ(VideoPlayerGetTime(&now), 1);
    EXPECT_EQ(now, 15 * kSecond / 10);

    // Stage 1 is the frame through the filter: each channel up by 127 (clamped).
    const UINT source = middle(VideoPlayerGetBitmapEx(0));
    const UINT filtered = middle(VideoPlayerGetBitmapEx(1));
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_EQ(int((filtered >> shift) & 0xFF), std::min(255, int((source >> shift) & 0xFF) + 127)) << shift;
    const Snapshot without(VideoPlayerGetBitmapEx(3));
    const CBitMapEx* with = VideoPlayerGetBitmapEx(4);
    ASSERT_EQ(with->Width(), 320);
    EXPECT_GT(differing(&without.bitmap, with), 200) << "the caption is drawn at stage 4 only";

    const std::string jpeg = m_folder.root() + "/frame.jpg";
    ASSERT_EQ(VideoPlayerSaveToJpegFile(std::u16string(jpeg.begin(), jpeg.end()).c_str()), 1);
    CBitMapEx saved;
    ASSERT_EQ(saved.LoadFile(std::u16string(jpeg.begin(), jpeg.end()).c_str()), Gdiplus::Ok);
    EXPECT_TRUE(near(middle(&saved), filtered)) << "the decoded frame with its filter";

    ASSERT_EQ(VideoPlayerPlay(), 1);
    MSG message;
    while (!s_playEnded && GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    EXPECT_TRUE(s_playEnded);

    // Ended, the player refuses every call, the seek for editing too.
    EndVideoPlayer();
    LogCapture log;
    EXPECT_EQ(VideoPlayerSeekToForEdit(0, 0), 0);
    EXPECT_TRUE(log.has("没有初始化，或者已经终止运行,Init:0,Stop:1"));
    EXPECT_EQ(VideoPlayerGetBitmapEx(0), nullptr);
    EXPECT_EQ(VideoPlayerPlay(), 0);
}

// A colour item plays through the bitmap source: a seek while paused reaches the frame of its position, so the
// caption of the second second shows at 1.5 s and not at 0.2 s.
TEST_F(ClipPlayer, StillItemSeeksToTheFrameOfItsPosition)
{
    MediaRec* item = makeProject(kSecond, 2 * kSecond);
    item->m_Type = kMediaColor;
    item->m_Parameter = new ColorRec{0xFF204080u, 0xFF204080u, 0, 0};
    ASSERT_EQ(BeginVideoPlayer(0, 0, 0), 1);
    VideoPlayerPause();

    const auto captionShown = [] {
        const Snapshot plain(VideoPlayerGetBitmapEx(3));
        return differing(&plain.bitmap, VideoPlayerGetBitmapEx(4)) > 200;
    };
    ASSERT_EQ(VideoPlayerSeekToForEdit(15 * kSecond / 10, 0), 1);
    EXPECT_TRUE(eventually(captionShown));
    EXPECT_TRUE(near(middle(VideoPlayerGetBitmapEx(0)), 0xFF204080u, 2));

    ASSERT_EQ(VideoPlayerSeekToForEdit(2 * kSecond / 10, 0), 1);
    EXPECT_TRUE(eventually([&] { return !captionShown(); }));
    INT64 now = 0;
    ASSERT_EQ(VideoPlayerGetTime(&now), 1);
    EXPECT_EQ(now, 2 * kSecond / 10);
}

// The single-file player counts time from its start offset and maps its volume 0 .. 100 onto hundredths of a
// decibel; closed, it refuses.
TEST_F(ClipPlayer, SinglePlayerStartOffsetAndVolume)
{
    const struct {
        int volume;
        LONG decibels;
    } table[] = {{100, 0}, {0, -10000}, {75, -2500}, {50, -5000}};
    for (const auto& row : table) {
        EXPECT_EQ(SinglePlayerVolumeToDecibels(row.volume), row.decibels);
        EXPECT_EQ(SinglePlayerVolumeFromDecibels(row.decibels), row.volume);
    }

    const std::string file = m_folder.root() + "/long.mp4";
    CommandOutput("ffmpeg -nostdin -v error -y -f lavfi -i color=c=green:s=160x120:r=10:d=10 -f lavfi -i "
                  "sine=d=10 -c:v mpeg4 -c:a aac -shortest '" +
                  file + "'");
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::u16string path(file.begin(), file.end());
    ASSERT_EQ(SinglePlayerBeginVideo(m_playWindow, path.c_str(), 5 * kSecond, 0), 1);
    INT64 now = -1;
    ASSERT_EQ(SinglePlayerGetTime(&now), 1);
    EXPECT_EQ(now, 0);
    ASSERT_EQ(SinglePlayerSeekTo(2 * kSecond), 1);
    ASSERT_EQ(SinglePlayerGetTime(&now), 1);
    EXPECT_EQ(now, 2 * kSecond) << "2 s after the start offset of 5 s";
    for (int volume : {100, 0, 75}) {
        ASSERT_EQ(SinglePlayerSetVolume(volume), 1);
        int read = -1;
        ASSERT_EQ(SinglePlayerGetVolume(&read), 1);
        EXPECT_EQ(read, volume);
    }
    ASSERT_EQ(SinglePlayerPlay(), 1);
    SinglePlayerPause();

    SinglePlayerEnd();
    LogCapture log;
    EXPECT_EQ(SinglePlayerPlay(), 0);
    EXPECT_EQ(SinglePlayerSetVolume(50), 0);
    EXPECT_TRUE(log.has("没有初始化"));

    // The sound alone: its picture stream goes nowhere.
    ASSERT_EQ(SinglePlayerBeginAudio(path.c_str(), 0, 0), 1);
    ASSERT_EQ(SinglePlayerSetVolume(40), 1);
}

} // namespace

namespace {

// The text edit window among the play window's children, or NULL.
HWND editWindowOf(HWND playWindow)
{
    HWND found = nullptr;
    EnumChildWindows(
        playWindow,
        [](HWND child, LPARAM param) -> BOOL {
            WCHAR name[16] = {};
            SendMessageW(child, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(name));
            if (std::u16string_view(name) == u"Edit Text")
                *reinterpret_cast<HWND*>(param) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the edit window last painted, as 0xAARRGGBB values.
struct Painted {
    explicit Painted(HWND window) : buffer(CopyWindowClientPixels(window)) {}
    UINT at(int x, int y) const { return buffer->pixels[size_t(y) * buffer->width + x] | 0xFF000000u; }
    int count(const RECT& area, UINT colour, int tolerance) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += near(at(x, y), colour, tolerance);
        return n;
    }
    // The smallest rectangle holding every pixel of `colour` (right and bottom exclusive); empty for none.
    RECT box(UINT colour, int tolerance) const
    {
        RECT r{buffer->width, buffer->height, 0, 0};
        for (int y = 0; y < buffer->height; ++y)
            for (int x = 0; x < buffer->width; ++x)
                if (near(at(x, y), colour, tolerance))
                    r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                         std::max<LONG>(r.bottom, y + 1)};
        return r;
    }
    std::shared_ptr<const WindowBackBuffer> buffer;
};

} // namespace

// Editing a caption: the window opens over the play window, paints the checker board, the caption's ink and a
// dotted outline round it, and a drag that starts on the caption moves it by the mouse's offset in window pixels;
// a press off the caption drags nothing; play hides the window and pause shows it; ending the edit closes it.
TEST_F(ClipPlayer, TextEditWindowPaintsAndDragsTheEditedCaption)
{
    MediaRec* item = makeProject(0, 2 * kSecond);
    // A small red picture: centred at its own size in the player, it leaves the checker board showing round it.
    // Pictures are read from the project's temporary folder.
    const std::u16string savedTemp(FieldText(g_TempPath));
    const std::string temp = m_folder.root() + "/";
    CopyText(g_TempPath, std::u16string(temp.begin(), temp.end()));
    const std::string file = temp + "tall.png";
    CBitMapEx tall;
    ASSERT_EQ(tall.Instance(60, 120, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    tall.GetGraphics()->Clear(Gdiplus::Color(kRed));
    ASSERT_EQ(tall.SaveToPngFile(std::u16string(file.begin(), file.end()).c_str()), Gdiplus::Ok);
    item->m_Type = kMediaPicture;
    CopyText(item->m_File, u"tall.png");
    item->m_Width = 60;
    TextRec* text = item->m_Texts->m_Items[0];
    text->m_Rect = {0.25f, 0.25f, 0.5f, 0.5f};
    text->m_Font.m_Size = 12;
    text->m_Font.m_Color = 0xFF000000u;
    text->m_Alignment = 1;
    text->m_LineAlignment = 1;
    ASSERT_EQ(BeginVideoPlayer(0, 0, 0), 1);
    VideoPlayerPause();
    ASSERT_EQ(VideoPlayerBeginEdit(), 1);
    CopyText(g_TempPath, savedTemp);
    const HWND edit = editWindowOf(m_playWindow);
    ASSERT_TRUE(IsWindow(edit));
    EXPECT_EQ(VideoPlayerBeginEdit(), 1) << "already editing";
    ASSERT_EQ(VideoPlayerSeekToForEdit(kSecond / 2, 0), 1);

    RECT place{};
    ASSERT_EQ(VideoPlayerGetWindowPosition(&place), 1);
    const Painted before(edit);
    ASSERT_TRUE(before.buffer);
    ASSERT_EQ(before.buffer->width, 333);
    // The checker's two colours each cover a good part of the picture (exact colours, a step of rounding).
    const int area = (place.right - place.left) * (place.bottom - place.top);
    EXPECT_GT(before.count(place, 0xFFF5F5F3u, 2), area / 8);
    EXPECT_GT(before.count(place, 0xFFD0CCC8u, 2), area / 8);
    // The 60 x 120 picture at the middle of the 320 x 240 one: rows 60 .. 179, above the caption's middle.
    EXPECT_TRUE(near(before.at((place.left + place.right) / 2, place.top + 70), kRed)) << "the picture in the middle";

    const RECT outline = before.box(kBlue, 40);
    ASSERT_LT(outline.left, outline.right) << "no outline painted";
    const int width = outline.right - outline.left;
    EXPECT_GT(width, 20);
    // Dotted: about every other pixel of the top edge is blue, and there is no blue off the edges.
    int topDots = 0;
    for (int x = outline.left; x < outline.right; ++x)
        topDots += near(before.at(x, outline.top), kBlue, 40);
    EXPECT_GT(topDots, width / 4);
    EXPECT_LT(topDots, width * 3 / 4);
    const RECT inside{outline.left + 1, outline.top + 1, outline.right - 1, outline.bottom - 1};
    EXPECT_EQ(before.count(inside, kBlue, 40), 0);
    EXPECT_GT(before.count(inside, 0xFF000000u, 60), 20) << "the caption's ink inside its outline";

    // A press off the caption drags nothing.
    SendMessageW(edit, WM_LBUTTONDOWN, 0, MAKELONG(2, 2));
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELONG(40, 40));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELONG(40, 40));
    EXPECT_FLOAT_EQ(text->m_Rect.m_X, 0.25f);
    EXPECT_FLOAT_EQ(text->m_Rect.m_Y, 0.25f);

    const int fromX = (outline.left + outline.right) / 2;
    const int fromY = (outline.top + outline.bottom) / 2;
    SendMessageW(edit, WM_LBUTTONDOWN, 0, MAKELONG(fromX, fromY));
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELONG(fromX + 20, fromY + 10));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELONG(fromX + 20, fromY + 10));
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELONG(fromX + 60, fromY + 60)); // after the release: no drag
    const float spanX = float(place.left + place.right);
    const float spanY = float(place.top + place.bottom);
    EXPECT_NEAR(text->m_Rect.m_X, (0.25f * spanX + 20) / spanX, 1e-5);
    EXPECT_NEAR(text->m_Rect.m_Y, (0.25f * spanY + 10) / spanY, 1e-5);
    const RECT moved = Painted(edit).box(kBlue, 40);
    EXPECT_NEAR(moved.left, outline.left + 20, 1);
    EXPECT_NEAR(moved.top, outline.top + 10, 1);

    // Playing hides the window; pausing shows it again with no caption chosen, so nothing is outlined.
    ASSERT_EQ(VideoPlayerPlay(), 1);
    EXPECT_FALSE(IsWindowVisible(edit));
    VideoPlayerPause();
    EXPECT_TRUE(IsWindowVisible(edit));
    const RECT none = Painted(edit).box(kBlue, 40);
    EXPECT_GE(none.left, none.right) << "no caption outlined after the pause";

    VideoPlayerEndEdit();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editWindowOf(m_playWindow), nullptr);
}
