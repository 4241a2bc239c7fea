#include <gui/components/ComponentClasses.h>

#include <gui/components/FSPhotoView.h>
#include <gui/components/PlayLine.h>
#include <gui/widgets/WidgetClasses.h>
#include <platform/vcl/VclClasses.h>

const TClassTable& ComponentClasses()
{
    // The editors' trim bars tell their marker moves and the release of the mouse apart from a click.
    static const TEventTable play_line_events(
        WinControlFormEvents(),
        {EventField(u"OnChange", &TPlayLine::OnChange), EventField(u"OnStartChange", &TPlayLine::OnStartChange),
         EventField(u"OnEndChange", &TPlayLine::OnEndChange), EventField(u"OnTickChange", &TPlayLine::OnTickChange),
         EventField(u"OnMouseUp", &TPlayLine::OnMouseUp)});
    static const TClassTable table(
        &WidgetClasses(),
        {ComponentClass<TFSPhotoView>(u"TFSPhotoView", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TPlayLine>(u"TPlayLine", ControlFormProperties(), &play_line_events)});
    return table;
}
