// A picture: loaded from a file (decoded when its pixels are first needed) or made in memory.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

// Owns one native image and exposes its size, format, frames and file operations as thin calls on
// that handle. An instance starts from a file name or, through the protected constructor, from a
// handle that a native call has just produced. Failures do not throw here; they are recorded
// through SetStatus.
class Image : public GdiplusBase {
public:
    explicit Image(const WCHAR* filename, BOOL /*useEmbeddedColorManagement*/ = FALSE)
    {
        SetStatus(GdipLoadImageFromFile(filename, &m_native));
    }
    // Virtual so that deleting a derived picture through an Image pointer runs its own destructor
    // first.
    virtual ~Image() { GdipDisposeImage(m_native); }

    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE)
    {
        return new Image(filename, useEmbeddedColorManagement);
    }

    // The caller deletes the result. A wrapper comes back even when cloning fails, carrying the
    // status, so check that status and not just the pointer.
    Image* Clone() const
    {
        GpImage* clone = nullptr;
        SetStatus(GdipCloneImage(m_native, &clone));
        return new Image(clone, m_lastResult);
    }

    UINT GetWidth() const
    {
        // Preset so that a call that fails without writing yields 0, not an indeterminate value.
        UINT width = 0;
        SetStatus(GdipGetImageWidth(m_native, &width));
        return width;
    }
    UINT GetHeight() const
    {
        UINT height = 0;
        SetStatus(GdipGetImageHeight(m_native, &height));
        return height;
    }
    PixelFormat GetPixelFormat() const
    {
        PixelFormat format = PixelFormatUndefined;
        SetStatus(GdipGetImagePixelFormat(m_native, &format));
        return format;
    }
    ImageType GetType() const
    {
        ImageType type = ImageTypeUnknown;
        SetStatus(GdipGetImageType(m_native, &type));
        return type;
    }
    Status GetRawFormat(GUID* format) const { return SetStatus(GdipGetImageRawFormat(m_native, format)); }
    // Frames of an animation and pages of a document; either dimension counts and selects them.
    UINT GetFrameCount(const GUID* dimension) const
    {
        UINT count = 0;
        SetStatus(GdipImageGetFrameCount(m_native, dimension, &count));
        return count;
    }
    Status SelectActiveFrame(const GUID* dimension, UINT index)
    {
        return SetStatus(GdipImageSelectActiveFrame(m_native, dimension, index));
    }
    Status RotateFlip(RotateFlipType type) { return SetStatus(GdipImageRotateFlip(m_native, type)); }
    // A new picture of exactly width x height (the caller deletes it); see GdipGetImageThumbnail.
    Image* GetThumbnailImage(UINT width, UINT height, GetThumbnailImageAbort callback = nullptr, void* data = nullptr)
    {
        GpImage* thumbnail = nullptr;
        // The status is kept in a local because it goes two ways: recorded on this picture and
        // handed to the new one.
        const Status status = SetStatus(GdipGetImageThumbnail(m_native, width, height, &thumbnail, callback, data));
        return new Image(thumbnail, status);
    }
    Status Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* parameters = nullptr)
    {
        return SetStatus(GdipSaveImageToFile(m_native, filename, encoder, parameters));
    }

    GpImage* native() const { return m_native; }

protected:
    Image() = default;
    // Takes over the handle, which the destructor will dispose, so no one else may dispose it.
    Image(GpImage* native, Status status) : m_native(native) { SetStatus(status); }

    GpImage* m_native = nullptr;
};

} // namespace Gdiplus
