/*
 * Draws a picture inside a windowless control. The constructor hooks the picture's OnChange to
 * pictureChanged, which adjusts the control's size and repaints. The layout flags are read in
 * DestRect at paint time, so changing one needs only an Invalidate.
 */
#include <platform/vcl/TImage.h>

#include <cstdint>

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner)
{
    m_controlStyle += TControlStyle{csReplicatable};
    SetBounds(0, 0, 105, 105);
    m_picture.OnChange = [this](TObject*) { pictureChanged(); };
}

TImage::~TImage()
{
    // Detached first, so that nothing the picture does while being destroyed calls back into a
    // half-destroyed image.
    m_picture.OnChange = nullptr;
}

// Takes the flag by reference, so the layout setters share one test that skips the repaint when
// nothing changes.
void TImage::setOption(bool& option, bool value)
{
    if (value == option)
        return;
    option = value;
    Invalidate();
}

void TImage::SetStretch(bool value)
{
    setOption(m_stretch, value);
}

void TImage::SetCenter(bool value)
{
    setOption(m_center, value);
}

void TImage::SetProportional(bool value)
{
    setOption(m_proportional, value);
}

void TImage::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    // Stored before the graphic is told, because pictureChanged compares against this member and
    // would put the old value back.
    m_transparent = value;
    // The picture's change comes back through pictureChanged, which repaints.
    if (TGraphic* graphic = m_picture.Graphic())
        graphic->SetTransparent(value);
    else
        Invalidate();
}

void TImage::pictureChanged()
{
    TGraphic* graphic = m_picture.Graphic();
    // A new picture takes the image's transparency; the setter's own change comes back here once.
    if (graphic && graphic->Transparent() != m_transparent) {
        graphic->SetTransparent(m_transparent);
        return;
    }
    AdjustSize();
    Invalidate();
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight)
{
    // With an empty picture no size is offered, so the control does not collapse to nothing.
    if (m_picture.Width() <= 0 || m_picture.Height() <= 0)
        return false;
    NewWidth = m_picture.Width();
    NewHeight = m_picture.Height();
    return true;
}

TRect TImage::DestRect() const
{
    int width = m_picture.Width();
    int height = m_picture.Height();
    const int client_width = Width();
    const int client_height = Height();
    if (m_stretch || (m_proportional && (width > client_width || height > client_height))) {
        // An empty picture has no proportions and would divide by zero, so it takes the plain
        // stretch below.
        if (m_proportional && width > 0 && height > 0) {
            // The larger scale that still fits both ways, in whole pixels.
            if (int64_t(client_width) * height <= int64_t(client_height) * width) {
                // A 200 by 100 picture in a 100 by 100 control compares 10000 with 20000 and
                // becomes 100 by 50; centred, its top is 25. The products are 64-bit so that large
                // sizes do not overflow.
                height = int(int64_t(height) * client_width / width);
                width = client_width;
            } else {
                width = int(int64_t(width) * client_height / height);
                height = client_height;
            }
        } else {
            width = client_width;
            height = client_height;
        }
    }
    int left = 0;
    int top = 0;
    if (m_center) {
        // Negative when the picture is wider than the control: 150 in 100 gives -25, cutting both
        // sides equally.
        left = (client_width - width) / 2;
        top = (client_height - height) / 2;
    }
    return TRect(left, top, left + width, top + height);
}

void TImage::Paint()
{
    if (TGraphic* graphic = m_picture.Graphic())
        Canvas()->StretchDraw(DestRect(), graphic);
}
