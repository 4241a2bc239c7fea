// The layer's own creatable classes, made available to CoCreateInstance when the library loads.
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CClassFactory.h>
#include <platform/dshow/CFilterMapper.h>
#include <platform/dshow/CMemAllocator.h>
#include <platform/dshow/CSystemClock.h>
#include <platform/dshow/GraphInternal.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Text.h>

namespace {

// Each row pairs a class id with the function that creates its object; a further class needs only
// a row here, since the loop below walks the whole table.
const CFactoryTemplate kTemplates[] = {
    {u"Filter Graph", &CLSID_FilterGraph, CFilterGraph::CreateInstance, nullptr, nullptr},
    {u"Filter Mapper", &CLSID_FilterMapper2, CFilterMapper::CreateInstance, nullptr, nullptr},
    {u"System Clock", &CLSID_SystemClock, CSystemClock::CreateInstance, nullptr, nullptr},
    {u"Memory Allocator", &CLSID_MemoryAllocator, CMemAllocator::CreateInstance, nullptr, nullptr},
};

// Registered for the life of the process; the factories are never revoked, so nothing runs at exit.
struct ClassObjectRegistration {
    ClassObjectRegistration()
    {
        for (const CFactoryTemplate& entry : kTemplates) {
            ComPtr<IUnknown> factory;
            DWORD cookie = 0;
            // Passing the current row as a table of one limits the lookup to that row.
            HRESULT hr = GetClassObjectFromTemplates(&entry, 1, *entry.m_ClsID, IID_IUnknown, factory.putVoid());
            if (SUCCEEDED(hr))
                hr = CoRegisterClassObject(*entry.m_ClsID, factory.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                           &cookie);
            // A failure of either call ends up here and is only logged, so the remaining classes
            // still get registered.
            if (FAILED(hr))
                Diagnose(DiagnosticLevel::Error, "dshow", "cannot register the class object of '%s' (hr=0x%x)",
                         ToUtf8(entry.m_Name).c_str(), static_cast<unsigned>(hr));
        }
    }
};

// The constructor runs during static initialisation, so this object must stay below kTemplates:
// within one source file, definitions are initialised in order.
const ClassObjectRegistration s_registration;

} // namespace
