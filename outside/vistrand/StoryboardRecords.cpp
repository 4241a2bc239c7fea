/*
 * Turns the host's fixed-size records and text arguments into the model's own types, bringing
 * lengths, times and trims into range on the way.
 */
#include <outside/vistrand/StoryboardRecords.h>

#include <platform/win32/Text.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kFieldUnits = 259;

std::u16string cut(std::u16string_view text)
{
    return std::u16string(text.substr(0, CodePointCut(text, kFieldUnits)));
}

template<size_t N>
std::u16string fieldText(const WCHAR (&field)[N])
{
    // The search stops at the end of the array, so a field without a terminator is taken whole and
    // not read beyond.
    return cut(std::u16string_view(field, size_t(std::find(field, field + N, u'\0') - field)));
}

} // namespace

StoryboardClip ClipFromRecord(const VistrandClipRec& record)
{
    StoryboardClip clip;
    clip.picture = fieldText(record.Path);
    clip.name = fieldText(record.Name);
    clip.kind = record.Kind;
    clip.imageDuration = std::max<int64_t>(record.ImageDuration, 0);
    clip.transitionDuration = std::max<int64_t>(record.TransitionDuration, 0);
    return clip;
}

StoryboardMusic MusicFromRecord(const VistrandMusicRec& record)
{
    StoryboardMusic item;
    item.path = fieldText(record.Path);
    item.length = std::max<int64_t>(record.Length, 0);
    // The order matters: each value bounds the next, so span() is never negative. Length 100,
    // start 120 and stop 50 give 100 and 100, a span of 0.
    item.trimStart = std::clamp<int64_t>(record.TrimStart, 0, item.length);
    item.trimStop = std::clamp<int64_t>(record.TrimStop, item.trimStart, item.length);
    // insertMusic() replaces a negative start with the end of the item before.
    item.start = record.StartTime < 0 ? -1 : record.StartTime;
    return item;
}

std::u16string TextArgument(const WCHAR* text)
{
    return text ? cut(text) : std::u16string();
}
