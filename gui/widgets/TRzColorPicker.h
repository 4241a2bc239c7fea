// The colour chooser of the colour edits: a grid of forty standard colours, optional "None" and "Default"
// buttons, the system colours and a "More Colors..." row opening the colour dialog.
#pragma once

#include <gui/widgets/TRzBorder.h>
#include <gui/widgets/TRzCustomColors.h>

#include <platform/vcl/Dialogs.h>

class THintWindow;

class TRzColorPicker : public TRzBorder {
public:
    // Indexes beyond the cells 0..69 (standard colours, then system colours).
    static constexpr int kNoColor = -1;
    static constexpr int kCustomSwatch = -2;
    static constexpr int kMoreColors = -3;
    static constexpr int kDefault = -4;
    static constexpr int kNoCell = -5;
    static constexpr int kNoHotCell = -6;
    static constexpr int kCellCount = 70;

    explicit TRzColorPicker(TComponent* AOwner);

    // The colour of a cell and its hint name.
    static TColor CellColor(int Index);
    static const String& ColorName(int Index);

    TColor SelectedColor() const;
    // clNone is "None"; the default colour with its button shown is "Default"; then a system colour (when shown),
    // a standard colour, or else the custom colour.
    void SetSelectedColor(TColor Value);
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int Value);
    int HotIndex() const { return m_hotIndex; }
    // The index under a client point (see the constants); nothing in a picker too small for its cells.
    int HitTest(int X, int Y);
    TRect CellRect(int Index);
    // The size the picker takes with its rows shown.
    SIZE AutomaticSize();

    TColor CustomColor() const { return m_customColor; }
    void SetCustomColor(TColor Value);
    TRzCustomColors* CustomColors() const { return m_customColors; }
    void SetCustomColors(TRzCustomColors* Value);
    TColor DefaultColor() const { return m_defaultColor; }
    void SetDefaultColor(TColor Value);
    TColorDialogOptions ColorDlgOptions() const { return m_colorDlgOptions; }
    void SetColorDlgOptions(TColorDialogOptions Value) { m_colorDlgOptions = Value; }
    const String& CustomColorCaption() const { return m_customColorCaption; }
    void SetCustomColorCaption(const String& Value);
    const String& DefaultColorCaption() const { return m_defaultColorCaption; }
    void SetDefaultColorCaption(const String& Value);
    const String& NoColorCaption() const { return m_noColorCaption; }
    void SetNoColorCaption(const String& Value);
    bool ShowColorHints() const { return m_showColorHints; }
    void SetShowColorHints(bool Value) { m_showColorHints = Value; }
    bool ShowNoColor() const { return m_showNoColor; }
    void SetShowNoColor(bool Value) { showFlag(m_showNoColor, Value); }
    bool ShowCustomColor() const { return m_showCustomColor; }
    void SetShowCustomColor(bool Value) { showFlag(m_showCustomColor, Value); }
    bool ShowDefaultColor() const { return m_showDefaultColor; }
    void SetShowDefaultColor(bool Value) { showFlag(m_showDefaultColor, Value); }
    bool ShowSystemColors() const { return m_showSystemColors; }
    void SetShowSystemColors(bool Value) { showFlag(m_showSystemColors, Value); }

    // The colour dialog on the selected colour; accepted, its colour becomes the custom colour and its custom
    // colours are written back.
    virtual void ShowColorDialog();

    // The window of the colour names, from the first hint on (owned by the picker); null before.
    THintWindow* HintWindow() const { return m_hintWindow; }

    TNotifyEvent OnChange;
    TColor GetFillColor() override { return Color(); }

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

private:
    int buttonHeight();
    TRect noColorRect();
    TRect defaultRect();
    TRect customRect();
    // The top of the standard grid and the cell size.
    void grid(int& Top, int& CellWidth, int& CellHeight);
    void showFlag(bool& field, bool value);
    void paintCell(const TRect& Cell, TColor Color, int Index);
    void paintButton(const TRect& Rect, const String& Caption, int Index);
    // The name of the cell under (X, Y) below its bottom-left corner, or no hint (and a repaint).
    void updateHint(int X, int Y);
    void hideHint();

    int m_selectedIndex = kNoColor;
    int m_hotIndex = kNoHotCell;
    TColor m_customColor = clWhite;
    TRzCustomColors* m_customColors = nullptr;
    TColor m_defaultColor = clHighlight;
    TColorDialogOptions m_colorDlgOptions{cdFullOpen};
    String m_customColorCaption;
    String m_defaultColorCaption;
    String m_noColorCaption;
    bool m_showColorHints = true;
    bool m_showNoColor = false;
    bool m_showCustomColor = false;
    bool m_showDefaultColor = false;
    bool m_showSystemColors = false;
    THintWindow* m_hintWindow = nullptr;
};
