#include <gui/components/ComponentClasses.h>

#include <gui/components/FSPhotoView.h>
#include <gui/widgets/WidgetClasses.h>
#include <platform/vcl/VclClasses.h>

const TClassTable& ComponentClasses()
{
    static const TClassTable table(
        &WidgetClasses(),
        {ComponentClass<TFSPhotoView>(u"TFSPhotoView", ControlFormProperties(), WinControlFormEvents())});
    return table;
}
