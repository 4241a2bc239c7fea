/*
 * Draws the close button, sunken while a press is held over it, and passes a click to OnClose if
 * one is set.
 */
#include <gui/widgets/TRzTabCloseButton.h>

#include <gui/widgets/drawing/Glyphs.h>

void TRzTabCloseButton::Paint()
{
    const TRect rect(0, 0, Width(), Height());
    const bool held = m_pressed && m_down;
    PaintFace(rect, held);
    DrawCloseGlyph(Canvas(), rect, kClassicLook, held, true);
}

void TRzTabCloseButton::Click()
{
    if (OnClose)
        OnClose(this);
}
