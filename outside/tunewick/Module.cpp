// The Tunewick library's exports and the one stream and graph they share.
#include <outside/tunewick/Tunewick.h>

#include <outside/tunewick/AudioMixer.h>
#include <outside/tunewick/CTunewickSource.h>

#include <outside/common/MediaDecoder.h>
#include <outside/tunewick/AudioRecords.h>
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/dshow/DShow.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <cerrno>
#include <memory>
#include <mutex>

extern "C" {
#include <libavutil/error.h>
}

namespace {

constexpr const char* kModule = "tunewick";

// What the exported calls share; a call that uses it holds the lock until it returns. A graph
// exists only while a mixer is loaded, and events only while a graph exists.
struct Session {
    std::mutex lock;
    std::shared_ptr<AudioMixer> mixer;
    ComPtr<IFilterGraph2> graph;
    ComPtr<IMediaEventEx> events;
};

// Built on the first call, so it does not depend on the order in which other statics are
// constructed.
Session& session()
{
    static Session instance;
    return instance;
}

// The caller's code for what went wrong with a file or the format.
HRESULT resultOf(const Error& error)
{
    // Code 0 counts as a bad argument. The branches below compare with FFmpeg's negated errno
    // values, and a code that matches none of them is reported as an unsupported stream.
    if (error.code() == 0)
        return E_INVALIDARG;
    if (error.code() == AVERROR(ENOENT) || error.code() == AVERROR(ENOTDIR))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (error.code() == AVERROR(EACCES) || error.code() == AVERROR(EPERM))
        return E_ACCESSDENIED;
    return VFW_E_UNSUPPORTED_STREAM;
}

// Stops the graph before dropping it, so that the source's worker is done with the mixer. The
// mixer stays loaded, and without a graph nothing changes. The worker's own code takes no session
// lock, so callers can hold it here.
void releaseGraph(Session& state)
{
    if (state.graph) {
        if (ComPtr<IMediaControl> control = state.graph.as<IMediaControl>(IID_IMediaControl))
            control->Stop();
    }
    state.events.reset();
    state.graph.reset();
}

// A new graph holding the music source; E_UNEXPECTED when nothing is loaded.
HRESULT newGraph(Session& state, ComPtr<IBaseFilter>& source, const char* purpose)
{
    if (!state.mixer) {
        Diagnose(DiagnosticLevel::Error, kModule, "No music is loaded to %s", purpose);
        return E_UNEXPECTED;
    }
    // The old graph has to go first: its source and the new one would read the same mixer, which
    // serves one thread at a time.
    releaseGraph(state);
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IFilterGraph2, state.graph.putVoid());
    if (FAILED(hr)) {
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot create a filter graph (hr=0x%x)", unsigned(hr));
        return hr;
    }
    CTunewickSource* filter = CTunewickSource::Create(state.mixer);
    // Takes over the reference that Create returned; the graph holds its own after AddFilter.
    source = ComPtr<IBaseFilter>::adopt(filter);
    hr = state.graph->AddFilter(source.get(), u"Tunewick Source");
    if (FAILED(hr)) {
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot add the music source to its graph (hr=0x%x)", unsigned(hr));
        state.graph.reset();
    }
    return hr;
}

// Joins the two pins without helper filters between them, so the receiving pin has to take the
// mixer's exact format. The source must come from newGraph, as the cast is unchecked. On failure
// the whole graph is released, and callers only pass the code on.
HRESULT connect(Session& state, IBaseFilter* source, IPin* pin, const char* what)
{
    IPin* output = static_cast<CTunewickSource*>(source)->OutputPin();
    const HRESULT hr = state.graph->ConnectDirect(output, pin, nullptr);
    if (FAILED(hr)) {
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot connect the music to %s (hr=0x%x)", what, unsigned(hr));
        releaseGraph(state);
    }
    return hr;
}

} // namespace

extern "C" TOVARI_EXPORT HRESULT AudioUtilLoadEx(const WAVEFORMATEX* outputFormat, AudioRec* tracks)
{
    Session& state = session();
    std::lock_guard hold(state.lock);
    // The old sound goes before the arguments are looked at, so a failed load leaves nothing
    // loaded.
    releaseGraph(state);
    state.mixer.reset();
    if (!outputFormat || !tracks) {
        Diagnose(DiagnosticLevel::Error, kModule, "AudioUtilLoadEx without %s",
                 outputFormat ? "tracks" : "an output format");
        return E_POINTER;
    }
    Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::create(*outputFormat, *tracks);
    if (!mixer) {
        Diagnose(DiagnosticLevel::Error, kModule, "%s", mixer.error().message().c_str());
        return resultOf(mixer.error());
    }
    state.mixer = std::move(mixer.value());
    return S_OK;
}

// Works apart from the session and so takes no lock. The decoder's VFW_E_NOT_FOUND becomes
// S_FALSE, which passes SUCCEEDED, so callers have to compare with S_OK to learn that there is
// sound.
extern "C" TOVARI_EXPORT HRESULT AudioUtilHasSound(LPCWSTR file)
{
    if (!file) {
        Diagnose(DiagnosticLevel::Error, kModule, "AudioUtilHasSound without a file");
        return E_POINTER;
    }
    const Result<std::unique_ptr<MediaDecoder>> decoder = MediaDecoder::open(ToUtf8(file), StreamKind::Audio);
    if (decoder)
        return S_OK;
    if (decoder.error().code() == VFW_E_NOT_FOUND)
        return S_FALSE;
    Diagnose(DiagnosticLevel::Error, kModule, "%s", decoder.error().message().c_str());
    return resultOf(decoder.error());
}

// Adds the caller's filter beside a new source, connects the two and runs the graph at once,
// whereas AudioUtilOutputPlay leaves its graph for AudioUtilRunEx to start. A step that fails
// after newGraph releases the graph, so no half-built one stays in the session.
extern "C" TOVARI_EXPORT HRESULT AudioUtilOutputToFilter(LPCWSTR filterName, IBaseFilter* filter, IPin* pin)
{
    Session& state = session();
    std::lock_guard hold(state.lock);
    if (!filter || !pin) {
        Diagnose(DiagnosticLevel::Error, kModule, "AudioUtilOutputToFilter without a %s", filter ? "pin" : "filter");
        return E_POINTER;
    }
    ComPtr<IBaseFilter> source;
    HRESULT hr = newGraph(state, source, "send to a filter");
    if (FAILED(hr))
        return hr;
    hr = state.graph->AddFilter(filter, filterName);
    if (FAILED(hr)) {
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot add the filter \"%s\" to the music graph (hr=0x%x)",
                 ToUtf8(filterName ? filterName : u"").c_str(), unsigned(hr));
        releaseGraph(state);
        return hr;
    }
    hr = connect(state, source.get(), pin, "the filter");
    if (FAILED(hr))
        return hr;
    // The receiving filter (the audio bridge) must be running before its stream can be started.
    ComPtr<IMediaControl> control = state.graph.as<IMediaControl>(IID_IMediaControl);
    hr = control ? control->Run() : E_NOINTERFACE;
    if (FAILED(hr)) {
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot run the music graph (hr=0x%x)", unsigned(hr));
        releaseGraph(state);
        return hr;
    }
    return S_OK;
}

extern "C" TOVARI_EXPORT HRESULT AudioUtilOutputPlay()
{
    Session& state = session();
    std::lock_guard hold(state.lock);
    ComPtr<IBaseFilter> source;
    HRESULT hr = newGraph(state, source, "play");
    if (FAILED(hr))
        return hr;
    // The system's stock audio renderer, as any graph finds it.
    ComPtr<IBaseFilter> renderer;
    hr = CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC, IID_IBaseFilter, renderer.putVoid());
    if (SUCCEEDED(hr))
        hr = state.graph->AddFilter(renderer.get(), u"Audio Renderer");
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = renderer->FindPin(u"In", input.put());
    // Each step above runs only if the one before it succeeded, so this one report covers them
    // all.
    if (FAILED(hr)) {
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot add the audio output to the music graph (hr=0x%x)",
                 unsigned(hr));
        releaseGraph(state);
        return hr;
    }
    return connect(state, source.get(), input.get(), "the audio output");
}

extern "C" TOVARI_EXPORT HRESULT AudioUtilRunEx(HWND window, UINT message)
{
    Session& state = session();
    std::lock_guard hold(state.lock);
    if (!state.graph) {
        Diagnose(DiagnosticLevel::Error, kModule, "No music output to run");
        return E_UNEXPECTED;
    }
    // Kept in the session because its raw pointer goes out with the window messages as their
    // LPARAM; the session's reference lasts until releaseGraph.
    state.events = state.graph.as<IMediaEventEx>(IID_IMediaEventEx);
    ComPtr<IMediaControl> control = state.graph.as<IMediaControl>(IID_IMediaControl);
    if (!state.events || !control)
        return E_NOINTERFACE;
    // Set before Run, so that events from the very start of playback reach the window too.
    HRESULT hr = state.events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), LONG(message),
                                               reinterpret_cast<LONG_PTR>(state.events.get()));
    if (SUCCEEDED(hr))
        hr = control->Run();
    // A failure here leaves the graph in the session, so the call can be repeated.
    if (FAILED(hr))
        Diagnose(DiagnosticLevel::Error, kModule, "Cannot run the music graph (hr=0x%x)", unsigned(hr));
    return hr;
}

// The graph goes first because its source may still be reading the mixer. With nothing loaded,
// both steps do nothing.
extern "C" TOVARI_EXPORT void AudioUtilFreeAll()
{
    Session& state = session();
    std::lock_guard hold(state.lock);
    releaseGraph(state);
    state.mixer.reset();
}
