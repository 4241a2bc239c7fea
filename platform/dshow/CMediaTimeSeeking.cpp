/*
 * Answers the time-format questions of a seeking object that knows a single format, media time. No
 * format is stored, so the current, preferred and supported formats are one and the same, and two
 * of the methods simply forward to others.
 */
#include <platform/dshow/CMediaTimeSeeking.h>

#include <platform/dshow/Uuids.h>

STDMETHODIMP CMediaTimeSeeking::IsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaTimeSeeking::QueryPreferredFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CMediaTimeSeeking::GetTimeFormat(GUID* format)
{
    return QueryPreferredFormat(format);
}

STDMETHODIMP CMediaTimeSeeking::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

STDMETHODIMP CMediaTimeSeeking::SetTimeFormat(const GUID* format)
{
    if (!format)
        return E_POINTER;
    // Nothing needs recording on success. Unlike the S_FALSE from IsFormatSupported, a refusal
    // here is a real failure code.
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CMediaTimeSeeking::ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                                  const GUID* source_format)
{
    if (!target)
        return E_POINTER;
    // A null format pointer stands for the current format, which is media time, so the value
    // passes through unchanged.
    const bool target_ok = !target_format || *target_format == TIME_FORMAT_MEDIA_TIME;
    const bool source_ok = !source_format || *source_format == TIME_FORMAT_MEDIA_TIME;
    if (!target_ok || !source_ok)
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}
