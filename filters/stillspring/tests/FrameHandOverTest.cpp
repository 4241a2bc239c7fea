// The hand-over of composed frames between the frame source's video thread and its delivery thread.
#include <filters/stillspring/FrameHandOver.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Delivered {
    DWORD colour; // the picture's first pixel, 0 for none
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    INT width; // the picture's, 0 for none
};

// Records what it is handed, answering `refusal` from the `refuse_at`th frame on.
struct Recorder {
    std::mutex lock;
    std::vector<Delivered> frames;
    std::set<const CBitMapEx*> pictures;
    size_t refuse_at = SIZE_MAX;
    HRESULT refusal = S_OK;

    HRESULT operator()(CBitMapEx* picture, REFERENCE_TIME start, REFERENCE_TIME stop)
    {
        std::lock_guard guard(lock);
        if (frames.size() >= refuse_at)
            return refusal;
        DWORD colour = 0;
        INT width = 0;
        if (picture) {
            std::memcpy(&colour, picture->Bits(), 4);
            width = picture->Width();
            pictures.insert(picture);
        }
        frames.push_back({colour, start, stop, width});
        return S_OK;
    }
};

class HandOver : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_frame.Instance(16, 8, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok); }

    HRESULT queueColour(DWORD colour, REFERENCE_TIME n)
    {
        m_frame.ClearImage(0xFF000000u | colour);
        return m_hand_over.Queue(&m_frame, n * 10, n * 10 + 10);
    }

    CBitMapEx m_frame;
    Recorder m_recorder;
    FrameHandOver m_hand_over{[this](CBitMapEx* picture, REFERENCE_TIME start, REFERENCE_TIME stop) {
                                  return m_recorder(picture, start, stop);
                              },
                              2};
};

} // namespace

// Frames come out in order with their times, each picture as it was when queued (the composer draws the next
// frame into the same bitmap at once), frames without a picture as none, and no more pictures than the depth.
TEST_F(HandOver, DeliversCopiesInOrderOverAFewReusedPictures)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        m_recorder.frames.clear();
        m_hand_over.Start();
        for (DWORD n = 0; n < 40; ++n) {
            if (n % 5 == 4)
                ASSERT_EQ(m_hand_over.Queue(nullptr, n * 10, n * 10 + 10), S_OK);
            else
                ASSERT_EQ(queueColour(n + 1, n), S_OK);
        }
        ASSERT_EQ(m_hand_over.Finish(), S_OK);

        ASSERT_EQ(m_recorder.frames.size(), 40u);
        for (DWORD n = 0; n < 40; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(m_recorder.frames[n].colour, n % 5 == 4 ? 0u : 0xFF000000u | (n + 1));
            EXPECT_EQ(m_recorder.frames[n].start, REFERENCE_TIME(n) * 10);
            EXPECT_EQ(m_recorder.frames[n].stop, REFERENCE_TIME(n) * 10 + 10);
        }
        EXPECT_LE(m_recorder.pictures.size(), 2u);
    }
}

// An exchanged frame arrives as it was drawn, and the composer's bitmap comes back with other pixels of the same
// size and format to draw the next frame on, drawing as it was set up to for the run: the pixels circulate among
// the bitmap and the hand-over's pictures and none is lost or shared. A bitmap drawing on a caller's pixels keeps
// them and is copied.
TEST_F(HandOver, ExchangedFramesArriveAsDrawnAndTheBitmapGetsOtherPixels)
{
    std::vector<DWORD> caller_pixels(16 * 8);
    CBitMapEx on_caller_pixels;
    ASSERT_EQ(on_caller_pixels.Instance(16, 8, Gdiplus::PixelFormat32bppRGB, 0,
                                        reinterpret_cast<BYTE*>(caller_pixels.data())),
              Gdiplus::Ok);
    for (CBitMapEx* frame : {&m_frame, &on_caller_pixels}) {
        const bool own = frame == &m_frame;
        SCOPED_TRACE(own ? "own pixels" : "a caller's pixels");
        m_recorder.frames.clear();
        m_hand_over.Start();
        std::set<const BYTE*> pixels;
        ASSERT_EQ(frame->GetGraphics()->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor), Gdiplus::Ok);
        ASSERT_EQ(frame->GetGraphics()->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality), Gdiplus::Ok);
        for (DWORD n = 0; n < 30; ++n) {
            const BYTE* before = frame->Bits();
            pixels.insert(before);
            frame->ClearImage(0xFF000000u | (n + 1));
            if (n % 7 == 6)
                ASSERT_EQ(m_hand_over.Exchange(nullptr, n * 10, n * 10 + 10), S_OK);
            else
                ASSERT_EQ(m_hand_over.Exchange(frame, n * 10, n * 10 + 10), S_OK);
            ASSERT_NE(frame->Bits(), nullptr);
            EXPECT_EQ(frame->Width(), 16);
            EXPECT_EQ(frame->Height(), 8);
            EXPECT_EQ(frame->Format(), Gdiplus::PixelFormat32bppRGB);
            EXPECT_EQ(frame->Bits() != before, own && n % 7 != 6) << n;
            ASSERT_NE(frame->GetGraphics(), nullptr);
            EXPECT_EQ(frame->GetGraphics()->GetInterpolationMode(), Gdiplus::InterpolationModeNearestNeighbor) << n;
            EXPECT_EQ(frame->GetGraphics()->GetSmoothingMode(), Gdiplus::SmoothingModeHighQuality) << n;
        }
        ASSERT_EQ(m_hand_over.Finish(), S_OK);

        ASSERT_EQ(m_recorder.frames.size(), 30u);
        for (DWORD n = 0; n < 30; ++n)
            EXPECT_EQ(m_recorder.frames[n].colour, n % 7 == 6 ? 0u : 0xFF000000u | (n + 1)) << n;
        // The bitmap's own pixels and the two pictures' at most.
        EXPECT_LE(pixels.size(), own ? 3u : 1u);
    }
    EXPECT_EQ(on_caller_pixels.Bits(), reinterpret_cast<BYTE*>(caller_pixels.data()));
}

// The composer's bitmap may hold a frame of either of two sizes (a disc's frame composed on square pixels, or drawn
// straight at the encoder's size), trading with pixels of the other size it keeps aside: every frame arrives as drawn
// and at its size, each size's pixels come back to the bitmap at that size, and no pixels are lost or shared.
TEST_F(HandOver, FramesOfTwoSizesInTurnArriveAsDrawnAtTheirSizes)
{
    CBitMapEx aside;
    ASSERT_EQ(aside.Instance(24, 8, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    m_hand_over.Start();
    std::vector<INT> widths;
    for (DWORD n = 0; n < 40; ++n) {
        // Runs of one, two and three frames of a size.
        const INT width = (n % 6 == 0 || n % 6 == 3 || n % 6 == 4) ? 24 : 16;
        if (m_frame.Width() != width)
            m_frame.TradePixels(aside);
        ASSERT_EQ(m_frame.Width(), width) << n;
        m_frame.ClearImage(0xFF000000u | (n + 1));
        widths.push_back(width);
        ASSERT_EQ(m_hand_over.Exchange(&m_frame, n * 10, n * 10 + 10), S_OK);
        EXPECT_EQ(m_frame.Width(), width) << n;
        EXPECT_EQ(m_frame.Height(), 8) << n;
        EXPECT_NE(m_frame.Bits(), aside.Bits()) << n;
    }
    ASSERT_EQ(m_hand_over.Finish(), S_OK);

    ASSERT_EQ(m_recorder.frames.size(), 40u);
    for (DWORD n = 0; n < 40; ++n) {
        EXPECT_EQ(m_recorder.frames[n].colour, 0xFF000000u | (n + 1)) << n;
        EXPECT_EQ(m_recorder.frames[n].width, widths[n]) << n;
    }
    EXPECT_LE(m_recorder.pictures.size(), 2u);
}

// A lent picture is the deliverer's own (the encoder's bitmap, which it draws every other picture into): with one
// lent, every frame is copied into it, even one that could be traded, and no picture of the hand-over's own stands
// beside it whatever the depth, so no frame is copied there while the deliverer still reads or writes it.
TEST_F(HandOver, ALentPictureTakesEveryFrameByCopyAndStandsAlone)
{
    CBitMapEx lent;
    ASSERT_EQ(lent.Instance(16, 8, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    const BYTE* lent_pixels = lent.Bits();
    const BYTE* frame_pixels = m_frame.Bits();
    m_hand_over.Start(&lent);
    for (DWORD n = 0; n < 12; ++n) {
        m_frame.ClearImage(0xFF000000u | (n + 1));
        ASSERT_EQ(m_hand_over.Exchange(&m_frame, n * 10, n * 10 + 10), S_OK);
        EXPECT_EQ(m_frame.Bits(), frame_pixels) << n;
    }
    ASSERT_EQ(m_hand_over.Finish(), S_OK);

    EXPECT_EQ(lent.Bits(), lent_pixels);
    EXPECT_EQ(m_recorder.pictures, (std::set<const CBitMapEx*>{&lent}));
    ASSERT_EQ(m_recorder.frames.size(), 12u);
    for (DWORD n = 0; n < 12; ++n)
        EXPECT_EQ(m_recorder.frames[n].colour, 0xFF000000u | (n + 1)) << n;
}

// After a refusal nothing more is delivered; the composer hears it from its next frame or from the end.
TEST_F(HandOver, RefusalStopsDeliveryAndReachesTheComposer)
{
    m_recorder.refuse_at = 3;
    m_recorder.refusal = E_FAIL;
    m_hand_over.Start();
    HRESULT queued = S_OK;
    DWORD n = 0;
    for (; n < 1000 && queued == S_OK; ++n)
        queued = queueColour(n + 1, n);
    EXPECT_EQ(queued, E_FAIL);
    // Frames 0 to 3 delivered or refused, 4 queued, 5 waiting for a picture when the refusal came.
    EXPECT_LE(n, 6u);
    EXPECT_EQ(m_hand_over.Failure(), E_FAIL);
    EXPECT_EQ(m_hand_over.Finish(), E_FAIL);
    EXPECT_EQ(m_recorder.frames.size(), 3u);

    // A new run starts clean.
    m_recorder.refuse_at = SIZE_MAX;
    m_recorder.frames.clear();
    m_hand_over.Start();
    EXPECT_EQ(queueColour(7, 0), S_OK);
    EXPECT_EQ(m_hand_over.Finish(), S_OK);
    ASSERT_EQ(m_recorder.frames.size(), 1u);
    EXPECT_EQ(m_recorder.frames[0].colour, 0xFF000007u);
}

// A stop waits for the frame being delivered, drops the queued ones and tells the delivery it is stopping.
TEST_F(HandOver, StopDropsTheQueueAfterTheFrameInDelivery)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool saw_stopping = false;
    int delivered = 0;
    FrameHandOver hand_over(
        [&](CBitMapEx*, REFERENCE_TIME, REFERENCE_TIME) {
            if (delivered++ == 0) {
                entered.set_value();
                released.wait();
                saw_stopping = hand_over.Stopping();
            }
            return S_OK;
        },
        2);
    hand_over.Start();
    ASSERT_EQ(hand_over.Queue(&m_frame, 0, 10), S_OK);
    entered.get_future().wait();
    ASSERT_EQ(hand_over.Queue(&m_frame, 10, 20), S_OK);
    ASSERT_EQ(hand_over.Queue(nullptr, 20, 30), S_OK);

    std::thread stopper([&] { hand_over.Stop(); });
    while (!hand_over.Stopping())
        std::this_thread::yield();
    release.set_value();
    stopper.join();

    EXPECT_TRUE(saw_stopping);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(hand_over.Failure(), S_OK);
    EXPECT_EQ(hand_over.Queue(&m_frame, 30, 40), E_ABORT);
}

// A repeat shows the last picture again, so that picture stays as it was until the repeat is delivered: the
// composer's next frame waits for another picture rather than being copied over it. A lent picture takes the frames
// itself and no other is made; a frame of another shape than the lent picture is refused.
TEST_F(HandOver, RepeatKeepsTheLastPictureUntilDeliveredAndALentPictureTakesTheFrames)
{
    struct Case {
        const char* name;
        bool lend;
    };
    const Case cases[] = {{"own picture", false}, {"lent picture", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx lent;
        ASSERT_EQ(lent.Instance(16, 8, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
        std::promise<void> entered;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        const CBitMapEx* last = nullptr;
        std::set<const CBitMapEx*> pictures;
        std::vector<DWORD> colours;
        FrameHandOver hand_over(
            [&](CBitMapEx* picture, REFERENCE_TIME, REFERENCE_TIME) {
                if (!picture) {
                    entered.set_value();
                    released.wait();
                } else {
                    last = picture;
                    pictures.insert(picture);
                }
                DWORD colour = 0;
                std::memcpy(&colour, last->Bits(), 4);
                colours.push_back(colour);
                return S_OK;
            },
            1);
        hand_over.Start(c.lend ? &lent : nullptr);
        m_frame.ClearImage(0xFF000002u);
        ASSERT_EQ(hand_over.Queue(&m_frame, 0, 10), S_OK);
        ASSERT_EQ(hand_over.Queue(nullptr, 10, 20), S_OK);
        entered.get_future().wait();
        // The repeat is being delivered: the next frame cannot have a picture before it is done.
        m_frame.ClearImage(0xFF000003u);
        std::future<HRESULT> next = std::async(std::launch::async, [&] { return hand_over.Queue(&m_frame, 20, 30); });
        EXPECT_EQ(next.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        release.set_value();
        EXPECT_EQ(next.get(), S_OK);
        ASSERT_EQ(hand_over.Finish(), S_OK);

        EXPECT_EQ(colours, (std::vector<DWORD>{0xFF000002u, 0xFF000002u, 0xFF000003u}));
        EXPECT_EQ(pictures.size(), 1u);
        if (c.lend) {
            EXPECT_EQ(pictures.count(&lent), 1u);
            CBitMapEx wider;
            ASSERT_EQ(wider.Instance(32, 8, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
            hand_over.Start(&lent);
            EXPECT_EQ(hand_over.Queue(&wider, 0, 10), E_INVALIDARG);
            EXPECT_EQ(hand_over.Finish(), S_OK);
        }
    }
}
