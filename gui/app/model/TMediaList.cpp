// The media items of an album or menu in the project model.
#include <gui/app/model/TMediaList.h>

#include <gui/components/MyRandom.h>
#include <platform/win32/Text.h>
#include <platform/win32/Time.h>

#include <vector>

namespace {

bool isMarked(const TMedia& media)
{
    return (media.Rec()->m_Flags & kMediaMarked) != 0;
}

// Returns 1, 0 or -1 for ascending order. A key that is neither date key falls through to the
// captions, so Sort has to screen out unknown keys first.
int compareItems(const TMedia& a, const TMedia& b, int key)
{
    if (key == kSortByExifTime)
        return CompareSystemTime(a.Rec()->m_ExifTime, b.Rec()->m_ExifTime);
    if (key == kSortByModifyTime)
        return CompareSystemTime(a.Rec()->m_ModifyTime, b.Rec()->m_ModifyTime);
    // The order follows the bytes of the UTF-8 text, so "Zoo" (Z is 0x5A) comes before "apple" (a
    // is 0x61).
    return CompareName(ToUtf8(a.Caption()), ToUtf8(b.Caption()));
}

} // namespace

TMediaList::TMediaList(MediaList* record) : TModelList(record, "No more video Media can add.")
{
    WrapExisting(TMedia::CreateOn);
}

std::unique_ptr<TMediaList> TMediaList::CreateOn(MediaList* record)
{
    return std::unique_ptr<TMediaList>(new TMediaList(record));
}

TMedia* TMediaList::Add(int Type)
{
    CheckRoom();
    return Append(std::make_unique<TMedia>(Type));
}

TMedia* TMediaList::Insert(int Pos, int Type)
{
    CheckRoom();
    if (Pos < 0 || Pos > Count())
        RaiseOutOfRange();
    // The item is built before Place shifts anything, so an unsupported type raises with the list
    // unchanged.
    return Place(Pos, std::make_unique<TMedia>(Type));
}

void TMediaList::DeleteMarked()
{
    // Runs backwards because Remove shifts the later items down; going forwards, the second of two
    // neighbouring marked items would slip past the index.
    for (int i = Count() - 1; i >= 0; --i) {
        if (isMarked(*m_items[i]))
            Remove(i);
    }
}

void TMediaList::ClearMarks()
{
    for (int i = 0; i < Count(); ++i)
        m_items[i]->SetFlags(0);
}

void TMediaList::Assign(const MediaList* source)
{
    AssignWith(source, [](const MediaRec& item) { return std::make_unique<TMedia>(item.m_Type); });
}

// With lengths 50 and 40 and a transition of 10 into the second item, the first runs from 0 to 60,
// the second from 50 to 100, and 100 is returned. An item's Length does not include its
// transition, so the time is added separately.
INT64 TMediaList::ComputeTimes()
{
    INT64 time = 0;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        MediaRec& media = *m_items[i]->Rec();
        media.m_StartTime = time;
        if (i > 0 && media.m_Transition.m_ID != 0)
            time += media.m_Transition.m_Time;
        time += media.m_Length;
        media.m_StopTime = time;
        if (i + 1 < count) {
            const TransitionRec& next = m_items[i + 1]->Rec()->m_Transition;
            if (next.m_ID != 0)
                media.m_StopTime += next.m_Time;
        }
    }
    return time;
}

// Pos counts slots of the old order, marked items included: A, B*, C, D* with Pos 2 becomes A, B,
// D, C. The marks stay set.
void TMediaList::MoveMarked(int Pos)
{
    const int count = Count();
    std::vector<std::unique_ptr<TMedia>> before, marked, after;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TMedia>& item = m_items[i];
        if (isMarked(*item))
            marked.push_back(std::move(item));
        else if (i < Pos)
            before.push_back(std::move(item));
        else
            after.push_back(std::move(item));
    }
    // Every slot is empty by now; the three groups together hold count items, so each slot is
    // filled again before Relink dereferences it.
    int slot = 0;
    for (auto* group : {&before, &marked, &after}) {
        for (std::unique_ptr<TMedia>& item : *group)
            m_items[slot++] = std::move(item);
    }
    Relink(0, count);
}

void TMediaList::Sort(int Key, bool Descending)
{
    if (Key == kSortShuffle) {
        Shuffle();
        return;
    }
    if (Key != kSortByExifTime && Key != kSortByModifyTime && Key != kSortByCaption)
        return;
    SortRange(0, Count() - 1, Key, Descending);
    // SortRange moves only the item objects; the record pointers the engine reads keep the old
    // order until this call.
    Relink(0, Count());
}

// The first item is the pivot; the range is scanned alternately from its right end for an item that belongs
// before the pivot and from its left end for one that belongs after it, each found item filling the gap at
// the other end, until the scans meet in the pivot's place.
void TMediaList::SortRange(int first, int last, int key, bool descending)
{
    while (first < last) {
        // Taking the pivot out leaves slot first empty, so the right scan goes first, and neither
        // scan reads the gap. With keys 2, 3, 1 the 1 drops into slot 0, the 3 into slot 2, and
        // the 2 lands in slot 1.
        std::unique_ptr<TMedia> pivot = std::move(m_items[first]);
        const auto order = [&](const TMedia& item) {
            const int result = compareItems(item, *pivot, key);
            return descending ? -result : result;
        };
        int left = first;
        int right = last;
        while (left < right) {
            while (left < right && order(*m_items[right]) >= 0)
                --right;
            if (left < right)
                m_items[left++] = std::move(m_items[right]);
            while (left < right && order(*m_items[left]) <= 0)
                ++left;
            if (left < right)
                m_items[right--] = std::move(m_items[left]);
        }
        m_items[left] = std::move(pivot);
        // The smaller part recursively, the larger one in this loop, so a sorted list cannot nest too deep.
        if (left - first < last - left) {
            // The recursive part holds at most half of the range, so 1024 items nest only about
            // ten calls deep.
            SortRange(first, left - 1, key, descending);
            first = left + 1;
        } else {
            SortRange(left + 1, last, key, descending);
            last = left - 1;
        }
    }
}

void TMediaList::Shuffle()
{
    const int count = Count();
    uint32_t seed = GetTickCount();
    for (int n = count / 2 + 1; n > 0; --n) {
        const int a = NextRandom(seed, count);
        const int b = NextRandom(seed, count);
        if (a != b)
            std::swap(m_items[a], m_items[b]);
    }
    Relink(0, count);
}

// SystemTimeToFileTime fails for a zero-filled date (month 0), so items without a date come first
// when ascending and last when descending.
int CompareSystemTime(const SYSTEMTIME& A, const SYSTEMTIME& B)
{
    FILETIME a{};
    FILETIME b{};
    const bool aValid = SystemTimeToFileTime(&A, &a);
    const bool bValid = SystemTimeToFileTime(&B, &b);
    if (!aValid)
        return bValid ? -1 : 0;
    if (!bValid)
        return 1;
    const uint64_t aTime = (uint64_t(a.dwHighDateTime) << 32) | a.dwLowDateTime;
    const uint64_t bTime = (uint64_t(b.dwHighDateTime) << 32) | b.dwLowDateTime;
    return aTime > bTime ? 1 : aTime < bTime ? -1 : 0;
}

int CompareName(std::string_view A, std::string_view B)
{
    const int result = A.compare(B);
    return result > 0 ? 1 : result < 0 ? -1 : 0;
}
