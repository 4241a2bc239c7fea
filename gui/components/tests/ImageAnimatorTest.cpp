// Image animation driven by a clock the test steps: the tick arithmetic, the frames a handler sees on the GUI
// thread, one animator per image and handler, and the thread's start and end, also from inside a handler.
#include <gui/components/GPGraphic.h>
#include <gui/components/ImageAnimator.h>

#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TThread.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Threads.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

using namespace GDIPOBJ;

namespace {

// Each tick's pause ends when the test steps (or the thread is asked to end); the idle wait ends when the
// thread is woken, or times out when the test lets the idle time pass.
class SteppedClock : public TGPAnimationClock {
public:
    void Sleep(TEvent& wake, DWORD /*milliseconds*/) override
    {
        std::unique_lock lock(m_mutex);
        ++m_sleeps;
        m_changed.notify_all();
        while (m_allowed < m_sleeps) {
            lock.unlock();
            const bool woken = wake.WaitFor(1) == wrSignaled;
            lock.lock();
            if (woken)
                return;
        }
    }
    bool Wait(TEvent& wake, DWORD milliseconds) override
    {
        std::unique_lock lock(m_mutex);
        m_waits.push_back(milliseconds);
        m_changed.notify_all();
        for (;;) {
            if (m_idlePassed) {
                m_idlePassed = false;
                return false;
            }
            lock.unlock();
            const bool woken = wake.WaitFor(1) == wrSignaled;
            lock.lock();
            if (woken)
                return true;
        }
    }

    // Waits until the thread is in its idle wait number `count`, then lets that wait time out.
    void PassIdleTime(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waits.size() >= count; });
        m_idlePassed = true;
    }
    void AwaitIdleWait(size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_waits.size() >= count; });
    }
    std::vector<DWORD> Waits()
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }

    // Lets the current pause end and waits until the thread is in the next one.
    void Step()
    {
        std::unique_lock lock(m_mutex);
        const int next = ++m_allowed + 1;
        m_changed.wait(lock, [&] { return m_sleeps >= next; });
    }
    void AwaitPause(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_sleeps >= count; });
    }
    int Sleeps()
    {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_sleeps = 0;
    int m_allowed = 0;
    std::vector<DWORD> m_waits;
    bool m_idlePassed = false;
};

void DeliverMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Runs the synchronised calls until the animator thread has ended and told the GUI thread so.
bool AwaitThreadEnd()
{
    for (int round = 0; round < 1000000 && TGPImageAnimator::ThreadRunning(); ++round) {
        CheckSynchronize();
        std::this_thread::yield();
    }
    return !TGPImageAnimator::ThreadRunning();
}

class ImageAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { SetAnimationClock(clock); }
    void TearDown() override
    {
        TGPImageAnimator::StopAll();
        SetAnimationClock(nullptr);
    }
    std::unique_ptr<TGPImage> Gif(const std::string& name, const std::vector<int>& delays)
    {
        const std::u16string file = folder.path(name);
        EXPECT_TRUE(fixtures::WriteAnimatedGif(QString::fromStdU16String(file), delays));
        return TGPImage::FromFile(file);
    }

    TempFolder folder;
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
};

} // namespace

TEST_F(ImageAnimatorTest, TicksAdvanceFramesByTheirDelays)
{
    struct Case {
        std::vector<int> delays;
        std::vector<UINT> read;
        std::vector<int> ticks_per_frame;
    };
    const Case cases[] = {{{0, 0, 0}, {10, 10, 10}, {2, 2, 2}}, {{0, 20, 50}, {10, 20, 50}, {2, 4, 10}}};
    int file = 0;
    for (const Case& c : cases) {
        const std::unique_ptr<TGPImage> image = Gif("delays" + std::to_string(file++) + ".gif", c.delays);
        TGPImageAnimator animator(image.get());
        ASSERT_TRUE(animator.Animated());
        EXPECT_EQ(animator.Delays(), c.read);
        // Around twice: the frame wraps to 0 after the last.
        for (int round = 0; round < 2; ++round) {
            for (size_t frame = 0; frame < c.ticks_per_frame.size(); ++frame) {
                for (int tick = 1; tick < c.ticks_per_frame[frame]; ++tick)
                    ASSERT_FALSE(animator.Tick());
                ASSERT_TRUE(animator.Tick());
                EXPECT_EQ(animator.Frame(), (frame + 1) % c.ticks_per_frame.size());
            }
        }
    }
    const std::unique_ptr<TGPImage> still = Gif("still.gif", {0});
    TGPImageAnimator single(still.get());
    EXPECT_FALSE(single.Animated());
    EXPECT_EQ(single.FrameCount(), 1u);
    EXPECT_FALSE(single.Tick());
    EXPECT_FALSE(TGPImageAnimator::CanAnimate(still.get()));
}

TEST_F(ImageAnimatorTest, TheHandlerSeesEachFrameOnTheGuiThread)
{
    const std::unique_ptr<TGPImage> image = Gif("moving.gif", {0, 0, 0});
    const DWORD gui_thread = GetCurrentThreadId();
    std::vector<std::pair<UINT, int>> seen; // frame, pauses so far
    int owner = 0;
    TFrameHandler handler{&owner, [&](TObject* sender) {
                              EXPECT_EQ(GetCurrentThreadId(), gui_thread);
                              seen.emplace_back(static_cast<TGPImageAnimator*>(sender)->Frame(), clock->Sleeps());
                          }};
    ASSERT_TRUE(TGPImageAnimator::Animate(image.get(), handler));
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    clock->AwaitPause(1);
    for (int step = 0; step < 6; ++step) {
        DeliverMessages();
        clock->Step();
    }
    DeliverMessages();
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, int>>{{1, 2}, {2, 4}, {0, 6}}));
    // The image shows the frame the handler was told.
    ARGB pixel = 0;
    GdipBitmapGetPixel(image->NativeImage(), 0, 0, &pixel);
    EXPECT_EQ(pixel, 0xFFFF0000u);

    TGPImageAnimator::StopAnimate(image.get(), &owner);
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());
}

TEST_F(ImageAnimatorTest, OneAnimatorPerImageAndHandlerAndNoThreadForAStillPicture)
{
    const std::unique_ptr<TGPImage> still = Gif("still.gif", {0});
    int owner = 0;
    int other = 0;
    EXPECT_EQ(TGPImageAnimator::Animate(still.get(), {&owner, [](TObject*) {}}), nullptr);
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());

    const std::unique_ptr<TGPImage> image = Gif("moving.gif", {5, 5});
    ASSERT_TRUE(TGPImageAnimator::Animate(image.get(), {&owner, [](TObject*) {}}));
    ASSERT_TRUE(TGPImageAnimator::Animate(image.get(), {&owner, [](TObject*) {}}));
    ASSERT_TRUE(TGPImageAnimator::Animate(image.get(), {&other, [](TObject*) {}}));
    // The second call replaced the first: stopping the owner's animation once leaves only the other's.
    TGPImageAnimator::StopAnimate(image.get(), &owner);
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    TGPImageAnimator::StopAnimate(image.get(), &other);
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());
    // A new animation makes a new thread.
    ASSERT_TRUE(TGPImageAnimator::Animate(image.get(), {&owner, [](TObject*) {}}));
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    TGPImageAnimator::StopAnimate(image.get());
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());
}

TEST_F(ImageAnimatorTest, AHandlerMayStopItsOwnAnimation)
{
    const std::unique_ptr<TGPImage> image = Gif("moving.gif", {0, 0});
    int owner = 0;
    int calls = 0;
    TGPImage* raw = image.get();
    ASSERT_TRUE(TGPImageAnimator::Animate(raw, {&owner, [&](TObject*) {
                                                    ++calls;
                                                    TGPImageAnimator::StopAnimate(raw, &owner);
                                                }}));
    clock->AwaitPause(1);
    clock->Step();
    DeliverMessages();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());
}

TEST_F(ImageAnimatorTest, APictureAnimatesWhileItsSwitchIsOnAndLoadsSwitchItOff)
{
    const std::u16string file = folder.path("moving.gif");
    ASSERT_TRUE(fixtures::WriteAnimatedGif(QString::fromStdU16String(file), {0, 0, 0}));
    TGIFImage picture;
    int changes = 0;
    picture.OnChange = [&changes](TObject*) { ++changes; };
    picture.LoadFromFile(file);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());

    picture.SetAnimate(true);
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    clock->AwaitPause(1);
    clock->Step();
    DeliverMessages();
    EXPECT_EQ(changes, 2); // the second frame

    // A load switches the animation off and shows the first frame.
    picture.LoadFromFile(file);
    EXPECT_FALSE(picture.Animate());
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());
    EXPECT_EQ(changes, 3);
    picture.SetAnimate(true);
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
}

TEST_F(ImageAnimatorTest, WithoutAnimatorsTheThreadEndsByItselfAfterTheIdleTime)
{
    StartIdleAnimatorThread();
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    clock->PassIdleTime(1);
    ASSERT_TRUE(AwaitThreadEnd());
    EXPECT_EQ(clock->Waits(), std::vector<DWORD>{8000});
    EXPECT_EQ(clock->Sleeps(), 0) << "no tick without an animator";

    // The next animation makes a thread of its own.
    const std::unique_ptr<TGPImage> image = Gif("moving.gif", {0, 0});
    int owner = 0;
    ASSERT_TRUE(TGPImageAnimator::Animate(image.get(), {&owner, [](TObject*) {}}));
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    clock->AwaitPause(1);
}

TEST_F(ImageAnimatorTest, AnAnimationStartedDuringTheIdleWaitWakesTheThread)
{
    const std::unique_ptr<TGPImage> image = Gif("moving.gif", {0, 0});
    StartIdleAnimatorThread();
    clock->AwaitIdleWait(1);
    int owner = 0;
    std::vector<UINT> seen;
    ASSERT_TRUE(TGPImageAnimator::Animate(
        image.get(),
        {&owner, [&seen](TObject* sender) { seen.push_back(static_cast<TGPImageAnimator*>(sender)->Frame()); }}));
    // The same thread ticks the new animator: it leaves its wait early and never waits again while animating.
    clock->AwaitPause(1);
    clock->Step();
    DeliverMessages();
    EXPECT_EQ(seen, std::vector<UINT>{1});
    EXPECT_EQ(clock->Waits().size(), 1u);
    EXPECT_TRUE(TGPImageAnimator::ThreadRunning());
    TGPImageAnimator::StopAnimate(image.get(), &owner);
    EXPECT_FALSE(TGPImageAnimator::ThreadRunning());
}
