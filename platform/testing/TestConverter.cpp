/*
 * Builds a two-pin filter whose input accepts only RGB32 and whose output accepts only ARGB32, so
 * a connection through it changes the subtype. Both pins use the filter's lock, which is declared
 * before them and so exists when they are constructed.
 */
#include <platform/testing/TestConverter.h>

#include <platform/testing/TestFilters.h>

TestConverter::TestConverter(LPUNKNOWN outer)
    : CBaseFilter("TestConverter", outer, &m_lock, kClsid), m_input(this), m_output(this)
{
}

CBasePin* TestConverter::GetPin(int n)
{
    return n == 0 ? static_cast<CBasePin*>(&m_input) : n == 1 ? &m_output : nullptr;
}

TestConverter::Input::Input(TestConverter* owner)
    : CBaseInputPin("TestConverterIn", owner, &owner->m_lock, nullptr, u"In")
{
}

HRESULT TestConverter::Input::CheckMediaType(const CMediaType* type)
{
    return *type->Subtype() == MEDIASUBTYPE_RGB32 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

TestConverter::Output::Output(TestConverter* owner)
    : CBaseOutputPin("TestConverterOut", owner, &owner->m_lock, nullptr, u"Out")
{
}

HRESULT TestConverter::Output::CheckMediaType(const CMediaType* type)
{
    return *type->Subtype() == MEDIASUBTYPE_ARGB32 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT TestConverter::Output::GetMediaType(int position, CMediaType* type)
{
    // Position 0 is the only type; a later position ends the enumeration, a negative one is an
    // error.
    if (position != 0)
        return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
    *type = TestVideoType();
    type->SetSubtype(&MEDIASUBTYPE_ARGB32);
    return S_OK;
}

HRESULT TestConverter::Output::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    request->cBuffers = 1;
    // One 4 x 4 frame at 4 bytes a pixel.
    request->cbBuffer = 64;
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}
