// Pictures a canvas can draw: the base of bitmaps and of the formats registered with TPicture.
#pragma once

#include <platform/vcl/TPersistent.h>

class TCanvas;
class TStream;

class TOVARI_EXPORT TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    bool Transparent() const { return m_transparent; }
    virtual void SetTransparent(bool value);
    // EInvalidGraphic when the file cannot be read as this kind of picture; EFOpenError-like EOSError when it
    // cannot be opened.
    virtual void LoadFromFile(const String& file_name) = 0;
    // The picture's own part of a form's stored picture (see TPicture::ReadData). A class that cannot be
    // stored raises EInvalidGraphicOperation.
    virtual void ReadData(TStream* stream);
    virtual void WriteData(TStream* stream);

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;
    // Draws the picture stretched over `rect` of the canvas (a transparent one leaves its transparent colour
    // out).
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    virtual void Changed();

private:
    bool m_transparent = false;
};
