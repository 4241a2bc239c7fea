// A caption effect library that records every call and draws what tests can predict: the entrance moves the
// caption right by a quarter of the frame and turns it green, the exit leaves it as it is, the emphasis fills
// the caption's rectangle with magenta instead of drawing the text.
#include "FakeGlyphwashCalls.h"

#include <outside/glyphwash/Glyphwash.h>

#include <iterator>
#include <mutex>
#include <vector>

namespace {

std::mutex s_lock;
std::vector<FakeCaptionCall> s_calls;
std::vector<FakeCaptionCall> s_snapshot;

void record(const FakeCaptionCall& call)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    s_calls.push_back(call);
}

void slideIn(float offset[2], Gdiplus::RectF, Gdiplus::ARGB* color, int32_t rotation, int32_t k, int32_t frames)
{
    record({'E', k, frames, rotation, 0, 0, 0, 0.0f});
    offset[0] += 0.25f;
    *color = 0xFF00FF00u;
}

void slideOut(float*, Gdiplus::RectF, Gdiplus::ARGB*, int32_t rotation, int32_t k, int32_t frames)
{
    record({'X', k, frames, rotation, 0, 0, 0, 0.0f});
}

// Only the inline accessors of the bitmap are used, so the library needs no bitmap library of its own.
void box(CBitMapEx* bitmap, const CaptionEffectText* text, float scale, int32_t k, int32_t frames)
{
    record({'M', k, frames, 0, text->Length, text->FontSize, text->Reserved[0] | text->Reserved[1], scale});
    const int left = int(text->Rect.X * float(bitmap->Width()));
    const int top = int(text->Rect.Y * float(bitmap->Height()));
    const int right = int((text->Rect.X + text->Rect.Width) * float(bitmap->Width()));
    const int bottom = int((text->Rect.Y + text->Rect.Height) * float(bitmap->Height()));
    for (int y = top; y < bottom && y < bitmap->Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap->Bits() + size_t(y) * size_t(bitmap->Stride()));
        for (int x = left; x < right && x < bitmap->Width(); ++x)
            row[x] = 0xFFFF00FFu;
    }
}

const CaptionEffectInfo kRows[] = {
    {u"Slide in", CaptionEffectKind::Entrance, CaptionEffectMode::Geometry, {.geometry = slideIn}},
    {u"Slide out", CaptionEffectKind::Exit, CaptionEffectMode::Geometry, {.geometry = slideOut}},
    {u"Box", CaptionEffectKind::Emphasis, CaptionEffectMode::Render, {.render = box}},
};

} // namespace

int32_t GetGlyphwashCount()
{
    return int32_t(std::size(kRows));
}

const CaptionEffectInfo* GetGlyphwashInfo(uint32_t index)
{
    return index < std::size(kRows) ? &kRows[index] : nullptr;
}

extern "C" TOVARI_EXPORT const FakeCaptionCall* FakeGlyphwashCalls(int32_t* count)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    s_snapshot = s_calls;
    *count = int32_t(s_snapshot.size());
    return s_snapshot.data();
}

extern "C" TOVARI_EXPORT void FakeGlyphwashReset()
{
    const std::lock_guard<std::mutex> guard(s_lock);
    s_calls.clear();
}
