// A renderer's position pass-through: as CPosPassThru, but it also follows the samples the renderer
// shows, so the current position is known even when the source cannot say.
#pragma once

#include <platform/dshow/CPosPassThru.h>

#include <mutex>

class TOVARI_EXPORT CRendererPosPassThru : public CPosPassThru {
public:
    CRendererPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* phr, IPin* pin);

    // Called by the renderer for each sample it renders, and at end of stream and on flush or stop.
    HRESULT RegisterMediaTime(IMediaSample* sample);
    HRESULT EOS();
    HRESULT ResetMediaTime();

    // The start of the last sample shown plus the segment start; the stop position after end of stream.
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;

private:
    std::mutex m_PositionLock;
    bool m_bReset = true;
    REFERENCE_TIME m_StartMedia = 0;
    bool m_bEOS = false;
};
