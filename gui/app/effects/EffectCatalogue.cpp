/*
 * Reads transition and motion names into lists and fills the thumbnail views from them. List
 * position and engine identifier differ by one throughout: position 0 stands for identifier 1, and
 * both loading and filling must keep that offset. Loading comes before filling, because a view
 * gets its items from the stored names. The thumbnail path methods ask the engine by identifier
 * instead, so they also answer on a catalogue that was never loaded.
 */
#include <gui/app/effects/EffectCatalogue.h>

#include <engine/Pictrelle.h>
#include <gui/app/base/WriteLog.h>
#include <gui/components/FSPhotoView.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>

namespace {

constexpr int kTransitionThumbSize = 70;
constexpr int kMotionThumbSize = 80;

// clang-format off
constexpr const char16_t* kGroupNames[kTransitionGroupCount] = {
    u"Fade", u"Slide", u"Slide Extend", u"Advanced", u"Other",
};
// clang-format on

String Folder(const char16_t* relative)
{
    // The trailing slash lets callers append a bare file name.
    return ProgramResource(relative) + u"/";
}

void PrepareThumbnailView(TFSPhotoView* view, int size)
{
    view->SetThumbWidth(size);
    view->SetThumbHeight(size);
    view->SetThumbnailSize(tsCustom);
    view->Items()->Clear();
}

} // namespace

TransitionGroup TransitionGroupOf(int transition_type)
{
    // Engine types count from 1 and groups from 0: type 3 becomes SlideExtend, whose value is 2.
    switch (transition_type) {
    case 1:
        return TransitionGroup::Fade;
    case 2:
        return TransitionGroup::Slide;
    case 3:
        return TransitionGroup::SlideExtend;
    case 4:
        return TransitionGroup::Advanced;
    default:
        return TransitionGroup::Other;
    }
}

String TransitionGroupName(TransitionGroup group)
{
    // The enum value is the index into kGroupNames, so that table must stay in enum order.
    return kGroupNames[int(group)];
}

void EffectCatalogue::LoadTransitions()
{
    m_transitionFolder = Folder(kResTransitionThumbnails);
    m_transitionNames.clear();
    m_transitionGroups.clear();
    const int count = GetTransitionCount();
    for (int id = 1; id < count; ++id) {
        const TransitionEntry* entry = GetTransitionName(UINT(id));
        // A row without an entry still gets an empty name; skipping it would shift the later
        // transitions onto wrong identifiers.
        m_transitionNames.push_back(entry ? String(entry->Name) : String());
        m_transitionGroups.push_back(TransitionGroupOf(GetTransitionType(UINT(id))));
    }
}

void EffectCatalogue::LoadMotions()
{
    m_motionFolder = Folder(kResMotionThumbnails);
    m_motionNames.clear();
    for (int i = 0; i < kMotionEntryCount; ++i)
        m_motionNames.emplace_back(GetHintStringW(kFirstMotionText + i));
}

void EffectCatalogue::Clear()
{
    m_transitionNames.clear();
    m_transitionGroups.clear();
    m_motionNames.clear();
}

String EffectCatalogue::TransitionThumbnailFile(int id) const
{
    if (id <= 0)
        return {};
    const TransitionEntry* entry = GetTransitionName(UINT(id));
    if (!entry)
        return {};
    // Before LoadTransitions has run the stored folder is empty, so it is worked out here for this
    // call.
    const String folder = m_transitionFolder.empty() ? Folder(kResTransitionThumbnails) : m_transitionFolder;
    return folder + entry->Name + kResThumbnailExtension;
}

String EffectCatalogue::MotionThumbnailFile(int id) const
{
    if (id <= 0)
        return {};
    const WCHAR* name = GetMotionName(UINT(id));
    // An empty name is refused like a null one, since it would give a path with an extension but
    // no file name.
    if (!name || !*name)
        return {};
    const String folder = m_motionFolder.empty() ? Folder(kResMotionThumbnails) : m_motionFolder;
    return folder + name + kResThumbnailExtension;
}

void EffectCatalogue::FillTransitionView(TFSPhotoView* view) const
{
    PrepareThumbnailView(view, kTransitionThumbSize);
    for (int group = 0; group < kTransitionGroupCount; ++group) {
        // A group id already in the view is kept, so filling the same view again does not add the
        // groups twice.
        if (view->Groups()->IndexOf(group) < 0)
            view->Groups()->Add(group, kGroupNames[group]);
    }
    TFSPhotoList* items = view->Items();
    items->BeginUpdate();
    for (size_t entry = 0; entry < m_transitionNames.size(); ++entry) {
        // Names and groups share one index: entry 4 is identifier 5 and takes its group from
        // m_transitionGroups[4].
        TFSPhotoItem* item = items->Add(m_transitionNames[entry], TransitionThumbnailFile(int(entry) + 1));
        item->SetGroupID(int(m_transitionGroups[entry]));
    }
    items->EndUpdate();
    view->SetGroupView(true);
}

void EffectCatalogue::FillMotionView(TFSPhotoView* view) const
{
    PrepareThumbnailView(view, kMotionThumbSize);
    TFSPhotoList* items = view->Items();
    items->BeginUpdate();
    for (size_t entry = 0; entry < m_motionNames.size(); ++entry)
        items->Add(m_motionNames[entry], MotionThumbnailFile(int(entry) + 1));
    items->EndUpdate();
}

String ExistingTransitionThumbnail(int id)
{
    // No transition has no thumbnail to miss.
    if (id == 0)
        return {};
    // A temporary catalogue is enough here, because the path needs no loaded names.
    const String file = EffectCatalogue().TransitionThumbnailFile(id);
    if (file.empty() || !FileExists(file)) {
        WriteLog(3, "Thumel is not exists!");
        return {};
    }
    return file;
}
