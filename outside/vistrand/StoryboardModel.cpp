/*
 * Edits two lists, clips and music items, by index. The selection is a flag inside each clip and
 * so travels with it, while the anchor for range picks is an index that has to be shifted, looked
 * up again or dropped when the clip list changes. A clip's start is not stored but summed from the
 * durations before it; a music item carries its own start.
 */
#include <outside/vistrand/StoryboardModel.h>

#include <algorithm>

int StoryboardModel::insertClip(int index, StoryboardClip clip)
{
    if (index < 0 || index > clipCount())
        return -1;
    clip.id = m_nextId++;
    clip.selected = false;
    m_clips.insert(m_clips.begin() + index, std::move(clip));
    if (m_anchor >= index)
        ++m_anchor;
    return index;
}

void StoryboardModel::deleteClip(int index)
{
    if (!validClip(index))
        return;
    m_clips.erase(m_clips.begin() + index);
    if (m_anchor == index)
        m_anchor = -1;
    else if (m_anchor > index)
        --m_anchor;
}

void StoryboardModel::deleteSelectedClips()
{
    std::erase_if(m_clips, [](const StoryboardClip& clip) { return clip.selected; });
    m_anchor = -1;
}

void StoryboardModel::clearClips()
{
    m_clips.clear();
    m_anchor = -1;
}

void StoryboardModel::select(int index, Pick pick)
{
    if (!validClip(index))
        return;
    if (pick == Pick::Toggle) {
        m_clips[size_t(index)].selected = !m_clips[size_t(index)].selected;
        m_anchor = index;
        return;
    }
    // A range leaves the anchor in place, so repeated ones pivot on it: from anchor 2, picking 5
    // selects 2 to 5, and picking 0 next selects 0 to 2. Without a valid anchor the pick falls
    // through and selects the one clip.
    if (pick == Pick::Range && validClip(m_anchor)) {
        const auto [low, high] = std::minmax(m_anchor, index);
        for (int i = 0; i < clipCount(); ++i)
            m_clips[size_t(i)].selected = i >= low && i <= high;
        return;
    }
    for (StoryboardClip& clip : m_clips)
        clip.selected = false;
    m_clips[size_t(index)].selected = true;
    m_anchor = index;
}

void StoryboardModel::selectNone()
{
    for (StoryboardClip& clip : m_clips)
        clip.selected = false;
}

std::vector<int> StoryboardModel::selection() const
{
    std::vector<int> indexes;
    for (int i = 0; i < clipCount(); ++i) {
        if (m_clips[size_t(i)].selected)
            indexes.push_back(i);
    }
    return indexes;
}

bool StoryboardModel::moveSelected(int destination)
{
    destination = std::clamp(destination, 0, clipCount());
    std::vector<StoryboardClip> before;
    std::vector<StoryboardClip> moved;
    std::vector<StoryboardClip> after;
    // The clips are copied because m_clips is still needed for the comparison and the anchor
    // below. With A B C D, B and D selected and destination 2, the result is A B D C.
    for (int i = 0; i < clipCount(); ++i) {
        StoryboardClip& clip = m_clips[size_t(i)];
        (clip.selected ? moved : i < destination ? before : after).push_back(clip);
    }
    if (moved.empty())
        return false;
    std::vector<StoryboardClip> order = std::move(before);
    order.insert(order.end(), moved.begin(), moved.end());
    order.insert(order.end(), after.begin(), after.end());
    bool same = true;
    for (size_t i = 0; i < order.size() && same; ++i)
        same = order[i].id == m_clips[i].id;
    if (same)
        return false;
    // insertClip() hands out ids from 1, so 0 matches no clip and the anchor stays at -1.
    const uint64_t anchor_id = validClip(m_anchor) ? m_clips[size_t(m_anchor)].id : 0;
    m_clips = std::move(order);
    m_anchor = -1;
    for (int i = 0; i < clipCount(); ++i) {
        if (m_clips[size_t(i)].id == anchor_id)
            m_anchor = i;
    }
    return true;
}

int64_t StoryboardModel::clipStart(int index) const
{
    int64_t start = 0;
    for (int i = 0; i < std::min(index, clipCount()); ++i)
        start += std::max<int64_t>(m_clips[size_t(i)].imageDuration, 0);
    return start;
}

int StoryboardModel::insertMusic(int index, StoryboardMusic item)
{
    if (index < 0 || index > musicCount())
        index = musicCount();
    // With the previous item starting at 5 s and spanning 8 s, the new one starts at 13 s. Items
    // after it keep their starts.
    if (item.start < 0)
        item.start = index > 0 ? m_music[size_t(index - 1)].start + m_music[size_t(index - 1)].span() : 0;
    m_music.insert(m_music.begin() + index, std::move(item));
    return index;
}

void StoryboardModel::deleteMusic(int index)
{
    if (validMusic(index))
        m_music.erase(m_music.begin() + index);
}

void StoryboardModel::moveMusic(int index, int new_index)
{
    if (!validMusic(index) || !validMusic(new_index) || index == new_index)
        return;
    StoryboardMusic item = std::move(m_music[size_t(index)]);
    m_music.erase(m_music.begin() + index);
    // new_index counts after the removal: moving 0 to 2 in A B C gives B C A.
    m_music.insert(m_music.begin() + new_index, std::move(item));
}

int64_t StoryboardModel::musicEnd() const
{
    int64_t end = 0;
    // The list order need not follow the start times, so the last item is not always the one that
    // ends last.
    for (const StoryboardMusic& item : m_music)
        end = std::max(end, item.start + item.span());
    return end;
}
