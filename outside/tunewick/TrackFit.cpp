#include <outside/tunewick/TrackFit.h>

#include <algorithm>

namespace {

std::vector<MusicPlacement> originals(const std::vector<MusicSpan>& items)
{
    std::vector<MusicPlacement> placed;
    for (size_t i = 0; i < items.size(); ++i)
        placed.push_back({i, items[i].start, items[i].stop});
    return placed;
}

INT64 lengthOf(const std::vector<MusicSpan>& items)
{
    INT64 length = 0;
    for (const MusicSpan& item : items)
        length = std::max(length, item.stop);
    return length;
}

} // namespace

std::vector<MusicPlacement> LoopTrack(const std::vector<MusicSpan>& items, INT64 album_length, size_t capacity)
{
    std::vector<MusicPlacement> placed = originals(items);
    if (items.empty() || lengthOf(items) >= album_length || placed.size() >= capacity)
        return placed;
    size_t next = 0;
    while (placed.size() < capacity) {
        const INT64 start = placed.back().stop + 1;
        if (start >= album_length)
            break;
        const MusicSpan& source = items[next];
        placed.push_back({next, start, start + (source.stop - source.start)});
        next = (next + 1) % items.size();
    }
    placed.back().stop = album_length;
    return placed;
}

std::vector<MusicPlacement> CutTrack(const std::vector<MusicSpan>& items, INT64 album_length)
{
    std::vector<MusicPlacement> kept;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].stop <= album_length) {
            kept.push_back({i, items[i].start, items[i].stop});
            continue;
        }
        if (items[i].start < album_length)
            kept.push_back({i, items[i].start, album_length});
        break;
    }
    return kept;
}
