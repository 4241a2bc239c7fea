/*
 * Builds a static class table on the first call and returns that same table by reference on later
 * ones.
 */
#include <gui/app/slideeditor/SlideEditorClasses.h>

#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzToolButton.h>
#include <gui/widgets/TRzURLLabel.h>
#include <platform/vcl/VclClasses.h>

const TClassTable& SlideEditorClasses()
{
    // Static and declared ahead of the class table because the tool button's entry is given its
    // address.
    static const TPropertyTable tool_properties(ControlFormProperties(),
                                                {FormProperty(u"ToolStyle", &TRzToolButton::SetToolStyle),
                                                 FormProperty(u"ShowCaption", &TRzToolButton::SetShowCaption)});
    static const TClassTable table(
        &ComponentClasses(),
        {ComponentClass<TRzToolButton>(u"TRzToolButton", &tool_properties, ControlFormEvents()),
         ComponentClass<TRzURLLabel>(u"TRzURLLabel", ControlFormProperties(), ControlFormEvents())});
    return table;
}
