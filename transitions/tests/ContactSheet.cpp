// wipewerk_contact_sheet [folder]: one PNG per row of the catalogue that draws, for a person to look at.
//
// Each sheet shows frames 0, T/4, T/2, 3T/4 and T of a 24-frame transition side by side: a blue gradient
// (outgoing) turning into an orange checkerboard (incoming). Masks blend the two through the mask bytes;
// slides draw the moving picture into the rectangle the geometry gives (direction 0, whole frame); frame
// effects draw the cell themselves (2 tiles, strips or bands, direction 0) over grey, so the pixels they leave
// alone show. The folder defaults to "contact-sheets" in the current folder.
#include <transitions/Wipewerk.h>

#include <outside/quorrel/CBitMapEx.h>
#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/Files.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCellWidth = 160;
constexpr int32_t kCellHeight = 120;
constexpr int32_t kGap = 4;
constexpr int32_t kTotal = 24;
constexpr std::array<int32_t, 5> kShownFrames = {0, kTotal / 4, kTotal / 2, 3 * kTotal / 4, kTotal};

using Argb = uint32_t;

Argb Outgoing(int32_t x, int32_t y)
{
    const uint32_t blue = 128 + 127 * static_cast<uint32_t>(x) / kCellWidth;
    const uint32_t green = 40 + 80 * static_cast<uint32_t>(y) / kCellHeight;
    return 0xFF000000u | (green << 8) | blue;
}

Argb Incoming(int32_t x, int32_t y)
{
    return ((x / 10 + y / 10) % 2) ? 0xFFF08020u : 0xFFFFD070u;
}

Argb Blend(Argb out, Argb in, uint32_t level)
{
    Argb result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = (out >> shift) & 0xFF;
        const uint32_t b = (in >> shift) & 0xFF;
        result |= ((a * (255 - level) + b * level) / 255) << shift;
    }
    return result;
}

// One frame of a cell: the mask's blend, or the slid picture over the still one.
void DrawMaskCell(const std::vector<uint8_t>& mask, Argb* cell, int32_t stride)
{
    for (int32_t y = 0; y < kCellHeight; ++y) {
        for (int32_t x = 0; x < kCellWidth; ++x)
            cell[y * stride + x] = Blend(Outgoing(x, y), Incoming(x, y), mask[static_cast<size_t>(y) * kCellWidth + x]);
    }
}

void DrawSlideCell(const EffectInfo& row, int32_t frame, Argb* cell, int32_t stride)
{
    const bool slide_out = row.kind == EffectKind::SlideOut;
    const EffectParams params = {1, 0, 0};
    // A slide-out row plays its geometry, and its fade, backwards on the outgoing picture.
    const int32_t progress = slide_out ? kTotal - frame : frame;
    float left = 0, top = 0, width = kCellWidth, height = kCellHeight;
    row.callback.slide(&params, &left, &top, &width, &height, progress, kTotal);
    for (int32_t y = 0; y < kCellHeight; ++y) {
        for (int32_t x = 0; x < kCellWidth; ++x) {
            const bool inside =
                width > 0 && height > 0 && x >= left && x < left + width && y >= top && y < top + height;
            const int32_t u = inside ? static_cast<int32_t>((x - left) * kCellWidth / width) : 0;
            const int32_t v = inside ? static_cast<int32_t>((y - top) * kCellHeight / height) : 0;
            Argb still = slide_out ? Incoming(x, y) : Outgoing(x, y);
            Argb moving = slide_out ? Outgoing(u, v) : Incoming(u, v);
            if (inside && row.defaultFade)
                moving = Blend(still, moving, static_cast<uint32_t>(255 * progress / kTotal));
            cell[y * stride + x] = inside ? moving : still;
        }
    }
}

// The three bitmaps a frame effect draws with, at the size of one cell.
class FrameEffectCell {
public:
    FrameEffectCell()
    {
        m_bitmaps[0].Instance(kCellWidth, kCellHeight, Gdiplus::PixelFormat32bppRGB);
        for (int i = 1; i < 3; ++i) {
            m_bitmaps[i].Instance(kCellWidth, kCellHeight, Gdiplus::PixelFormat32bppARGB);
            for (int32_t y = 0; y < kCellHeight; ++y) {
                auto* pixels = reinterpret_cast<Argb*>(m_bitmaps[i].Bits() + size_t(y) * m_bitmaps[i].Stride());
                for (int32_t x = 0; x < kCellWidth; ++x)
                    pixels[x] = i == 1 ? Outgoing(x, y) : Incoming(x, y);
            }
        }
    }

    void Draw(const EffectInfo& row, int32_t frame)
    {
        const EffectParams params = {2, 0, 0};
        m_bitmaps[0].ClearImage(0xFF808080u);
        row.callback.frame(&params, m_bitmaps, uint32_t(frame), kTotal);
    }

    void CopyTo(Argb* cell, int32_t stride) const
    {
        for (int32_t y = 0; y < kCellHeight; ++y) {
            const auto* pixels = reinterpret_cast<const Argb*>(m_bitmaps[0].Bits() + size_t(y) * m_bitmaps[0].Stride());
            std::copy(pixels, pixels + kCellWidth, cell + y * stride);
        }
    }

private:
    CBitMapEx m_bitmaps[3];
};

bool WriteSheet(const EffectInfo& row, uint32_t index, const std::u16string& folder)
{
    const int32_t sheet_width = static_cast<int32_t>(kShownFrames.size()) * (kCellWidth + kGap) - kGap;
    std::vector<Argb> pixels(static_cast<size_t>(sheet_width) * kCellHeight, 0xFFFFFFFFu);
    std::vector<uint8_t> mask(static_cast<size_t>(kCellWidth) * kCellHeight);
    FrameEffectCell effect;
    size_t shown = 0;
    // Every frame in order: the random masks take their seed at frame 0.
    for (int32_t frame = 0; frame <= kTotal; ++frame) {
        if (row.kind == EffectKind::Mask) {
            std::fill(mask.begin(), mask.end(), 0);
            row.callback.mask(mask.data(), kCellWidth, kCellHeight, frame, kTotal);
        } else if (row.kind == EffectKind::FrameEffect) {
            effect.Draw(row, frame);
        }
        if (frame != kShownFrames[shown])
            continue;
        Argb* cell = pixels.data() + shown * (kCellWidth + kGap);
        if (row.kind == EffectKind::Mask)
            DrawMaskCell(mask, cell, sheet_width);
        else if (row.kind == EffectKind::FrameEffect)
            effect.CopyTo(cell, sheet_width);
        else
            DrawSlideCell(row, frame, cell, sheet_width);
        ++shown;
    }

    char number[8];
    std::snprintf(number, sizeof number, "%02u ", index);
    const std::u16string file = path::Join(folder, ToUtf16(number) + std::u16string(row.name) + u".png");
    Gdiplus::Bitmap sheet(sheet_width, kCellHeight, sheet_width * 4, Gdiplus::PixelFormat32bppARGB,
                          reinterpret_cast<BYTE*>(pixels.data()));
    if (sheet.Save(file.c_str(), &Gdiplus::EncoderPngClsid) != Gdiplus::Ok) {
        std::fprintf(stderr, "Cannot write %s\n", ToUtf8(file).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The build's program folder, unless the caller names another.
    setenv("TOVARI_PROGRAM_DIR", TOVARI_BUILD_PROGRAM_DIR, 0);
    const std::u16string folder = ToUtf16(argc > 1 ? argv[1] : "contact-sheets");
    CreateDirectoryW(folder.c_str(), nullptr);
    const HMODULE module = LoadLibraryW(u"Wipewerk.dll");
    if (!module) {
        std::fprintf(stderr, "Cannot load Wipewerk: %s\n", LastModuleError().c_str());
        return 1;
    }
    const auto info = reinterpret_cast<const EffectInfo* (*)(uint32_t)>(GetProcAddress(module, "GetWipewerkInfo"));
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput startup;
    if (!info || GdiplusStartup(&token, &startup, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "Cannot start: no catalogue export or no GDI+\n");
        return 1;
    }
    int written = 0;
    for (uint32_t index = 0; const EffectInfo* row = info(index); ++index) {
        if (row->callback.mask)
            written += WriteSheet(*row, index, folder) ? 1 : 0;
    }
    GdiplusShutdown(token);
    std::printf("%d contact sheets in %s\n", written, ToUtf8(folder).c_str());
    FreeLibrary(module);
    return written > 0 ? 0 : 1;
}
