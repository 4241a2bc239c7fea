// Where a recording's samples come from: the capture device, or a test source named by TOVARI_SONICLE_SOURCE.
#pragma once

#include <platform/base/Result.h>

#include <cstdint>
#include <memory>
#include <vector>

class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // Fills `samples` (16-bit mono at the source's rate) and returns how many it gave: a device blocks until it
    // has the whole buffer; a test source gives what it has at once, 0 once it has nothing more.
    virtual Result<size_t> read(std::vector<int16_t>& samples) = 0;
    // Whether read() pauses for the sound to arrive (a device) rather than returning at once.
    virtual bool paced() const = 0;
};

// The source that TOVARI_SONICLE_SOURCE names, else the default capture device at `rate`; an Error says why
// neither can be used.
Result<std::unique_ptr<CaptureSource>> OpenCaptureSource(int rate);
