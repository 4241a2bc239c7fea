// A picture filter library with two filters whose bytes tests can predict: the negative (each colour byte
// becomes 255 minus itself, alpha kept) and adding Param0 to each colour byte (capped at 255).
#include <outside/tintmill/Tintmill.h>

#include <algorithm>

namespace {

template<typename Change>
void eachColorByte(CBitMapEx* bitmap, Change change)
{
    for (int y = 0; y < bitmap->Height(); ++y) {
        uint8_t* row = bitmap->Bits() + size_t(y) * size_t(bitmap->Stride());
        for (int x = 0; x < bitmap->Width() * 4; ++x) {
            if (x % 4 != 3)
                row[x] = change(row[x]);
        }
    }
}

void negative(CBitMapEx* bitmap, const FilterParams*)
{
    eachColorByte(bitmap, [](uint8_t value) { return uint8_t(255 - value); });
}

void add(CBitMapEx* bitmap, const FilterParams* params)
{
    const int amount = params->Value[0];
    eachColorByte(bitmap, [amount](uint8_t value) { return uint8_t(std::clamp(value + amount, 0, 255)); });
}

const PictureFilterInfo kRows[] = {
    {u"Negative", negative, nullptr},
    {u"Add", add, nullptr},
};

} // namespace

int32_t GetTintmillCount()
{
    return 2;
}

const PictureFilterInfo* GetTintmillInfo(uint32_t index)
{
    return index < 2 ? &kRows[index] : nullptr;
}
