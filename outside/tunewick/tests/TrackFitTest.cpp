/*
 * Checks how a track's music is fitted to the album's length: LoopTrack repeats items until the
 * album or the track's capacity is full, and CutTrack shortens or drops what runs past the end.
 * Both take spans in 100 ns units and give placements of item index, start and stop, which the
 * tests compare exactly, down to the single unit.
 */
#include <outside/tunewick/TrackFit.h>

#include <gtest/gtest.h>

namespace {

constexpr INT64 kSecond = 10000000;

TEST(TrackFit, LoopsAShortTrackUpToTheAlbumsLength)
{
    // One item of 20 s under an album of 50 s: 0-20 s, 20-40 s, and a third after 40 s cut at 50 s.
    const std::vector<MusicPlacement> placed = LoopTrack({{0, 20 * kSecond}}, 50 * kSecond, 128);
    // A repeat starts one unit after the stop before it and keeps its full length, so the offsets
    // add up: +1 on the second placement, +2 on the third, whose stop is then cut to the album's
    // end.
    const std::vector<MusicPlacement> expected = {
        {0, 0, 20 * kSecond}, {0, 20 * kSecond + 1, 40 * kSecond + 1}, {0, 40 * kSecond + 2, 50 * kSecond}};
    EXPECT_EQ(placed, expected);
}

TEST(TrackFit, LoopsSeveralItemsInOrder)
{
    const std::vector<MusicPlacement> placed =
        LoopTrack({{0, 2 * kSecond}, {2 * kSecond, 5 * kSecond}}, 9 * kSecond, 128);
    // Items of the first pass keep their own times, even where they touch at 2 s. In the second
    // pass each copy moves one unit past its predecessor, so item 1 starts at 7 s + 2 and its 3 s
    // are cut at 9 s.
    const std::vector<MusicPlacement> expected = {{0, 0, 2 * kSecond},
                                                  {1, 2 * kSecond, 5 * kSecond},
                                                  {0, 5 * kSecond + 1, 7 * kSecond + 1},
                                                  {1, 7 * kSecond + 2, 9 * kSecond}};
    EXPECT_EQ(placed, expected);
}

TEST(TrackFit, StopsLoopingWhenTheTrackIsFull)
{
    // 3 s of music under a 10-minute album would need 200 items; the track holds 128.
    const INT64 album = 600 * kSecond;
    const std::vector<MusicPlacement> placed = LoopTrack({{0, 3 * kSecond}}, album, 128);
    ASSERT_EQ(placed.size(), 128u);
    // 127 repeats precede it, each 3 s long plus one unit: 381 s and 127 units.
    EXPECT_EQ(placed[127].start, 127 * 3 * kSecond + 127);
    // The last item runs to the album's end: the stream keeps the album's length, silent after the music.
    EXPECT_EQ(placed.back().stop, album);
}

TEST(TrackFit, LeavesTracksAloneThatNeedNoLoop)
{
    struct Case {
        const char* name;
        std::vector<MusicSpan> items;
        INT64 album;
        size_t capacity;
    };
    // The last row has room for 2 items and holds 2, so it stays at 2 s although the album lasts
    // 50 s.
    const Case cases[] = {
        {"no items", {}, 50 * kSecond, 128},
        {"as long as the album", {{0, 50 * kSecond}}, 50 * kSecond, 128},
        {"already full", {{0, kSecond}, {kSecond, 2 * kSecond}}, 50 * kSecond, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MusicPlacement> placed = LoopTrack(c.items, c.album, c.capacity);
        ASSERT_EQ(placed.size(), c.items.size());
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(placed[i], (MusicPlacement{i, c.items[i].start, c.items[i].stop}));
    }
}

TEST(TrackFit, CutsALongTrackAtTheAlbumsLength)
{
    struct Case {
        const char* name;
        std::vector<MusicSpan> items;
        std::vector<MusicPlacement> expected;
    };
    const INT64 album = 50 * kSecond;
    // An item survives only if it starts before the album's end; one starting exactly at 50 s
    // would have no length left.
    const Case cases[] = {
        {"one item of 60 s", {{0, 60 * kSecond}}, {{0, 0, album}}},
        {"later items dropped",
         {{0, 30 * kSecond}, {30 * kSecond, 55 * kSecond}, {55 * kSecond, 70 * kSecond}},
         {{0, 0, 30 * kSecond}, {1, 30 * kSecond, album}}},
        {"an item starting at the end goes too", {{0, album}, {album, 60 * kSecond}}, {{0, 0, album}}},
        {"nothing to cut", {{0, 10 * kSecond}}, {{0, 0, 10 * kSecond}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutTrack(c.items, album), c.expected);
    }
}

} // namespace
