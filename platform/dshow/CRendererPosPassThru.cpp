/*
 * Tracks the start time of the last rendered sample and answers position queries from it. The
 * renderer's notifications and the queries share three fields under m_PositionLock. Until a timed
 * sample arrives, and again after a reset, queries go upstream.
 */
#include <platform/dshow/CRendererPosPassThru.h>

CRendererPosPassThru::CRendererPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* phr, IPin* pin)
    : CPosPassThru(name, outer, phr, pin)
{
}

HRESULT CRendererPosPassThru::RegisterMediaTime(IMediaSample* sample)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
    // A sample without a time leaves the tracked position and the end-of-stream mark as they were.
    if (FAILED(sample->GetTime(&start, &end)))
        return S_FALSE;
    std::lock_guard guard(m_PositionLock);
    m_StartMedia = start;
    m_bReset = false;
    m_bEOS = false;
    return S_OK;
}

HRESULT CRendererPosPassThru::EOS()
{
    std::lock_guard guard(m_PositionLock);
    m_bEOS = true;
    return S_OK;
}

HRESULT CRendererPosPassThru::ResetMediaTime()
{
    std::lock_guard guard(m_PositionLock);
    m_bReset = true;
    m_bEOS = false;
    return S_OK;
}

STDMETHODIMP CRendererPosPassThru::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    bool at_end = false;
    bool known = false;
    REFERENCE_TIME shown = 0;
    {
        // The fields are copied so that the lock is not held during the upstream calls below.
        std::lock_guard guard(m_PositionLock);
        at_end = m_bEOS;
        known = !m_bReset;
        shown = m_StartMedia;
    }
    if (at_end) {
        LONGLONG stop = 0;
        if (SUCCEEDED(GetStopPosition(&stop))) {
            *current = stop;
            return S_OK;
        }
    }
    if (known) {
        LONGLONG segment_start = 0;
        LONGLONG ignored = 0;
        // With a segment start of 5000 and a sample at 300 the answer is 5300; if upstream cannot
        // tell, it is 300.
        if (FAILED(GetPositions(&segment_start, &ignored)))
            segment_start = 0;
        *current = segment_start + shown;
        return S_OK;
    }
    return CPosPassThru::GetCurrentPosition(current);
}
