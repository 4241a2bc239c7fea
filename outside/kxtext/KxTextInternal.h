// What the text drawing, the art styles, the font list and the preview writer share inside KX_Text.
#pragma once

#include <outside/kxtext/KX_Text.h>

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace kxtext {

// The largest side a drawn picture may have.
constexpr int kMaxPictureSide = 8192;

// The corners top-left, bottom-left, top-right, bottom-right, as the callers pass them.
using Quad = std::array<QPointF, 4>;

// A field's text up to its zero or, without one, its end.
QString FieldText(const WCHAR* field, std::size_t capacity);
// A window colour (red in the low byte) as an opaque colour; the top byte is ignored.
QColor WindowColor(uint32_t color);
// Makes sure the process has the application object text needs; false when it has none.
bool TextEngineReady();

// How an art style fills and trims its text.
struct ArtStyle {
    enum class Fill { Invalid, Gradient, Stripes, Marble, Speckle };
    const char16_t* name;
    Fill fill;
    std::array<uint32_t, 3> colors; // window colours, top to bottom (Gradient) or the texture's
    uint32_t outlineColor;
    int outlineWidth; // 0: none
    bool bevel;
    uint32_t glowColor;
    int glowStrength; // 0: none
};
std::span<const ArtStyle> ArtStyles();
const ArtStyle* FindArtStyle(const QString& name);

// The text of `block` drawn as the exports describe it (straight-alpha ARGB32), in `style` when given; a null
// picture when the text engine is missing.
QImage DrawText(const TextDrawRec& block, const std::optional<Quad>& quad, const ArtStyle* style);
// Sizes the handle to `picture` and copies its pixels in.
bool StorePicture(HDIIMAGE image, const QImage& picture);

// The installed families, each once, sorted.
const std::vector<QString>& FontFamilies();

} // namespace kxtext
