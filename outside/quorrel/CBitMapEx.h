// CBitMapEx: the 32-bit bitmap that frames travel in between the engine, the transitions and the filters.
//
// Pixels: top-down rows, bytes B, G, R, A; PixelFormat32bppARGB keeps straight alpha, PixelFormat32bppRGB keeps
// every alpha byte at 0xFF. The object is a plain record (pointer, size, format, ownership, the "ready"
// word) with no hidden state, so it may be copied byte for byte; the Graphics and Bitmap it hands out are
// made on demand over the same pixels.
//
// Ownership: an object owns pixels it allocated itself, never pixels a caller passed to Instance or that it
// shares. A byte copy duplicates ownership, so one of the two must then forget the pixels with Zero() (a
// hand-over); the explicit TakeFrom, ShareFrom and Swap do the right thing by themselves.
//
// Threads: one object is used by one thread at a time; separate objects may be drawn on from separate threads,
// also when they share pixels, as long as they do not write the same pixels at once.
//
// Results are GDI+ statuses (Ok = 0). WrongState means the object (or the source) has no pixels.
#pragma once

#include <platform/gdiplus/Gdiplus.h>

class TOVARI_EXPORT CBitMapEx {
public:
    // An object without pixels.
    CBitMapEx();
    // Frees owned pixels.
    ~CBitMapEx();
    CBitMapEx(const CBitMapEx&) = delete;
    CBitMapEx& operator=(const CBitMapEx&) = delete;

    // width x height pixels of `format` (ARGB or RGB). With bits NULL the object allocates rows of
    // `stride` bytes (0: width x 4) and `extra` more bytes before the first pixel and after the last,
    // all zero except that RGB pixels start as opaque black; its own earlier pixels' memory is reused when
    // the new ones fit in it and take at least half of it. With bits given it draws into the caller's rows
    // (stride 0: width x 4), which must outlive it. Earlier pixels are released first.
    Gdiplus::Status Instance(INT width, INT height, Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB,
                             INT stride = 0, BYTE* bits = nullptr, INT extra = 0);
    // Allocates width x height pixels, keeping the present allocation when it already has that size and
    // format (the pixels are cleared either way).
    Gdiplus::Status InstanceEx(INT width, INT height, Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppRGB);
    // Always a fresh allocation.
    Gdiplus::Status InstanceEx2(INT width, INT height, Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppARGB);
    // Releases the pixels (freeing them when owned); the object stays usable with size 0.
    void UnInstance();
    // Forgets the pixels without freeing them: the other half of a byte-copy hand-over.
    void Zero();

    // This object takes over other's pixels (and their ownership); other is left without pixels.
    void TakeFrom(CBitMapEx& other);
    // This object draws on other's pixels without owning them; other must keep them alive meanwhile.
    void ShareFrom(const CBitMapEx& other);
    void Swap(CBitMapEx& other);
    // Swap for a drawing surface that goes on with other pixels: each object keeps how its Graphics draws (the
    // interpolation and smoothing modes and the world transform), where Swap sends them along with the pixels.
    void TradePixels(CBitMapEx& other);

    BYTE* Bits() const { return m_pBits; }
    // Whether the pixels are this object's own (freed with it), not a caller's or another object's.
    bool OwnsPixels() const { return m_bOwner != FALSE; }
    INT Size() const { return m_nWidth * m_nHeight; }
    INT Width() const { return m_nWidth; }
    INT Height() const { return m_nHeight; }
    INT Stride() const { return m_nStride; }
    Gdiplus::PixelFormat Format() const { return m_format; }
    // The last word: 1 after a full-size load or a hand-over, so a consumer knows the picture is complete.
    DWORD Ready() const { return m_dwReady; }
    void SetReady(DWORD ready) { m_dwReady = ready; }

    // The GDI+ Graphics on the pixels (NULL without pixels); its world transform and clip apply to the draws
    // below. Owned by this object.
    Gdiplus::Graphics* GetGraphics();
    Gdiplus::Graphics* Graphics() { return GetGraphics(); }
    // The GDI+ Bitmap over the pixels (NULL without pixels). Owned by this object.
    Gdiplus::Bitmap* GetBitmap();
    Gdiplus::Bitmap* Bitmap() { return GetBitmap(); }

    // source drawn over this bitmap, blended by its alpha. Unscaled draws under no or a whole-pixel
    // translation use the exact rule: alpha 0 leaves the pixel, alpha 255 replaces it, other values blend in
    // straight alpha rounded to nearest.
    Gdiplus::Status Blt(CBitMapEx& source);
    Gdiplus::Status Blt(CBitMapEx& source, INT x, INT y);
    // The w x h rectangle of source at (sx, sy) drawn at (dx, dy).
    Gdiplus::Status Blt(CBitMapEx& source, INT dx, INT dy, INT sx, INT sy, INT w, INT h);
    Gdiplus::Status Blt(CBitMapEx& source, Gdiplus::REAL dx, Gdiplus::REAL dy, Gdiplus::REAL sx, Gdiplus::REAL sy,
                        Gdiplus::REAL w, Gdiplus::REAL h);

    // Scaled draws with g_interpolationMode. The source rectangle may reach outside the source; that part
    // draws nothing and the target keeps what it had there.
    Gdiplus::Status Stretch(CBitMapEx& source);
    Gdiplus::Status Stretch(CBitMapEx& source, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h);
    Gdiplus::Status Stretch(CBitMapEx& source, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h,
                            Gdiplus::REAL sx, Gdiplus::REAL sy, Gdiplus::REAL sw, Gdiplus::REAL sh);
    // Onto the parallelogram whose upper-left, upper-right and lower-left corners are points[0..2].
    Gdiplus::Status Stretch(CBitMapEx& source, const Gdiplus::PointF* points, INT count, Gdiplus::REAL sx,
                            Gdiplus::REAL sy, Gdiplus::REAL sw, Gdiplus::REAL sh);
    // The rectangle (x, y, w, h) of source stretched over the whole of this bitmap.
    Gdiplus::Status StretchEx(CBitMapEx& source, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h);

    // Every pixel becomes the colour, unblended and unclipped (RGB bitmaps keep alpha 0xFF).
    Gdiplus::Status ClearImage() { return ClearImage(0); }
    Gdiplus::Status ClearImage(Gdiplus::ARGB color);
    // Every alpha byte becomes `alpha`; RGB bitmaps have none and stay opaque.
    Gdiplus::Status SetAlpha(BYTE alpha);

    // The picture (its frame or page `frame`) at its own size, in ARGB; sets the ready word.
    Gdiplus::Status LoadFile(const WCHAR* path, UINT frame = 0);
    // The picture decoded at exactly width x height, in ARGB (a large JPEG is reduced while decoding).
    Gdiplus::Status LoadFileEx(const WCHAR* path, INT width, INT height, UINT frame = 0);
    // The picture stretched over the pixels this object already has, or, without pixels, at its own size in
    // its own format (RGB for opaque pictures); a full-size load sets the ready word.
    Gdiplus::Status LoadFileEx2(const WCHAR* path, UINT frame = 0);
    Gdiplus::Status SaveToJpegFile(const WCHAR* path);
    Gdiplus::Status SaveToPngFile(const WCHAR* path);

private:
    // Deletes the Bitmap and Graphics made over the pixels, which a new layout makes stale.
    void DropViews();
    struct DrawingSettings;
    // After a trade: the Graphics that came with the pixels takes `settings`, or without them (this object had
    // no Graphics) goes, to be made afresh on first use.
    void KeepDrawingSettings(const DrawingSettings* settings);
    Gdiplus::Status Allocate(INT width, INT height, Gdiplus::PixelFormat format, INT stride, INT extra);
    Gdiplus::Status DrawScaled(CBitMapEx& source, const Gdiplus::RectF& destination, const Gdiplus::RectF& part);
    Gdiplus::Status Save(const WCHAR* path, const CLSID& encoder);

    BYTE* m_pBits;
    BYTE* m_pBlock;
    // What was asked of the system for m_pBlock, alignment included.
    size_t m_nBlockBytes;
    Gdiplus::Bitmap* m_pBitmap;
    Gdiplus::Graphics* m_pGraphics;
    INT m_nWidth;
    INT m_nHeight;
    INT m_nStride;
    Gdiplus::PixelFormat m_format;
    BOOL m_bOwner;
    DWORD m_dwReady;
};
