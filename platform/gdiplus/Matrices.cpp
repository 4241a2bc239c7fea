// Matrices of the flat interface. Points are row vectors (p x M); "prepend" applies the new operation
// before the matrix, "append" after it. A positive angle turns clockwise on the y-down screen.
#include <platform/gdiplus/GdiplusInternal.h>

namespace {

// Each function checks its pointers, works on the Qt transform held in a GpMatrix and reports
// through a status. Multiplying, translating, scaling and rotating build an operation and pass it
// to Apply, where the order picks the side of the product. Matrices come from new in the create
// and clone functions, and the caller owns them until GdipDeleteMatrix. A call that returns
// InvalidParameter leaves the matrix as it was.
Status Apply(GpMatrix* matrix, const QTransform& operation, MatrixOrder order)
{
    if (!matrix || (order != MatrixOrderPrepend && order != MatrixOrderAppend))
        return InvalidParameter;
    // With row vectors the left factor acts first. For a matrix that scales by 2 and a translation
    // of (10, 0), prepending takes the point (1, 0) to (11, 0) and then (22, 0), while appending
    // takes it to (2, 0) and then (12, 0).
    matrix->transform = order == MatrixOrderAppend ? matrix->transform * operation : operation * matrix->transform;
    return Ok;
}

} // namespace

extern "C" {

GpStatus GdipCreateMatrix(GpMatrix** matrix)
{
    if (!matrix)
        return InvalidParameter;
    *matrix = new GpMatrix();
    return Ok;
}

GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix)
{
    if (!matrix)
        return InvalidParameter;
    *matrix = new GpMatrix{QTransform(m11, m12, m21, m22, dx, dy)};
    return Ok;
}

GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone)
{
    if (!matrix || !clone)
        return InvalidParameter;
    *clone = new GpMatrix(*matrix);
    return Ok;
}

GpStatus GdipDeleteMatrix(GpMatrix* matrix)
{
    if (!matrix)
        return InvalidParameter;
    delete matrix;
    return Ok;
}

GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    if (!matrix)
        return InvalidParameter;
    matrix->transform = QTransform(m11, m12, m21, m22, dx, dy);
    return Ok;
}

GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements)
{
    if (!matrix || !elements)
        return InvalidParameter;
    const QTransform& t = matrix->transform;
    // The caller's array needs room for six values, in the order GdipCreateMatrix2 takes them, so
    // the translation comes last.
    const qreal values[6] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (int i = 0; i < 6; ++i)
        elements[i] = REAL(values[i]);
    return Ok;
}

GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order)
{
    if (!other)
        return InvalidParameter;
    // Both arguments may be the same matrix: Apply computes the whole product before assigning it,
    // which squares the transform.
    return Apply(matrix, other->transform, order);
}

GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order)
{
    return Apply(matrix, QTransform::fromTranslate(dx, dy), order);
}

GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order)
{
    return Apply(matrix, QTransform::fromScale(sx, sy), order);
}

GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order)
{
    return Apply(matrix, QTransform().rotate(angle), order);
}

GpStatus GdipInvertMatrix(GpMatrix* matrix)
{
    if (!matrix)
        return InvalidParameter;
    bool invertible = false;
    // The inverse goes to a local first, so a singular matrix, such as one scaled by 0, is
    // reported and keeps its elements.
    const QTransform inverse = matrix->transform.inverted(&invertible);
    if (!invertible)
        return InvalidParameter;
    matrix->transform = inverse;
    return Ok;
}

GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, PointF* points, INT count)
{
    if (!matrix || !points || count <= 0)
        return InvalidParameter;
    // Points are replaced in place, and a count of 0 is an error rather than an empty success.
    for (INT i = 0; i < count; ++i) {
        const QPointF mapped = matrix->transform.map(QPointF(points[i].X, points[i].Y));
        points[i] = PointF(REAL(mapped.x()), REAL(mapped.y()));
    }
    return Ok;
}

GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result)
{
    if (!matrix || !result)
        return InvalidParameter;
    *result = matrix->transform.isIdentity();
    return Ok;
}

} // extern "C"
