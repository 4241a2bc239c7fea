// The root of every object of the base classes: counts the live objects for DllCanUnloadNow.
#pragma once

#include <platform/win32/Types.h>

class TOVARI_EXPORT CBaseObject {
public:
    // `name` is for diagnostics only and must outlive the object (a literal).
    explicit CBaseObject(const char* name);
    virtual ~CBaseObject();
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    // Objects of the base classes alive in the process.
    static LONG ObjectsActive();
    const char* Name() const { return m_pName; }

private:
    const char* m_pName;
};
