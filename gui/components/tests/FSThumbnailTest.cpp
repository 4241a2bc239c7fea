// Thumbnail cells and their worker: cell sizes, a picture fitted into its cell inside the border, bad files,
// and the worker's order, idle end, restart, removal and a stop that gives up while a delivery is held.
#include <gui/components/FSClasses.h>
#include <gui/components/FSThumbnail.h>
#include <gui/components/tests/PictureFixtures.h>
// A form holds photo views and track bars side by side: both units' tsCustom must build in one file.
#include <gui/widgets/TRzTrackBar.h>

#include <platform/gdiplus/GdiplusFlat.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

using namespace Gdiplus;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The decimal is the same colour with red in the lowest byte: 15652042 is 0xEED4CA, so red is CA,
// green D4 and blue EE, which as opaque ARGB gives 0xFFCAD4EE.
constexpr uint32_t kBorder = 0xFFCAD4EEu; // 15652042

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
    }
    // Width and height must come from GetThumbSize with the same border flag, because the border
    // is part of the cell: 82 x 82 with it, 80 x 80 without.
    ThumbCellStyle style(bool border)
    {
        ThumbCellStyle result;
        result.size = ts80x60;
        const TPoint cell = GetThumbSize(ts80x60, border);
        result.width = cell.X;
        result.height = cell.Y;
        result.border = border;
        return result;
    }
    TempFolder folder;
};

TEST(ThreadedQueue, FirstInFirstOutWithRemoval)
{
    TThreadedQueue<int> queue;
    // The 7 stands twice to show that Remove takes all matches, not just the first: four values
    // leave 4 and 9, still in their order.
    for (int value : {4, 7, 9, 7})
        queue.Push(value);
    EXPECT_EQ(queue.Count(), 4);
    EXPECT_TRUE(queue.Contains([](int value) { return value == 9; }));
    queue.Remove([](int value) { return value == 7; });
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Pop(), 4);
    EXPECT_EQ(queue.Pop(), 9);
    queue.Push(1);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ThumbSize, CellsAreSquare)
{
    struct Case {
        TThumbnailSize size;
        bool border;
        TPoint cell;
    };
    // The side of the square is the width in the size's name, and the border adds one pixel on
    // each side, so ts80x60 gives 80 or 80 + 2 = 82.
    for (const Case& c : {Case{ts40x30, false, {40, 40}}, Case{ts80x60, false, {80, 80}}, Case{ts80x60, true, {82, 82}},
                          Case{ts160x120, false, {160, 160}}, Case{ts320x240, true, {322, 322}}}) {
        SCOPED_TRACE(int(c.size));
        const TPoint cell = GetThumbSize(c.size, c.border);
        EXPECT_EQ(cell.X, c.cell.X);
        EXPECT_EQ(cell.Y, c.cell.Y);
    }
    // A custom size need not be square: the height asked for is 50, and the border makes it 52.
    EXPECT_EQ(GetThumbSize(Fsthumbnail::tsCustom, true, 100, 50).Y, 52);
}

TEST_F(Thumbnails, WidePictureFitsItsCell)
{
    // The width decides the scale: 4000 / 80 = 50, so the height becomes 1000 / 50 = 20, and the
    // other 60 rows split into 30 above and 30 below.
    const std::u16string wide = WritePicture(folder, "wide.png", 4000, 1000, kRed);
    const ThumbCell plain = BuildThumbnailCell(wide, style(false));
    ASSERT_TRUE(plain.drawn);
    EXPECT_FALSE(plain.loadFailed);
    struct Probe {
        int x;
        int y;
        uint32_t color;
    };
    // 80 x 20 from (0, 30).
    for (const Probe& p : {Probe{0, 30, kRed}, Probe{79, 49, kRed}, Probe{40, 29, kWhite}, Probe{40, 50, kWhite}}) {
        SCOPED_TRACE(p.x * 1000 + p.y);
        EXPECT_EQ(plain.at(p.x, p.y), p.color);
    }
    const ThumbCell framed = BuildThumbnailCell(wide, style(true));
    ASSERT_EQ(framed.width, 82);
    // The border moves the picture by one pixel each way, to columns 1 to 80 and rows 31 to 50.
    // Row 30 is thus the last white one above it.
    for (const Probe& p : {Probe{0, 0, kBorder}, Probe{81, 40, kBorder}, Probe{40, 81, kBorder}, Probe{1, 31, kRed},
                           Probe{80, 50, kRed}, Probe{40, 30, kWhite}}) {
        SCOPED_TRACE(p.x * 1000 + p.y);
        EXPECT_EQ(framed.at(p.x, p.y), p.color);
    }
}

// A caller gets a full cell even when the load fails: border and white background are there,
// loadFailed is set and drawn is not.
TEST_F(Thumbnails, BadFilesGiveTheBackgroundAndAFailure)
{
    std::filesystem::create_directory(folder.root() + "/a.jpg");
    struct Case {
        const char* name;
        std::u16string path;
        bool failed;
        bool drawn;
    };
    const Case cases[] = {
        {"missing", folder.path("gone.png"), true, false},
        {"empty file", folder.write("empty.png", ""), true, false},
        {"corrupt JPEG", folder.write("bad.jpg", std::string("\xFF\xD8\xFF\xE0 not a picture", 20)), true, false},
        {"folder named a.jpg", folder.path("a.jpg"), true, false},
        {"newline in the name", WritePicture(folder, "line\nbreak.png", 30, 30, kRed), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThumbCell cell = BuildThumbnailCell(c.path, style(true));
        EXPECT_EQ(cell.loadFailed, c.failed);
        EXPECT_EQ(cell.drawn, c.drawn);
        EXPECT_EQ(cell.at(0, 0), kBorder);
        EXPECT_EQ(cell.at(41, 41), c.drawn ? kRed : kWhite);
    }
}

// Collects the worker's results; a gate may hold a delivery until the test opens it.
struct Sink {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<uintptr_t, ThumbCell> results;
    std::vector<uintptr_t> order;
    bool holdFirst = false;
    bool holding = false;
    bool open = false;

    // Runs on the worker's thread. While the gate is shut the result is not yet in order, so a
    // held delivery does not count in waitFor.
    void take(ThumbResult&& result)
    {
        std::unique_lock lock(mutex);
        if (holdFirst && order.empty()) {
            holding = true;
            changed.notify_all();
            // The wait gives up the mutex, without which release could not set open. The predicate
            // also lets it pass at once if open was set earlier.
            changed.wait(lock, [&] { return open; });
        }
        order.push_back(result.key);
        results[result.key] = std::move(result.cell);
        changed.notify_all();
    }
    void waitFor(size_t count)
    {
        std::unique_lock lock(mutex);
        // At least count, because more results may arrive before this thread wakes. There is no
        // time limit, so a lost delivery hangs the test.
        changed.wait(lock, [&] { return order.size() >= count; });
    }
    void waitHolding()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST_F(Thumbnails, WorkerBuildsInOrderAndEndsWhenIdle)
{
    const std::u16string picture = WritePicture(folder, "p.png", 64, 48, kRed);
    Sink sink;
    // The lambda refers to sink, so sink is declared first and destroyed after the worker.
    TThumbThread worker([&](ThumbResult&& result) { sink.take(std::move(result)); },
                        TThumbThread::Timing{std::chrono::milliseconds(0), std::chrono::milliseconds(15000)});
    // Key 1 names a missing file: a failed load is delivered like the others and keeps its place
    // in the order.
    for (uintptr_t key : {1, 2, 3, 4})
        worker.Add(ThumbRequest{key, key == 1 ? folder.path("missing.png") : picture, style(true)});
    sink.waitFor(4);
    EXPECT_EQ(sink.order, (std::vector<uintptr_t>{1, 2, 3, 4}));
    EXPECT_TRUE(sink.results[1].loadFailed);
    EXPECT_TRUE(sink.results[3].drawn);
    // The fourth result is stored inside the delivery callback, so the thread may still be running
    // when waitFor returns. Running is therefore asked only after the idle end.
    worker.WaitForIdleEnd();
    EXPECT_FALSE(worker.Running()) << "no request: the thread ended";
    EXPECT_EQ(worker.ThreadsStarted(), 1);
    worker.Add(ThumbRequest{5, picture, style(true)});
    sink.waitFor(5);
    EXPECT_EQ(worker.ThreadsStarted(), 2) << "the next request started a new one";
}

TEST_F(Thumbnails, RemovedRequestsAreNeverBuilt)
{
    const std::u16string picture = WritePicture(folder, "p.png", 64, 48, kRed);
    Sink sink;
    sink.holdFirst = true;
    TThumbThread worker([&](ThumbResult&& result) { sink.take(std::move(result)); });
    for (uintptr_t key : {1, 2, 3})
        worker.Add(ThumbRequest{key, picture, style(true)});
    // Request 1 is now out of the queue and stuck in delivery, so 2 is still waiting when it is
    // removed. Without this step the worker might already have built it.
    sink.waitHolding();
    worker.Remove(2);
    sink.release();
    sink.waitFor(2);
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(sink.order, (std::vector<uintptr_t>{1, 3}));
}

TEST_F(Thumbnails, StopGivesUpOnAHeldWorkerWhichEndsAlone)
{
    const std::u16string picture = WritePicture(folder, "p.png", 64, 48, kRed);
    // Shared, because the held thread outlives the worker object and still uses the sink: the
    // callback's copy keeps it alive, and watch shows when the last owner is gone.
    auto sink = std::make_shared<Sink>();
    sink->holdFirst = true;
    std::weak_ptr<Sink> watch = sink;
    {
        TThumbThread worker([sink](ThumbResult&& result) { sink->take(std::move(result)); },
                            TThumbThread::Timing{std::chrono::milliseconds(20000), std::chrono::milliseconds(30)});
        worker.Add(ThumbRequest{1, picture, style(true)});
        worker.Add(ThumbRequest{2, picture, style(true)});
        sink->waitHolding();
        EXPECT_FALSE(worker.Stop()) << "the delivery outlasted the wait";
    }
    // The worker object is gone; the held worker goes on with its own working set and builds nothing more.
    Sink* held = sink.get();
    // After the reset only the callback's side owns the sink, so the raw pointer relies on the
    // thread still being held.
    sink.reset();
    held->release();
    // The sink expires once the thread has let go of its callback; if it did not, this loop would
    // not end.
    while (!watch.expired())
        std::this_thread::yield();
}

TEST_F(Thumbnails, StressAddRemoveClearWhileBuilding)
{
    const std::u16string picture = WritePicture(folder, "p.png", 200, 150, kRed);
    std::atomic<int> delivered{0};
    TThumbThread worker([&](ThumbResult&&) { ++delivered; },
                        TThumbThread::Timing{std::chrono::milliseconds(1), std::chrono::milliseconds(15000)});
    for (int round = 0; round < 200; ++round) {
        const uintptr_t key = uintptr_t(round % 17 + 1);
        // Cell sizes change under the worker as a size change would make them.
        ThumbCellStyle cell = style(round % 2 == 0);
        if (round % 5 == 0) {
            cell.size = ts40x30;
            cell.width = cell.height = 42;
        }
        worker.Add(ThumbRequest{key, picture, cell});
        if (round % 3 == 0)
            worker.Remove(uintptr_t(round % 17 + 1));
        if (round % 50 == 49)
            worker.Clear();
    }
    EXPECT_TRUE(worker.Stop());
    const int after_stop = delivered.load();
    worker.Add(ThumbRequest{99, picture, style(true)});
    EXPECT_TRUE(worker.Stop());
    // At least, since the test leaves open whether request 99 is delivered before the second Stop.
    // It asks only that Add and Stop still work after a stop.
    EXPECT_GE(delivered.load(), after_stop);
}

} // namespace
