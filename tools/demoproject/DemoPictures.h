// The demo's pictures: landscapes painted from a few numbers (sky, sun, hills, water), so the demo needs no
// photographs and looks the same on every machine.
#pragma once

#include <platform/base/Result.h>

#include <string>

// How many different landscapes there are.
constexpr int kDemoPictureCount = 8;
// Their names, as the captions show them.
const char* DemoPictureName(int index);
// Paints landscape `index` at `width` x `height` and writes it as a JPEG file.
Result<void> WriteDemoPicture(int index, int width, int height, const std::string& file);
