/*
 * Builds the class table through which a form can name the photo view and the trim bar. Each entry
 * joins a class name to a property table and an event table, which start from the tables common to
 * controls and add the component's own names. The result is layered over the widget classes'
 * table.
 */
#include <gui/components/ComponentClasses.h>

#include <gui/components/FSPhotoView.h>
#include <gui/components/PlayLine.h>
#include <gui/widgets/WidgetClasses.h>
#include <platform/vcl/VclClasses.h>

// The tables are local statics, built once on the first call and alive until the program ends.
// `table` takes the addresses of the others, so they have to stand before it and be static too.
const TClassTable& ComponentClasses()
{
    // The editors' trim bars tell their marker moves and the release of the mouse apart from a click.
    static const TEventTable play_line_events(
        WinControlFormEvents(),
        {EventField(u"OnChange", &TPlayLine::OnChange), EventField(u"OnStartChange", &TPlayLine::OnStartChange),
         EventField(u"OnEndChange", &TPlayLine::OnEndChange), EventField(u"OnTickChange", &TPlayLine::OnTickChange),
         EventField(u"OnMouseUp", &TPlayLine::OnMouseUp)});
    static const TPropertyTable photo_properties(
        ControlFormProperties(), {FormProperty(u"MultiSelect", &TFSCustomListView::SetMultiSelect),
                                  FormProperty(u"ThumbnailSize", &TFSCustomPhotoView::SetThumbnailSize),
                                  {u"CanChangeOrder", nullptr, [](TPersistent& object, const TPropValue& value) {
                                       // Assigns a data member directly, so there is no setter
                                       // method to name. The cast is unchecked and holds because
                                       // this table is given to TFSPhotoView alone.
                                       static_cast<TFSCustomPhotoView&>(object).CanChangeOrder =
                                           FormValueOf<bool>::from(value);
                                   }}});
    static const TEventTable photo_events(WinControlFormEvents(),
                                          {EventField(u"OnChange", &TFSCustomListView::OnChange),
                                           EventField(u"OnSelectItem", &TFSCustomListView::OnSelectItem),
                                           EventField(u"OnKeyDown", &TWinControl::OnKeyDown),
                                           EventField(u"OnDragOver", &TControl::OnDragOver),
                                           EventField(u"OnDragDrop", &TControl::OnDragDrop),
                                           EventField(u"OnOrderChange", &TFSCustomPhotoView::OnOrderChange)});
    static const TClassTable table(
        &WidgetClasses(), {ComponentClass<TFSPhotoView>(u"TFSPhotoView", &photo_properties, &photo_events),
                           ComponentClass<TPlayLine>(u"TPlayLine", ControlFormProperties(), &play_line_events)});
    return table;
}
