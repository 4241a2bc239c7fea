// One opened media file of the probe: its lengths and the picture that stands for it.
//
// Not thread-safe; the exported calls hold a lock around it.
#pragma once

#include <outside/common/FFmpegOwners.h>
#include <platform/base/Result.h>

#include <cstdint>
#include <memory>
#include <string>

// The picture that stands for a clip, at its display size.
struct ProbePicture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    int codedWidth = 0;
    int codedHeight = 0;
};

class MediaProbe {
public:
    // Opens the regular file at `native_path` (the operating system's name) and reads its streams, giving up
    // after `timeout_ms` of reading.
    static Result<std::unique_ptr<MediaProbe>> open(const std::string& native_path, int timeout_ms);
    ~MediaProbe();
    MediaProbe(const MediaProbe&) = delete;
    MediaProbe& operator=(const MediaProbe&) = delete;

    Result<int64_t> videoLength() const;
    Result<int64_t> audioLength() const;
    // Decodes the standing picture on first use and keeps it.
    Result<ProbePicture> picture();
    // Writes the standing picture as PNG (`png`) or JPEG to `native_path`.
    Result<void> savePicture(const std::string& native_path, bool png);

private:
    MediaProbe() = default;
    Result<void> decodePicture();

    std::string m_path;
    FFmpegInput m_format;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    std::string m_videoRefusal; // why the file has no usable video stream
    int64_t m_deadlineUs = 0;   // av_gettime_relative() after which reading gives up
    int m_timeoutMs = 0;
    FFmpegFrame m_picture; // the standing frame at display size, packed RGB(A)
    bool m_pictureHasAlpha = false;
    Error m_pictureError;
    bool m_pictureTried = false;

    friend int ProbeInterrupt(void* opaque);
};
