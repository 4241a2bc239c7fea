/*
 * Opens a media file as a DirectShow source filter and keeps the play window that its pins share.
 * Load opens the video and the audio separately, gives each stream that decodes its own pin and
 * output, and sets the window to the whole file. SetPositions moves the window and, on an active
 * filter, brackets the change with BeginSeek and EndSeek on all pins. m_Lock guards the filter's
 * state and m_PositionLock just the two positions, so reading them never waits for a seek in
 * progress.
 */
#include <outside/vettaline/CVettaline.h>

#include <outside/common/FFmpegInternal.h>
#include <outside/vettaline/AudioOutput.h>
#include <outside/vettaline/VideoOutput.h>
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr REFERENCE_TIME kNoStop = std::numeric_limits<REFERENCE_TIME>::max();

const AMOVIESETUP_MEDIATYPE kVideoTypes[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_I420}};
const AMOVIESETUP_MEDIATYPE kAudioTypes[] = {{&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM}};
// After the name the flags say: not rendered, an output, may be absent, not more than one of it.
const AMOVIESETUP_PIN kPins[] = {
    {u"Video", FALSE, TRUE, TRUE, FALSE, &GUID_NULL, nullptr, 1, kVideoTypes},
    {u"Audio", FALSE, TRUE, TRUE, FALSE, &GUID_NULL, nullptr, 1, kAudioTypes},
};

// Maps an FFmpeg error to the code the graph's caller sees; whatever is neither a missing file nor
// a refused one counts as a stream that cannot be decoded.
HRESULT loadFailure(const Error& error)
{
    if (error.code() == AVERROR(ENOENT))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (error.code() == AVERROR(EACCES) || error.code() == AVERROR(EPERM))
        return E_ACCESSDENIED;
    return VFW_E_UNSUPPORTED_STREAM;
}

// Tells a file that merely lacks a stream kind, which is normal, from a stream that is there but
// failed.
bool isAbsent(const Error& error)
{
    return error.code() == VFW_E_NOT_FOUND;
}

// A new position from the old one by the positioning bits of `flags`; false for bits that make no sense.
bool applyPositioning(DWORD flags, const LONGLONG* value, REFERENCE_TIME base, REFERENCE_TIME& position)
{
    switch (flags & AM_SEEKING_PositioningBitsMask) {
    case AM_SEEKING_NoPositioning:
        return true;
    case AM_SEEKING_AbsolutePositioning:
        position = *value;
        return true;
    case AM_SEEKING_RelativePositioning:
        // Relative counts from the position's own old value, incremental from `base`: with an old
        // stop of 10 s, a base of 3 s and a value of 2 s, the first gives 12 s and the second 5 s.
        position += *value;
        return true;
    case AM_SEEKING_IncrementalPositioning:
        position = base + *value;
        return true;
    default:
        return false;
    }
}

} // namespace

const AMOVIESETUP_FILTER CVettaline::kSetup = {&CLSID_Vettaline, u"Vettaline File Source", MERIT_NORMAL, 2, kPins};

CVettaline::CVettaline(LPUNKNOWN outer) : CBaseFilter("CVettaline", outer, &m_Lock, CLSID_Vettaline) {}

CVettaline::~CVettaline()
{
    // The workers stop before the pins go.
    Stop();
    m_Pins.clear();
}

CUnknown* CVettaline::CreateInstance(LPUNKNOWN outer, HRESULT*)
{
    // Null when memory runs out, with no exception crossing into the COM caller.
    return new (std::nothrow) CVettaline(outer);
}

STDMETHODIMP CVettaline::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), object);
    if (iid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), object);
    return CBaseFilter::NonDelegatingQueryInterface(iid, object);
}

int CVettaline::GetPinCount()
{
    CAutoLock lock(&m_Lock);
    return static_cast<int>(m_Pins.size());
}

CBasePin* CVettaline::GetPin(int n)
{
    CAutoLock lock(&m_Lock);
    return n >= 0 && n < static_cast<int>(m_Pins.size()) ? m_Pins[n].get() : nullptr;
}

STDMETHODIMP CVettaline::Load(LPCWSTR file, const AM_MEDIA_TYPE*)
{
    if (!file)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    // m_File doubles as the mark of a loaded filter. It is set only at the end of a successful
    // load, so a refused file leaves the filter free to try another.
    if (!m_File.empty())
        return E_UNEXPECTED;
    const std::string path = ToUtf8(file);
    // Opened twice so that each pin reads and decodes at its own pace, with a file position of its
    // own.
    Result<std::unique_ptr<MediaStream>> video = MediaStream::open(path, StreamKind::Video);
    Result<std::unique_ptr<MediaStream>> audio = MediaStream::open(path, StreamKind::Audio);
    if (!video && !audio) {
        // One line for the file: the failure that is not merely a missing stream kind.
        const Error& cause = !isAbsent(video.error()) ? video.error()
                             : !isAbsent(audio.error())
                                 ? audio.error()
                                 : Error("decode", path, "it has no video or audio stream", VFW_E_NOT_FOUND);
        Diagnose(DiagnosticLevel::Error, "vettaline", "%s", cause.message().c_str());
        return isAbsent(cause) ? VFW_E_UNSUPPORTED_STREAM : loadFailure(cause);
    }
    for (const Result<std::unique_ptr<MediaStream>>* left_out : {&video, &audio}) {
        // One kind opened, so the other's failure is only a warning, and a kind the file does not
        // have is passed over silently.
        if (!*left_out && !isAbsent(left_out->error()))
            Diagnose(DiagnosticLevel::Warning, "vettaline", "%s; the file is played without that stream",
                     left_out->error().message().c_str());
    }
    if (video) {
        // The output looks at the stream's first frame, so it is made before the stream moves into
        // the pin.
        auto output = std::make_unique<VideoOutput>(**video);
        // The longer stream sets the duration: 10.0 s of video with 10.2 s of sound gives 10.2 s.
        m_Duration = std::max(m_Duration, (*video)->duration());
        m_Pins.push_back(
            std::make_unique<CVettalinePin>(this, &m_Lock, u"Video", std::move(video.value()), std::move(output)));
    }
    if (audio) {
        auto output = std::make_unique<AudioOutput>(**audio);
        m_Duration = std::max(m_Duration, (*audio)->duration());
        m_Pins.push_back(
            std::make_unique<CVettalinePin>(this, &m_Lock, u"Audio", std::move(audio.value()), std::move(output)));
    }
    {
        std::lock_guard<std::mutex> positions(m_PositionLock);
        m_Start = 0;
        m_Stop = m_Duration > 0 ? m_Duration : kNoStop;
    }
    m_File = file;
    // Enumerators handed out before the load learn from the new version that the set of pins has
    // changed.
    IncrementPinVersion();
    return S_OK;
}

STDMETHODIMP CVettaline::GetCurFile(LPWSTR* file, AM_MEDIA_TYPE* type)
{
    if (!file)
        return E_POINTER;
    CAutoLock lock(&m_Lock);
    *file = nullptr;
    if (type)
        std::memset(type, 0, sizeof(*type));
    if (m_File.empty())
        return E_FAIL;
    // Counts the terminator too. The caller owns the block and frees it with CoTaskMemFree.
    const size_t num_bytes = (m_File.size() + 1) * sizeof(WCHAR);
    *file = static_cast<LPWSTR>(CoTaskMemAlloc(num_bytes));
    if (!*file)
        return E_OUTOFMEMORY;
    std::memcpy(*file, m_File.c_str(), num_bytes);
    return S_OK;
}

REFERENCE_TIME CVettaline::StartPosition() const
{
    std::lock_guard<std::mutex> lock(m_PositionLock);
    return m_Start;
}

REFERENCE_TIME CVettaline::StopPosition() const
{
    std::lock_guard<std::mutex> lock(m_PositionLock);
    return m_Stop;
}

// Works out the new window on local copies and checks it whole before storing, so a refused call
// leaves the old positions in place.
HRESULT CVettaline::SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags)
{
    const bool moves_start = (current_flags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    const bool moves_stop = (stop_flags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    if ((moves_start && !current) || (moves_stop && !stop))
        return E_POINTER;
    // An increment is measured from the start position, which has no meaning for the start itself.
    if ((current_flags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_IncrementalPositioning)
        return E_INVALIDARG;
    CAutoLock lock(&m_Lock);
    REFERENCE_TIME start = StartPosition();
    REFERENCE_TIME end = StopPosition();
    const REFERENCE_TIME old_start = start;
    applyPositioning(current_flags, current, start, start);
    // Clamped before the stop is worked out, so an incremental stop counts from the start that
    // will really be used: a start of -1 s with an increment of 2 s stops at 2 s.
    start = std::max<REFERENCE_TIME>(start, 0);
    if (!applyPositioning(stop_flags, stop, start, end))
        return E_INVALIDARG;
    if (end < start)
        return E_INVALIDARG;
    if ((current_flags & AM_SEEKING_ReturnTime) && current)
        *current = start;
    if ((stop_flags & AM_SEEKING_ReturnTime) && stop)
        *stop = end;

    // Repeating the current start restarts only if something was delivered since the last seek. A
    // change of the stop alone never does.
    const bool restart = moves_start && (start != old_start || m_DeliveredSinceSeek);
    const bool active = restart && IsActive();
    // All pins enter the seek before the window changes and leave it only afterwards, so no pin
    // resumes from the old start while another uses the new one.
    if (active) {
        for (const auto& pin : m_Pins)
            pin->BeginSeek();
    }
    {
        std::lock_guard<std::mutex> positions(m_PositionLock);
        m_Start = start;
        m_Stop = end;
    }
    // Cleared before EndSeek lets the pins go on, so a sample from the new position is not
    // forgotten.
    if (restart)
        m_DeliveredSinceSeek = false;
    if (active) {
        for (const auto& pin : m_Pins)
            pin->EndSeek();
    }
    return S_OK;
}

// Uses the same error mapping as Load, so a file that fails while playing gives the code it would
// have given on opening.
void CVettaline::ReportStreamError(const Error& error)
{
    Diagnose(DiagnosticLevel::Error, "vettaline", "%s", error.message().c_str());
    NotifyEvent(EC_ERRORABORT, loadFailure(error), 0);
}
