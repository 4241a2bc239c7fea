// Images: a windowless control showing a picture at its own size from the top-left corner, centred, stretched
// over the control, or scaled proportionally (shrunk to fit; with Stretch, grown too). With AutoSize the control
// takes the picture's size whenever the picture changes; a transparent image leaves the picture's transparent
// colour out, so the parent shows through.
#pragma once

#include <platform/vcl/TGraphicControl.h>
#include <platform/vcl/TPicture.h>

class TOVARI_EXPORT TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() { return &m_picture; }
    void SetPicture(TPicture* picture) { m_picture.Assign(picture); }
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    bool Center() const { return m_center; }
    void SetCenter(bool value);
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);

    // Where the picture is drawn, in the control's coordinates.
    TRect DestRect() const;

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

private:
    void pictureChanged();
    void setOption(bool& option, bool value);

    TPicture m_picture;
    bool m_stretch = false;
    bool m_center = false;
    bool m_proportional = false;
    bool m_transparent = false;
};
