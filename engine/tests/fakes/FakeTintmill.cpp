// A picture filter library whose parameter callbacks claim two parameters, claim nine (more than a filter record
// holds), and are missing; one row the library does not give (null).
#include <outside/tintmill/Tintmill.h>

namespace {

void apply(CBitMapEx*, const FilterParams*) {}

void twoParameters(int32_t* count, int32_t description[4], int32_t values[5])
{
    *count = 2;
    description[0] = 100;
    description[1] = 50;
    values[1] = 30;
    values[2] = 70;
}

void tooManyParameters(int32_t* count, int32_t description[4], int32_t values[5])
{
    *count = 9;
    for (int k = 0; k < 4; ++k) {
        description[k] = 100;
        values[k + 1] = k + 1;
    }
}

const PictureFilterInfo kRows[] = {
    {u"Two", apply, twoParameters},
    {u"Never given", apply, twoParameters},
    {u"Greedy", apply, tooManyParameters},
    {u"Plain", apply, nullptr},
};

} // namespace

int32_t GetTintmillCount()
{
    return 4;
}

const PictureFilterInfo* GetTintmillInfo(uint32_t index)
{
    return index < 4 && index != 1 ? &kRows[index] : nullptr;
}
