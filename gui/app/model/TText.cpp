// A timed caption of an album or a media item in the project model.
#include <gui/app/model/TText.h>

TText::TText()
{
    m_rec.m_Rect.m_Width = 1.0f;
    m_rec.m_Rect.m_Height = 1.0f;
    m_rec.m_Font.m_Color = 0xFF000000;
    m_rec.m_Font.m_Color2 = 0xFF000000;
}

void TText::Assign(const TextRec* source)
{
    if (source)
        m_rec = *source;
}
