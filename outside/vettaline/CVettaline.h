// Vettaline: the file source the graph's RenderFile finds for clips and music. It opens a media file with
// FFmpeg and offers the file's best video stream (cover pictures are no video) and best audio stream decoded,
// on the output pins "Video" and "Audio" (each only when the file has it).
//
// Load refuses a missing, unreadable or undecodable file with a line on standard error naming the file, so
// RenderFile fails instead of building a graph that never streams. Seeking is accurate: a run that starts at
// 3.2 s delivers first the frame showing at 3.2 s, stamped 0, after a NewSegment that starts at 3.2 s.
#pragma once

#include <outside/vettaline/CVettalinePin.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CClassFactory.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

inline constexpr CLSID CLSID_Vettaline = {0x6B2A9FA2, 0x9E4F, 0x4058, {0x9F, 0x14, 0xF1, 0xF2, 0x27, 0x2C, 0x67, 0xE3}};

class CVettaline : public CBaseFilter, public IFileSourceFilter, public IAMFilterMiscFlags {
public:
    static CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    // The mapper's record: a source of normal merit with a video and an audio output pin, either may be absent.
    static const AMOVIESETUP_FILTER kSetup;

    ~CVettaline() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IFileSourceFilter. Load once per filter: E_UNEXPECTED for a second file. A missing file gives
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), an unreadable one E_ACCESSDENIED, one without a stream that
    // decodes VFW_E_UNSUPPORTED_STREAM. A stream that does not decode beside one that does is left out.
    STDMETHODIMP Load(LPCWSTR file, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPWSTR* file, AM_MEDIA_TYPE* type) override;
    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    const void* GetSetupData() override { return &kSetup; }

    // The play window of both pins, in media time; any thread.
    REFERENCE_TIME StartPosition() const;
    REFERENCE_TIME StopPosition() const;
    REFERENCE_TIME Duration() const { return m_Duration; }
    // IMediaSeeking::SetPositions of either pin. A seek while active flushes downstream and restarts both
    // workers at the new start; the same start asked again before anything was delivered changes nothing, so
    // the graph's call through each renderer seeks once.
    HRESULT SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags);
    // A pin delivered a sample since the last seek.
    void NoteDelivered() { m_DeliveredSinceSeek = true; }
    // A worker's stream failed: the line goes to standard error and the graph gets EC_ERRORABORT.
    void ReportStreamError(const Error& error);

private:
    explicit CVettaline(LPUNKNOWN outer);

    CCritSec m_Lock;
    std::u16string m_File;
    std::vector<std::unique_ptr<CVettalinePin>> m_Pins;
    REFERENCE_TIME m_Duration = 0;
    mutable std::mutex m_PositionLock;
    REFERENCE_TIME m_Start = 0;
    REFERENCE_TIME m_Stop = 0; // the duration, or the largest time when the file does not say
    std::atomic<bool> m_DeliveredSinceSeek{false};
};
