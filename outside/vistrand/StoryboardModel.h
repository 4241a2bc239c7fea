// What the storyboard shows: its clips, their selection and the music items of its one lane. Pure data, no
// window: the view draws it and the exports edit it. Indexes outside the lists make an edit do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StoryboardClip {
    uint64_t id = 0; // stays with the clip through moves, for its picture requests
    std::u16string picture;
    std::u16string name;
    int kind = 0;
    int64_t imageDuration = 0;
    int64_t transitionDuration = 0;
    int transitionId = 0;
    std::u16string transitionThumbnail;
    int motionId = 0; // above 0: a motion is set
    int64_t musicSpan = 0;
    bool canEditTime = true;
    bool selected = false;
};

struct StoryboardMusic {
    std::u16string path;
    int64_t length = 0;
    int64_t trimStart = 0;
    int64_t trimStop = 0;
    int64_t start = 0;
    int64_t span() const { return trimStop - trimStart; }
};

class StoryboardModel {
public:
    // Clips.
    int clipCount() const { return int(m_clips.size()); }
    bool validClip(int index) const { return index >= 0 && index < clipCount(); }
    const std::vector<StoryboardClip>& clips() const { return m_clips; }
    StoryboardClip* clip(int index) { return validClip(index) ? &m_clips[size_t(index)] : nullptr; }
    // Inserts before `index` (the count appends); returns the index, or -1 for one outside 0..count.
    int insertClip(int index, StoryboardClip clip);
    void deleteClip(int index);
    void deleteSelectedClips();
    void clearClips();

    // Selection, as the user's clicks make it: alone, toggled (Ctrl), or the run from the anchor (Shift).
    enum class Pick { Alone, Toggle, Range };
    void select(int index, Pick pick);
    void selectNone();
    // The selected indexes in ascending order.
    std::vector<int> selection() const;
    int anchor() const { return m_anchor; }

    // Moves the selected clips before the clip now at `destination` (the count: to the end): the unselected
    // clips before it, then the selected ones, then the rest, each group in its order. Returns false, moving
    // nothing, when that order is the one there is.
    bool moveSelected(int destination);

    // The start of each clip on the timeline: one after the other by picture time.
    int64_t clipStart(int index) const;
    int64_t totalDuration() const { return clipStart(clipCount()); }

    // Music of the one lane. Adding or inserting with a start of -1 places the item after the one before it.
    int musicCount() const { return int(m_music.size()); }
    bool validMusic(int index) const { return index >= 0 && index < musicCount(); }
    const std::vector<StoryboardMusic>& music() const { return m_music; }
    StoryboardMusic* musicItem(int index) { return validMusic(index) ? &m_music[size_t(index)] : nullptr; }
    // An index outside 0..count appends.
    int insertMusic(int index, StoryboardMusic item);
    void deleteMusic(int index);
    void clearMusic() { m_music.clear(); }
    void moveMusic(int index, int new_index);
    int64_t musicEnd() const;

private:
    std::vector<StoryboardClip> m_clips;
    std::vector<StoryboardMusic> m_music;
    uint64_t m_nextId = 1;
    int m_anchor = -1;
};
