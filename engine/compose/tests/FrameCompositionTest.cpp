// Frames of a fixture album composed through the frame callback, and the loader thread's cases.
#include <engine/compose/FrameComposition.h>

#include <engine/compose/AlbumSelection.h>
#include <engine/compose/MakerState.h>
#include <engine/compose/StraightFrames.h>
#include <engine/compose/StreamLoader.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/project/Timeline.h>
#include <engine/records/ProjectBuilder.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/gdi/DeviceContext.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/CompositionFixture.h>
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The fixture album made current and timed for output, with the drawing stand-ins of the transition and
// caption effect libraries in the catalogue (transition 1 a mask of level 128, 2 a slide to the right; emphasis
// 1 fills the caption's rectangle with magenta).
class CompositionTest : public ::testing::Test {
protected:
    CompositionTest()
    {
        EXPECT_TRUE(InitGdiPlusFunctions());
        m_folder.add(FakeLibrary("drawing", "libWipewerk.so"), "libWipewerk.so");
        m_folder.add(FakeLibrary("drawing", "libGlyphwash.so"), "libGlyphwash.so");
        InitEffect();
        m_disk = MakeFixtureAlbum(m_root.root(), kWidth, kHeight);
        SetDisk(m_disk);
    }
    ~CompositionTest() override
    {
        StopStreamThread();
        FreeWorkBitmaps();
        SetDisk(nullptr);
        FreeRec(m_disk);
        UnInitGdiPlusFunctions();
    }

    MpegRec& Body() { return m_disk->m_Slides.m_Items[0]->m_Body; }
    MediaList& Media() { return Body().m_Video.m_Media; }

    // Times the project, selects the album and prepares it as an output run does.
    void Start()
    {
        TimeDiskForOutput();
        ASSERT_EQ(SlelectMpeg(0, 0), 1);
        ASSERT_EQ(CreateVideoImages(0, nullptr), 1);
        ASSERT_EQ(PrevLoader(), 1);
    }

    // Frames first .. last in order; stops at the first result other than 0 and returns it.
    int Stream(UINT first, UINT last)
    {
        for (UINT n = first; n <= last; ++n) {
            int drawn = 0;
            if (const int result = StreamCallback(n, &drawn))
                return result;
        }
        return 0;
    }

    void RemoveMediaFrom(UINT index)
    {
        while (Media().m_Count > index)
            FreeRec(Media().m_Items[--Media().m_Count]);
    }
    void RemoveGrounds()
    {
        FreeRec(Body().m_Video.m_Grounds);
        Body().m_Video.m_Grounds = nullptr;
    }
    void RemoveFrames()
    {
        FreeRec(Body().m_Video.m_Frames);
        Body().m_Video.m_Frames = nullptr;
    }

    LogCapture m_quiet; // the engine's lines stay out of the test output
    TempFolder m_root;
    CatalogueFolder m_folder;
    DiskRec* m_disk = nullptr;
};

uint32_t TargetAt(int x, int y)
{
    return PixelAt(g_para.m_Target, x, y);
}

std::vector<uint32_t> TargetPixels()
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < g_para.m_Target.Height(); ++y) {
        for (int x = 0; x < g_para.m_Target.Width(); ++x)
            pixels.push_back(TargetAt(x, y));
    }
    return pixels;
}

// Compares m_Target with the reference picture of frame n within the stated tolerance: at least 99.5 % of the
// pixels within 3 levels per channel, none beyond 32. TOVARI_UPDATE_REFERENCES=1 rewrites the reference instead
// (deliberately only); a mismatch leaves the actual frame and a difference picture in the build tree.
void ExpectLikeReference(UINT n)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%03u.png", n);
    const fs::path reference = fs::path(TOVARI_COMPOSITION_REFERENCES) / name;
    if (const char* update = std::getenv("TOVARI_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        ASSERT_EQ(g_para.m_Target.SaveToPngFile(ToUtf16(reference.string()).c_str()), Gdiplus::Ok);
        return;
    }
    CBitMapEx expected;
    ASSERT_EQ(expected.LoadFile(ToUtf16(reference.string()).c_str()), Gdiplus::Ok) << reference;
    ASSERT_EQ(expected.Width(), g_para.m_Target.Width());
    ASSERT_EQ(expected.Height(), g_para.m_Target.Height());
    CBitMapEx difference;
    difference.Instance(expected.Width(), expected.Height(), Gdiplus::PixelFormat32bppRGB);
    int off = 0;
    int worst = 0;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            const uint32_t a = TargetAt(x, y);
            const uint32_t b = PixelAt(expected, x, y);
            int largest = 0;
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            off += largest > 3;
            worst = std::max(worst, largest);
            const uint32_t level = uint32_t(std::min(255, largest * 8));
            auto* row = reinterpret_cast<uint32_t*>(difference.Bits() + size_t(y) * size_t(difference.Stride()));
            row[x] = 0xFF000000u | level << 16 | level << 8 | level;
        }
    }
    const int allowed = expected.Width() * expected.Height() / 200;
    if (off > allowed || worst > 32) {
        const fs::path out = fs::path(TOVARI_COMPOSITION_ACTUAL);
        fs::create_directories(out);
        g_para.m_Target.SaveToPngFile(ToUtf16((out / name).string()).c_str());
        difference.SaveToPngFile(ToUtf16((out / ("diff_" + std::string(name))).string()).c_str());
        ADD_FAILURE() << "frame " << n << ": " << off << " pixels beyond 3 levels (at most " << allowed
                      << "), largest difference " << worst << "; actual and difference pictures in " << out;
    }
}

// A log sink that holds the thread that writes a line starting with `prefix` until released.
class LineGate {
public:
    explicit LineGate(std::string prefix) : m_prefix(std::move(prefix))
    {
        m_previous = SetKxLogSink([this](std::string_view line) {
            if (line.rfind(m_prefix, 0) != 0)
                return;
            std::unique_lock lock(m_mutex);
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
        });
    }
    ~LineGate()
    {
        Open();
        SetKxLogSink(m_previous);
    }
    void WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::string m_prefix;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_open = false;
    KxLogSink m_previous;
};

} // namespace

TEST_F(CompositionTest, FixtureFramesAreComposedInOrder)
{
    Start();
    ASSERT_EQ(maker.m_Video->m_TotalFrame, 100);
    const int border = FrameBorderOf(kWidth);
    // The gradient item as it is drawn on its own, to follow it through the slide that brings it in.
    CBitMapEx gradient;
    ASSERT_EQ(gradient.Instance(kWidth, kHeight, Gdiplus::PixelFormat32bppARGB), Gdiplus::Ok);
    ASSERT_EQ(DrawColorRec(static_cast<ColorRec*>(Media().m_Items[2]->m_Parameter), &gradient, kMediaGradient2), 0);
    std::vector<uint32_t> previous;
    for (UINT n = 0; n <= 101; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        int drawn = 0;
        ASSERT_EQ(StreamCallback(n, &drawn), 0);
        // A still picture is drawn on its first three frames and then repeated until something changes.
        const bool still = (n >= 16 && n <= 19) || (n >= 32 && n <= 49) || (n >= 62 && n <= 79) || n == 101;
        EXPECT_EQ(drawn, still ? 0 : 1);
        if (still) {
            EXPECT_EQ(TargetPixels(), previous);
            continue;
        }
        previous = TargetPixels();
        switch (n) {
        case 5:
            // The emphasised caption fills its rectangle over the frame picture's border.
            EXPECT_EQ(TargetAt(2, 2), 0xFFFF00FFu);
            EXPECT_EQ(TargetAt(2, 60), kFixtureFrameBorder);
            EXPECT_EQ(TargetAt(60, 40), kFixtureRed);
            break;
        case 25:
            // Halfway through a 1 s mask transition at level 128: the incoming picture over the outgoing one.
            EXPECT_TRUE(NearColor(TargetAt(60, 40), Over(kFixtureQuadrants[0], 127, kFixtureRed), 2));
            EXPECT_TRUE(NearColor(TargetAt(100, 40), Over(kFixtureQuadrants[1], 127, kFixtureRed), 2));
            EXPECT_EQ(TargetAt(kWidth - 1, 60), kFixtureFrameBorder);
            break;
        case 55:
            // Halfway through the 1 s slide: the still picture on the left half, the incoming gradient moved
            // right by half the frame on the right half.
            EXPECT_EQ(TargetAt(40, 40), kFixtureQuadrants[0]);
            EXPECT_EQ(TargetAt(20, 100), kFixtureQuadrants[2]);
            EXPECT_EQ(TargetAt(79, 40), kFixtureQuadrants[0]);
            for (const int x : {81, 100, 130, 150}) {
                SCOPED_TRACE(x);
                EXPECT_TRUE(NearColor(TargetAt(x, 40), PixelAt(gradient, x - kWidth / 2, 40), 2));
            }
            break;
        case 61: {
            // The plain caption's ink stays inside its rectangle; the frame picture lies over the gradient.
            const Box ink = BoundingBox(g_para.m_Target, kFixtureCaptionInk);
            EXPECT_GT(ink.right, ink.left);
            EXPECT_GE(ink.left, 40);
            EXPECT_LE(ink.right, 120);
            EXPECT_GE(ink.top, 72);
            EXPECT_LE(ink.bottom, 102);
            EXPECT_EQ(TargetAt(border - 1, 60), kFixtureFrameBorder);
            EXPECT_NE(TargetAt(border, 60), kFixtureFrameBorder);
            break;
        }
        case 85:
            // The half-size moving picture leaves the picture background (from frame 30) visible around it.
            EXPECT_EQ(TargetAt(20, 40), 0xFF204040u);
            EXPECT_EQ(TargetAt(20, 100), 0xFF402040u);
            break;
        default:
            break;
        }
        if (n == 0 || n == 5 || n == 15 || n == 25 || n == 100)
            ExpectLikeReference(n);
    }
}

// In a run whose encoder takes another size, the frames that show photos alone come at the encoder's size: a photo's
// own frames, and the frames of a fade between two (the fixture's transition 1 is one mask level over the whole
// frame), each photo drawn straight and the two blended at that size. Every other frame comes at the work frame's:
// the frames a photo's caption shows on, which keep their caption, and those of a transition whose mask is no single
// level (the slide, transition 2).
TEST_F(CompositionTest, FramesOfPhotosAloneComeAtTheEncodersSizeAndTheOthersAtTheFrames)
{
    constexpr int kEncoderWidth = 136;
    SetDisk(nullptr);
    FreeRec(m_disk);
    m_disk = MakePhotoAlbum(m_root.root(), 3, kWidth, kHeight);
    SetDisk(m_disk);
    const MediaRec& first = *Media().m_Items[0];
    MediaRec& moving = *Media().m_Items[1];
    ASSERT_NE(moving.m_Motion, 0);
    AddCaption(moving.m_Texts, u"Caption", {0.1f, 0.7f, 0.8f, 0.2f}, 12.0f, kFixtureCaptionInk, kSecond, 2 * kSecond);
    SetTransition(moving, 2, kSecond);
    // A movie's smooth draws, as the output run's projects set them.
    const int interpolation = g_interpolationMode;
    g_interpolationMode = Gdiplus::InterpolationModeBilinear;
    Start();
    SetStraightFrameSize(kEncoderWidth, kHeight);
    const MediaRec& next = *Media().m_Items[2];
    const TextRec& caption = *moving.m_Texts->m_Items[0];
    ASSERT_LT(INT64(moving.m_StartFrame) + caption.m_StopFrame, next.m_StartFrame);
    const INT64 fade_middle = (INT64(moving.m_StartFrame) + first.m_StopFrame) / 2;
    int straight = 0;
    int captioned = 0;
    int faded = 0;
    for (UINT n = 0; INT64(n) < next.m_StartFrame + 5; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        int drawn = 0;
        ASSERT_EQ(StreamCallback(n, &drawn), 0);
        if (!drawn)
            continue;
        // The first photo alone (drawn on its first frames, then repeated), the fade, the moving photo, the slide.
        const INT64 k = INT64(n) - moving.m_StartFrame;
        const bool fading = k >= 0 && INT64(n) <= first.m_StopFrame;
        const bool sliding = INT64(n) >= next.m_StartFrame;
        const bool caption_shows = k >= caption.m_StartFrame && k <= caption.m_StopFrame;
        const bool at_encoder_size = !sliding && !caption_shows;
        EXPECT_EQ(g_para.m_Target.Width(), at_encoder_size ? kEncoderWidth : kWidth);
        EXPECT_EQ(g_para.m_Target.Height(), kHeight);
        straight += at_encoder_size;
        faded += fading;
        if (!fading && !sliding && caption_shows) {
            ++captioned;
            EXPECT_GT(BoundingBox(g_para.m_Target, kFixtureCaptionInk).right, 0);
        }
        if (INT64(n) != fade_middle)
            continue;
        // Halfway through the fade each pixel is halfway between the two photos, each as drawn straight alone.
        CBitMapEx outgoing;
        CBitMapEx incoming;
        ASSERT_EQ(outgoing.InstanceEx(kEncoderWidth, kHeight), Gdiplus::Ok);
        ASSERT_EQ(incoming.InstanceEx(kEncoderWidth, kHeight), Gdiplus::Ok);
        ASSERT_EQ(DrawMotionFrameOnto(UINT(INT64(n) - first.m_StartFrame), MotionById(first.m_Motion), kWidth, kHeight,
                                      outgoing, g_para.m_SourceA, UINT(first.m_StopFrame - first.m_StartFrame), false),
                  S_OK);
        ASSERT_EQ(DrawMotionFrameOnto(UINT(k), MotionById(moving.m_Motion), kWidth, kHeight, incoming, g_para.m_SourceB,
                                      UINT(moving.m_StopFrame - moving.m_StartFrame), false),
                  S_OK);
        int largest = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kEncoderWidth; ++x) {
                const uint32_t a = PixelAt(outgoing, x, y);
                const uint32_t b = PixelAt(incoming, x, y);
                const uint32_t f = PixelAt(g_para.m_Target, x, y);
                for (int shift = 0; shift < 24; shift += 8) {
                    const int mean = (int((a >> shift) & 0xFF) + int((b >> shift) & 0xFF)) / 2;
                    largest = std::max(largest, std::abs(int((f >> shift) & 0xFF) - mean));
                }
            }
        }
        EXPECT_LE(largest, 2);
    }
    g_interpolationMode = interpolation;
    EXPECT_GT(straight, 10);
    EXPECT_GT(captioned, 10);
    EXPECT_GT(faded, 10);
}

TEST_F(CompositionTest, EachTransitionIsPreparedOnTheFrameBeforeItsFirst)
{
    // The stand-in library notes the calls; the album's two transitions (rows 1 and 2) start at frames 20 and 50.
    const HMODULE module = LoadLibraryW(u"Wipewerk.dll");
    ASSERT_NE(module, nullptr);
    const auto prepared = reinterpret_cast<const char* (*)()>(GetProcAddress(module, "FakeWipewerkPrepared"));
    ASSERT_NE(prepared, nullptr);
    const std::string before = prepared();
    Start();
    ASSERT_EQ(Stream(0, 18), 0);
    EXPECT_EQ(prepared(), before);
    ASSERT_EQ(Stream(19, 19), 0);
    EXPECT_EQ(prepared(), before + "1@160x120;");
    ASSERT_EQ(Stream(20, 100), 0);
    EXPECT_EQ(prepared(), before + "1@160x120;2@160x120;");
    FreeLibrary(module);
}

TEST_F(CompositionTest, ThreeItemsNeedNoLoaderThread)
{
    RemoveMediaFrom(3);
    RemoveGrounds();
    RemoveFrames();
    Start();
    EXPECT_EQ(maker.m_hThread, nullptr);
    EXPECT_EQ(g_para.m_SourceA.Width(), kWidth);
    EXPECT_EQ(g_para.m_SourceB.Width(), kWidth);
    EXPECT_EQ(Stream(0, 80), 0);
    EXPECT_EQ(maker.m_CurrentMedia, Media().m_Items[2]);
}

TEST_F(CompositionTest, FourItemsStartTheLoaderForTheFourth)
{
    RemoveGrounds();
    RemoveFrames();
    Start();
    EXPECT_NE(maker.m_hThread, nullptr);
    EXPECT_EQ(g_para.m_ReadySource.Bits(), nullptr); // the gradient item has no picture to prepare
    EXPECT_EQ(Stream(0, 61), 0);
    // Items 0 and 1 have been shown; the fourth came in as the transit item, prepared by the loader.
    EXPECT_EQ(maker.m_TransitMedia, Media().m_Items[3]);
    EXPECT_EQ(g_para.m_SourceB.Width(), kWidth / 2);
    EXPECT_EQ(g_para.m_SourceB.Height(), kHeight / 2);
    EXPECT_EQ(Stream(62, 100), 0);
}

// A cancel while the album's first pictures load ends the preparation before the next picture: what follows is
// neither loaded nor started.
TEST_F(CompositionTest, ACancelEndsThePreparationBeforeTheNextPicture)
{
    RemoveGrounds();
    RemoveFrames();
    TimeDiskForOutput();
    ASSERT_EQ(SlelectMpeg(0, 0), 1);
    // How many times the preparation may ask before it is told the run is cancelled: it asks before the
    // background, the current, transit and ready items and before the loader starts.
    static int s_answersBeforeTheCancel = 0;
    const auto cancelled = [] { return s_answersBeforeTheCancel-- <= 0; };
    const struct {
        int answers;
        bool current;
        bool transit;
    } cases[] = {{0, false, false}, {2, true, false}, {4, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        FreeWorkBitmaps();
        ASSERT_EQ(CreateVideoImages(0, nullptr), 1);
        s_answersBeforeTheCancel = c.answers;
        EXPECT_EQ(PrevLoader(cancelled), 0);
        EXPECT_EQ(g_para.m_SourceA.Bits() != nullptr, c.current);
        EXPECT_EQ(g_para.m_SourceB.Bits() != nullptr, c.transit);
        EXPECT_EQ(maker.m_hThread, nullptr); // the loader of the fourth item never started
    }
}

// A movie's frames, stored at another size than they are composed at (a disc's) or as composed (H.264's), may have
// their motion draws made by our own resampler. A preview's frames never do.
TEST_F(CompositionTest, MovieFramesAreMarkedForOurOwnMotionDraws)
{
    TimeDiskForOutput();
    ASSERT_EQ(SlelectMpeg(0, 0), 1);
    struct Case {
        const char* name;
        int stored_width, stored_height;
        bool preview;
        bool movie;
    };
    const Case cases[] = {
        {"stored as composed", kWidth, kHeight, false, true},
        {"narrower", kWidth - 20, kHeight, false, true},
        {"taller", kWidth, kHeight + 2, false, true},
        {"a preview", kWidth - 20, kHeight, true, false},
        {"a preview at the stored size", kWidth, kHeight, true, false},
    };
    const int stored_width = g_MpegEncWidth;
    const int stored_height = g_MpegEncHeight;
    const SIZE window{kWidth, kHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_MpegEncWidth = c.stored_width;
        g_MpegEncHeight = c.stored_height;
        FreeWorkBitmaps();
        ASSERT_EQ(CreateVideoImages(0, c.preview ? &window : nullptr), 1);
        EXPECT_EQ(g_MovieFrames, c.movie);
    }
    g_MpegEncWidth = stored_width;
    g_MpegEncHeight = stored_height;
    g_MovieFrames = false;
}

TEST_F(CompositionTest, MissingGroundPictureFailsTheStream)
{
    GroundRec& ground = *Body().m_Video.m_Grounds->m_Items[1];
    CopyText(ground.m_File, m_root.path("missing.png"));
    LogCapture log;
    Start();
    int result = 0;
    UINT n = 0;
    for (; n <= 100 && result == 0; ++n) {
        int drawn = 0;
        result = StreamCallback(n, &drawn);
    }
    EXPECT_EQ(result, E_FAIL);
    EXPECT_LE(n, 31u);
    int drawn = 0;
    EXPECT_EQ(StreamCallback(n, &drawn), E_FAIL);
    StopStreamThread();
    EXPECT_TRUE(log.has("FAILED to Load Ground File:" + m_root.root() + "/missing.png!!"));
    int failures = 0;
    for (const std::string& line : log.lines())
        failures += line.rfind("FAILED !! ", 0) == 0;
    EXPECT_EQ(failures, 1);
}

TEST_F(CompositionTest, StopDuringAWaitEndsTheStream)
{
    GroundRec& ground = *Body().m_Video.m_Grounds->m_Items[1];
    CopyText(ground.m_File, m_root.path("missing.png"));
    // The loader is held inside its failure, before it flags the error: the stream waits for a background that
    // does not come until the stop wakes it.
    LineGate gate("FAILED to Load Ground File:");
    Start();
    ASSERT_EQ(Stream(0, 29), 0);
    gate.WaitUntilHeld();
    auto streaming = std::async(std::launch::async, [] {
        int drawn = 0;
        return StreamCallback(30, &drawn);
    });
    std::thread stopper(StopStreamThread);
    EXPECT_EQ(streaming.get(), 1);
    gate.Open();
    stopper.join();
    EXPECT_EQ(maker.m_hThread, nullptr);
    EXPECT_EQ(maker.m_hReadyGround, nullptr);
}

TEST_F(CompositionTest, StopWhileComposingEndsAsStopped)
{
    // Stops from another thread while frames are being composed, around the hand-overs of frames 30 and 31
    // (the picture ground, the second item and the post for the fourth): the stream ends as stopped or
    // finished, never as a failure, and the stop does not wait on the streaming thread.
    for (const UINT stop_after : {25u, 28u, 29u, 30u, 31u}) {
        SCOPED_TRACE("stop after frame " + std::to_string(stop_after));
        Start();
        std::atomic<UINT> composed{0};
        auto streaming = std::async(std::launch::async, [&composed] {
            for (UINT n = 0; n <= 100; ++n) {
                int drawn = 0;
                if (const int result = StreamCallback(n, &drawn))
                    return result;
                composed = n;
            }
            return 0;
        });
        while (composed < stop_after && streaming.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            std::this_thread::yield();
        StopStreamThread();
        const int result = streaming.get();
        EXPECT_TRUE(result == 1 || (result == 0 && composed == 100u)) << result;
        EXPECT_EQ(maker.m_hThread, nullptr);
        int drawn = 0;
        EXPECT_EQ(StreamCallback(composed + 1, &drawn), 1);
    }
}

TEST_F(CompositionTest, AlbumWithoutGroundsRendersFrameZero)
{
    RemoveGrounds();
    Start();
    int drawn = 0;
    EXPECT_EQ(StreamCallback(0, &drawn), 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(TargetAt(60, 40), kFixtureRed);
}

TEST_F(CompositionTest, AlbumWithoutMediaFailsCleanly)
{
    RemoveMediaFrom(0);
    LogCapture log;
    Start();
    int drawn = 0;
    EXPECT_EQ(StreamCallback(0, &drawn), E_FAIL);
    EXPECT_TRUE(log.has("ERROR: the album has no media item, no frame 0 to compose"));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().rfind("FAILED(hr=0x80004005) in StreamMedia(dwFrameCount), FILE:", 0), 0u);
}

TEST_F(CompositionTest, LoaderFailureOutranksTheStop)
{
    RemoveGrounds();
    RemoveFrames();
    Start();
    maker.m_Stop = 1;
    int drawn = 0;
    EXPECT_EQ(StreamCallback(0, &drawn), 1);
    maker.m_Error = 1;
    EXPECT_EQ(StreamCallback(0, &drawn), E_FAIL);
    EXPECT_EQ(drawn, 0);
}

TEST_F(CompositionTest, CurrentFrameSavedAndDrawn)
{
    RemoveGrounds();
    RemoveFrames();
    Start();
    ASSERT_EQ(Stream(0, 25), 0);
    const std::u16string jpeg = m_root.path("frame.jpg");
    EXPECT_EQ(SaveCurrentFrame(jpeg.c_str()), 1);
    CBitMapEx saved;
    ASSERT_EQ(saved.LoadFile(jpeg.c_str()), Gdiplus::Ok);
    EXPECT_EQ(saved.Width(), kWidth);

    LogCapture log;
    EXPECT_EQ(SaveCurrentFrame(m_root.path("no/such/folder/frame.jpg").c_str()), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("FAILED on g_para.m_Target.SaveToJpegFile(lpFileName) (Status=", 0), 0u);

    std::vector<uint32_t> surface(size_t(kWidth) * kHeight * 4, 0);
    HDC hdc = CreateSurfaceDC({reinterpret_cast<BYTE*>(surface.data()), kWidth * 2, kHeight * 2, kWidth * 8});
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(DrawCurrentFrame(hdc, 0, 0, kWidth, kHeight), 1);
    EXPECT_TRUE(NearColor(surface[40 * kWidth * 2 + 60], TargetAt(60, 40), 2));
    EXPECT_EQ(surface[size_t(kHeight + 10) * kWidth * 2 + 10] & 0xFFFFFFu, 0u);
    g_para.m_Target.UnInstance();
    EXPECT_EQ(DrawCurrentFrame(hdc, 0, 0, kWidth, kHeight), 0);
    DeleteDC(hdc);
}
