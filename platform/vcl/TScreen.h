// The screen as the forms see it: its size and work area at 96 dots per inch, the forms in their order, the
// active form and control, and the cursor shown over all of them. GUI thread only.
#pragma once

#include <platform/vcl/TCustomForm.h>

#include <map>
#include <vector>

class TOVARI_EXPORT TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    int PixelsPerInch() const { return 96; }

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
    std::vector<TCustomForm*> m_forms;
    TCustomForm* m_activeForm = nullptr;
    TWinControl* m_activeControl = nullptr;
    TCursor m_cursor = crDefault;
    std::map<TCursor, HCURSOR> m_programCursors;
};

TOVARI_EXPORT extern TScreen* Screen;
