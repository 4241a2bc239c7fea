// The encoder filter: two input pins and IEncodrift. Samples are converted and encoded inside Receive on the
// upstream streaming threads (video and audio may run at the same time); the job lock keeps NewJob, StopJob
// and AbortJob out while a sample is being encoded.
#pragma once

#include <outside/encodrift/CEncoderInputPin.h>
#include <outside/encodrift/IEncodrift.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <shared_mutex>

class EncodeJob;

class CEncodrift : public CBaseFilter, public IEncodrift {
public:
    explicit CEncodrift(LPUNKNOWN outer, HRESULT* phr);
    ~CEncodrift() override;

    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    // What the filter registers: name, merit, pins and their media types.
    static const AMOVIESETUP_FILTER kSetup;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // A new run of the graph starts a new stream on both pins.
    STDMETHODIMP Pause() override;
    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override;

    // IEncodrift
    STDMETHODIMP_(DWORD) GetVersion() override { return kEncodriftVersion; }
    STDMETHODIMP_(void) SetLogCallback(LogCallback callback) override;
    STDMETHODIMP_(int) IsConnected(int pin) override;
    STDMETHODIMP_(IPin*) GetFilterPin(int pin) override;
    STDMETHODIMP SetCpuInfo(int cpuFeatures, int processorCount) override;
    STDMETHODIMP NewJob(LPCWSTR outFile, const FileOptionRec* option, const MovieVideoRec* video,
                        const MovieAudioRec* audio) override;
    STDMETHODIMP StopJob() override;
    STDMETHODIMP AbortJob() override;

    // From the pins, on the streaming threads. Never S_FALSE: a source ends its loop quietly on it.
    HRESULT ReceiveFrom(EncoderStream stream, IMediaSample* sample);
    HRESULT EndOfStreamFrom(EncoderStream stream);

private:
    CEncoderInputPin* pinOf(EncoderStream stream) const;
    // Records the first failure of the job; later samples are refused with it.
    HRESULT fail(const char* what, const std::string& message);
    // The progress event for the frames received so far, unless one went out less than kProgressInterval ago;
    // `last` sends it anyway. On the video streaming thread only.
    void reportProgress(bool last);

    CCritSec m_Lock;
    std::unique_ptr<CEncoderInputPin> m_pVideoPin;
    std::unique_ptr<CEncoderInputPin> m_pAudioPin;
    std::atomic<int> m_nThreads{0};

    std::shared_mutex m_JobLock; // shared: a streaming thread encoding; exclusive: the job changes
    std::unique_ptr<EncodeJob> m_pJob;
    std::atomic<bool> m_bAborted{false};
    std::atomic<HRESULT> m_hrFailure{S_OK};
    // Of the video streaming thread (reset by NewJob while no frame streams): when the last progress event went
    // out and the count it carried.
    std::chrono::steady_clock::time_point m_LastProgress;
    LONG_PTR m_nProgressSent = 0;

    std::mutex m_EndLock;
    bool m_bVideoEnded = false;
    bool m_bAudioEnded = false;
    bool m_bCompleted = false; // the end of this run was reported
};
