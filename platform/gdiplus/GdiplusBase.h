// The common base of the GDI+ classes: the last failed status, kept until read. Drawing goes on after a
// failure, so callers that care read GetLastStatus once at the end.
#pragma once

#include <platform/gdiplus/GdiplusFlat.h>

namespace Gdiplus {

class GdiplusBase {
public:
    GdiplusBase() = default;
    GdiplusBase(const GdiplusBase&) = delete;
    GdiplusBase& operator=(const GdiplusBase&) = delete;

    // The last failure since the previous call (Ok when none), then clears it.
    Status GetLastStatus() const
    {
        const Status status = m_lastResult;
        m_lastResult = Ok;
        return status;
    }

protected:
    Status SetStatus(Status status) const
    {
        if (status != Ok)
            m_lastResult = status;
        return status;
    }

    mutable Status m_lastResult = Ok;
};

} // namespace Gdiplus
