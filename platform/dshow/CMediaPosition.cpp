/*
 * Translates between positions in seconds and the 100-nanosecond media time of IMediaSeeking, and
 * passes the calls on to the object that PositionSeeking returns. Nothing is stored here, so a
 * value read back is whatever that object reports.
 */
#include <platform/dshow/CMediaPosition.h>

namespace {

// UNITS is 10,000,000 per second, so 1.5 seconds is a media time of 15,000,000.
constexpr double kUnitsPerSecond = static_cast<double>(UNITS);

// Reads one media time and hands it out in seconds.
template<typename Read>
HRESULT inSeconds(REFTIME* seconds, Read read)
{
    if (!seconds)
        return E_POINTER;
    // Starts at 0, so a read that fails without setting it hands out 0 seconds along with its
    // error.
    LONGLONG time = 0;
    const HRESULT hr = read(&time);
    *seconds = static_cast<double>(time) / kUnitsPerSecond;
    return hr;
}

// The cast drops what is left below one unit, rounding towards zero.
LONGLONG toMediaTime(REFTIME seconds)
{
    return static_cast<LONGLONG>(seconds * kUnitsPerSecond);
}

} // namespace

STDMETHODIMP CMediaPosition::get_Duration(REFTIME* length)
{
    return inSeconds(length, [this](LONGLONG* time) { return PositionSeeking()->GetDuration(time); });
}

STDMETHODIMP CMediaPosition::put_CurrentPosition(REFTIME time)
{
    LONGLONG position = toMediaTime(time);
    // No positioning for the stop time, so only the current position moves; put_StopTime does the
    // reverse.
    return PositionSeeking()->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                           AM_SEEKING_NoPositioning);
}

STDMETHODIMP CMediaPosition::get_CurrentPosition(REFTIME* time)
{
    return inSeconds(time, [this](LONGLONG* position) { return PositionSeeking()->GetCurrentPosition(position); });
}

STDMETHODIMP CMediaPosition::get_StopTime(REFTIME* time)
{
    return inSeconds(time, [this](LONGLONG* stop) { return PositionSeeking()->GetStopPosition(stop); });
}

STDMETHODIMP CMediaPosition::put_StopTime(REFTIME time)
{
    LONGLONG stop = toMediaTime(time);
    return PositionSeeking()->SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

STDMETHODIMP CMediaPosition::get_PrerollTime(REFTIME* time)
{
    return inSeconds(time, [this](LONGLONG* preroll) { return PositionSeeking()->GetPreroll(preroll); });
}

STDMETHODIMP CMediaPosition::put_PrerollTime(REFTIME)
{
    return E_NOTIMPL;
}

STDMETHODIMP CMediaPosition::put_Rate(double rate)
{
    return PositionSeeking()->SetRate(rate);
}

STDMETHODIMP CMediaPosition::get_Rate(double* rate)
{
    return PositionSeeking()->GetRate(rate);
}

STDMETHODIMP CMediaPosition::CanSeekForward(LONG* can)
{
    if (!can)
        return E_POINTER;
    // Only this one capability is asked about, so S_OK means it is present. Any other result,
    // errors included, is reported as OAFALSE with S_OK.
    DWORD capabilities = AM_SEEKING_CanSeekForwards;
    *can = PositionSeeking()->CheckCapabilities(&capabilities) == S_OK ? OATRUE : OAFALSE;
    return S_OK;
}

STDMETHODIMP CMediaPosition::CanSeekBackward(LONG* can)
{
    if (!can)
        return E_POINTER;
    DWORD capabilities = AM_SEEKING_CanSeekBackwards;
    *can = PositionSeeking()->CheckCapabilities(&capabilities) == S_OK ? OATRUE : OAFALSE;
    return S_OK;
}
