// Labels: a windowless caption, sized to its text by DrawText when AutoSize, drawn left, right or centred,
// at the top, centre or bottom, wrapped at words on request, with '&' marking the accelerator that focuses
// FocusControl. A transparent label lets its parent's picture show around the text.
#pragma once

#include <platform/vcl/TGraphicControl.h>

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TOVARI_EXPORT TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    bool Transparent() const { return !m_controlStyle.Contains(csOpaque); }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool value);
    TWinControl* FocusControl() const { return m_focusControl; }
    void SetFocusControl(TWinControl* control);
    void SetAutoSize(bool value) override;

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Draws (or with DT_CALCRECT measures) the caption into `rect` on the canvas's DC.
    virtual void DoDrawText(TRect& rect, UINT flags);
    // Sizes an automatically sized label to its caption; a label with more around its text measures it itself.
    virtual void AdjustBounds();

private:
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    TWinControl* m_focusControl = nullptr;
};

class TOVARI_EXPORT TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};
