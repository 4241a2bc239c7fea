/*
 * Classifies video subtypes through one table of RGB formats and one chain of YUV comparisons, and
 * turns YUV frames into 32-bit pixels. A subtype is accepted when either lookup knows it, so
 * supporting a new one takes a table entry or a converter. Each converter works out where its
 * samples lie and hands them to a packed or a planar loop, and both loops write pixels through the
 * same colour conversion. There is no mutable state, and buffer sizes are not checked: the caller
 * must supply whole frames.
 */
#include <outside/quorrel/MediaSubtype.h>

#include <algorithm>

namespace {

struct RgbSubtype {
    const GUID* subtype;
    Gdiplus::PixelFormat format;
    int bytes;
};

const RgbSubtype kRgbSubtypes[] = {
    {&MEDIASUBTYPE_RGB32, Gdiplus::PixelFormat32bppRGB, 4},
    {&MEDIASUBTYPE_ARGB32, Gdiplus::PixelFormat32bppARGB, 4},
    {&MEDIASUBTYPE_RGB24, Gdiplus::PixelFormat24bppRGB, 3},
    {&MEDIASUBTYPE_RGB565, Gdiplus::PixelFormat16bppRGB565, 2},
    {&MEDIASUBTYPE_RGB555, Gdiplus::PixelFormat16bppRGB555, 2},
};

const RgbSubtype* findRgb(const GUID& subtype)
{
    for (const RgbSubtype& entry : kRgbSubtypes) {
        if (*entry.subtype == subtype)
            return &entry;
    }
    return nullptr;
}

BYTE clamp8(int value)
{
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// BT.601 studio range in 8.8 fixed point: Y 16-235 and chroma 16-240 to full-range R, G, B.
void storePixel(BYTE* target, int y, int u, int v)
{
    // The 128 is half of 256, so the shift by 8 rounds to nearest. With neutral chroma, Y 16 gives
    // 128 >> 8 = 0 and Y 235 gives 65390 >> 8 = 255.
    const int luma = 298 * (y - 16) + 128;
    const int d = u - 128;
    const int e = v - 128;
    target[0] = clamp8((luma + 516 * d) >> 8);
    target[1] = clamp8((luma - 100 * d - 208 * e) >> 8);
    target[2] = clamp8((luma + 409 * e) >> 8);
    target[3] = 0xFF;
}

// Packed 4:2:2: each 4 bytes hold two pixels; `y0`, `u`, `y1`, `v` are the byte positions.
template<int y0, int u, int y1, int v>
void convertPacked(BYTE* target, const BYTE* source, int width, int height)
{
    // An odd width still stores a whole last group: 5 pixels take 12 bytes.
    const int row_bytes = (width + 1) / 2 * 4;
    for (int row = 0; row < height; ++row) {
        const BYTE* in = source + static_cast<size_t>(row) * row_bytes;
        BYTE* out = target + static_cast<size_t>(row) * width * 4;
        for (int x = 0; x < width; x += 2, in += 4, out += 8) {
            storePixel(out, in[y0], in[u], in[v]);
            // At an odd width the last group's second pixel is dropped; writing it would run into
            // the next row, or past the target after the last one.
            if (x + 1 < width)
                storePixel(out + 4, in[y1], in[u], in[v]);
        }
    }
}

// Planar 4:2:0 with a full luma plane; chroma sample (cx, cy) of the U and V planes at `u_plane + u_step *
// (cy * chroma_row + cx)` and likewise for V.
void convertPlanar(BYTE* target, const BYTE* luma, const BYTE* u_plane, const BYTE* v_plane, int chroma_row, int step,
                   int width, int height)
{
    for (int row = 0; row < height; ++row) {
        const BYTE* in = luma + static_cast<size_t>(row) * width;
        // Rows 0 and 1 share chroma row 0, rows 2 and 3 share row 1; each chroma sample is
        // repeated, not interpolated.
        const size_t chroma = static_cast<size_t>(row / 2) * chroma_row;
        BYTE* out = target + static_cast<size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const size_t at = chroma + static_cast<size_t>(x / 2) * step;
            storePixel(out, in[x], u_plane[at], v_plane[at]);
        }
    }
}

size_t lumaSize(int width, int height)
{
    return static_cast<size_t>(width) * height;
}

size_t chromaPlaneSize(int width, int height)
{
    // Both sides round up: 5 x 3 pixels have 3 x 2 samples.
    return static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
}

void convertYuy2(BYTE* target, const BYTE* source, int width, int height)
{
    convertPacked<0, 1, 2, 3>(target, source, width, height);
}

void convertUyvy(BYTE* target, const BYTE* source, int width, int height)
{
    convertPacked<1, 0, 3, 2>(target, source, width, height);
}

void convertYv12(BYTE* target, const BYTE* source, int width, int height)
{
    // V comes before U here, the reverse of I420.
    const BYTE* v_plane = source + lumaSize(width, height);
    const BYTE* u_plane = v_plane + chromaPlaneSize(width, height);
    convertPlanar(target, source, u_plane, v_plane, (width + 1) / 2, 1, width, height);
}

void convertI420(BYTE* target, const BYTE* source, int width, int height)
{
    const BYTE* u_plane = source + lumaSize(width, height);
    const BYTE* v_plane = u_plane + chromaPlaneSize(width, height);
    convertPlanar(target, source, u_plane, v_plane, (width + 1) / 2, 1, width, height);
}

void convertNv12(BYTE* target, const BYTE* source, int width, int height)
{
    // One plane of U, V pairs: V starts a byte after U and samples lie 2 apart, so 5 pixels need
    // chroma rows of 6 bytes.
    const BYTE* uv_plane = source + lumaSize(width, height);
    convertPlanar(target, source, uv_plane, uv_plane + 1, (width + 1) / 2 * 2, 2, width, height);
}

} // namespace

BOOL IsRgbFormat(const GUID& subtype)
{
    return findRgb(subtype) != nullptr;
}

BOOL IsAlpbaFormat(const GUID& subtype)
{
    return subtype == MEDIASUBTYPE_ARGB32;
}

Gdiplus::PixelFormat GetFormatGdiPlusFormat(const GUID& subtype)
{
    const RgbSubtype* entry = findRgb(subtype);
    return entry ? entry->format : Gdiplus::PixelFormatUndefined;
}

int GetFormatGdiPlusBytes(const GUID& subtype)
{
    const RgbSubtype* entry = findRgb(subtype);
    return entry ? entry->bytes : 0;
}

HRESULT CheckVideoAcceptFormat(const GUID& subtype)
{
    return IsRgbFormat(subtype) || GetYuv2RgbFunction(subtype) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// RGB subtypes get null as well, so a null result alone does not mean the subtype is refused.
Yuv2RgbFunction GetYuv2RgbFunction(const GUID& subtype)
{
    if (subtype == MEDIASUBTYPE_YUY2)
        return convertYuy2;
    if (subtype == MEDIASUBTYPE_UYVY)
        return convertUyvy;
    if (subtype == MEDIASUBTYPE_YV12)
        return convertYv12;
    if (subtype == MEDIASUBTYPE_I420 || subtype == MEDIASUBTYPE_IYUV)
        return convertI420;
    if (subtype == MEDIASUBTYPE_NV12)
        return convertNv12;
    return nullptr;
}
