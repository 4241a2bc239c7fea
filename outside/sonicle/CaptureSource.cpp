#include <outside/sonicle/CaptureSource.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <platform/win32/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The default capture device through PulseAudio's simple interface.
class DeviceSource final : public CaptureSource {
public:
    explicit DeviceSource(pa_simple* stream) : m_stream(stream) {}
    ~DeviceSource() override { pa_simple_free(m_stream); }
    DeviceSource(const DeviceSource&) = delete;
    DeviceSource& operator=(const DeviceSource&) = delete;

    Result<size_t> read(std::vector<int16_t>& samples) override
    {
        int error = 0;
        if (pa_simple_read(m_stream, samples.data(), samples.size() * sizeof(int16_t), &error) < 0)
            return Error("record from", "the capture device", pa_strerror(error), error);
        return samples.size();
    }
    bool paced() const override { return true; }

private:
    pa_simple* m_stream;
};

// An endless sine at half scale.
class ToneSource final : public CaptureSource {
public:
    ToneSource(double frequency_hz, int rate) : m_step(2 * kPi * frequency_hz / rate) {}
    Result<size_t> read(std::vector<int16_t>& samples) override
    {
        for (int16_t& sample : samples) {
            sample = static_cast<int16_t>(std::lround(16383.0 * std::sin(m_phase)));
            m_phase = std::fmod(m_phase + m_step, 2 * kPi);
        }
        return samples.size();
    }
    bool paced() const override { return false; }

private:
    double m_step;
    double m_phase = 0;
};

// The first channel of a 16-bit PCM WAV file's samples, once.
class WaveSource final : public CaptureSource {
public:
    explicit WaveSource(std::vector<int16_t> samples) : m_samples(std::move(samples)) {}
    Result<size_t> read(std::vector<int16_t>& samples) override
    {
        const size_t count = std::min(samples.size(), m_samples.size() - m_next);
        std::copy_n(m_samples.begin() + std::ptrdiff_t(m_next), count, samples.begin());
        m_next += count;
        return count;
    }
    bool paced() const override { return false; }

private:
    std::vector<int16_t> m_samples;
    size_t m_next = 0;
};

uint32_t little(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

Result<std::unique_ptr<CaptureSource>> openWave(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Error("open the test source", path, "it cannot be read");
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return Error("open the test source", path, "it is not a WAV file");
    unsigned channels = 0;
    unsigned bits = 0;
    unsigned format = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = little(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body)
            return Error("open the test source", path, "its " + id + " chunk runs past the end of the file");
        if (id == "fmt " && size >= 16) {
            format = little(bytes, body, 2);
            channels = little(bytes, body + 2, 2);
            bits = little(bytes, body + 14, 2);
        } else if (id == "data") {
            if (format != 1 || bits != 16 || channels == 0)
                return Error("open the test source", path, "it does not hold 16-bit PCM");
            std::vector<int16_t> samples(size / (2 * channels));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(little(bytes, body + i * 2 * channels, 2));
            return std::unique_ptr<CaptureSource>(new WaveSource(std::move(samples)));
        }
        at = body + size + (size & 1);
    }
    return Error("open the test source", path, "it has no sound data");
}

} // namespace

Result<std::unique_ptr<CaptureSource>> OpenCaptureSource(int rate)
{
    if (const char* named = std::getenv("TOVARI_SONICLE_SOURCE"); named && *named) {
        const std::string source = named;
        if (source.rfind("tone:", 0) == 0) {
            const double frequency_hz = std::strtod(source.c_str() + 5, nullptr);
            if (!(frequency_hz > 0 && frequency_hz < rate / 2.0))
                return Error("open the test source", source,
                             "the tone's frequency must lie between 0 and half the rate");
            return std::unique_ptr<CaptureSource>(new ToneSource(frequency_hz, rate));
        }
        return openWave(source);
    }
    const pa_sample_spec sample_format{PA_SAMPLE_S16LE, uint32_t(rate), 1};
    // Fragments of about 50 ms keep the recorded length moving smoothly and the stop prompt.
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    attributes.fragsize = uint32_t(rate / 20 * 2);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Tovari", PA_STREAM_RECORD, nullptr, "voice recording", &sample_format,
                                      nullptr, &attributes, &error);
    if (!stream)
        return Error("open", "the capture device", pa_strerror(error), error);
    return std::unique_ptr<CaptureSource>(new DeviceSource(stream));
}
