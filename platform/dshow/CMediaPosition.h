// IMediaPosition in seconds, answered through the same object's IMediaSeeking (media time).
#pragma once

#include <platform/dshow/Control.h>

class TOVARI_EXPORT CMediaPosition : public IMediaPosition {
public:
    STDMETHODIMP get_Duration(REFTIME* length) override;
    STDMETHODIMP put_CurrentPosition(REFTIME time) override;
    STDMETHODIMP get_CurrentPosition(REFTIME* time) override;
    STDMETHODIMP get_StopTime(REFTIME* time) override;
    STDMETHODIMP put_StopTime(REFTIME time) override;
    STDMETHODIMP get_PrerollTime(REFTIME* time) override;
    STDMETHODIMP put_PrerollTime(REFTIME time) override;
    STDMETHODIMP put_Rate(double rate) override;
    STDMETHODIMP get_Rate(double* rate) override;
    STDMETHODIMP CanSeekForward(LONG* can) override;
    STDMETHODIMP CanSeekBackward(LONG* can) override;

protected:
    // The object's own IMediaSeeking, not counted.
    virtual IMediaSeeking* PositionSeeking() = 0;
};
