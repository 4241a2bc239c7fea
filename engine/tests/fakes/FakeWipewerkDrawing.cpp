// A transition library whose callbacks draw what tests can predict: a mask of one level, a slide that moves
// right by frame / total of the area (in and out), a whole-frame effect that fills the output with one
// colour, and a whole-frame row without drawing. It notes the rows the frame source prepares ahead.
#include <transitions/Wipewerk.h>

#include <outside/quorrel/CBitMapEx.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

void level128(uint8_t* mask, int32_t width, int32_t height, int32_t, int32_t)
{
    std::memset(mask, 128, size_t(width) * size_t(height));
}

void slideRight(const EffectParams*, float* x, float*, float* width, float*, int32_t frame, int32_t total)
{
    *x = *width * float(frame) / float(total);
}

// Only the inline accessors of the bitmap are used, so the library needs no bitmap library of its own.
int32_t fill(const EffectParams*, CBitMapEx* bitmaps, uint32_t, uint32_t)
{
    CBitMapEx& target = bitmaps[0];
    for (int y = 0; y < target.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(target.Bits() + size_t(y) * size_t(target.Stride()));
        for (int x = 0; x < target.Width(); ++x)
            row[x] = 0xFF123456u;
    }
    return 0;
}

const EffectInfo kRows[] = {
    {u"Level", EffectKind::Mask, {.mask = level128}, 0, {0, 0}},
    {u"Slide right", EffectKind::SlideIn, {.slide = slideRight}, 0, {0, 0}},
    {u"Slide right 1", EffectKind::SlideOut, {.slide = slideRight}, 0, {0, 0}},
    {u"Fill", EffectKind::FrameEffect, {.frame = fill}, 0, {0, 0}},
    {u"Not drawn yet", EffectKind::FrameEffect, {.frame = nullptr}, 0, {0, 0}},
};

// Each PrepareWipewerkFrames call as "row@widthxheight;".
std::string s_prepared;

} // namespace

extern "C" {
// The calls PrepareWipewerkFrames had, for the tests to read.
TOVARI_EXPORT const char* FakeWipewerkPrepared();
}

const char* FakeWipewerkPrepared()
{
    return s_prepared.c_str();
}

void PrepareWipewerkFrames(uint32_t index, int32_t width, int32_t height)
{
    s_prepared += std::to_string(index) + "@" + std::to_string(width) + "x" + std::to_string(height) + ";";
}

void ReleaseWipewerkFrames() {}

int32_t GetWipewerkCount()
{
    return int32_t(std::size(kRows));
}

const EffectInfo* GetWipewerkInfo(uint32_t index)
{
    return index < std::size(kRows) ? &kRows[index] : nullptr;
}
