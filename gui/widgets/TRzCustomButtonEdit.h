// The button edit: a framed edit with one or two small buttons inside its right edge (a main button and an
// alternate one), each showing the glyph of its kind or a picture of the caller's, clicked with the mouse or with
// its keyboard shortcut (F4 for the main button).
//
// GUI thread only.
#pragma once

#include <gui/widgets/TRzButtonPair.h>
#include <gui/widgets/TRzCustomEdit.h>

// Scoped: the bit button's kinds (TBitBtnKind) use some of the same names unscoped, and both may be seen by one
// caller.
enum class TButtonKind { bkCustom, bkLookup, bkDropDown, bkCalendar, bkAccept, bkReject, bkFolder, bkFind, bkSearch };

class TRzCustomButtonEdit : public TRzCustomEdit {
public:
    explicit TRzCustomButtonEdit(TComponent* AOwner);

    TRzButtonPair* ButtonPair() const { return m_pair; }
    // Index 1 is the alternate button, any other the main one.
    TRzControlButton* ButtonOf(int Index) const;

    TButtonKind ButtonKind() const { return m_kinds[1]; }
    // bkDropDown draws the drop-down arrow; every other kind but bkCustom brings its glyph (two cells).
    void SetButtonKind(TButtonKind Value) { setKind(2, Value); }
    TButtonKind AltBtnKind() const { return m_kinds[0]; }
    void SetAltBtnKind(TButtonKind Value) { setKind(1, Value); }
    TBitmap* ButtonGlyph() const { return ButtonOf(2)->Glyph(); }
    // The button takes the picture; the kind becomes bkCustom.
    void SetButtonGlyph(TBitmap* Value) { setGlyph(2, Value); }
    TBitmap* AltBtnGlyph() const { return ButtonOf(1)->Glyph(); }
    void SetAltBtnGlyph(TBitmap* Value) { setGlyph(1, Value); }
    int ButtonNumGlyphs() const { return ButtonOf(2)->NumGlyphs(); }
    void SetButtonNumGlyphs(int Value) { ButtonOf(2)->SetNumGlyphs(Value); }
    int AltBtnNumGlyphs() const { return ButtonOf(1)->NumGlyphs(); }
    void SetAltBtnNumGlyphs(int Value) { ButtonOf(1)->SetNumGlyphs(Value); }
    const String& ButtonHint() const { return ButtonOf(2)->Hint(); }
    void SetButtonHint(const String& Value) { ButtonOf(2)->SetHint(Value); }
    const String& AltBtnHint() const { return ButtonOf(1)->Hint(); }
    void SetAltBtnHint(const String& Value) { ButtonOf(1)->SetHint(Value); }
    bool ButtonVisible() const { return ButtonOf(2)->Visible(); }
    void SetButtonVisible(bool Value) { setVisible(2, Value); }
    bool AltBtnVisible() const { return ButtonOf(1)->Visible(); }
    void SetAltBtnVisible(bool Value) { setVisible(1, Value); }
    int ButtonWidth() const { return ButtonOf(2)->Width(); }
    void SetButtonWidth(int Value) { setWidth(2, Value); }
    int AltBtnWidth() const { return ButtonOf(1)->Width(); }
    void SetAltBtnWidth(int Value) { setWidth(1, Value); }
    TShortCut ButtonShortCut() const { return m_buttonShortCut; }
    void SetButtonShortCut(TShortCut Value) { m_buttonShortCut = Value; }
    TShortCut AltBtnShortCut() const { return m_altBtnShortCut; }
    void SetAltBtnShortCut(TShortCut Value) { m_altBtnShortCut = Value; }
    bool HideButtonsOnReadOnly() const { return m_hideButtonsOnReadOnly; }
    virtual void SetHideButtonsOnReadOnly(bool Value);
    bool AllowKeyEdit() const { return m_allowKeyEdit; }
    void SetAllowKeyEdit(bool Value) { m_allowKeyEdit = Value; }

    void SetAlignment(TAlignment Value) override;
    void SetFlatButtons(bool Value) override;
    void SetFrameStyle(TFrameStyle Value) override;
    void SetFrameVisible(bool Value) override;
    void SetFrameHot(bool ByMouse, bool Hot) override;

    // Places the pair inside the right edge, or only grows a control too low for its font. Not while loading.
    virtual void PlacePairButtons();
    // The right margin keeps the text off the pair, unless the buttons hide on a read-only edit.
    virtual void UpdateTextMargins();
    TRect ClientRect() override;
    void Dispatch(TMessage& Message) override;

    TNotifyEvent OnButtonClick;
    TNotifyEvent OnAltBtnClick;

protected:
    virtual void ButtonClick();
    virtual void AltBtnClick();
    void BoundsChanged(const TRect& old_bounds) override;
    void CreateWnd() override;
    void DefineProperties(TFiler* Filer) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    void Loaded() override;
    void AfterReadOnlyChange() override;

private:
    bool buttonsHidden() const { return ReadOnly() && m_hideButtonsOnReadOnly; }
    void setKind(int index, TButtonKind value);
    void applyKindGlyph(int index);
    void setGlyph(int index, TBitmap* value);
    void setVisible(int index, bool value);
    void setWidth(int index, int value);
    void updatePairVisibility();

    TRzButtonPair* m_pair = nullptr;
    // The alternate button's kind, then the main button's.
    TButtonKind m_kinds[2] = {TButtonKind::bkCustom, TButtonKind::bkCustom};
    TShortCut m_buttonShortCut = scNone;
    TShortCut m_altBtnShortCut = scNone;
    // The key-down of the key now typed clicked a button: its character goes nowhere.
    bool m_shortCutClicked = false;
    bool m_hideButtonsOnReadOnly = true;
    bool m_allowKeyEdit = true;
};

class TRzButtonEdit : public TRzCustomButtonEdit {
public:
    using TRzCustomButtonEdit::TRzCustomButtonEdit;
};
