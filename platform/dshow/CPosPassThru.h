// Seeking and position calls of a filter handed on to the pin upstream of one of its input pins, so a
// seek on a renderer reaches the source.
#pragma once

#include <platform/dshow/CMediaPosition.h>
#include <platform/dshow/CUnknown.h>

class TOVARI_EXPORT CPosPassThru : public CUnknown, public IMediaSeeking, public CMediaPosition {
public:
    // `pin` is the filter's input pin (not counted: the filter owns both). E_POINTER in *phr for NULL.
    CPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* phr, IPin* pin);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IMediaSeeking: each goes to the upstream pin's IMediaSeeking; E_NOTIMPL when it has none,
    // VFW_E_NOT_CONNECTED when the pin is not connected.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                   const GUID* source_format) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

protected:
    IMediaSeeking* PositionSeeking() override { return this; }
    // The upstream IMediaSeeking with one reference, or the failure.
    HRESULT GetPeerSeeking(IMediaSeeking** seeking);

private:
    IPin* m_pPin;
};
