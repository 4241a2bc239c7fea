// The media items of an album or menu in the project model, with their order (marked moves, sorting,
// shuffling) and their places on the album's timeline.
#pragma once

#include <gui/app/model/TMedia.h>

#include <memory>

// Sort keys of TMediaList::Sort.
constexpr int kSortByExifTime = 1;
constexpr int kSortByModifyTime = 2;
constexpr int kSortByCaption = 3;
constexpr int kSortShuffle = 4;

// The Flags value that marks an item for a move or a removal.
constexpr int kMediaMarked = 2;

class TMediaList : public TModelList<TMedia, MediaRec, 1024> {
public:
    // Over `record` (a VideoRec's inline list), each item already in it wrapped by a borrowing TMedia.
    static std::unique_ptr<TMediaList> CreateOn(MediaList* record);

    // A new owning item of `Type` at the end (see TMedia for the types).
    TMedia* Add(int Type);
    // A new owning item of `Type` in slot `Pos` (0 to Count()), the later ones moving up; another slot raises
    // "Out of range!".
    TMedia* Insert(int Pos, int Type);
    // Frees item i and closes the gap; nothing outside the list.
    void Delete(int i) { Remove(i); }
    // Frees every marked item.
    void DeleteMarked();
    // Clears the flags of every item.
    void ClearMarks();
    // Clear, then a copy of every item of `source` in order, each of its source's type; nothing for null.
    void Assign(const MediaList* source);

    // Places every item on the timeline (StartTime, StopTime) and returns the total length. A transition
    // belongs to the item it leads into and overlaps the end of the item before; the first item's is not
    // counted.
    INT64 ComputeTimes();
    // Reorders the list as: the unmarked items before `Pos`, the marked items, the unmarked items from `Pos` on,
    // each group in its old order.
    void MoveMarked(int Pos);
    // Sorts by kSortByExifTime, kSortByModifyTime or kSortByCaption, larger keys first when `Descending`
    // (equal keys keep no particular order); kSortShuffle shuffles; another key does nothing.
    void Sort(int Key, bool Descending);
    // Swaps Count() / 2 + 1 pairs of items drawn at random, seeded from the tick clock.
    void Shuffle();

private:
    explicit TMediaList(MediaList* record);
    void SortRange(int first, int last, int key, bool descending);
};

// 1 when `A` is later than `B`, -1 when earlier, 0 when equal. A date that is no valid date orders before
// every valid one; two of them are equal.
int CompareSystemTime(const SYSTEMTIME& A, const SYSTEMTIME& B);
// Ordinal, case-sensitive comparison of two 8-bit texts: 1, 0 or -1.
int CompareName(std::string_view A, std::string_view B);
