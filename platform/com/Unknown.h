// The root interface of every object of the layer and the class factory that makes them.
//
// Interfaces are abstract classes whose first three methods are QueryInterface, AddRef and Release. The
// destructor is protected: an interface pointer is released, never deleted.
#pragma once

#include <platform/com/Guid.h>

#define STDMETHOD(method) virtual HRESULT method
#define STDMETHOD_(type, method) virtual type method
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(type) type
#define PURE = 0
#define DECLSPEC_UUID(x)

struct IUnknown {
    // S_OK and an added reference for a known interface; E_NOINTERFACE (and *object = NULL) otherwise;
    // E_POINTER for a NULL `object`.
    STDMETHOD(QueryInterface)(REFIID iid, void** object) PURE;
    // Both return the new count; it is informative only (callers log it) and never a reason to act.
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

protected:
    virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : IUnknown {
    // `outer` asks for aggregation; factories that cannot aggregate answer CLASS_E_NOAGGREGATION.
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) PURE;
    // Keeps the library loaded while `lock` is TRUE, counted.
    STDMETHOD(LockServer)(BOOL lock) PURE;
};

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

template<typename T>
void SafeRelease(T*& pointer)
{
    if (pointer) {
        pointer->Release();
        pointer = nullptr;
    }
}
