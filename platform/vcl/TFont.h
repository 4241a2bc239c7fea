// Fonts as controls and canvases hold them: a face name, a size in points or a height in pixels at 96 dots
// per inch (Height = -MulDiv(Size, 96, 72)), a style, a colour; the GDI font is made on need and remade
// after a change. Each change fires OnChange once.
#pragma once

#include <platform/vcl/Colors.h>
#include <platform/vcl/TPersistent.h>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

class TOVARI_EXPORT TFont : public TPersistent {
public:
    TFont();
    ~TFont() override;

    void Assign(TPersistent* source) override;

    const String& Name() const { return m_name; }
    void SetName(const String& name);
    int Size() const;
    void SetSize(int size);
    int Height() const { return m_height; }
    void SetHeight(int height);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    BYTE Charset() const { return m_charset; }
    void SetCharset(BYTE charset);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch pitch);
    // Owned by the font: valid until the next change or the font's end.
    HFONT Handle();

    bool operator==(const TFont& other) const;

    TNotifyEvent OnChange;

private:
    void changed();

    String m_name = u"MS Sans Serif";
    int m_height = -11;
    TFontStyles m_style;
    TColor m_color = clWindowText;
    BYTE m_charset = 1; // DEFAULT_CHARSET
    TFontPitch m_pitch = fpDefault;
    HFONT m_handle = nullptr;
};
