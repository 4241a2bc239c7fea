/*
 * Checks the clip and music lists and the reading of the host's records without a window or a
 * view. The model tests build a small model, edit it and compare what it then holds; for clips the
 * order is read back as one string of their one-digit names. The record tests lay out the bytes as
 * the host would and pass the record through the conversion functions. Each test makes its own
 * data, so the tests can run in any order.
 */
#include <outside/vistrand/StoryboardModel.h>
#include <outside/vistrand/StoryboardRecords.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Times are in 100-ns units, so one second is 10,000,000.
constexpr int64_t kSecond = 10000000;

// Five clips named "0" to "4", clip k lasting k + 1 seconds.
StoryboardModel FiveClips()
{
    StoryboardModel model;
    for (int k = 0; k < 5; ++k) {
        StoryboardClip clip;
        clip.name = std::u16string(1, char16_t(u'0' + k));
        clip.imageDuration = (k + 1) * kSecond;
        // Inserting at the current count appends, so clip k lands at index k. The five clips last
        // 1 + 2 + 3 + 4 + 5 = 15 seconds together.
        model.insertClip(k, clip);
    }
    return model;
}

// Joins the names in list order, so a whole arrangement is checked with one comparison: an
// untouched model gives "01234".
std::u16string Order(const StoryboardModel& model)
{
    std::u16string names;
    for (const StoryboardClip& clip : model.clips())
        names += clip.name;
    return names;
}

TEST(StoryboardModel, MovesSelectedClipsByTheMarkedRule)
{
    struct Case {
        const char* name;
        std::vector<int> selected;
        int destination;
        const char16_t* order; // u"" when nothing moves
    };
    // The destination is a gap in the list as it stands before the move. Clips 1 and 3 sent to 1:
    // of the others, 0 lies before the gap and 2 and 4 after it, which gives 0, 1, 3, 2, 4. For a
    // single clip 2, gaps 2 and 3 both leave it where it is, and 4 is the first that moves it on.
    // A destination past the end counts as the end.
    const Case cases[] = {
        {"two clips to index 1", {1, 3}, 1, u"01324"},
        {"two clips to the front", {2, 4}, 0, u"24013"},
        {"two clips to the end", {0, 2}, 5, u"13402"},
        {"one clip onto its own place", {2}, 2, u""},
        {"one clip just after its own place", {2}, 3, u""},
        {"one clip one place on", {2}, 4, u"01324"},
        {"nothing selected", {}, 1, u""},
        {"a destination past the end", {0}, 99, u"12340"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryboardModel model = FiveClips();
        // Toggle adds to the selection without clearing it, which builds up a set of separate
        // clips.
        for (int index : c.selected)
            model.select(index, StoryboardModel::Pick::Toggle);
        const bool moved = model.moveSelected(c.destination);
        // An empty expected order stands for a refused move, so its first character tells which
        // result is due.
        EXPECT_EQ(moved, *c.order != u'\0');
        EXPECT_EQ(Order(model), moved ? std::u16string(c.order) : u"01234");
        EXPECT_EQ(model.selection().size(), c.selected.size()) << "the moved clips stay selected";
    }
}

TEST(StoryboardModel, SelectsAloneTogglesAndExtendsFromTheAnchor)
{
    StoryboardModel model = FiveClips();
    model.select(1, StoryboardModel::Pick::Alone);
    // The plain pick of 1 set the anchor, so the range runs from 1 to 3.
    model.select(3, StoryboardModel::Pick::Range);
    EXPECT_EQ(model.selection(), (std::vector<int>{1, 2, 3}));
    // Toggling a selected clip takes it out and leaves the rest, even in the middle of a run.
    model.select(2, StoryboardModel::Pick::Toggle);
    EXPECT_EQ(model.selection(), (std::vector<int>{1, 3}));
    model.select(4, StoryboardModel::Pick::Alone);
    EXPECT_EQ(model.selection(), (std::vector<int>{4}));
    model.select(7, StoryboardModel::Pick::Alone);
    EXPECT_EQ(model.selection(), (std::vector<int>{4})) << "an index outside the clips does nothing";
    // Clip 4 is the only one selected here, so the other four keep their order and the selection
    // ends up empty.
    model.deleteSelectedClips();
    EXPECT_EQ(Order(model), u"0123");
    EXPECT_TRUE(model.selection().empty());
}

TEST(StoryboardModel, EditsOutsideTheListsDoNothing)
{
    StoryboardModel model = FiveClips();
    // With five clips the valid places run from 0 to 5, the last one appending; 6 is the first
    // beyond.
    EXPECT_EQ(model.insertClip(6, StoryboardClip{}), -1);
    EXPECT_EQ(model.insertClip(-1, StoryboardClip{}), -1);
    model.deleteClip(5);
    model.deleteClip(-1);
    EXPECT_EQ(model.clipCount(), 5);
    EXPECT_EQ(model.clip(5), nullptr);
    // The start of the index just past the last clip is the end of the last clip, here the total
    // of 15 seconds.
    EXPECT_EQ(model.clipStart(5), 15 * kSecond);
    model.moveMusic(0, 1);
    model.deleteMusic(0);
    EXPECT_EQ(model.musicCount(), 0);
}

TEST(StoryboardModel, PlacesMusicWithoutAStartAfterTheItemBefore)
{
    StoryboardModel model;
    // The fields are path, length, trim start, trim stop and start. This item plays from 2 s to 8
    // s of its file, so it fills 6 seconds from 5 s and ends at 11 s, where the unplaced one has
    // to begin.
    StoryboardMusic first{u"a.mp3", 10 * kSecond, 2 * kSecond, 8 * kSecond, 5 * kSecond};
    StoryboardMusic unplaced{u"b.mp3", 4 * kSecond, 0, 4 * kSecond, -1};
    model.insertMusic(0, first);
    model.insertMusic(-7, unplaced); // an index outside the list appends
    ASSERT_EQ(model.musicCount(), 2);
    EXPECT_EQ(model.music()[1].start, 11 * kSecond);
    // There is no item before index 0, so an unplaced one starts at 0.
    model.insertMusic(0, unplaced);
    EXPECT_EQ(model.music()[0].start, 0);
    // The list goes from b, a, b to a, b, b: the second argument is the index the item ends up at,
    // not a gap as it is for clips.
    model.moveMusic(0, 2);
    EXPECT_EQ(model.music()[2].path, u"b.mp3");
    EXPECT_EQ(model.music()[0].path, u"a.mp3");
}

TEST(StoryboardRecords, ReadTheFieldsAtTheirOffsets)
{
    // The record as the host's bridge fills it, byte by byte.
    unsigned char bytes[sizeof(VistrandClipRec)] = {};
    // Writes by raw offset instead of by member name, so a shifted field in the struct makes the
    // test fail rather than moving along with it.
    auto put = [&](size_t offset, const void* value, size_t size) { std::memcpy(bytes + offset, value, size); };
    put(0, u"/photos/a.jpg", 13 * 2);
    put(1040, u"Beach", 5 * 2);
    const int32_t kind = 7;
    const int32_t minus_one = -1;
    const int64_t image = 30000000;
    const int64_t transition = 20000000;
    put(2080, &kind, 4);
    put(2084, &minus_one, 4);
    put(2088, &minus_one, 4);
    put(2096, &image, 8);
    put(2104, &transition, 8);
    VistrandClipRec record;
    std::memcpy(&record, bytes, sizeof record);
    const StoryboardClip clip = ClipFromRecord(record);
    EXPECT_EQ(clip.picture, u"/photos/a.jpg");
    EXPECT_EQ(clip.name, u"Beach");
    EXPECT_EQ(clip.kind, 7);
    EXPECT_EQ(clip.imageDuration, 3 * kSecond);
    EXPECT_EQ(clip.transitionDuration, 2 * kSecond);

    unsigned char music_bytes[sizeof(VistrandMusicRec)] = {};
    // The four times lie next to each other from offset 520: length, trim start, trim stop, start.
    // One copy fills them all.
    const int64_t times[] = {90000000, 10000000, 80000000, -1};
    std::memcpy(music_bytes, u"/music/s.mp3", 12 * 2);
    std::memcpy(music_bytes + 520, times, sizeof times);
    VistrandMusicRec music;
    std::memcpy(&music, music_bytes, sizeof music);
    const StoryboardMusic item = MusicFromRecord(music);
    EXPECT_EQ(item.path, u"/music/s.mp3");
    EXPECT_EQ(item.length, 9 * kSecond);
    EXPECT_EQ(item.trimStart, 1 * kSecond);
    EXPECT_EQ(item.trimStop, 8 * kSecond);
    // The conversion passes -1 through; the start is worked out only when the item is inserted in
    // a model.
    EXPECT_EQ(item.start, -1);
}

TEST(StoryboardRecords, CutNamesAt259UnitsWithoutSplittingAPair)
{
    struct Case {
        const char* name;
        std::u16string text;
        size_t expected;
    };
    const std::u16string pair = u"\U0001F600";
    // A character outside the 16-bit range takes two units. After 258 letters its first half would
    // be unit 259 and its second half would be lost, so the whole pair goes and 258 remain. After
    // 257 letters it fills units 258 and 259 and stays.
    const Case cases[] = {
        {"300 characters", std::u16string(300, u'n'), 259},
        {"exactly 259", std::u16string(259, u'n'), 259},
        {"a pair across the cut", std::u16string(258, u'n') + pair + u"tail", 258},
        {"a pair just before the cut", std::u16string(257, u'n') + pair + u"tail", 259},
        {"no terminator in the field", std::u16string(260, u'n'), 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VistrandClipRec record{};
        // Copies at most the field's 260 units, so the long texts fill it completely and leave no
        // terminator; the reader has to stop by itself. The text of exactly 259 ends at the
        // record's zeroed last unit.
        std::memcpy(record.Name, c.text.data(), std::min<size_t>(c.text.size(), 260) * 2);
        EXPECT_EQ(ClipFromRecord(record).name.size(), c.expected);
        // The same limit holds for text passed as a terminated pointer, which here can be longer
        // than the field.
        EXPECT_EQ(TextArgument((c.text).c_str()).size(), c.expected);
    }
}

} // namespace
