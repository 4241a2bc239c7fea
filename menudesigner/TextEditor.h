// The in-place text editor: a system "edit" box taken over as a window object, over the text being edited.
// Losing the focus hides it and asks the designer to commit.
#pragma once

#include <editorwindow/W32Wnd.h>

#include <platform/gdi/Gdi.h>

#include <string>

class CTextEditor : public W32Wnd {
public:
    CTextEditor() = default;
    ~CTextEditor() override;

    BOOL HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int reserved) override;
    // Creates the box over `rect` of `parent` with the item's text and font.
    bool Open(HWND parent, const RECT& rect, const std::u16string& text, const LOGFONTW& font);
    // The box's text, at most 255 characters.
    std::u16string Text() const;

private:
    // Enter: one line taller while the box stays inside the designer.
    void GrowOneLine(HWND window) const;
    // Other keys: as wide as the text in the box's font.
    void FitText(HWND window) const;
    RECT BoxInParent(HWND window) const;

    HFONT m_font = nullptr;
    HWND m_parent = nullptr;
    int m_lineHeight = 0;
    LONG m_openWidth = 0;
};
