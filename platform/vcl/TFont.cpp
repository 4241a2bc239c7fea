/*
 * Keeps a font's description and creates the GDI font from it lazily. Setters return early when
 * the value stays the same; otherwise they store it and call changed(), which drops the cached
 * handle and fires OnChange. The next Handle() call then builds a new one from the current fields.
 */
#include <platform/vcl/TFont.h>

#include <platform/gdi/Gdi.h>
#include <platform/win32/Numeric.h>

#include <algorithm>

namespace {
constexpr int kPixelsPerInch = 96;
}

TFont::TFont() = default;

TFont::~TFont()
{
    if (m_handle)
        DeleteObject(m_handle);
}

void TFont::Assign(TPersistent* source)
{
    if (auto* font = dynamic_cast<TFont*>(source)) {
        // Also covers assigning a font to itself. The fields are copied directly rather than
        // through the setters, so OnChange fires once for the whole assignment; the handle and the
        // handler are not copied.
        if (*font == *this)
            return;
        m_name = font->m_name;
        m_height = font->m_height;
        m_style = font->m_style;
        m_color = font->m_color;
        m_charset = font->m_charset;
        m_pitch = font->m_pitch;
        changed();
        return;
    }
    TPersistent::Assign(source);
}

bool TFont::operator==(const TFont& other) const
{
    return m_name == other.m_name && m_height == other.m_height && m_style == other.m_style &&
           m_color == other.m_color && m_charset == other.m_charset && m_pitch == other.m_pitch;
}

void TFont::SetName(const String& name)
{
    // An empty name is ignored, and the font keeps the face it has.
    if (name.empty() || name == m_name)
        return;
    m_name = name;
    changed();
}

int TFont::Size() const
{
    // Height -11 gives 8.25, rounded to 8 points; SetSize(8) gives 10.67, rounded to 11 and stored
    // as -11. A positive height yields a negative size.
    return -MulDiv(m_height, 72, kPixelsPerInch);
}

void TFont::SetSize(int size)
{
    SetHeight(-MulDiv(size, kPixelsPerInch, 72));
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    changed();
}

void TFont::SetCharset(BYTE charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == m_pitch)
        return;
    m_pitch = pitch;
    changed();
}

HFONT TFont::Handle()
{
    if (!m_handle) {
        LOGFONTW font{};
        font.lfHeight = m_height;
        font.lfWeight = m_style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = m_style.Contains(fsItalic);
        font.lfUnderline = m_style.Contains(fsUnderline);
        font.lfStrikeOut = m_style.Contains(fsStrikeOut);
        font.lfCharSet = m_charset;
        font.lfPitchAndFamily = BYTE(m_pitch);
        // Leaves room for the terminator, which the zeroed structure already supplies; longer
        // names are cut.
        const size_t length = std::min(m_name.size(), size_t(LF_FACESIZE - 1));
        std::copy_n(m_name.begin(), length, font.lfFaceName);
        m_handle = CreateFontIndirectW(&font);
    }
    return m_handle;
}

void TFont::changed()
{
    // The old handle goes before OnChange fires, so a handler that calls Handle() gets a font with
    // the new values.
    if (m_handle) {
        DeleteObject(m_handle);
        m_handle = nullptr;
    }
    if (OnChange)
        OnChange(this);
}
