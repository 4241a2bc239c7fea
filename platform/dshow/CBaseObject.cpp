/*
 * Keeps a process-wide count that rises in the constructor and falls in the destructor, along with
 * an optional second counter that CountIn attaches and the destructor lowers.
 */
#include <platform/dshow/CBaseObject.h>

namespace {
std::atomic<LONG> s_objects_active{0};
}

CBaseObject::CBaseObject(const char* name) : m_pName(name)
{
    ++s_objects_active;
}

CBaseObject::~CBaseObject()
{
    if (m_pServerCount)
        --*m_pServerCount;
    --s_objects_active;
}

LONG CBaseObject::ObjectsActive()
{
    return s_objects_active;
}

void CBaseObject::CountIn(std::atomic<LONG>* counter)
{
    if (m_pServerCount || !counter)
        return;
    m_pServerCount = counter;
    ++*m_pServerCount;
}
