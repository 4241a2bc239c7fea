// Image attributes: colour keys and the colour matrix, applied to a copy of the pixels before a draw, in our
// own code so that keyed pixels and matrix results are fixed to the byte.
#include <platform/gdiplus/GdiplusInternal.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Recolours pictures through optional settings held in a GpImageAttributes: a colour key that
// makes a range of colours transparent and a matrix that remaps the channels. The exported
// functions create, change and delete that object, and apply() then runs the settings over a
// converted copy. The key test includes both bounds and ignores alpha; one channel outside its
// range is enough to spare the pixel.
bool WithinKey(QRgb pixel, ARGB low, ARGB high)
{
    for (int shift : {16, 8, 0}) {
        const unsigned value = (pixel >> shift) & 0xFF;
        if (value < ((low >> shift) & 0xFF) || value > ((high >> shift) & 0xFF))
            return false;
    }
    return true;
}

// Multiplies the row (R, G, B, A, 255) by the matrix's first four columns. The constant 255 scales
// the last row to full intensity: red 100 with m[0][0] = 1, m[4][0] = 0.5 and zeros elsewhere in
// that column gives 227.5, stored as 228.
QRgb Transformed(QRgb pixel, const ColorMatrix& matrix)
{
    const float in[5] = {float(qRed(pixel)), float(qGreen(pixel)), float(qBlue(pixel)), float(qAlpha(pixel)), 255.0f};
    int out[4];
    for (int column = 0; column < 4; ++column) {
        float sum = 0;
        for (int row = 0; row < 5; ++row)
            sum += in[row] * matrix.m[row][column];
        out[column] = std::clamp(int(std::lround(sum)), 0, 255);
    }
    return qRgba(out[0], out[1], out[2], out[3]);
}

} // namespace

QImage GpImageAttributes::apply(const QImage& source) const
{
    // Straight alpha is needed here, as premultiplied channels would upset both the key bounds and
    // the matrix.
    QImage result = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (colorKey && WithinKey(row[x], colorKey->first, colorKey->second)) {
                // Keyed pixels skip the matrix, whose last row could otherwise make them visible
                // again.
                row[x] = 0;
                continue;
            }
            if (matrix)
                row[x] = Transformed(row[x], *matrix);
        }
    }
    return result;
}

extern "C" {

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes)
{
    if (!attributes)
        return InvalidParameter;
    *attributes = new (std::nothrow) GpImageAttributes;
    return *attributes ? Ok : OutOfMemory;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes)
{
    if (!attributes)
        return InvalidParameter;
    delete attributes;
    return Ok;
}

GpStatus GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable, ARGB low,
                                         ARGB high)
{
    if (!attributes)
        return InvalidParameter;
    // Other adjust types are refused before anything changes, so earlier settings stay in force.
    if (type != ColorAdjustTypeDefault)
        return NotImplemented;
    if (enable)
        attributes->colorKey = std::make_pair(low, high);
    else
        attributes->colorKey.reset();
    return Ok;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                           const ColorMatrix* matrix, const ColorMatrix* /*gray_matrix*/,
                                           ColorMatrixFlags flags)
{
    // A null matrix is accepted only when disabling.
    if (!attributes || (enable && !matrix))
        return InvalidParameter;
    if (type != ColorAdjustTypeDefault || flags != ColorMatrixFlagsDefault)
        return NotImplemented;
    if (enable)
        attributes->matrix = *matrix;
    else
        attributes->matrix.reset();
    return Ok;
}

} // extern "C"
