// Draws a caption into a bitmap the way the engine draws it plainly, with the few changes the render effects
// make: fewer characters, a scale about the caption's centre, only a left part.
#pragma once

#include <outside/glyphwash/Glyphwash.h>

namespace glyphwash {

class CaptionPainter {
public:
    // Nothing is drawn when target or text is null, the target has no pixels, or the font size is not
    // positive. The text must outlive the painter.
    CaptionPainter(CBitMapEx* target, const CaptionEffectText* text, float scale);

    // The characters of the caption: Length, bounded by 511 and the text's terminating zero; 0 without text.
    int32_t Length() const { return m_length; }

    // The first `length` characters in the caption's rectangle with its alignments, scaled by `factor` about
    // the rectangle's centre (nothing at factor 0 or below).
    void Draw(int32_t length, float factor = 1.0f);
    // The whole caption, but only in the pixel columns left of the rectangle's left `fraction`.
    void DrawLeftPart(float fraction);

private:
    void DrawOn(Gdiplus::Graphics& graphics, int32_t length) const;
    BYTE* Row(INT y) const;

    CBitMapEx* m_target;
    const CaptionEffectText* m_text;
    float m_size;
    int32_t m_length;
    Gdiplus::RectF m_layout; // in the target's pixels
};

} // namespace glyphwash
