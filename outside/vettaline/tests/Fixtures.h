// Media files made by ffmpeg at test time: a 4-second clip of 64 x 48 frames at 25 a second, frame k painted
// flat in the colour that codes k, with a 440 Hz tone; or the tone alone.
#pragma once

#include <string>

inline constexpr int kFixtureFrames = 100;
inline constexpr long long kFixtureFrameTime = 400000; // 100-ns units

// Writes `file` with the given ffmpeg output options (codecs, muxer); `with_video` false makes the tone only.
// false when ffmpeg failed; its messages are in *log.
bool MakeFixture(const std::string& file, const std::string& output_options, bool with_video, std::string* log);
