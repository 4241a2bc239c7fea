// The standard allocator: one block of memory cut into aligned buffers with their prefixes.
#pragma once

#include <platform/dshow/CBaseAllocator.h>

#include <memory>

class TOVARI_EXPORT CMemAllocator : public CBaseAllocator {
public:
    CMemAllocator(const char* name, LPUNKNOWN outer, HRESULT* phr);
    ~CMemAllocator() override;

    // Rounds the buffer size up so that prefix + buffer keeps the alignment.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);

protected:
    HRESULT Alloc() override;
    void Free() override;

private:
    std::unique_ptr<BYTE[]> m_pBuffer;
};
