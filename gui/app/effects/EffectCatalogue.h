// The transition and motion catalogues as the effect lists show them: the names read once from the engine and the
// language file, the thumbnail folders the build draws into, and the grouping of transitions by kind.
//
// Transition entry k (from 0) is transition identifier k + 1: the engine's row 0 ("None") is never listed.
// Motion entry i is motion identifier i + 1. GUI thread only.
#pragma once

#include <platform/vcl/SysUtils.h>

#include <vector>

class TFSPhotoView;

// The transition list's groups, in the order the list shows them; the value is the group's id in the list.
enum class TransitionGroup { Fade = 0, Slide = 1, SlideExtend = 2, Advanced = 3, Other = 4 };
constexpr int kTransitionGroupCount = 5;

// The group of a transition whose engine type is `transition_type`: 1 Fade, 2 Slide, 3 Slide Extend, 4 Advanced,
// every other value (the engine's -1 for an unknown identifier included) Other.
TransitionGroup TransitionGroupOf(int transition_type);
// The header the list shows for `group`.
String TransitionGroupName(TransitionGroup group);

// The motion list shows the captions of these language strings, one per motion entry; the engine has one more
// built-in motion than the list shows.
constexpr int kFirstMotionText = 2001;
constexpr int kMotionEntryCount = 22;

class EffectCatalogue {
public:
    // Reads the engine's transition catalogue (rows 1 to GetTransitionCount() - 1) and the folder of their
    // thumbnails. Reading again replaces what was read.
    void LoadTransitions();
    // Reads the motion captions from the language file and the folder of the motion thumbnails.
    void LoadMotions();
    // Forgets both lists.
    void Clear();

    const std::vector<String>& TransitionNames() const { return m_transitionNames; }
    const std::vector<TransitionGroup>& TransitionGroups() const { return m_transitionGroups; }
    const std::vector<String>& MotionNames() const { return m_motionNames; }

    // Where the thumbnail of transition `id` is drawn: the folder, the engine's name of `id` and ".jpg"; empty for
    // 0 and for an identifier the engine does not know. Whether the file exists is not checked: the lists draw a
    // missing or unreadable file as the missing-file picture.
    String TransitionThumbnailFile(int id) const;
    // The same for motion `id` (1 and up), named by the engine's motion name.
    String MotionThumbnailFile(int id) const;

    // Fills `view` with one thumbnail of 70 x 70 per transition entry, in the group of its kind, and shows the
    // groups. The view's items are replaced.
    void FillTransitionView(TFSPhotoView* view) const;
    // Fills `view` with one thumbnail of 80 x 80 per motion entry. The view's items are replaced.
    void FillMotionView(TFSPhotoView* view) const;

private:
    String m_transitionFolder;
    String m_motionFolder;
    std::vector<String> m_transitionNames;
    std::vector<TransitionGroup> m_transitionGroups;
    std::vector<String> m_motionNames;
};

// The thumbnail of transition `id` as the storyboard's transition mark takes it: TransitionThumbnailFile when that
// file exists; otherwise "Thumel is not exists!" is logged at the error level and the result is empty. Empty
// without a log line for 0 (no transition).
String ExistingTransitionThumbnail(int id);
