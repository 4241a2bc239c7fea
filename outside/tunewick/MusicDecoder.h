// One music file decoded from a point inside it, as interleaved 32-bit float sample frames at the rate and
// channel count of the output. A mono file is copied into every output channel at full level.
//
// One thread at a time. Owns everything it opened; the destructor closes the file.
#pragma once

#include <platform/base/Result.h>
#include <platform/win32/Types.h>

#include <memory>
#include <string>

class TOVARI_EXPORT MusicDecoder {
public:
    // Opens `path` (UTF-8), its best audio stream and the conversion, and decodes the first sound at
    // `start_time` (100 ns units inside the file). A missing, unreadable or undecodable file, or one without
    // sound, is an Error naming the file.
    static Result<std::unique_ptr<MusicDecoder>> open(const std::string& path, int rate, int channels,
                                                      INT64 start_time);
    ~MusicDecoder();
    MusicDecoder(const MusicDecoder&) = delete;
    MusicDecoder& operator=(const MusicDecoder&) = delete;

    // Writes up to `frames` sample frames (frames x channels floats) into `out` and returns how many; fewer
    // only at the end of the file, 0 after it. A failed read is an Error naming the file; a damaged packet is
    // skipped, as players do.
    Result<int> read(float* out, int frames);

    const std::string& path() const { return m_path; }

private:
    struct State;

    MusicDecoder() = default;
    // Decodes until at least one converted frame is waiting or the file ended.
    Result<void> fill();

    std::string m_path;
    int m_channels = 0;
    std::unique_ptr<State> m_state;
};
