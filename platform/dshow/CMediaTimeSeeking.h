// IMediaSeeking for objects that seek in media time only: the time-format half answered once, the positions
// left to the object.
#pragma once

#include <platform/dshow/Control.h>

class TOVARI_EXPORT CMediaTimeSeeking : public IMediaSeeking {
public:
    // S_OK for TIME_FORMAT_MEDIA_TIME, S_FALSE for any other; E_POINTER for none.
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    // E_INVALIDARG for any format but media time.
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    // Media time to media time (a null format is the current one); E_INVALIDARG for any other.
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                   const GUID* source_format) override;
};
