// An AM_MEDIA_TYPE that owns its format block and copies deeply.
#pragma once

#include <platform/dshow/MediaTypes.h>

class TOVARI_EXPORT CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID* major_type);
    CMediaType(const AM_MEDIA_TYPE& type, HRESULT* phr = nullptr);
    CMediaType(const CMediaType& type);
    ~CMediaType();

    CMediaType& operator=(const AM_MEDIA_TYPE& type);
    CMediaType& operator=(const CMediaType& type);
    // Equal types: same major type, subtype, format type and format bytes.
    bool operator==(const CMediaType& other) const;
    bool operator!=(const CMediaType& other) const { return !(*this == other); }

    // FALSE (and the old content kept) when memory runs out.
    BOOL Set(const CMediaType& type);
    BOOL IsValid() const { return majortype != GUID_NULL; }

    const GUID* Type() const { return &majortype; }
    void SetType(const GUID* type) { majortype = *type; }
    const GUID* Subtype() const { return &subtype; }
    void SetSubtype(const GUID* type) { subtype = *type; }
    const GUID* FormatType() const { return &formattype; }
    void SetFormatType(const GUID* type) { formattype = *type; }
    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    BOOL IsTemporalCompressed() const { return bTemporalCompression; }
    ULONG GetSampleSize() const { return bFixedSizeSamples ? lSampleSize : 0; }
    void SetSampleSize(ULONG size);
    void SetVariableSize() { bFixedSizeSamples = FALSE; }
    void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }

    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    // A zeroed block of `length` bytes replacing the old one; NULL when out of memory.
    BYTE* AllocFormatBuffer(ULONG length);
    // Grows or shrinks the block keeping its bytes; NULL when out of memory (the old block stays).
    BYTE* ReallocFormatBuffer(ULONG length);
    BOOL SetFormat(const BYTE* format, ULONG length);
    void ResetFormatBuffer();

    // GUID_NULL major type or subtype.
    BOOL IsPartiallySpecified() const;
    // TRUE when every field `partial` specifies (not GUID_NULL) equals this type's.
    BOOL MatchesPartial(const CMediaType* partial) const;
    void InitMediaType();
};
