// The rules that fit an album's one music track to the album's length, as arithmetic on the items' places so
// that whoever owns the records (the engine) makes the copies. Times are 100 ns units on the album's time line.
//
// Looping a short track places copies of its items, in order and over again, each right after the previous
// one (start = previous stop + 1, stop = start + the item's own length), until the next start would reach the
// album's length or the track is full; the last item's stop then becomes the album's length, so the music runs
// to the end of the album, in silence once the last file has played. A full track ends the loop: a short item
// under a long album can no longer loop forever.
//
// Cutting a long track gives the first item whose stop lies beyond the album's length that length as its stop
// when it starts before it, drops it otherwise, and drops every item after it.
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>
#include <vector>

struct MusicSpan {
    INT64 start = 0;
    INT64 stop = 0;
};

// One item of the fitted track: a copy of original item `item` at [start, stop).
struct MusicPlacement {
    size_t item = 0;
    INT64 start = 0;
    INT64 stop = 0;

    bool operator==(const MusicPlacement&) const = default;
};

// The originals in place, then the copies; at most `capacity` entries. Without items or when the track already
// reaches the album's length, the originals unchanged.
TOVARI_EXPORT std::vector<MusicPlacement> LoopTrack(const std::vector<MusicSpan>& items, INT64 album_length,
                                                    size_t capacity);
// The items that are kept, in order, with their stops.
TOVARI_EXPORT std::vector<MusicPlacement> CutTrack(const std::vector<MusicSpan>& items, INT64 album_length);
