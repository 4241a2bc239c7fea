/*
 * Measures a text block and draws it into the layer's picture. ApplyRecord replaces the block and
 * opacity in either case; only a remeasure also derives new corners, and it does so from the new
 * block.
 */
#include <pictureeditor/TextLayer.h>

#include <pictureeditor/TextRenderer.h>

#include <platform/win32/Numeric.h>

#include <cmath>
#include <cstdlib>

TextLayer::TextLayer(int kind) : BaseLayer(kind) {}

SIZE MeasureText(const TextDrawRec& block)
{
    // The screen's 96 dots per inch; a bitmap of that resolution measures as the screen does, on any thread.
    Gdiplus::Bitmap surface(1, 1);
    Gdiplus::Graphics graphics(&surface);
    // The extra zero element ends the string even when the name fills its whole field.
    WCHAR family_name[std::size(block.FontName) + 1] = {};
    std::copy(std::begin(block.FontName), std::end(block.FontName), family_name);
    const Gdiplus::FontFamily family(family_name);
    // MulDiv rounds to a whole number: size 16 gives 1536 / 72 = 21.33, so an em of 21 pixels.
    const Gdiplus::Font font(&family, Gdiplus::REAL(std::abs(MulDiv(block.Size, 96, 72))), block.Style,
                             Gdiplus::UnitPixel);
    WCHAR text[std::size(block.Text) + 1] = {};
    std::copy(std::begin(block.Text), std::end(block.Text), text);
    Gdiplus::RectF bounds;
    if (graphics.MeasureString(text, -1, &font, Gdiplus::RectF(), nullptr, &bounds) != Gdiplus::Ok ||
        !std::isfinite(bounds.Width) || !std::isfinite(bounds.Height))
        bounds = Gdiplus::RectF();
    // A failed measurement leaves zero bounds and so gives 1 x 1; a width of 120.4 gives 121.
    return SIZE{LONG(bounds.Width + 1), LONG(bounds.Height + 1)};
}

void TextLayer::ApplyRecord(const PictureTextRec& record, bool remeasure)
{
    m_block = BlockFromRecord(record);
    m_opacity = int(record.m_Font.m_Color >> 24);
    if (!remeasure)
        return;
    m_position = POINT{m_box.left, m_box.top};
    const SIZE size = MeasureText(m_block);
    SetCorners(RectangleCorners(m_position, int(size.cx), int(size.cy)), true);
}

void TextLayer::Render()
{
    if (!IsTextKind(m_kind))
        return;
    const std::array<int32_t, 8> quad = RelativeQuad();
    // DrawTextImage is not passed the corners, so they have to be set before it.
    TextRenderer().SetTextQuad(quad.data());
    TextRenderer().DrawTextImage(m_picture.get(), &m_block, nullptr);
}
