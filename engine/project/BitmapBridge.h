// The engine's calls into the bitmap library that loading a project needs.
#pragma once

#include <string_view>

// Sets the interpolation mode the bitmap library stretches with (1 low quality, 2 high quality, 3 bilinear).
void SetBitmapInterpolation(int mode);

// Loads the picture `source` and saves it as the PNG file `target`. False when either step failed; nothing
// is logged here.
bool ConvertPictureToPng(std::u16string_view source, std::u16string_view target);
