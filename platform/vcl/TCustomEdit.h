// Edits: a windowed control over the standard "edit" class. The window holds the text and the selection; the
// control's Text follows every change the window makes itself (typing, a paste, an undo), so Text, the window
// text and the Lines of a memo never disagree. OnChange fires once per change of the text, from the edit's
// EN_CHANGE (reflected as CN_COMMAND) or, where the window sends none (a multi-line window given new text, or no
// window yet), from the change of Text itself. The parent's WM_CTLCOLOREDIT comes back as CN_CTLCOLOREDIT and
// answers with the control's Color and Font colour.
//
// GUI thread only.
#pragma once

#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TWinControl.h>

class TOVARI_EXPORT TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    // 0: no limit. Text already there is kept; typing and pasting stop at the limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    // Typed and pasted text takes the case; the window is made again for a new one.
    TEditCharCase CharCase() const { return m_charCase; }
    void SetCharCase(TEditCharCase value);
    // #0 shows the text; any other character hides it behind the class's mask character.
    char16_t PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(char16_t value);
    // Entering the control by the keyboard selects all of its text.
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Set when the user changed the text; new Text set by the program clears it (a memo's Lines leave it).
    bool Modified() const { return m_modified; }
    void SetModified(bool value) { m_modified = value; }

    // Character positions count line breaks as the window writes them.
    int SelStart();
    void SetSelStart(int value);
    int SelLength();
    void SetSelLength(int value);
    String SelText();
    // Replaces the selection (the window's undo can take it back).
    void SetSelText(const String& value);
    void SelectAll();

    void Clear();
    void ClearSelection();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Undo();

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    // The window's class; a subclass names another standard class ("RichEdit20W").
    virtual const char16_t* WindowClassName() const { return u"edit"; }
    // Whether the window shows more than one line (and so sends no EN_CHANGE when given new text).
    virtual bool MultiLine() const { return false; }

private:
    // The selection as the window has it: [start, end).
    void selection(int& start, int& end);
    void textChanged(TMessage& Message);

    int m_maxLength = 0;
    bool m_readOnly = false;
    TEditCharCase m_charCase = ecNormal;
    char16_t m_passwordChar = 0;
    bool m_autoSelect = true;
    TBorderStyle m_borderStyle = bsSingleBorder;
    bool m_modified = false;
    // While the program sets the text: the window's EN_CHANGE is the program's, not the user's.
    bool m_settingText = false;
    bool m_changeSeen = false;
    // The field's colour, answered to the window's WM_CTLCOLOREDIT; it lives as long as the control.
    TBrush m_brush;
};

class TOVARI_EXPORT TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};
