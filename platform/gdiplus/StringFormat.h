// Text layout options: horizontal and vertical alignment in the layout rectangle and StringFormatFlags.
#pragma once

#include <platform/gdiplus/GdiplusBase.h>

namespace Gdiplus {

class StringFormat : public GdiplusBase {
public:
    explicit StringFormat(INT flags = 0, WORD language = 0)
    {
        SetStatus(GdipCreateStringFormat(flags, language, &m_native));
    }
    ~StringFormat() { GdipDeleteStringFormat(m_native); }

    // A value outside Near to Far is refused with InvalidParameter, and the alignment set before
    // stays.
    Status SetAlignment(StringAlignment align) { return SetStatus(GdipSetStringFormatAlign(m_native, align)); }
    Status SetLineAlignment(StringAlignment align) { return SetStatus(GdipSetStringFormatLineAlign(m_native, align)); }
    Status SetFormatFlags(INT flags) { return SetStatus(GdipSetStringFormatFlags(m_native, flags)); }
    // The result starts at 0, so a failed call looks the same as a format without flags; the
    // recorded status tells them apart.
    INT GetFormatFlags() const
    {
        INT flags = 0;
        SetStatus(GdipGetStringFormatFlags(m_native, &flags));
        return flags;
    }

    // Still owned by this object, whose destructor deletes it.
    GpStringFormat* native() const { return m_native; }

private:
    GpStringFormat* m_native = nullptr;
};

} // namespace Gdiplus
