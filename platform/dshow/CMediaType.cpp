/*
 * Manages the memory behind AM_MEDIA_TYPE: free functions that copy and release the plain
 * structure, and a class that owns one. Format blocks come from CoTaskMemAlloc throughout, so
 * either side can free what the other allocated. CopyMediaType is the base of all copying; the
 * constructors, assignments and Set differ mainly in how they treat its failure.
 */
#include <platform/dshow/CMediaType.h>

#include <platform/com/Com.h>

#include <cstring>

// Releases what the structure refers to but not the structure itself, so it suits one on the stack
// or inside an object; DeleteMediaType is for those made by CreateMediaType.
void FreeMediaType(AM_MEDIA_TYPE& type)
{
    CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    SafeRelease(type.pUnk);
}

void DeleteMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return;
    FreeMediaType(*type);
    CoTaskMemFree(type);
}

// Overwrites the target without freeing anything, so the target must not own a format block or an
// interface reference beforehand.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source)
{
    *target = *source;
    if (source->cbFormat != 0 && source->pbFormat) {
        target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
        if (!target->pbFormat) {
            // The shallow copy above still carries the source's size and interface pointer.
            // Clearing both leaves a failed target owning nothing.
            target->cbFormat = 0;
            target->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
    } else {
        // A size without a block, such as cbFormat 40 with a null pointer, is normalized to no
        // format at all.
        target->pbFormat = nullptr;
        target->cbFormat = 0;
    }
    if (target->pUnk)
        target->pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source)
{
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!type)
        return nullptr;
    if (FAILED(CopyMediaType(type, source))) {
        // Freeing the bare structure is enough, since a failed copy holds no block and no
        // reference.
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

CMediaType::CMediaType()
{
    InitMediaType();
}

CMediaType::CMediaType(const GUID* major_type)
{
    InitMediaType();
    majortype = *major_type;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& type, HRESULT* phr)
{
    // After a failure the GUIDs are still copied but there is no format block; `phr` is written
    // only in that case.
    const HRESULT hr = CopyMediaType(this, &type);
    if (phr && FAILED(hr))
        *phr = hr;
}

CMediaType::CMediaType(const CMediaType& type) : CMediaType(static_cast<const AM_MEDIA_TYPE&>(type)) {}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type)
{
    if (&type != this) {
        // Copying into a temporary first keeps the old content if memory runs out. The caller is
        // not told; Set reports it. The plain structure has no destructor, so the final assignment
        // hands over ownership.
        AM_MEDIA_TYPE copy;
        if (SUCCEEDED(CopyMediaType(&copy, &type))) {
            FreeMediaType(*this);
            static_cast<AM_MEDIA_TYPE&>(*this) = copy;
        }
    }
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type)
{
    // The cast picks the overload above; without it this operator would call itself.
    return *this = static_cast<const AM_MEDIA_TYPE&>(type);
}

BOOL CMediaType::Set(const CMediaType& type)
{
    AM_MEDIA_TYPE copy;
    if (FAILED(CopyMediaType(&copy, &type)))
        return FALSE;
    FreeMediaType(*this);
    static_cast<AM_MEDIA_TYPE&>(*this) = copy;
    return TRUE;
}

bool CMediaType::operator==(const CMediaType& other) const
{
    // Sample size, the fixed-size and compression fields and pUnk take no part in the comparison.
    return majortype == other.majortype && subtype == other.subtype && formattype == other.formattype &&
           cbFormat == other.cbFormat && (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

void CMediaType::SetSampleSize(ULONG size)
{
    // Zero means variable size; lSampleSize keeps its old value, but GetSampleSize then returns 0.
    if (size == 0) {
        SetVariableSize();
        return;
    }
    bFixedSizeSamples = TRUE;
    lSampleSize = size;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length)
{
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (!block)
        return nullptr;
    std::memset(block, 0, length);
    CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = length;
    return block;
}

BYTE* CMediaType::ReallocFormatBuffer(ULONG length)
{
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (!block)
        return nullptr;
    std::memset(block, 0, length);
    // Copies the smaller of the two lengths: growing from 40 to 60 keeps 40 bytes and leaves 20
    // zeros, shrinking to 16 keeps the first 16.
    if (pbFormat)
        std::memcpy(block, pbFormat, cbFormat < length ? cbFormat : length);
    CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = length;
    return block;
}

BOOL CMediaType::SetFormat(const BYTE* format, ULONG length)
{
    // The old block is freed here, so `format` must not point into it.
    if (!AllocFormatBuffer(length))
        return FALSE;
    // No format block at all (null, 0) is a valid request with nothing to copy.
    if (length > 0)
        std::memcpy(pbFormat, format, length);
    return TRUE;
}

void CMediaType::ResetFormatBuffer()
{
    CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

BOOL CMediaType::IsPartiallySpecified() const
{
    // A missing format type counts as well, not just a missing major type or subtype.
    return majortype == GUID_NULL || subtype == GUID_NULL || formattype == GUID_NULL;
}

BOOL CMediaType::MatchesPartial(const CMediaType* partial) const
{
    if (partial->majortype != GUID_NULL && partial->majortype != majortype)
        return FALSE;
    if (partial->subtype != GUID_NULL && partial->subtype != subtype)
        return FALSE;
    // The format block is compared only if `partial` names a format type; its length must then
    // match too, so an empty block does not act as a wildcard.
    if (partial->formattype != GUID_NULL) {
        if (partial->formattype != formattype || partial->cbFormat != cbFormat)
            return FALSE;
        if (cbFormat != 0 && std::memcmp(pbFormat, partial->pbFormat, cbFormat) != 0)
            return FALSE;
    }
    return TRUE;
}

void CMediaType::InitMediaType()
{
    // Overwrites the pointers without freeing them, so call it only while the object owns nothing.
    static_cast<AM_MEDIA_TYPE&>(*this) = AM_MEDIA_TYPE{};
    bFixedSizeSamples = TRUE;
    lSampleSize = 1;
}
