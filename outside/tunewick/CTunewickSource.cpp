/*
 * Creates the filter with the one reference its caller owns, then its pin, which shares the mixer
 * and the filter's lock.
 */
#include <outside/tunewick/CTunewickSource.h>

CTunewickSource::CTunewickSource() : CBaseFilter("Tunewick source", nullptr, &m_lock, CLSID_TunewickSource) {}

CTunewickSource::~CTunewickSource() = default;

CTunewickSource* CTunewickSource::Create(std::shared_ptr<AudioMixer> mixer)
{
    auto* filter = new CTunewickSource;
    filter->AddRef();
    HRESULT hr = S_OK;
    filter->m_pPin = std::make_unique<CTunewickPin>(filter, &filter->m_lock, &hr, std::move(mixer));
    return filter;
}
