// Reference counting and interface lookup for objects that may be aggregated, and the helpers a filter
// writer uses to answer QueryInterface.
#pragma once

#include <platform/com/Unknown.h>
#include <platform/dshow/CBaseObject.h>

#include <atomic>

struct INonDelegatingUnknown {
    STDMETHOD(NonDelegatingQueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, NonDelegatingAddRef)() PURE;
    STDMETHOD_(ULONG, NonDelegatingRelease)() PURE;

protected:
    virtual ~INonDelegatingUnknown() = default;
};
typedef INonDelegatingUnknown* PNDUNKNOWN;

// Hands `unknown` out through `object` with one added reference; S_OK.
TOVARI_EXPORT HRESULT GetInterface(LPUNKNOWN unknown, void** object);

class TOVARI_EXPORT CUnknown : public INonDelegatingUnknown, public CBaseObject {
public:
    // `outer` is the controlling object when aggregated (pins pass their filter); NULL for itself.
    // The count starts at 0: the creator's first AddRef owns the object.
    CUnknown(const char* name, LPUNKNOWN outer, HRESULT* phr = nullptr);
    ~CUnknown() override = default;

    // Answers IUnknown with itself; everything else is E_NOINTERFACE.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    // Deletes the object when the count reaches 0.
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    LPUNKNOWN GetOwner() const { return m_pUnknown; }

protected:
    std::atomic<LONG> m_cRef{0};

private:
    // The object's own IUnknown when it is not aggregated: forwards to the non-delegating methods, so the
    // identity pointer is a real IUnknown and no interface is reinterpreted as another.
    class OwnUnknown : public IUnknown {
    public:
        explicit OwnUnknown(CUnknown& object) : m_object(object) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CUnknown& m_object;
    };

    OwnUnknown m_ownUnknown{*this};
    LPUNKNOWN const m_pUnknown;
};

// The IUnknown methods of a class deriving from CUnknown and an interface: all go to the owner.
#define DECLARE_IUNKNOWN                                          \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override \
    {                                                             \
        return GetOwner()->QueryInterface(riid, ppv);             \
    }                                                             \
    STDMETHODIMP_(ULONG) AddRef() override                        \
    {                                                             \
        return GetOwner()->AddRef();                              \
    }                                                             \
    STDMETHODIMP_(ULONG) Release() override                       \
    {                                                             \
        return GetOwner()->Release();                             \
    }
