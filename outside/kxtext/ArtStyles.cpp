// The art styles DrawArtTextImage knows by name. The names are also the preview files' names, which the art
// text dialog lists, so a style is never renamed and new ones are appended.
#include <outside/kxtext/KxTextInternal.h>

namespace kxtext {

namespace {

using Fill = ArtStyle::Fill;

const ArtStyle kStyles[] = {
    {u"Gold", Fill::Gradient, {0x60F8FF, 0x10B8F0, 0x006090}, 0x003050, 2, true, 0, 0},
    {u"Silver", Fill::Gradient, {0xFFFFFF, 0xB0B0B0, 0x606060}, 0x303030, 1, true, 0, 0},
    {u"Fire", Fill::Gradient, {0x40FFFF, 0x0080FF, 0x0000C0}, 0x000060, 1, false, 0x0040FF, 3},
    {u"Ocean", Fill::Gradient, {0xFFE0A0, 0xD08020, 0x602000}, 0xFFFFFF, 2, false, 0, 0},
    {u"Rainbow", Fill::Gradient, {0x0000FF, 0x00FF00, 0xFF0000}, 0x000000, 1, false, 0, 0},
    {u"Forest", Fill::Gradient, {0x60E080, 0x20A030, 0x104010}, 0x002000, 2, true, 0, 0},
    {u"Neon", Fill::Gradient, {0xFFFFFF, 0xFFC0FF, 0xFF80FF}, 0xFF00FF, 1, false, 0xFF00FF, 4},
    {u"Candy", Fill::Stripes, {0xC080FF, 0xFFFFFF, 0}, 0x8000C0, 2, false, 0, 0},
    {u"Marble", Fill::Marble, {0xE8E8F0, 0x707080, 0}, 0x404040, 1, true, 0, 0},
    {u"Stone", Fill::Speckle, {0x8090A0, 0x405060, 0}, 0x202830, 2, true, 0, 0},
};

} // namespace

std::span<const ArtStyle> ArtStyles()
{
    return kStyles;
}

const ArtStyle* FindArtStyle(const QString& name)
{
    for (const ArtStyle& style : kStyles) {
        if (name == QString::fromUtf16(style.name))
            return &style;
    }
    return nullptr;
}

} // namespace kxtext
