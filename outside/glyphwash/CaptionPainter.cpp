// The plain caption drawing shared by the render effects.
#include <outside/glyphwash/CaptionPainter.h>

#include <platform/gdiplus/Gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Gdiplus;

namespace glyphwash {
namespace {

constexpr int32_t kMaxLength = 511;

int32_t BoundedLength(const CaptionEffectText* text)
{
    if (!text)
        return 0;
    const int32_t wanted = std::clamp(text->Length, 0, kMaxLength);
    int32_t length = 0;
    while (length < wanted && text->Text[length] != u'\0')
        ++length;
    return length;
}

// An alignment from the record, near for anything GDI+ does not know.
StringAlignment AlignmentOf(int32_t value)
{
    return (value == StringAlignmentCenter || value == StringAlignmentFar) ? StringAlignment(value)
                                                                           : StringAlignmentNear;
}

} // namespace

CaptionPainter::CaptionPainter(CBitMapEx* target, const CaptionEffectText* text, float scale)
    : m_target(target), m_text(text), m_size(text ? float(text->FontSize) * scale : 0.0f), m_length(BoundedLength(text))
{
    if (!m_target || !m_target->Bits() || !(m_size > 0.0f)) {
        m_length = 0;
        return;
    }
    const auto width = float(m_target->Width());
    const auto height = float(m_target->Height());
    m_layout = RectF(text->Rect.X * width, text->Rect.Y * height, text->Rect.Width * width, text->Rect.Height * height);
}

void CaptionPainter::DrawOn(Graphics& graphics, int32_t length) const
{
    // The record's name may fill its field; the font gets a terminated copy.
    WCHAR name[64] = {};
    std::copy(m_text->FontName, m_text->FontName + 63, name);
    const Font font(name, m_size, m_text->FontStyle);
    StringFormat format;
    format.SetAlignment(AlignmentOf(m_text->Alignment));
    format.SetLineAlignment(AlignmentOf(m_text->LineAlignment));
    const SolidBrush brush{Color(m_text->Color)};
    graphics.DrawString(m_text->Text, length, &font, m_layout, &format, &brush);
}

void CaptionPainter::Draw(int32_t length, float factor)
{
    length = std::min(length, m_length);
    if (length <= 0 || !(factor > 0.0f))
        return;
    Graphics* graphics = m_target->GetGraphics();
    if (!graphics)
        return;
    if (factor == 1.0f) {
        DrawOn(*graphics, length);
        return;
    }
    // Scaled about the rectangle's centre on top of whatever transform the target's Graphics has, which is
    // put back afterwards.
    Matrix saved;
    graphics->GetTransform(&saved);
    const float centre_x = m_layout.X + m_layout.Width / 2;
    const float centre_y = m_layout.Y + m_layout.Height / 2;
    Matrix zoom;
    zoom.Translate(centre_x, centre_y);
    zoom.Scale(factor, factor);
    zoom.Translate(-centre_x, -centre_y);
    graphics->MultiplyTransform(&zoom);
    DrawOn(*graphics, length);
    graphics->SetTransform(&saved);
}

void CaptionPainter::DrawLeftPart(float fraction)
{
    if (m_length <= 0 || !(fraction > 0.0f))
        return;
    const INT width = m_target->Width();
    // Compared as a float first: a rectangle from a damaged project may be huge or not a number.
    const float edge_x = std::floor(m_layout.X + fraction * m_layout.Width);
    if (fraction >= 1.0f || edge_x >= float(width)) {
        Draw(m_length);
        return;
    }
    if (!(edge_x > 0.0f))
        return;
    const auto edge = INT(edge_x);
    // The caption is drawn whole and the columns from the edge on are put back as they were: a clip would
    // have to replace the one the target's Graphics may carry, which cannot be read back.
    const size_t kept_bytes = size_t(width - edge) * 4;
    std::vector<BYTE> kept(kept_bytes * size_t(m_target->Height()));
    for (INT y = 0; y < m_target->Height(); ++y)
        std::memcpy(kept.data() + kept_bytes * y, Row(y) + size_t(edge) * 4, kept_bytes);
    Draw(m_length);
    for (INT y = 0; y < m_target->Height(); ++y)
        std::memcpy(Row(y) + size_t(edge) * 4, kept.data() + kept_bytes * y, kept_bytes);
}

BYTE* CaptionPainter::Row(INT y) const
{
    return m_target->Bits() + size_t(y) * m_target->Stride();
}

} // namespace glyphwash
