// Fonts, string formats and text drawing of the flat interface, on Qt's text engine. Sizes are points at
// 96 dots per inch; family names that are not installed are substituted by fontconfig.
#include <platform/gdiplus/GdiplusInternal.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

constexpr qreal kDotsPerInch = 96.0;

// Converts a size to points, 72 to the inch: 25.4 millimetres, 300 document units or 96 pixels all
// make 72. The remaining units count as pixels, so a size of 16 gives 12 points.
qreal PointsOf(REAL size, Unit unit)
{
    switch (unit) {
    case UnitInch:
        return size * 72.0;
    case UnitMillimeter:
        return size * 72.0 / 25.4;
    case UnitDocument:
        return size * 72.0 / 300.0;
    case UnitPoint:
        return size;
    default:
        return size * 72.0 / kDotsPerInch;
    }
}

// No format means near in both directions, that is the top left corner. The two parts use separate
// bits of Qt's flags and can be joined.
int QtAlignment(const GpStringFormat* format)
{
    const StringAlignment align = format ? format->align : StringAlignmentNear;
    const StringAlignment line = format ? format->lineAlign : StringAlignmentNear;
    int flags = align == StringAlignmentCenter ? Qt::AlignHCenter
                : align == StringAlignmentFar  ? Qt::AlignRight
                                               : Qt::AlignLeft;
    flags |= line == StringAlignmentCenter ? Qt::AlignVCenter
             : line == StringAlignmentFar  ? Qt::AlignBottom
                                           : Qt::AlignTop;
    return flags;
}

} // namespace

// A plain QCoreApplication is not enough, since Qt's fonts need the GUI one. The cast gives null
// for it, and also when there is no application at all.
bool TextIsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Builds the font at its nominal point size. LayoutOf corrects that size for the resolution of the
// target, so drawing code should take the font from there.
QFont GpFont::toQFont() const
{
    QFont font(family);
    font.setPointSizeF(PointsOf(emSize, unit));
    font.setBold(style & FontStyleBold);
    font.setItalic(style & FontStyleItalic);
    font.setUnderline(style & FontStyleUnderline);
    font.setStrikeOut(style & FontStyleStrikeout);
    return font;
}

extern "C" {

// The name is not looked up here, so an unknown family still succeeds and is substituted when the
// font is used. Only a null or empty name is refused.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* /*collection*/, GpFontFamily** family)
{
    if (!name || !family || name[0] == 0)
        return InvalidParameter;
    *family = new GpFontFamily{QStringOf(name)};
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family)
{
    if (!family)
        return InvalidParameter;
    delete family;
    return Ok;
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, Unit unit, GpFont** font)
{
    // Written as !(emSize > 0) so that NaN is refused along with zero and negative sizes; emSize
    // <= 0 would let it through.
    if (!family || !font || !(emSize > 0) || unit == UnitDisplay || unit < UnitWorld || unit > UnitMillimeter)
        return InvalidParameter;
    *font = new GpFont{family->name, emSize, style, unit};
    return Ok;
}

GpStatus GdipDeleteFont(GpFont* font)
{
    if (!font)
        return InvalidParameter;
    delete font;
    return Ok;
}

// Gives the size in the unit the font was made with, not converted to points.
GpStatus GdipGetFontSize(GpFont* font, REAL* size)
{
    if (!font || !size)
        return InvalidParameter;
    *size = font->emSize;
    return Ok;
}

GpStatus GdipCreateStringFormat(INT flags, WORD /*language*/, GpStringFormat** format)
{
    if (!format)
        return InvalidParameter;
    *format = new GpStringFormat{flags};
    return Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format)
{
    if (!format)
        return InvalidParameter;
    delete format;
    return Ok;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align)
{
    if (!format || align < StringAlignmentNear || align > StringAlignmentFar)
        return InvalidParameter;
    format->align = align;
    return Ok;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align)
{
    if (!format || align < StringAlignmentNear || align > StringAlignmentFar)
        return InvalidParameter;
    format->lineAlign = align;
    return Ok;
}

// The flags are stored unchecked; LayoutOf acts on NoWrap and NoClip.
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags)
{
    if (!format)
        return InvalidParameter;
    format->flags = flags;
    return Ok;
}

GpStatus GdipGetStringFormatFlags(GpStringFormat* format, INT* flags)
{
    if (!format || !flags)
        return InvalidParameter;
    *flags = format->flags;
    return Ok;
}

namespace {

// How Qt lays out a string in a layout rectangle: its alignment, wrap and clip flags and the font at 96 dpi.
struct TextLayout {
    QRectF rect;
    int flags;
    QFont font;
};

// Drawing and measuring both take their layout from here, so that a measured box fits the text
// drawn with the same arguments. The font and the layout must not be null; the format may be.
TextLayout LayoutOf(GpGraphics* graphics, const GpFont* font, const RectF* layout, const GpStringFormat* format)
{
    const INT flags = format ? format->flags : 0;
    int qt_flags = QtAlignment(format);
    // An empty layout rectangle places the text at its corner, without wrapping or clipping.
    const bool unbounded = layout->Width <= 0 && layout->Height <= 0;
    // A rectangle counts as unbounded only when neither side is positive. A width of 0 with a
    // height of 50 still wraps and clips.
    if (!(flags & StringFormatFlagsNoWrap) && !unbounded)
        qt_flags |= Qt::TextWordWrap;
    if (unbounded || (flags & StringFormatFlagsNoClip))
        qt_flags |= Qt::TextDontClip;
    // Qt turns points into pixels by the target's own resolution, so the size is scaled against
    // it. 12 points on a 192 dpi target become 6, which are 16 pixels there, the same as 12 points
    // at 96 dpi.
    QFont qt_font = font->toQFont();
    // Points are meant at 96 dpi whatever the pixels' own resolution says.
    qt_font.setPointSizeF(qt_font.pointSizeF() * kDotsPerInch / graphics->target().logicalDpiY());
    const bool aliased = graphics->textHint == TextRenderingHintSingleBitPerPixel ||
                         graphics->textHint == TextRenderingHintSingleBitPerPixelGridFit;
    // The two single-bit hints ask for hard-edged glyphs; other hints leave the choice to Qt.
    if (aliased)
        qt_font.setStyleStrategy(QFont::NoAntialias);
    return {QRectF(layout->X, layout->Y, layout->Width, layout->Height), qt_flags, qt_font};
}

} // namespace

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                        const GpStringFormat* format, const GpBrush* brush)
{
    // A length of -1 is GDI+'s way of saying that the text runs to its terminating null; anything
    // lower is an error.
    if (!graphics || !text || !font || !layout || !brush || length < -1)
        return InvalidParameter;
    if (brush->type != BrushTypeSolidColor)
        return NotImplemented;
    // Checked before LayoutOf makes a font, which Qt cannot do properly without a GUI application.
    if (!TextIsAvailable())
        return GdiplusNotInitialized;
    const TextLayout placed = LayoutOf(graphics, font, layout, format);
    graphics->prepare(graphics->worldToSurface());
    QPainter& painter = graphics->painter;
    // An existing clip of the graphics is narrowed by the layout rectangle, so text cannot escape
    // it. Without one, the rectangle becomes the clip.
    if (!(placed.flags & Qt::TextDontClip))
        painter.setClipRect(placed.rect, graphics->clip ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setFont(placed.font);
    // Qt draws text with the pen, so the brush's colour goes there.
    painter.setPen(QColor::fromRgba(brush->color));
    painter.drawText(placed.rect, placed.flags, QStringOf(text, length));
    return Ok;
}

GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                           const GpStringFormat* format, RectF* bounds, INT* codepointsFitted, INT* linesFilled)
{
    if (!graphics || !text || !font || !layout || !bounds || length < -1)
        return InvalidParameter;
    if (!TextIsAvailable())
        return GdiplusNotInitialized;
    const TextLayout placed = LayoutOf(graphics, font, layout, format);
    const QString string = QStringOf(text, length);
    // The metrics are taken for the target itself, because the font size was scaled to its
    // resolution; those of another device could give a different box.
    QRectF box = QFontMetricsF(placed.font, &graphics->target()).boundingRect(placed.rect, placed.flags, string);
    // When drawing would clip at the layout rectangle, the measured box ends there too.
    if (!(placed.flags & Qt::TextDontClip))
        box = box.intersected(placed.rect);
    *bounds = RectF(REAL(box.x()), REAL(box.y()), REAL(box.width()), REAL(box.height()));
    if (codepointsFitted)
        *codepointsFitted = INT(string.size());
    if (linesFilled)
        *linesFilled = string.isEmpty() ? 0 : INT(string.count(u'\n') + 1);
    return Ok;
}

} // extern "C"
