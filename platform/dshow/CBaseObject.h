// The root of every object of the base classes: counts the live objects, in the process and per server
// library, for DllCanUnloadNow.
#pragma once

#include <platform/win32/Types.h>

#include <atomic>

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

    // Counts this object in `counter` (one per server library) until it is destroyed. Once only; the class
    // factory calls it for what it creates, so a library knows when none of its objects is left.
    void CountIn(std::atomic<LONG>* counter);

private:
    const char* m_pName;
    std::atomic<LONG>* m_pServerCount = nullptr;
};
