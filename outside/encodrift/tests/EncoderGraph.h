// The encoder graph as the engine builds it, with the test push source in front: the encoder made through
// CoCreateInstance from the registered plug-in, both pins connected through the graph. Shared by the tests and
// the benchmark.
#pragma once

#include "PushSource.h"

#include <outside/encodrift/IEncodrift.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The partial files beside `file`: the names a job writes under before its file is complete.
inline std::vector<std::filesystem::path> PartialFiles(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> found;
    const std::string stem = file.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            found.push_back(entry.path());
    }
    return found;
}

struct GraphEvent {
    LONG code;
    LONG_PTR param1;
};

inline WAVEFORMATEX PcmFormat(int rate, int channels)
{
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = static_cast<WORD>(channels);
    wave.nSamplesPerSec = static_cast<DWORD>(rate);
    wave.wBitsPerSample = 16;
    wave.nBlockAlign = static_cast<WORD>(channels * 2);
    wave.nAvgBytesPerSec = wave.nSamplesPerSec * wave.nBlockAlign;
    return wave;
}

// Frame k: soft gradients with a bright square that moves, top-down B, G, R, X.
inline std::vector<BYTE> TestFrame(int width, int height, int k)
{
    std::vector<BYTE> pixels(size_t(width) * height * 4);
    const int square = height / 4;
    const int left = (k * 7) % std::max(1, width - square);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[(size_t(y) * width + x) * 4];
            const bool inside = x >= left && x < left + square && y >= height / 3 && y < height / 3 + square;
            p[0] = inside ? 230 : static_cast<BYTE>(40 + 160 * x / width);
            p[1] = inside ? 220 : static_cast<BYTE>(30 + 150 * y / height);
            p[2] = inside ? 60 : static_cast<BYTE>(90 + 60 * (x + y) / (width + height));
            p[3] = 0xFF;
        }
    }
    return pixels;
}

// `seconds` of a 440 Hz tone in `wave`'s format.
inline std::vector<BYTE> TestTone(const WAVEFORMATEX& wave, double seconds)
{
    const size_t frames = static_cast<size_t>(wave.nSamplesPerSec * seconds);
    std::vector<BYTE> pcm(frames * wave.nBlockAlign);
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    for (size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * double(i) / wave.nSamplesPerSec));
        for (int c = 0; c < wave.nChannels; ++c)
            samples[i * wave.nChannels + c] = value;
    }
    return pcm;
}

class EncoderGraph {
public:
    // The source's picture is width x height. The first failure, else S_OK.
    HRESULT build(const WAVEFORMATEX& wave, int width, int height)
    {
        HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IFilterGraph2, graph.putVoid());
        if (FAILED(hr))
            return hr;
        control = graph.as<IMediaControl>(IID_IMediaControl);
        events = graph.as<IMediaEventEx>(IID_IMediaEventEx);
        hr = CoCreateInstance(CLSID_Encodrift, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, encoderFilter.putVoid());
        if (FAILED(hr))
            return hr;
        encoder = encoderFilter.as<IEncodrift>(IID_IEncodrift);
        if (!control || !events || !encoder)
            return E_NOINTERFACE;
        source = new PushSource(wave, width * height * 4);
        sourceFilter = ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(source));
        const HRESULT steps[] = {
            graph->AddFilter(sourceFilter.get(), u"Push Source"),
            graph->AddFilter(encoderFilter.get(), u"Corvellan Movie Encoder Filter"),
            graph->Connect(source->video(), encoder->GetFilterPin(ENCODER_VIDEO_PIN)),
            graph->Connect(source->audio(), encoder->GetFilterPin(ENCODER_AUDIO_PIN)),
            // Unclocked: samples go through as fast as they come.
            graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr),
        };
        for (const HRESULT step : steps) {
            if (FAILED(step))
                return step;
        }
        return S_OK;
    }

    ~EncoderGraph()
    {
        if (control)
            control->Stop();
    }

    // Events queued so far, without waiting.
    std::vector<GraphEvent> drainEvents()
    {
        std::vector<GraphEvent> drained;
        LONG code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
        while (events->GetEvent(&code, &param1, &param2, 0) == S_OK) {
            drained.push_back({code, param1});
            events->FreeEventParams(code, param1, param2);
        }
        return drained;
    }

    ComPtr<IFilterGraph2> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEventEx> events;
    ComPtr<IBaseFilter> encoderFilter;
    ComPtr<IEncodrift> encoder;
    ComPtr<IBaseFilter> sourceFilter;
    PushSource* source = nullptr; // held by sourceFilter
};

inline bool HasEvent(const std::vector<GraphEvent>& events, LONG code)
{
    for (const GraphEvent& e : events) {
        if (e.code == code)
            return true;
    }
    return false;
}
