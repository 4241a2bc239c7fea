// An affine matrix for points as row vectors; a positive angle turns clockwise on the y-down screen.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

// Owns one native matrix, created in the constructor and deleted in the destructor, and forwards
// each operation to the flat interface. Results pass through SetStatus, in const methods too. If
// creation fails, m_native stays null and later calls report InvalidParameter, because the flat
// functions reject a null matrix.
class Matrix : public GdiplusBase {
public:
    Matrix() { SetStatus(GdipCreateMatrix(&m_native)); }
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
    {
        SetStatus(GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &m_native));
    }
    ~Matrix() { GdipDeleteMatrix(m_native); }

    Status GetElements(REAL* elements) const { return SetStatus(GdipGetMatrixElements(m_native, elements)); }
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
    {
        return SetStatus(GdipSetMatrixElements(m_native, m11, m12, m21, m22, dx, dy));
    }
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend)
    {
        // A null argument is passed on as a null handle, which the flat function answers with
        // InvalidParameter.
        return SetStatus(GdipMultiplyMatrix(m_native, matrix ? matrix->m_native : nullptr, order));
    }
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipTranslateMatrix(m_native, dx, dy, order));
    }
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipScaleMatrix(m_native, sx, sy, order));
    }
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(GdipRotateMatrix(m_native, angle, order));
    }
    // A turn about `center`.
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend)
    {
        // Prepended operations act in reverse order of the calls, so the centre's translation
        // comes first here and acts last. Turning (11, 0) by 90 degrees about (10, 0) goes through
        // (1, 0) and (0, 1) to (10, 1).
        if (order == MatrixOrderPrepend) {
            Translate(center.X, center.Y, order);
            Rotate(angle, order);
            return Translate(-center.X, -center.Y, order);
        }
        // Appended operations act in call order: centre to the origin, turn, and back.
        Translate(-center.X, -center.Y, order);
        Rotate(angle, order);
        return Translate(center.X, center.Y, order);
    }
    Status Invert() { return SetStatus(GdipInvertMatrix(m_native)); }
    Status TransformPoints(PointF* points, INT count = 1) const
    {
        return SetStatus(GdipTransformMatrixPoints(m_native, points, count));
    }
    BOOL IsIdentity() const
    {
        // Stays FALSE when the call fails, so a failed query reads as not identity.
        BOOL result = FALSE;
        SetStatus(GdipIsMatrixIdentity(m_native, &result));
        return result;
    }

    GpMatrix* native() const { return m_native; }

private:
    GpMatrix* m_native = nullptr;
};

} // namespace Gdiplus
