// Keeps a DC's clip region for a scope: whatever the routines clip to meanwhile, the caller's clip comes back,
// and the canvas's selected pen, brush and font stay as they are (unlike SaveDC and RestoreDC).
#pragma once

#include <platform/gdi/Gdi.h>

class ScopedClip {
public:
    explicit ScopedClip(HDC dc) : m_dc(dc), m_saved(CreateRectRgn(0, 0, 0, 0))
    {
        m_hadClip = GetClipRgn(dc, m_saved) == 1;
    }
    ~ScopedClip()
    {
        SelectClipRgn(m_dc, m_hadClip ? m_saved : nullptr);
        DeleteObject(m_saved);
    }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    HDC m_dc;
    HRGN m_saved;
    bool m_hadClip = false;
};
