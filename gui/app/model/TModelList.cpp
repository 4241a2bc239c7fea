// The failures the list family raises.
#include <gui/app/model/TModelList.h>

#include <gui/app/base/WriteLog.h>
#include <platform/win32/Text.h>

void RaiseListFull(std::string_view message)
{
    WriteLog(3, message);
    throw Exception(ToUtf16(message));
}

void RaiseOutOfRange()
{
    throw Exception(u"Out of range!");
}
