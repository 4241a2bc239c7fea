/*
 * Describes the storyboard control to the form builder, so that a form table can name the control
 * and its events as text. The single function joins a class name, a property list and an event
 * table into one class-table entry. Each event row ties a published name to a pointer to member,
 * which lets a name found in the table lead to the matching handler field of a given control.
 */
#include <gui/app/storyboard/StoryboardClasses.h>

#include <gui/app/storyboard/TVistrand.h>
#include <platform/vcl/VclClasses.h>

// Calls after the first reuse the same event table, and each returns an entry that points at it.
// No control or window has to exist to ask for the entry.
TClassTable::Entry VistrandClass()
{
    using V = TVistrand;
    // Static because the entry receives only the address of this table: a plain local would be
    // gone by the time the caller looks up an event. The first argument brings in the events
    // shared by windowed controls, such as OnResize, which has no row here but is still found. The
    // strings are what a form spells, so renaming a member must not change its string. Events that
    // the control never fires are listed too, so a name in a form still finds its field.
    static const TEventTable events(WinControlFormEvents(), {EventField(u"OnClipSelected", &V::OnClipSelected),
                                                             EventField(u"OnClipMoving", &V::OnClipMoving),
                                                             EventField(u"OnClipMoved", &V::OnClipMoved),
                                                             EventField(u"OnClipDeleted", &V::OnClipDeleted),
                                                             EventField(u"OnClipDBClk", &V::OnClipDBClk),
                                                             EventField(u"OnClipAdded", &V::OnClipAdded),
                                                             EventField(u"OnClipChanged", &V::OnClipChanged),
                                                             EventField(u"OnClearClips", &V::OnClearClips),
                                                             EventField(u"OnClipRBtnClick", &V::OnClipRBtnClick),
                                                             EventField(u"OnVideoHeaderClick", &V::OnVideoHeaderClick),
                                                             EventField(u"OnMontionChanged", &V::OnMontionChanged),
                                                             EventField(u"OnClipMotionClk", &V::OnClipMotionClk),
                                                             EventField(u"OnMusicAdded", &V::OnMusicAdded),
                                                             EventField(u"OnMusicDeleted", &V::OnMusicDeleted),
                                                             EventField(u"OnMusicSelected", &V::OnMusicSelected),
                                                             EventField(u"OnMusicChanged", &V::OnMusicChanged),
                                                             EventField(u"OnMusicMoving", &V::OnMusicMoving),
                                                             EventField(u"OnMusicMoved", &V::OnMusicMoved),
                                                             EventField(u"OnMusicDBClk", &V::OnMusicDBClk),
                                                             EventField(u"OnMusicRBtnClk", &V::OnMusicRBtnClk),
                                                             EventField(u"OnMusicClear", &V::OnMusicClear),
                                                             EventField(u"OnMusicHeaderClick", &V::OnMusicHeaderClick),
                                                             EventField(u"OnTextAdded", &V::OnTextAdded),
                                                             EventField(u"OnTextDeleted", &V::OnTextDeleted),
                                                             EventField(u"OnTextSelected", &V::OnTextSelected),
                                                             EventField(u"OnTextChanged", &V::OnTextChanged),
                                                             EventField(u"OnTextMoving", &V::OnTextMoving),
                                                             EventField(u"OnTextMoved", &V::OnTextMoved),
                                                             EventField(u"OnTextDBClk", &V::OnTextDBClk),
                                                             EventField(u"OnTextRBtnClk", &V::OnTextRBtnClk),
                                                             EventField(u"OnTextClear", &V::OnTextClear),
                                                             EventField(u"OnDropFiles", &V::OnDropFiles),
                                                             EventField(u"OnClipKeyDown", &V::OnClipKeyDown)});
    // The text is the name a form row uses for the class, so it has to stay equal to what the form
    // tables contain.
    return ComponentClass<TVistrand>(u"TVistrand", ControlFormProperties(), &events);
}
