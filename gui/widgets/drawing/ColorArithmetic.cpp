/*
 * Converts colours between RGB and hue, saturation and lightness bytes, and derives the widgets'
 * shades from that. Lighter, darker and complementary colours go to HSL, change there and come
 * back through HSLToColor, while blending mixes the RGB channels directly. The hot, face and group
 * palettes are built from system colours with these same routines. The desktop's scheme number is
 * shared state: it is read from the registry on first use, then kept until a refresh.
 */
#include <gui/widgets/drawing/ColorArithmetic.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/TRegistry.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Rounding to nearest with halves to even, as every result of these routines is rounded.
int RoundEven(double value)
{
    // nearbyint follows the current rounding mode, which by default takes halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

COLORREF Rgb(TColor color)
{
    return ColorToRGB(color);
}

// -1 means not read yet; GetXPColorScheme itself returns only 0, 1 or 2.
int s_scheme = -1;

} // namespace

// The largest channel picks the sector of the hue circle. Pure blue has max 1 and min 0, so l =
// 0.5, s = 1 and h = 4 / 6, giving 160, 240, 120. Greys have no hue and keep H and S at 0.
void ColorToHSL(TColor Color, BYTE& H, BYTE& S, BYTE& L)
{
    const COLORREF rgb = Rgb(Color);
    const double r = GetRValue(rgb) / 255.0;
    const double g = GetGValue(rgb) / 255.0;
    const double b = GetBValue(rgb) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0;
    double s = 0;
    if (max != min) {
        const double d = max - min;
        // Neither divisor can be zero here, since max and min differ and both lie in 0..1.
        s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
        if (r == max)
            h = (g - b) / d;
        else if (g == max)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        // Red largest with more blue than green gives a negative hue: RGB(255, 0, 128) comes to
        // about -0.084, which wraps to 0.916 and is stored as 220.
        if (h < 0)
            h += 1;
    }
    H = static_cast<BYTE>(RoundEven(240 * h));
    S = static_cast<BYTE>(RoundEven(240 * s));
    L = static_cast<BYTE>(RoundEven(240 * l));
}

BYTE ColorHue(TColor Color)
{
    BYTE h, s, l;
    ColorToHSL(Color, h, s, l);
    return h;
}

TColor HSLToColor(BYTE H, BYTE S, BYTE L)
{
    const double h = H / 239.0;
    const double s = S / 240.0;
    const double l = L / 240.0;
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Lightness 0 ends here; going on would divide by m2 = 0.
    if (m2 <= 0)
        return clBlack;
    const double m1 = 2 * l - m2;
    const double k = (m2 - m1) / m2;
    // The sector of the circle. Hue 160 gives 6 * 160 / 239 = 4.017, so sector 4 with f = 0.017,
    // and pure blue comes back as RGB(4, 0, 255). Hues from 239 up give 6 and share the default
    // case with sector 0, both being red.
    const int i = static_cast<int>(std::trunc(6 * h));
    const double f = 6 * h - i;
    const double rise = m1 + m2 * k * f;
    const double fall = m2 - m2 * k * f;
    double r, g, b;
    switch (i) {
    case 1:
        r = fall, g = m2, b = m1;
        break;
    case 2:
        r = m1, g = m2, b = rise;
        break;
    case 3:
        r = m1, g = fall, b = m2;
        break;
    case 4:
        r = rise, g = m1, b = m2;
        break;
    case 5:
        r = m2, g = m1, b = fall;
        break;
    default:
        r = m2, g = rise, b = m1;
        break;
    }
    auto channel = [](double x) { return RoundEven(255 * std::min(x, 1.0)); };
    return static_cast<TColor>(RGB(channel(r), channel(g), channel(b)));
}

namespace {

TColor WithLightness(TColor color, int change)
{
    BYTE h, s, l;
    ColorToHSL(color, h, s, l);
    // Up to 255, not 240: very light results saturate to white through the clamp of the way back.
    return HSLToColor(h, s, static_cast<BYTE>(std::clamp(l + change, 0, 255)));
}

} // namespace

TColor DarkerColor(TColor Color, BYTE Amount)
{
    return WithLightness(Color, -Amount);
}

TColor LighterColor(TColor Color, BYTE Amount)
{
    return WithLightness(Color, Amount);
}

TColor AdjustColor(TColor Color, int Amount)
{
    if (Amount < 0)
        return DarkerColor(Color, static_cast<BYTE>(-Amount));
    if (Amount == 0)
        return Color;
    return LighterColor(Color, static_cast<BYTE>(Amount));
}

TColor BlendColors(TColor ForeColor, TColor BackColor, BYTE Balance)
{
    const COLORREF fore = Rgb(ForeColor);
    const COLORREF back = Rgb(BackColor);
    const double w = Balance / 255.0;
    auto mix = [w](int f, int b) { return RoundEven(w * f + (1 - w) * b); };
    return static_cast<TColor>(RGB(mix(GetRValue(fore), GetRValue(back)), mix(GetGValue(fore), GetGValue(back)),
                                   mix(GetBValue(fore), GetBValue(back))));
}

bool ColorsTooClose(TColor Color1, TColor Color2)
{
    BYTE h1, s1, l1, h2, s2, l2;
    ColorToHSL(Color1, h1, s1, l1);
    ColorToHSL(Color2, h2, s2, l2);
    // Both limits are exclusive: a hue difference of 20, or a lightness difference of 60, is
    // already far enough.
    return std::abs(h1 - h2) < 20 && std::abs(l1 - l2) < 60;
}

TColor ComplementaryColor(TColor Color, BYTE Luminance)
{
    BYTE h, s, l;
    ColorToHSL(Color, h, s, l);
    // Half a turn that stays within 0..239: 30 becomes 150 and 200 becomes 80.
    const int hue = h < 120 ? h + 120 : h - 120;
    return HSLToColor(static_cast<BYTE>(hue), 240, Luminance);
}

int GetXPColorScheme()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    String name;
    if (registry.OpenKeyReadOnly(u"\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager")) {
        try {
            name = registry.ReadString(u"ColorName");
        } catch (const Exception&) {
            // A value of another type names no scheme: the normal one.
        }
        registry.CloseKey();
    }
    for (char16_t& c : name) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    if (name == u"HOMESTEAD")
        return 1;
    if (name == u"METALLIC")
        return 2;
    return 0;
}

bool IsHighColorDisplay()
{
    return true;
}

bool VisualStylesActive()
{
    return false;
}

TColor GetXPThemeColor(int)
{
    return clBtnFace;
}

void GetXPHotColors(int, TColor& FrameColor, TColor& Fill1, TColor& Fill2)
{
    // The scheme's own palette is only for a visual style, which is never active.
    FrameColor = clHighlight;
    Fill2 = BlendColors(clHighlight, clWindow, 77);
    // Fill1 is derived from Fill2, so Fill2 must be set first.
    Fill1 = LighterColor(Fill2, 20);
    if (!HighColorDisplay())
        Fill1 = Fill2;
}

void GetXPFaceColors(int, TColor& Light, TColor& Dark)
{
    Light = clWindow;
    Dark = DarkerColor(clBtnFace, 10);
}

void GetXPGroupColors(int, TColor& Dark, TColor& Light, TColor& Line)
{
    Dark = DarkerColor(clBtnFace, 20);
    Light = clWindow;
    Line = DarkerColor(clBtnFace, 40);
}

int XPColorScheme()
{
    if (s_scheme < 0)
        s_scheme = GetXPColorScheme();
    return s_scheme;
}

void RefreshXPColorScheme()
{
    s_scheme = GetXPColorScheme();
}

bool HighColorDisplay()
{
    static const bool high = IsHighColorDisplay();
    return high;
}
