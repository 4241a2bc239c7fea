// The pixel view, parameter resolution and the snapshot that neighbourhood filters read from.
#include <outside/tintmill/TintmillInternal.h>

#include <cstring>

namespace tintmill {

PixelView ViewOf(CBitMapEx* bitmap)
{
    PixelView view;
    // A bitmap whose rows are narrower than its width cannot be walked safely: leave it alone.
    if (!bitmap || !bitmap->Bits() || bitmap->Width() <= 0 || bitmap->Height() <= 0 ||
        bitmap->Stride() < bitmap->Width() * 4)
        return view;
    view.bits = bitmap->Bits();
    view.width = bitmap->Width();
    view.height = bitmap->Height();
    view.stride = bitmap->Stride();
    return view;
}

FilterValues Resolve(const FilterSpec& filter, const FilterParams* params)
{
    FilterValues values;
    const int32_t given = params ? std::clamp(params->Count, 0, 4) : 0;
    for (int32_t k = 0; k < 4; ++k) {
        const bool present = k < given && uint32_t(params->Value[k]) < 100u;
        values.value[k] = present ? params->Value[k] : filter.defaults[k];
    }
    return values;
}

Snapshot::Snapshot(const PixelView& view)
    : m_bytes(size_t(view.width) * 4 * size_t(view.height)), m_width(view.width), m_height(view.height)
{
    for (int32_t y = 0; y < view.height; ++y)
        std::memcpy(m_bytes.data() + size_t(y) * view.width * 4, view.Row(y), size_t(view.width) * 4);
}

const uint8_t* Snapshot::At(int32_t x, int32_t y) const
{
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return m_bytes.data() + (size_t(y) * m_width + size_t(x)) * 4;
}

} // namespace tintmill
