#include <gui/app/slideeditor/SlideEditorClasses.h>

#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzTrackBar.h>
#include <gui/widgets/TRzURLLabel.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/VclClasses.h>

const TClassTable& SlideEditorClasses()
{
    static const TPropertyTable track_properties(ControlFormProperties(),
                                                 {FormProperty(u"Min", &TRzTrackBar::SetMin),
                                                  FormProperty(u"Max", &TRzTrackBar::SetMax),
                                                  FormProperty(u"Position", &TRzTrackBar::SetPosition)});
    static const TEventTable track_events(WinControlFormEvents(), {EventField(u"OnChange", &TRzTrackBar::OnChange)});
    static const TPropertyTable combo_properties(ControlFormProperties(),
                                                 {FormProperty(u"Style", &TRzComboBox::SetStyle)});
    static const TEventTable combo_events(WinControlFormEvents(), {EventField(u"OnChange", &TRzComboBox::OnChange)});
    static const TEventTable edit_events(WinControlFormEvents(), {EventField(u"OnChange", &TRzColorEdit::OnChange)});
    static const TPropertyTable tool_properties(ControlFormProperties(),
                                                {FormProperty(u"ToolStyle", &TRzToolButton::SetToolStyle),
                                                 FormProperty(u"ShowCaption", &TRzToolButton::SetShowCaption)});
    static const TClassTable table(
        &ComponentClasses(),
        {ComponentClass<TRzTrackBar>(u"TRzTrackBar", &track_properties, &track_events),
         ComponentClass<TRzComboBox>(u"TRzComboBox", &combo_properties, &combo_events),
         ComponentClass<TRzColorEdit>(u"TRzColorEdit", ControlFormProperties(), &edit_events),
         ComponentClass<TRzGroupBox>(u"TRzGroupBox", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TRzToolButton>(u"TRzToolButton", &tool_properties, ControlFormEvents()),
         ComponentClass<TRzURLLabel>(u"TRzURLLabel", ControlFormProperties(), ControlFormEvents()),
         ComponentClass<TOpenDialog>(u"TOpenDialog", nullptr, nullptr)});
    return table;
}
