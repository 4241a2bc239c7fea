/*
 * Builds the table that lets a form description name these control classes, with the properties
 * and events it may set on them. Names not listed here are left to ComponentClasses(), which is
 * passed in as the base table.
 */
#include <gui/app/output/OutputFormClasses.h>

#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzBitBtn.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <platform/vcl/Dialogs.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/VclClasses.h>

const TClassTable& OutputFormClasses()
{
    // These tables are static because the class table takes their addresses and outlives the first
    // call. They are built once, in this order, before the table that points to them.
    static const TPropertyTable combo_properties(ControlFormProperties(),
                                                 {FormProperty(u"Style", &TRzComboBox::SetStyle)});
    static const TEventTable combo_events(WinControlFormEvents(), {EventField(u"OnSelect", &TRzComboBox::OnSelect)});
    static const TClassTable table(
        &ComponentClasses(),
        {ComponentClass<TRzComboBox>(u"TRzComboBox", &combo_properties, &combo_events),
         ComponentClass<TRzGroupBox>(u"TRzGroupBox", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TLabel>(u"TLabel", ControlFormProperties(), ControlFormEvents()),
         ComponentClass<TRzProgressBar>(u"TRzProgressBar", ControlFormProperties(), ControlFormEvents()),
         ComponentClass<TRzBitBtn>(u"TRzBitBtn", ControlFormProperties(), WinControlFormEvents()),
         ComponentClass<TSaveDialog>(u"TSaveDialog", nullptr, nullptr)});
    return table;
}
