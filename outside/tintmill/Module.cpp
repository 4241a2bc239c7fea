// The library's entry points and its one registration table: the picture filters.
//
// The order is the catalogue's identity: the editors fix rows 0 (brightness and contrast), 1 (colour, whose
// saturation 0 is "Black and White") and 6 (negative), projects store row numbers, so rows are never
// reordered and new ones are only appended. Each filter's rule and parameters sit in its own file.
#include <outside/tintmill/TintmillInternal.h>

#include <array>

namespace tintmill {
namespace {

const std::array<PictureFilterInfo, 13> kFilters = {{
    {u"Brightness and Contrast", Apply<kBrightnessContrast>, ParamInfo<kBrightnessContrast>},
    {u"Color", Apply<kColor>, ParamInfo<kColor>},
    {u"Sepia", Apply<kSepia>, ParamInfo<kSepia>},
    {u"Blur", Apply<kBlur>, ParamInfo<kBlur>},
    {u"Sharpen", Apply<kSharpen>, ParamInfo<kSharpen>},
    {u"Emboss", Apply<kEmboss>, ParamInfo<kEmboss>},
    {u"Negative", Apply<kNegative>, ParamInfo<kNegative>},
    {u"Mosaic", Apply<kMosaic>, ParamInfo<kMosaic>},
    {u"Posterize", Apply<kPosterize>, ParamInfo<kPosterize>},
    {u"Vignette", Apply<kVignette>, ParamInfo<kVignette>},
    {u"Old Photo", Apply<kOldPhoto>, ParamInfo<kOldPhoto>},
    {u"Hue", Apply<kHue>, ParamInfo<kHue>},
    {u"Color Balance", Apply<kColorBalance>, ParamInfo<kColorBalance>},
}};

} // namespace
} // namespace tintmill

extern "C" {

int32_t GetTintmillCount()
{
    return int32_t(tintmill::kFilters.size());
}

const PictureFilterInfo* GetTintmillInfo(uint32_t index)
{
    return index < tintmill::kFilters.size() ? &tintmill::kFilters[index] : nullptr;
}

} // extern "C"
