// The screen as the forms see it: its size and work area at 96 dots per inch, its monitors, the forms in their
// order, the active form and control, the cursor shown over all of them, and the installed font families with
// the fonts of menus and hints. GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/TMonitor.h>
#include <platform/vcl/TStrings.h>

#include <map>
#include <memory>
#include <vector>

class TOVARI_EXPORT TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    int PixelsPerInch() const { return 96; }

    // The desktop's monitors, listed again when asked for: a monitor that stays keeps its object.
    int MonitorCount();
    // EListError for an index out of range.
    TMonitor* Monitors(int index);
    // The monitor holding the point or most of the window; outside every monitor the nearest or the primary
    // one, or null with mdNull.
    TMonitor* MonitorFromPoint(const TPoint& point, TMonitorDefaultTo default_to = mdNearest);
    TMonitor* MonitorFromWindow(HWND hwnd, TMonitorDefaultTo default_to = mdNearest);

    // The installed font families, each once, sorted; read once.
    TStrings* Fonts();
    // The desktop's interface font, as menus and hints use it.
    TFont* MenuFont();
    TFont* HintFont();

    int FormCount() const { return int(m_forms.size()); }
    TCustomForm* Forms(int index) const { return m_forms.at(size_t(index)); }
    TCustomForm* ActiveForm() const { return m_activeForm; }
    TWinControl* ActiveControl() const { return m_activeControl; }
    TCursor Cursor() const { return m_cursor; }
    // Shown over every form while it is not crDefault.
    void SetCursor(TCursor cursor);
    // The cursor of a number: the standard shapes for crDefault down to crSizeAll, the program's own for
    // numbers given one with SetCursors; the arrow for any other.
    HCURSOR Cursors(TCursor cursor) const;
    void SetCursors(TCursor cursor, HCURSOR handle);

private:
    friend class TCustomForm;
    void updateMonitors();
    TMonitor* findMonitor(HMONITOR handle);

    std::vector<std::unique_ptr<TMonitor>> m_monitors;
    std::unique_ptr<TStringList> m_fonts;
    std::unique_ptr<TFont> m_menuFont;
    std::unique_ptr<TFont> m_hintFont;
    std::vector<TCustomForm*> m_forms;
    TCustomForm* m_activeForm = nullptr;
    TWinControl* m_activeControl = nullptr;
    TCursor m_cursor = crDefault;
    std::map<TCursor, HCURSOR> m_programCursors;
};

TOVARI_EXPORT extern TScreen* Screen;
