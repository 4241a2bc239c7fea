// Fonts, string formats and text drawing of the flat interface, on Qt's text engine. Sizes are points at
// 96 dots per inch; family names that are not installed are substituted by fontconfig.
#include <platform/gdiplus/GdiplusInternal.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

constexpr qreal kDotsPerInch = 96.0;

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

int QtAlignment(const GpStringFormat* format)
{
    const StringAlignment align = format ? format->align : StringAlignmentNear;
    const StringAlignment line = format ? format->lineAlign : StringAlignmentNear;
    int flags = align == StringAlignmentCenter ? Qt::AlignHCenter
                : align == StringAlignmentFar  ? Qt::AlignRight
                                               : Qt::AlignLeft;
    flags |= line == StringAlignmentCenter ? Qt::AlignVCenter : line == StringAlignmentFar ? Qt::AlignBottom : Qt::AlignTop;
    return flags;
}

} // namespace

bool TextIsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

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

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                        const RectF* layout, const GpStringFormat* format, const GpBrush* brush)
{
    if (!graphics || !text || !font || !layout || !brush || length < -1)
        return InvalidParameter;
    if (brush->type != BrushTypeSolidColor)
        return NotImplemented;
    if (!TextIsAvailable())
        return GdiplusNotInitialized;
    const INT flags = format ? format->flags : 0;
    int qt_flags = QtAlignment(format);
    QRectF rect(layout->X, layout->Y, layout->Width, layout->Height);
    // An empty layout rectangle places the text at its corner, without wrapping or clipping.
    const bool unbounded = layout->Width <= 0 && layout->Height <= 0;
    if (!(flags & StringFormatFlagsNoWrap) && !unbounded)
        qt_flags |= Qt::TextWordWrap;
    if (unbounded || (flags & StringFormatFlagsNoClip))
        qt_flags |= Qt::TextDontClip;

    QFont qt_font = font->toQFont();
    // Points are meant at 96 dpi whatever the pixels' own resolution says.
    QImage& target = graphics->target();
    qt_font.setPointSizeF(qt_font.pointSizeF() * kDotsPerInch / target.logicalDpiY());
    const bool aliased = graphics->textHint == TextRenderingHintSingleBitPerPixel ||
                         graphics->textHint == TextRenderingHintSingleBitPerPixelGridFit;
    if (aliased)
        qt_font.setStyleStrategy(QFont::NoAntialias);

    graphics->prepare(graphics->world);
    QPainter& painter = graphics->painter;
    if (!(qt_flags & Qt::TextDontClip))
        painter.setClipRect(rect, graphics->clip ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setFont(qt_font);
    painter.setPen(QColor::fromRgba(brush->color));
    painter.drawText(rect, qt_flags, QStringOf(text, length));
    return Ok;
}

} // extern "C"
