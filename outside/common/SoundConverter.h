// Decoded sound converted to the format a caller asks for: interleaved samples of one sample format, rate and
// channel count, whatever the frames come in. A change of the frames' format mid-stream sets the conversion up
// again. Used with MediaDecoder.
//
// One thread at a time. Movable; owns its resampler.
#pragma once

#include <outside/common/FFmpegOwners.h>
#include <platform/base/Result.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;

class SoundConverter {
public:
    // `sample_format` is an AVSampleFormat of one plane (packed); `subject` names the sound in errors.
    SoundConverter(int sample_format, int rate, int channels, std::string subject);
    ~SoundConverter();
    SoundConverter(SoundConverter&&) noexcept;
    SoundConverter& operator=(SoundConverter&&) noexcept;

    // Appends `frame` converted, from its sample `skip_samples` on, to `out`. An Error when the frame's format
    // cannot be converted.
    Result<void> convert(const AVFrame& frame, int skip_samples, std::vector<uint8_t>& out);
    // Appends what the conversion still holds (the resampler's delay) at the end of the stream.
    Result<void> drain(std::vector<uint8_t>& out);
    // Forgets what the conversion holds: the delay of sound from before a seek.
    void reset();

    int bytesPerFrame() const { return m_bytesPerFrame; }

private:
    struct Input {
        int rate = 0;
        int format = -1;
        uint64_t layout = 0;
        int channels = 0;
        bool operator==(const Input&) const = default;
    };

    Result<void> setUp(const AVFrame& frame);
    Result<void> run(const uint8_t** data, int samples, std::vector<uint8_t>& out);

    int m_format;
    int m_rate;
    int m_channels;
    int m_bytesPerFrame;
    std::string m_subject;
    FFmpegResampler m_resampler;
    Input m_input;
};
