// A 16-bit mono PCM WAV file written as its samples arrive. The header's sizes are placeholders until
// finish() patches them, so a file that was never finished still shows where it came from.
#pragma once

#include <platform/base/Result.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class WaveWriter {
public:
    // Creates (or empties) the file at `native_path` and writes the header.
    static Result<std::unique_ptr<WaveWriter>> create(const std::string& native_path, int rate);
    ~WaveWriter();
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    Result<void> append(const int16_t* samples, size_t count);
    // Patches the header's sizes and closes the file.
    Result<void> finish();
    uint64_t samples() const { return m_samples; }

private:
    WaveWriter() = default;
    std::string m_path;
    std::FILE* m_file = nullptr;
    uint64_t m_samples = 0;
    int m_rate = 0;
};
