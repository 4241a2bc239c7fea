// The check box of the forms: unchecked, checked or (with AllowGrayed) grayed, changed by the mouse, the space
// bar, its accelerator or code, each change firing OnClick. GUI thread only.
#pragma once

#include <gui/widgets/TRzCustomGlyphButton.h>

#include <platform/vcl/TControlActionLink.h>

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TRzCustomCheckBox : public TRzCustomGlyphButton {
public:
    explicit TRzCustomCheckBox(TComponent* AOwner);

    bool AllowGrayed() const { return m_allowGrayed; }
    void SetAllowGrayed(bool Value) { m_allowGrayed = Value; }
    TCheckBoxState State() const { return m_state; }
    // A change repaints at once and fires OnClick (unless an action is writing it).
    virtual void SetState(TCheckBoxState Value);
    bool Checked() const { return m_state == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    // Written by the action link, without a click.
    void SetCheckedFromAction(bool Value);

    void Dispatch(TMessage& Message) override;

protected:
    void ChangeState() override;
    void DrawGlyphImage(TBitmap* Bitmap) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoExit() override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
    bool m_allowGrayed = false;
    TCheckBoxState m_state = cbUnchecked;
    bool m_keyPressed = false;
};

class TRzCheckBox : public TRzCustomCheckBox {
public:
    using TRzCustomCheckBox::TRzCustomCheckBox;
};

// The check box's Checked follows the action's while they are equal.
class TRzCheckedActionLink : public TControlActionLink {
public:
    explicit TRzCheckedActionLink(TRzCustomCheckBox* client) : TControlActionLink(client), m_client(client) {}
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

private:
    TRzCustomCheckBox* m_client;
};
