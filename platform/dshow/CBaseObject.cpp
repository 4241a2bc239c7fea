#include <platform/dshow/CBaseObject.h>

#include <atomic>

namespace {
std::atomic<LONG> s_objects_active{0};
}

CBaseObject::CBaseObject(const char* name) : m_pName(name)
{
    ++s_objects_active;
}

CBaseObject::~CBaseObject()
{
    --s_objects_active;
}

LONG CBaseObject::ObjectsActive()
{
    return s_objects_active;
}
