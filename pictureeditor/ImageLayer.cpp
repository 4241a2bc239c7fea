/*
 * Keeps a clip-art picture at its own size and redraws it to fit the layer's current corners. Load
 * fills m_source and sets the first corners; Render then builds m_picture from m_source and the
 * box. Starting from the untouched source each time keeps repeated resizing from adding up losses.
 */
#include <pictureeditor/ImageLayer.h>

#include <pictureeditor/LayerRecords.h>
#include <pictureeditor/Trace.h>

#include <algorithm>

namespace {

// The largest clip-art picture drawn; a larger one is drawn at the largest size that fits.
constexpr int kMaxLayerSide = 8192;

} // namespace

ImageLayer::ImageLayer() : BaseLayer(PELayerClipArt), m_source(NewPicture()) {}

void ImageLayer::Load(const ClipArtRec& record, POINT position)
{
    // The search stops at the field's end, so a path without a zero is not read past it; at most
    // 259 characters are copied, leaving room for the zero.
    const WCHAR* end = std::find(std::begin(record.m_Image), std::end(record.m_Image), WCHAR(0));
    const std::size_t length = std::min<std::size_t>(std::size_t(end - record.m_Image), std::size(m_path) - 1);
    std::copy_n(record.m_Image, length, m_path);
    m_path[length] = 0;
    m_opacity = record.m_Alpha;
    if (!DILoadImage32B(m_source.get(), m_path))
        PETrace("ImageLayer create m_hImageSrc failed\n");
    DISetContent(m_picture.get(), DIGetWidth(m_source.get()), DIGetHeight(m_source.get()), 32);
    m_position = position;
    SetCorners(RectangleCorners(position, DIGetWidth(m_source.get()), DIGetHeight(m_source.get())), true);
}

void ImageLayer::Render()
{
    if (DIGetWidth(m_source.get()) == 0)
        return;
    double scale = 1;
    const int longest = std::max(m_box.width, m_box.height);
    // A box of 16384 by 4096 gives a scale of 0.5 and a picture of 8192 by 2048.
    if (longest > kMaxLayerSide)
        scale = double(kMaxLayerSide) / longest;
    // A very thin box could scale down to 0 pixels; at least 1 is kept.
    const int width = std::max(1, int(m_box.width * scale));
    const int height = std::max(1, int(m_box.height * scale));
    if (!DISetContent(m_picture.get(), width, height, 32))
        return;
    if (m_corners[0].x == m_box.left && m_corners[0].y == m_box.top) {
        DIImageResize(m_picture.get(), m_source.get(), 1);
        return;
    }
    // A turned or sheared layer: the picture's upper-left, upper-right and lower-left corners go to the
    // layer's top-left, top-right and bottom-left corners.
    const auto point = [&](int corner) {
        // Corners are moved to the box's origin and scaled like the picture: x 500 with the box's
        // left at 100 and scale 0.5 becomes 200.
        return Gdiplus::PointF(Gdiplus::REAL((m_corners[std::size_t(corner)].x - m_box.left) * scale),
                               Gdiplus::REAL((m_corners[std::size_t(corner)].y - m_box.top) * scale));
    };
    // GDI+ works out the fourth corner of the parallelogram itself, so corner 2, the bottom-right,
    // is left out.
    const Gdiplus::PointF points[3] = {point(0), point(1), point(3)};
    m_picture->Graphics->DrawImage(m_source->Bitmap, points, 3, 0, 0, Gdiplus::REAL(DIGetWidth(m_source.get())),
                                   Gdiplus::REAL(DIGetHeight(m_source.get())), Gdiplus::UnitPixel);
}
