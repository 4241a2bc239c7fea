// GDI+ pictures as graphics of the form library: every format GDI+ reads can sit in a TPicture, be drawn on a
// canvas, be stored in form data and be saved in a chosen format. TGPGraphic is the base; the subclasses fix
// the output format. Assignment between pictures shares one reference-counted image; loads and size changes
// replace only the loading picture's. GUI thread.
#pragma once

#include "GDIPOBJ.h"
#include "ImageAnimator.h"

#include <platform/vcl/TGraphic.h>

#include <functional>
#include <memory>

class TBitmap;

namespace GDIPOBJ {

// The image behind one or more pictures, with its size as shown.
struct TOVARI_EXPORT TGPImageData {
    std::unique_ptr<TGPImage> image;
    std::shared_ptr<TGPImageAnimator> animator;
    int height = 0;
    int width = 0;
};

// The form library's pixel-format codes (1 1-bit .. 7 32-bit, 8 custom) of a GDI+ format, and back.
TOVARI_EXPORT int GPPixelFormatToCode(Gdiplus::PixelFormat format);
TOVARI_EXPORT Gdiplus::PixelFormat CodeToGPPixelFormat(int code);

class TOVARI_EXPORT TGPGraphic : public TGraphic {
public:
    TGPGraphic();
    ~TGPGraphic() override;

    int Width() const override;
    int Height() const override;
    bool Empty() const override;
    // On an empty picture the size is stored, and once width, height and pixel format are all set the picture
    // becomes a blank bitmap; on a picture with an image EInvalidGraphicOperation "Cannot change the size of
    // This image type".
    void SetWidth(int width) override;
    void SetHeight(int height) override;

    // Loads raise the GDI+ exception of the failure and leave the picture empty; each ends with one change
    // notification.
    void LoadFromFile(const String& file_name) override;
    // The bytes from the stream's position to its end.
    void LoadFromStream(TStream* stream);
    // The module's compiled-in data resource of that name (see TResourceStream); EResNotFound when there is none.
    void LoadFromResourceName(HINSTANCE instance, const String& name);
    // In ImageFormat (the image's raw format when undefined): JPEG with JpegQuality; GIF through the kept
    // source bytes or the octree quantizer; any other through the encoder of its format.
    virtual void SaveToFile(const String& file_name);
    virtual void SaveToStream(TStream* stream);
    // Form data: a 32-bit little-endian byte count, then the picture as SaveToStream writes it.
    void ReadData(TStream* stream) override;
    void WriteData(TStream* stream) override;

    // Another TGPGraphic shares its image; a bitmap is copied (its transparent colour keyed out when it is
    // transparent); anything else raises EConvertError.
    void Assign(TPersistent* source) override;
    // A bitmap receives the picture's pixels; a TGPGraphic assigns from this one.
    void AssignTo(TPersistent* destination) override;
    // False unless `other` is a TGPGraphic with the same image data, or both have images of equal encoding.
    bool Equals(TGPGraphic* other);

    TGPImage* GetImage() const { return m_data->image.get(); }
    // A TBMPImage of at most width x height keeping the aspect ratio; none for an empty picture or when GDI+
    // makes no thumbnail.
    std::unique_ptr<TGPGraphic> CreateThumbnail(int width, int height);
    // Plays the image's frames while on (FrameChanged then runs for each new frame); off after every load.
    void SetAnimate(bool animate);
    bool Animate() const { return m_animate; }
    // Applies a pending frame and tells the owner (OnFrameChanged, else the change notification).
    void FrameChanged(TObject* sender);

    int PixelFormatCode() const { return m_pixelFormat; }
    void SetPixelFormatCode(int code) { m_pixelFormat = code; }
    const GUID& ImageFormat() const { return m_imageFormat; }
    BYTE JpegQuality = 0;
    BYTE JpegTransform = 0;
    Gdiplus::InterpolationMode InterpolationMode = Gdiplus::InterpolationModeDefault;
    TNotifyEvent OnFrameChanged;

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override;
    // Sets the image of a fresh picture: its size, pixel format and (undefined so far) image format.
    void TakeImage(std::unique_ptr<TGPImage> image);
    void Fresh();

    GUID m_imageFormat = Gdiplus::ImageFormatUndefined;

private:
    using SaveStep = std::function<void(TGPImage&, const Gdiplus::ImageCodecInfo&, const Gdiplus::EncoderParameters*)>;
    void Resize(int width, int height);
    // Starts or stops the animation by the switch; stopped, the first frame is shown and the owner told.
    void UpdateAnimation();
    void StopAnimation();
    void Save(const SaveStep& save);

    std::shared_ptr<TGPImageData> m_data;
    int m_pixelFormat = 7;
    bool m_animate = false;
};

class TOVARI_EXPORT TBMPImage : public TGPGraphic {
public:
    TBMPImage() { m_imageFormat = Gdiplus::ImageFormatBMP; }
};

class TOVARI_EXPORT TJPEGImage : public TGPGraphic {
public:
    TJPEGImage()
    {
        m_imageFormat = Gdiplus::ImageFormatJPEG;
        JpegQuality = 90;
    }
};

class TOVARI_EXPORT TPNGImage : public TGPGraphic {
public:
    TPNGImage() { m_imageFormat = Gdiplus::ImageFormatPNG; }
};

class TOVARI_EXPORT TGIFImage : public TGPGraphic {
public:
    TGIFImage() { m_imageFormat = Gdiplus::ImageFormatGIF; }
};

class TOVARI_EXPORT TTIFImage : public TGPGraphic {
public:
    TTIFImage() { m_imageFormat = Gdiplus::ImageFormatTIFF; }
};

// Registers the picture classes with TPicture for "jfif", "jpeg", "jpg" (TJPEGImage), "png", "gif", "tif"
// and "tiff", before any form is loaded (a form's stored pictures name their class), and takes them away again
// at the end. GUI thread.
TOVARI_EXPORT void RegisterGPGraphics();
TOVARI_EXPORT void UnregisterGPGraphics();

} // namespace GDIPOBJ
