// A bitmap: a picture whose pixels can be read, written, locked and given effects. A bitmap made over a
// caller's scan0 draws into that memory, which must outlive the bitmap.
#pragma once

#include <platform/gdiplus/Effect.h>
#include <platform/gdiplus/Image.h>

namespace Gdiplus {

// Wraps a bitmap handle of the flat interface so that pixels can be read, written, locked and
// blurred. Each constructor asks the flat interface for the handle and records the status, so a
// failed creation still leaves an object, and callers learn of it through GetLastStatus. The other
// methods pass that handle on and both record and return the result.
class Bitmap : public Image {
public:
    explicit Bitmap(const WCHAR* filename, BOOL /*useEmbeddedColorManagement*/ = FALSE)
    {
        SetStatus(GdipCreateBitmapFromFile(filename, &m_native));
    }
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB)
    {
        SetStatus(GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &m_native));
    }
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0)
    {
        SetStatus(GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &m_native));
    }

    static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE)
    {
        // The caller owns the result and must delete it. It is non-null even when loading failed,
        // so test its status, not the pointer.
        return new Bitmap(filename, useEmbeddedColorManagement);
    }

    Status GetPixel(INT x, INT y, Color* color) const
    {
        ARGB argb = 0;
        const Status status = SetStatus(GdipBitmapGetPixel(m_native, x, y, &argb));
        // Written even when the call fails; if nothing was read, the colour is 0, transparent
        // black.
        if (color)
            color->SetValue(argb);
        return status;
    }
    Status SetPixel(INT x, INT y, const Color& color)
    {
        return SetStatus(GdipBitmapSetPixel(m_native, x, y, color.GetValue()));
    }
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* locked)
    {
        return SetStatus(GdipBitmapLockBits(m_native, rect, flags, format, locked));
    }
    Status UnlockBits(BitmapData* locked) { return SetStatus(GdipBitmapUnlockBits(m_native, locked)); }
    Status ApplyEffect(Effect* effect, RECT* roi)
    {
        // A null effect is passed on as a null handle, which the flat call answers with
        // InvalidParameter. A null roi means the whole bitmap.
        return SetStatus(
            GdipBitmapApplyEffect(m_native, effect ? effect->native() : nullptr, roi, FALSE, nullptr, nullptr));
    }
};

} // namespace Gdiplus
