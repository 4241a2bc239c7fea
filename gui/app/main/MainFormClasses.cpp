/*
 * Builds one class table on the first call, setting the storyboard's class over the components'
 * own table, and returns that same table on later calls.
 */
#include <gui/app/main/MainFormClasses.h>

#include <gui/app/storyboard/StoryboardClasses.h>
#include <gui/components/ComponentClasses.h>

const TClassTable& MainFormClasses()
{
    static const TClassTable table(&ComponentClasses(), {VistrandClass()});
    return table;
}
