// The colour chooser of the slide and text windows: a framed edit showing a swatch of its colour, whose drop
// button (or any click on it, or Alt+Down) opens a colour picker in a popup panel under it. Typing does nothing.
#pragma once

#include <gui/widgets/TRzColorPicker.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzPopupPanel.h>

class TRzColorEdit : public TRzCustomEdit {
public:
    explicit TRzColorEdit(TComponent* AOwner);

    TColor SelectedColor() const { return m_selectedColor; }
    virtual void SetSelectedColor(TColor Value);
    TColor CustomColor() const { return m_customColor; }
    void SetCustomColor(TColor Value) { m_customColor = Value; }
    TColor DefaultColor() const { return m_defaultColor; }
    void SetDefaultColor(TColor Value) { m_defaultColor = Value; }
    TRzCustomColors* CustomColors() const { return m_customColors; }
    virtual void SetCustomColors(TRzCustomColors* Value);
    TColorDialogOptions ColorDlgOptions() const { return m_colorDlgOptions; }
    void SetColorDlgOptions(TColorDialogOptions Value) { m_colorDlgOptions = Value; }
    String CustomColorCaption;
    String NoColorCaption;
    String DefaultColorCaption;
    bool ShowCustomColor = false;
    bool ShowNoColor = false;
    bool ShowDefaultColor = false;
    bool ShowSystemColors = false;
    bool ShowColorHints = true;

    // The panel and picker while the picker is open.
    TRzPopupPanel* DropPanel() const { return m_panel; }
    TRzColorPicker* DropPicker() const { return m_picker; }

    void Dispatch(TMessage& Message) override;
    const TPropertyTable* PublishedProperties() const override;

protected:
    virtual void ShowColorPicker();
    void ReadOnlyOn() override { SetDropButtonVisible(false); }
    void ReadOnlyOff() override { SetDropButtonVisible(true); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // OnDropDown, then the picker unless read-only.
    void DoDropDown() override;

private:
    void paintSwatch();

    TColor m_selectedColor = clNone;
    TColor m_customColor = clWhite;
    TColor m_defaultColor = clHighlight;
    TRzCustomColors* m_customColors = nullptr;
    TColorDialogOptions m_colorDlgOptions{cdFullOpen};
    TRzPopupPanel* m_panel = nullptr;
    TRzColorPicker* m_picker = nullptr;
};
