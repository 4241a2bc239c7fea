// An enumerator over a snapshot taken when it was made, for the graph's filter list and the mapper's
// matches. Items are handed out through handOut (interfaces with one added reference).
#pragma once

#include <platform/com/ComPtr.h>
#include <platform/dshow/CUnknown.h>

#include <algorithm>
#include <atomic>
#include <vector>

// Implements a COM enumerator once for different item kinds: the stored type selects the handOut
// overload, which copies a GUID or passes on a counted interface pointer. Create wraps a vector,
// Next and Skip move a position through it, and Clone starts a second enumerator from the same
// place. The count is atomic but the position is a plain field, so one enumerator serves one
// thread at a time.
inline GUID handOut(const GUID& guid)
{
    return guid;
}

// The caller must release what it gets; the snapshot keeps its own reference. Stored pointers must
// not be null, as they are dereferenced here.
template<typename T>
T* handOut(const ComPtr<T>& item)
{
    item->AddRef();
    return item.get();
}

template<typename Interface, const IID& kIid, typename Stored, typename Item>
class CEnumSnapshot : public Interface {
public:
    explicit CEnumSnapshot(std::vector<Stored> items) : m_items(std::move(items)) {}
    virtual ~CEnumSnapshot() = default;

    // Hands a new enumerator out through `object`.
    static HRESULT Create(std::vector<Stored> items, Interface** object)
    {
        // The new object's count is 0, so the reference added by GetInterface is the caller's and
        // the only one.
        return GetInterface(new CEnumSnapshot(std::move(items)), reinterpret_cast<void**>(object));
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == kIid || iid == IID_IUnknown)
            return GetInterface(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_count); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG count = --m_count;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    STDMETHODIMP Next(ULONG count, Item* items, ULONG* fetched) override
    {
        // `fetched` may be null only when at most one item is asked for, as the result code then
        // tells whether it came.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG got = 0;
        // With three items and the position at 2, Next(2) stores one item, sets `fetched` to 1 and
        // returns S_FALSE.
        while (got < count && m_position < m_items.size())
            items[got++] = handOut(m_items[m_position++]);
        if (fetched)
            *fetched = got;
        return got == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        m_position = std::min(m_items.size(), m_position + count);
        return m_position < m_items.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(Interface** clone) override
    {
        if (!clone)
            return E_POINTER;
        auto* copy = new CEnumSnapshot(m_items);
        copy->m_position = m_position;
        return GetInterface(copy, reinterpret_cast<void**>(clone));
    }

private:
    std::atomic<LONG> m_count{0};
    std::vector<Stored> m_items;
    // Index of the next item to hand out; equal to m_items.size() at the end.
    size_t m_position = 0;
};
