// A transition library with FAKE_ROWS rows (0 or 3): a name that fills all 64 units without a terminator, a row
// the library does not give (null), and a slide with the default-fade flag.
#include <transitions/Wipewerk.h>

namespace {

void mask(uint8_t*, int32_t, int32_t, int32_t, int32_t) {}
void slide(const EffectParams*, float*, float*, float*, float*, int32_t, int32_t) {}

const EffectInfo kRows[] = {
    {{u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O', u'P',
      u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'a', u'b', u'c', u'd', u'e', u'f',
      u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o', u'p', u'q', u'r', u's', u't', u'u', u'v',
      u'w', u'x', u'y', u'z', u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'+', u'-'},
     EffectKind::Mask,
     {.mask = mask},
     0,
     {0, 0}},
    {u"Never given", EffectKind::Mask, {.mask = mask}, 0, {0, 0}},
    {u"Slide and fade", EffectKind::SlideIn, {.slide = slide}, 1, {0, 0}},
};

} // namespace

int32_t GetWipewerkCount()
{
    return FAKE_ROWS;
}

const EffectInfo* GetWipewerkInfo(uint32_t index)
{
    constexpr uint32_t kRowCount = FAKE_ROWS;
    return index < kRowCount && index != 1 ? &kRows[index] : nullptr;
}
