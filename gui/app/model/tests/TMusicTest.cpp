/*
 * Exercises a track's music list and the volume effects under each item: moving, inserting,
 * deleting, default values, packing in time, deep copying and wrapping existing records. Items are
 * named by single letters, so the list order reads as a short string such as "abc" and can be
 * compared at once. After changes to a list, ExpectLinked checks it as well, since the model keeps
 * wrapper objects and plain records side by side and both must tell the same story.
 */
#include <gui/app/model/ProjectModel.h>

#include <gui/app/model/tests/ModelTesting.h>

#include <string>

namespace {

// Ten million units make a second, so times here count in steps of 100 nanoseconds.
constexpr INT64 kSecond = 10'000'000;

// The names of the track's items in list order, one letter each (the files are named by one letter).
std::string order(const TTrack& track)
{
    std::string names;
    for (int i = 0; i < track.MusicCount(); ++i)
        names += ToUtf8(track.Musics(i)->File());
    return names;
}

// Appends one item per letter after those already there: "abc" on an empty track gives three items
// with the files a, b and c.
void addNamed(TTrack& track, const std::string& names)
{
    for (char name : names)
        track.AddMusic()->SetFile(ToUtf16(std::string(1, name)));
}

} // namespace

TEST(TMusicList, MoveShiftsTheItemsBetween)
{
    struct Case {
        int from;
        int to;
        const char* expected;
    };
    // The target is the item's index after the move, not the item to insert before. Moving 0 to 2
    // takes a out of "abc", leaving "bc", and puts it back at index 2: "bca".
    constexpr Case kCases[] = {{2, 0, "cab"}, {0, 2, "bca"}, {1, 1, "abc"}, {0, 1, "bac"}, {2, 1, "acb"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        TTrack track;
        addNamed(track, "abc");
        track.MoveMusic(c.from, c.to);
        EXPECT_EQ(order(track), c.expected);
        ExpectLinked(*track.Musics());
    }
}

TEST(TMusicList, MoveOutsideTheListRaisesWithoutALogLine)
{
    // With three items the valid indexes are 0 to 2, so 3 is the first one too high. Each bad
    // value is tried both as source and as target.
    constexpr int kBadMoves[][2] = {{0, 3}, {3, 0}, {-1, 1}, {1, -1}};
    for (const auto& move : kBadMoves) {
        SCOPED_TRACE(testing::Message() << move[0] << " to " << move[1]);
        TTrack track;
        addNamed(track, "abc");
        LogLines log;
        ExpectRaises([&] { track.MoveMusic(move[0], move[1]); }, "Out of range!");
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(order(track), "abc");
        ExpectLinked(*track.Musics());
    }
}

TEST(TMusicList, InsertAndDeleteKeepTheRecordInStep)
{
    TTrack track;
    addNamed(track, "ac");
    // Insert(1) turns "ac" into "abc". Insert(3) then equals the count, which is allowed and
    // appends, giving "abcd".
    track.Musics()->Insert(1)->SetFile(u"b");
    track.Musics()->Insert(3)->SetFile(u"d");
    EXPECT_EQ(order(track), "abcd");
    ExpectLinked(*track.Musics());

    // Indexes shift after each delete: removing 0 leaves "bcd", so index 2 is now d and "bc"
    // remains.
    track.DeleteMusic(0);
    track.DeleteMusic(2);
    EXPECT_EQ(order(track), "bc");
    ExpectLinked(*track.Musics());

    // Outside the list a delete does nothing and an insert raises.
    track.DeleteMusic(2);
    track.DeleteMusic(-1);
    // Two items are left, so 2 would still append and 3 is the first index refused.
    EXPECT_THROW(track.Musics()->Insert(3), Exception);
    EXPECT_EQ(order(track), "bc");
    ExpectLinked(*track.Musics());
}

TEST(TTrack, InsertMusicOutsideTheListInsertsFirst)
{
    struct Case {
        int slot;
        const char* expected;
    };
    // Slot 3 equals the count. The list's own Insert appends there, but InsertMusic puts the item
    // first, as it does for 5 and -1. Only slot 2 shows a real position: "abxc".
    constexpr Case kCases[] = {{5, "xabc"}, {-1, "xabc"}, {3, "xabc"}, {0, "xabc"}, {2, "abxc"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.slot);
        TTrack track;
        addNamed(track, "abc");
        track.InsertMusic(c.slot)->SetFile(u"x");
        EXPECT_EQ(order(track), c.expected);
        ExpectLinked(*track.Musics());
    }
}

TEST(TMusic, NewRecordsHaveTheirDefaults)
{
    TTrack track;
    EXPECT_EQ(track.Rec()->m_Volume, 100);
    TMusic* music = track.AddMusic();
    EXPECT_EQ(music->Rec()->m_Volume, 100);
    // A new item has no effect list at all, rather than an empty one. The first AddVolEffect makes
    // it and hooks its record into the music record.
    EXPECT_EQ(music->Rec()->m_Effects, nullptr);

    TVolEffect* effect = music->AddVolEffect();
    EXPECT_EQ(effect->Rec()->m_StartVol, 10);
    EXPECT_EQ(effect->Rec()->m_StopVol, 100);
    EXPECT_EQ(music->Rec()->m_Effects, music->VolEffects()->Rec());
    ExpectLinked(*music->VolEffects());

    // This drops the list itself, not just its items, so both the wrapper and the record's pointer
    // go back to null.
    music->RemoveVolEffects();
    EXPECT_EQ(music->Rec()->m_Effects, nullptr);
    EXPECT_EQ(music->VolEffects(), nullptr);

    TAudio audio;
    EXPECT_EQ(audio.Rec()->m_Volume, 100);
}

TEST(TMusic, FileIsCutToItsField)
{
    TMusic music;
    const std::u16string longName(300, u'm');
    music.SetFile(longName);
    EXPECT_EQ(music.File(), longName.substr(0, 259));
}

TEST(PackMusic, ItemsFollowEachOtherFromTheStart)
{
    TTrack track;
    // The spans last 3 and 10 seconds, with gaps before and between them. Packing keeps the
    // lengths and closes the gaps: 0 to 3, then 3 to 13.
    const INT64 spans[][2] = {{5 * kSecond, 8 * kSecond}, {20 * kSecond, 30 * kSecond}};
    for (const auto& span : spans) {
        TMusic* music = track.AddMusic();
        music->SetTimeStart(span[0]);
        music->SetTimeStop(span[1]);
    }
    PackMusic(&track);
    EXPECT_EQ(track.Musics(0)->TimeStart(), 0);
    EXPECT_EQ(track.Musics(0)->TimeStop(), 3 * kSecond);
    EXPECT_EQ(track.Musics(1)->TimeStart(), 3 * kSecond);
    EXPECT_EQ(track.Musics(1)->TimeStop(), 13 * kSecond);

    // An empty track and a null one have nothing to pack; returning without a failure is the whole
    // check.
    TTrack empty;
    PackMusic(&empty);
    PackMusic(nullptr);
}

TEST(TTrack, AssignCopiesEveryLevelIntoRecordsOfItsOwn)
{
    TTrack source;
    source.Rec()->m_Volume = 70;
    source.Rec()->m_Length = 9 * kSecond;
    addNamed(source, "ab");
    source.Musics(1)->SetMediaStart(kSecond);
    TVolEffect* effect = source.Musics(1)->AddVolEffect();
    effect->SetStart(2 * kSecond);
    effect->SetStop(4 * kSecond);

    TTrack copy;
    // The target starts with three items of its own, so the copy must replace them and not add to
    // them.
    addNamed(copy, "xyz");
    copy.Assign(source.Rec());
    EXPECT_EQ(order(copy), "ab");
    EXPECT_EQ(copy.Rec()->m_Volume, 70);
    EXPECT_EQ(copy.Rec()->m_Length, 9 * kSecond);
    ExpectLinked(*copy.Musics());
    EXPECT_EQ(copy.Musics(0)->VolEffects(), nullptr);
    EXPECT_EQ(copy.Musics(0)->Rec()->m_Effects, nullptr);
    const TMusic& second = *copy.Musics(1);
    // Different addresses with equal values show a deep copy: changing or freeing one track cannot
    // touch the other.
    EXPECT_NE(second.Rec(), source.Musics(1)->Rec());
    EXPECT_EQ(second.MediaStart(), kSecond);
    ASSERT_NE(second.VolEffects(), nullptr);
    EXPECT_NE(second.Rec()->m_Effects, source.Musics(1)->Rec()->m_Effects);
    EXPECT_EQ(second.Rec()->m_Effects, second.VolEffects()->Rec());
    EXPECT_EQ(second.VolEffects(0)->Start(), 2 * kSecond);
    EXPECT_EQ(second.VolEffects(0)->Stop(), 4 * kSecond);
    ExpectLinked(*second.VolEffects());

    // A copy of itself changes nothing.
    copy.Assign(copy.Rec());
    // The same one level down, on the item that has effects. Clearing the target before reading
    // the source would lose them here, as both are one record.
    copy.Musics(1)->Assign(copy.Musics(1)->Rec());
    EXPECT_EQ(order(copy), "ab");
    ASSERT_NE(copy.Musics(1)->VolEffects(), nullptr);
    EXPECT_EQ(copy.Musics(1)->VolEffects(0)->Stop(), 4 * kSecond);
}

TEST(TMusicList, WrapsTheItemsOfARecordWithoutFreeingThem)
{
    // These records live on the stack and are linked by hand, so a wrapper that tried to free them
    // would break the heap.
    VolEffectRec effect{20, 90, 0, kSecond};
    VolEffectList effects{};
    effects.m_Count = 1;
    effects.m_Items[0] = &effect;
    MusicRec first{};
    first.m_Effects = &effects;
    MusicRec second{};
    MusicList list{};
    list.m_Count = 2;
    list.m_Items[0] = &first;
    list.m_Items[1] = &second;
    {
        // The inner block ends the wrapper's life before the checks that follow it, so they see
        // what its destructor left behind.
        std::unique_ptr<TMusicList> wrapped = TMusicList::CreateOn(&list);
        ASSERT_EQ(wrapped->Count(), 2);
        ExpectLinked(*wrapped);
        ASSERT_NE(wrapped->Items(0)->VolEffects(), nullptr);
        // The same address, not just equal values: the wrapper works on the caller's record
        // directly.
        EXPECT_EQ(wrapped->Items(0)->VolEffects(0)->Rec(), &effect);
        EXPECT_EQ(wrapped->Items(1)->VolEffects(), nullptr);
    }
    // The records on the stack are still whole: nothing was freed or unlinked.
    EXPECT_EQ(list.m_Count, 2u);
    EXPECT_EQ(first.m_Effects, &effects);
    EXPECT_EQ(effects.m_Items[0], &effect);
}
