#include <gui/components/ComponentClasses.h>

#include <gui/components/FSPhotoView.h>
#include <gui/widgets/WidgetClasses.h>
#include <platform/vcl/VclClasses.h>

const TClassTable& ComponentClasses()
{
    static const TPropertyTable photo_properties(
        ControlFormProperties(), {FormProperty(u"MultiSelect", &TFSCustomListView::SetMultiSelect),
                                  {u"CanChangeOrder", nullptr, [](TPersistent& object, const TPropValue& value) {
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
    static const TClassTable table(&WidgetClasses(),
                                   {ComponentClass<TFSPhotoView>(u"TFSPhotoView", &photo_properties, &photo_events)});
    return table;
}
