/*
 * Checks the operations on an album's list of media items: timing, moving, deleting, inserting,
 * sorting, shuffling and copying. Most tests give each item a one-letter caption, so the order of
 * a whole list can be written and compared as a short string. After changes to a list ExpectLinked
 * is run on it, because the model objects and the record's list have to stay in step. The shuffle
 * test replaces the global tick clock and takes its replacement out again at the end.
 */
#include <gui/app/model/ProjectModel.h>

#include <gui/app/model/tests/ModelTesting.h>

#include <platform/win32/Time.h>

#include <algorithm>

namespace {

// Ten million units to the second, so one unit of media time is 100 nanoseconds.
constexpr INT64 kSecond = 10'000'000;

// An album whose items are named by the letters of `captions`; a capital-free '*' after a letter marks the
// item.
void addItems(TSlide& slide, const std::string& captions)
{
    for (char c : captions) {
        // The star applies to the item added last, so it cannot come first on an empty album: the
        // index would be -1.
        if (c == '*') {
            slide.Medias(slide.MediaCount() - 1)->SetFlags(kMediaMarked);
            continue;
        }
        slide.AddMedia(kMediaBlank)->SetCaption(ToUtf16(std::string(1, c)));
    }
}

std::string captions(const TSlide& slide)
{
    std::string text;
    for (int i = 0; i < slide.MediaCount(); ++i)
        text += ToUtf8(slide.Medias(i)->Caption());
    return text;
}

// Stands in for the tick clock, from which Shuffle takes its starting point, so that the order can
// be repeated.
DWORD fixedClock()
{
    return 12345;
}

} // namespace

// A transition adds its time to the total and is shared by the two items around it. Item 0 runs
// from 0 to 3 + 1 = 4 seconds. Item 1 starts at 4 - 1 = 3 and runs for 1 + 3 + 1 seconds to 8.
// Item 2 starts at 7 and ends at 7 + 1 + 3 = 11.
TEST(TMediaList, ComputeTimesOverlapsEachTransitionWithTheItemBefore)
{
    TSlide slide;
    for (int i = 0; i < 3; ++i) {
        TMedia* media = slide.AddMedia(kMediaPicture);
        media->SetLength(3 * kSecond);
        if (i > 0) {
            media->Transition()->SetID(1);
            media->Transition()->SetTime(kSecond);
        }
    }
    EXPECT_EQ(slide.Video()->ComputeTotalTime(), 11 * kSecond);
    EXPECT_EQ(slide.Video()->Rec()->m_TotalTime, 11 * kSecond);
    const INT64 starts[] = {0, 3 * kSecond, 7 * kSecond};
    const INT64 stops[] = {4 * kSecond, 8 * kSecond, 11 * kSecond};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slide.Medias(i)->Rec()->m_StartTime, starts[i]);
        EXPECT_EQ(slide.Medias(i)->Rec()->m_StopTime, stops[i]);
    }

    // The first item's transition is not counted, and a transition with ID 0 is none.
    slide.Medias(0)->Transition()->SetID(5);
    slide.Medias(0)->Transition()->SetTime(2 * kSecond);
    slide.Medias(2)->Transition()->SetID(0);
    // Three lengths of 3 seconds and the one remaining transition of 1 second give 10. The 2
    // seconds set on the first item do not count, since no item comes before it. Item 1 now stops
    // at 7, because nothing overlaps its end.
    EXPECT_EQ(slide.MediaList()->ComputeTimes(), 10 * kSecond);
    EXPECT_EQ(slide.Medias(1)->Rec()->m_StopTime, 7 * kSecond);

    TSlide empty;
    EXPECT_EQ(empty.Video()->ComputeTotalTime(), 0);
}

TEST(TMediaList, MoveMarkedPutsTheMarkedItemsAtThePlace)
{
    struct Case {
        const char* items;
        int pos;
        const char* expected;
    };
    // The place is an index into the list as it was before the move, and marked items keep their
    // order among themselves. In "ab*cd*" moved to 1, the unmarked a lies before the place and c
    // after it, so b and d go between them: "abdc". A place equal to the item count means the end,
    // as in "a*bc" moved to 3. With nothing marked the list stays as it is.
    constexpr Case kCases[] = {
        {"ab*cd*", 1, "abdc"}, {"ab*cd*", 0, "bdac"}, {"ab*cd*", 4, "acbd"},
        {"a*bc", 3, "bca"},    {"abc", 1, "abc"},     {"", 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.items << " to " << c.pos);
        TSlide slide;
        addItems(slide, c.items);
        slide.MoveMarkedMedia(c.pos);
        EXPECT_EQ(captions(slide), c.expected);
        ExpectLinked(*slide.MediaList());
    }
}

TEST(TMediaList, DeleteMarkedAndClearMarks)
{
    TSlide slide;
    addItems(slide, "a*bc*");
    slide.DeleteMarkedMedia();
    EXPECT_EQ(captions(slide), "b");
    ExpectLinked(*slide.MediaList());

    // Both new items are marked, and the marks are cleared before the deletion, which then finds
    // nothing to remove.
    addItems(slide, "c*d*");
    slide.ClearMarks();
    slide.DeleteMarkedMedia();
    EXPECT_EQ(captions(slide), "bcd");
    slide.DeleteMedia(1);
    // An index past the end is ignored, not reported as an error: of "bcd" only c is gone, through
    // the call before.
    slide.DeleteMedia(5);
    EXPECT_EQ(captions(slide), "bd");
    ExpectLinked(*slide.MediaList());
}

TEST(TMediaList, InsertPlacesTheNewItemAndRefusesAPlaceOutside)
{
    TSlide slide;
    addItems(slide, "ac");
    slide.InsertMedia(1, kMediaColor)->SetCaption(u"b");
    // A position equal to the count appends: the list holds three items here, and the new one
    // becomes the fourth.
    slide.InsertMedia(3, kMediaBlank)->SetCaption(u"d");
    slide.InsertMedia(0, kMediaVideo)->SetCaption(u"0");
    EXPECT_EQ(captions(slide), "0abcd");
    EXPECT_EQ(slide.Medias(2)->MediaType(), kMediaColor);
    ExpectLinked(*slide.MediaList());
    ExpectRaises([&] { slide.InsertMedia(6, kMediaBlank); }, "Out of range!");
    ExpectRaises([&] { slide.InsertMedia(-1, kMediaBlank); }, "Out of range!");
    // The position is valid here, so the type alone causes the refusal. The count below shows that
    // none of the three refused calls left an item behind.
    ExpectRaises([&] { slide.InsertMedia(0, 3); }, "Unsupported Type:3");
    EXPECT_EQ(slide.MediaCount(), 5);
    ExpectLinked(*slide.MediaList());
}

TEST(TMediaList, SortByCaptionComparesTheBytes)
{
    struct Case {
        const char* items;
        bool descending;
        const char* expected;
    };
    // Capitals come before small letters because their byte values are lower: B is 0x42, a is 0x61
    // and b is 0x62. Ascending therefore gives "Bab", not an alphabetical order that ignores case.
    constexpr Case kCases[] = {
        {"baB", false, "Bab"},    {"baB", true, "baB"}, {"edcba", false, "abcde"},
        {"abcde", true, "edcba"}, {"a", false, "a"},    {"", false, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.items << (c.descending ? " descending" : " ascending"));
        TSlide slide;
        addItems(slide, c.items);
        slide.SortMedia(kSortByCaption, c.descending);
        EXPECT_EQ(captions(slide), c.expected);
        ExpectLinked(*slide.MediaList());
    }
}

TEST(TMediaList, SortOrdersALongListWhateverItsOrder)
{
    // A descending run, an ascending run and a shuffled one, each with repeated keys.
    std::string shuffled;
    // 37 leaves 11 modulo 26, which shares no factor with 26, so the letters run A, L, W, H and so
    // on through the whole alphabet before repeating. Two hundred items give each letter seven or
    // eight times.
    for (int i = 0; i < 200; ++i)
        shuffled += static_cast<char>('A' + (i * 37) % 26);
    std::string ascending = shuffled;
    std::sort(ascending.begin(), ascending.end());
    std::string descending(ascending.rbegin(), ascending.rend());
    for (const std::string& items : {shuffled, ascending, descending}) {
        for (bool backwards : {false, true}) {
            TSlide slide;
            addItems(slide, items);
            slide.SortMedia(kSortByCaption, backwards);
            // Items with equal captions look the same in this string, so the test says nothing
            // about their order among themselves.
            EXPECT_EQ(captions(slide), backwards ? descending : ascending);
            ExpectLinked(*slide.MediaList());
        }
    }
}

TEST(TMediaList, SortByTimePutsInvalidDatesFirst)
{
    TSlide slide;
    // The third field is the day of the week and is left at 0, which does not make a date invalid.
    // The second entry is all zero and the fourth is February 30th, so items b and d have no valid
    // date.
    const SYSTEMTIME dates[] = {
        {2023, 6, 0, 1, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},        {2021, 1, 0, 31, 8, 0, 0, 0},
        {2023, 2, 0, 30, 0, 0, 0, 0}, {2022, 12, 0, 24, 18, 30, 0, 0},
    };
    const char* names = "abcde";
    for (int i = 0; i < 5; ++i) {
        TMedia* media = slide.AddMedia(kMediaPicture);
        media->SetCaption(ToUtf16(std::string(1, names[i])));
        media->SetExifTime(dates[i]);
        media->SetModifyTime(dates[4 - i]);
    }
    slide.SortMedia(kSortByExifTime, false);
    const std::string ascending = captions(slide);
    // b and d are no dates (February 30th): they come first, in either order.
    EXPECT_TRUE(ascending.substr(0, 2) == "bd" || ascending.substr(0, 2) == "db") << ascending;
    // The valid dates are c in January 2021, e in December 2022 and a in June 2023. Descending
    // order turns this round and puts the invalid ones last.
    EXPECT_EQ(ascending.substr(2), "cea");
    slide.SortMedia(kSortByExifTime, true);
    EXPECT_EQ(captions(slide).substr(0, 3), "aec");
    // The modification times are the same dates in the other order.
    slide.SortMedia(kSortByModifyTime, false);
    // Item i got date 4 - i, so a now has December 2022, c keeps January 2021 and e has June 2023,
    // which gives "cae".
    EXPECT_EQ(captions(slide).substr(2), "cae");
    ExpectLinked(*slide.MediaList());
}

TEST(CompareSystemTime, InvalidDatesOrderFirst)
{
    const SYSTEMTIME early{2020, 1, 0, 1, 0, 0, 0, 0};
    const SYSTEMTIME late{2020, 1, 0, 1, 0, 0, 1, 0};
    const SYSTEMTIME invalid{2020, 13, 0, 1, 0, 0, 0, 0};
    struct Case {
        const SYSTEMTIME& a;
        const SYSTEMTIME& b;
        int expected;
    };
    // Two invalid dates compare as equal. If either were placed before the other, the answer would
    // depend on the argument order and a sort could not rely on it.
    const Case cases[] = {
        {late, early, 1},     {early, late, -1},   {early, early, 0},
        {invalid, early, -1}, {early, invalid, 1}, {invalid, invalid, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareSystemTime(c.a, c.b), c.expected);
    EXPECT_EQ(CompareName("B", "a"), -1);
    EXPECT_EQ(CompareName("b", "a"), 1);
    EXPECT_EQ(CompareName("ab", "ab"), 0);
    // The bytes are compared as unsigned values: 0xC3 is above z, which is 0x7A. Compared as
    // signed characters it would be negative and come first.
    EXPECT_EQ(CompareName("\xC3\xA9", "z"), 1);
}

TEST(TMediaList, ShuffleKeepsEveryItemOnce)
{
    SetTickClockForTesting(fixedClock);
    for (const char* items : {"", "a", "ab", "abcdefghijklmnop"}) {
        SCOPED_TRACE(items);
        TSlide slide;
        addItems(slide, items);
        slide.SortMedia(kSortShuffle, false);
        std::string after = captions(slide);
        // The letters of the input are already in order, so sorting the shuffled captions must
        // give the input back. A lost or doubled item would show.
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, items);
        ExpectLinked(*slide.MediaList());
    }
    // The same clock gives the same order.
    TSlide first;
    TSlide second;
    addItems(first, "abcdefghijklmnop");
    addItems(second, "abcdefghijklmnop");
    first.MediaList()->Shuffle();
    second.MediaList()->Shuffle();
    EXPECT_EQ(captions(first), captions(second));
    // The order must really have changed, or a shuffle that does nothing would pass the checks
    // above.
    EXPECT_NE(captions(first), "abcdefghijklmnop");
    // The clock is global, so the fixed one must not stay in place for tests that run later.
    SetTickClockForTesting(nullptr);
}

TEST(TMediaList, AssignCopiesEachItemWithItsType)
{
    TSlide source;
    addItems(source, "ab");
    source.AddMedia(kMediaVideo)->VideoParameter()->SetFile(u"/clips/c.mp4");
    source.AddMedia(kMediaGradient2);
    TSlide copy;
    // These three items must disappear: the copy ends with the source's four, not with seven.
    addItems(copy, "xyz");
    copy.MediaList()->Assign(source.MediaList()->Rec());
    ASSERT_EQ(copy.MediaCount(), 4);
    ExpectLinked(*copy.MediaList());
    EXPECT_EQ(copy.Medias(2)->MediaType(), kMediaVideo);
    EXPECT_EQ(copy.Medias(2)->VideoParameter()->File(), u"/clips/c.mp4");
    EXPECT_EQ(copy.Medias(3)->MediaType(), kMediaGradient2);
    // A gradient's parameter is a separate record behind a pointer. Sharing it would tie the two
    // albums together and leave two owners for one record.
    EXPECT_NE(copy.Medias(3)->Rec()->m_Parameter, source.Medias(3)->Rec()->m_Parameter);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(copy.Medias(i)->Rec(), source.Medias(i)->Rec());
}
