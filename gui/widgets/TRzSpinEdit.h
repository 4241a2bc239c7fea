// The spin edit: a framed edit holding a number (Value, with limits, steps and fixed decimals, "." as the
// separator) with spin buttons inside its right edge. The value changes through the buttons, the arrow and page
// keys and the wheel; typing only with AllowKeyEdit. OnChanging may veto a step.
//
// GUI thread only.
#pragma once

#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzSpinButtons.h>

#include <cmath>

enum TSpinButtonType { sbUp, sbDown };

using TSpinChangingEvent = std::function<void(TObject* Sender, double NewValue, bool& AllowChange)>;
using TSpinButtonEvent = std::function<void(TObject* Sender, TSpinButtonType Button)>;

class TRzSpinEdit : public TRzCustomEdit {
public:
    explicit TRzSpinEdit(TComponent* AOwner);

    TRzSpinButtons* SpinButtons() const { return m_buttons; }
    TRzControlButton* ButtonOf(TSpinButtonType Button) const;

    // An empty text is BlankValue with AllowBlank, else Min (written into the edit); a text that is no number
    // reads as Min.
    virtual double Value();
    // Clamped, then written with Decimals digits after the point; an empty selection keeps the caret's place.
    virtual void SetValue(double V);
    // Min and Max hold unless they are equal without CheckRange.
    virtual double ClampValue(double V) const;
    int IntValue() { return int(std::nearbyint(Value())); }
    void SetIntValue(int V) { SetValue(V); }
    virtual bool AcceptsChar(char16_t Key);
    // A read-only edit beeps; otherwise the step happens unless OnChanging vetoes it.
    virtual void StepUp(double Amount);
    virtual void StepDown(double Amount);

    bool AllowKeyEdit() const { return m_allowKeyEdit; }
    void SetAllowKeyEdit(bool Value) { m_allowKeyEdit = Value; }
    bool AllowBlank() const { return m_allowBlank; }
    void SetAllowBlank(bool Value) { m_allowBlank = Value; }
    double BlankValue() const { return m_blankValue; }
    void SetBlankValue(double Value) { m_blankValue = Value; }
    int ButtonWidth() const { return m_buttonWidth; }
    virtual void SetButtonWidth(int Value);
    bool CheckRange() const { return m_checkRange; }
    virtual void SetCheckRange(bool Value);
    int Decimals() const { return m_decimals; }
    virtual void SetDecimals(int Value);
    double Increment() const { return m_increment; }
    void SetIncrement(double Value) { m_increment = Value; }
    // True also sets Decimals 0 and rounds Value half to even.
    bool IntegersOnly() const { return m_integersOnly; }
    virtual void SetIntegersOnly(bool Value);
    double Min() const { return m_min; }
    virtual void SetMin(double Value);
    double Max() const { return m_max; }
    virtual void SetMax(double Value);
    double PageSize() const { return m_pageSize; }
    void SetPageSize(double Value) { m_pageSize = Value; }
    TOrientation Orientation() const { return m_buttons->Orientation(); }
    void SetOrientation(TOrientation Value);
    TSpinDirection Direction() const { return m_buttons->Direction(); }
    void SetDirection(TSpinDirection Value) { m_buttons->SetDirection(Value); }
    void SetFlatButtons(bool Value) override;

    // Places the buttons inside the right edge, or grows a control too low for its font.
    virtual void PlaceButtons();
    virtual void UpdateTextMargins();
    TRect ClientRect() override;
    void Dispatch(TMessage& Message) override;
    void SetFrameHot(bool ByMouse, bool Hot) override;

    TSpinChangingEvent OnChanging;
    TSpinButtonEvent OnButtonClick;

protected:
    void CreateWnd() override;
    void BoundsChanged(const TRect& old_bounds) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Loaded() override;
    void AfterReadOnlyChange() override;

private:
    bool step(double amount, TSpinButtonType button);
    String format(double value) const;

    TRzSpinButtons* m_buttons = nullptr;
    bool m_allowKeyEdit = false;
    bool m_allowBlank = false;
    double m_blankValue = 0;
    int m_buttonWidth = 17;
    bool m_checkRange = false;
    int m_decimals = 0;
    double m_increment = 1;
    bool m_integersOnly = true;
    double m_min = 0;
    double m_max = 100;
    double m_pageSize = 10;
};
