// The window-less tool button: an image-list picture with hot, down and disabled variants, an optional caption
// beside, above or below it, classic, XP and gradient looks, groups, and a drop-down style whose 14-pixel arrow
// part opens a popup menu. GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TControlActionLink.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/TGraphicControl.h>
#include <platform/vcl/TPopupMenu.h>

#include <gui/widgets/TRzBmpButton.h>

enum TRzToolStyle { tsButton, tsDropDown };

// The tool-bar container's queries, answered only under such a container (none exists in this program).
constexpr UINT CM_TOOLBARSHOWCAPTIONSTATE = 46058;
constexpr UINT CM_TOOLBARBUTTONLAYOUTSTATE = 46059;
constexpr UINT CM_TOOLBARBUTTONSIZESTATE = 46060;
constexpr UINT CM_TOOLBARVISUALSTYLESTATE = 46061;

class TRzToolButton : public TGraphicControl {
public:
    explicit TRzToolButton(TComponent* AOwner);
    ~TRzToolButton() override;

    bool AllowAllUp() const { return m_allowAllUp; }
    virtual void SetAllowAllUp(bool Value);
    bool Down() const { return m_down; }
    // Forced up outside a group; the last down button of a group stays down unless AllowAllUp.
    virtual void SetDown(bool Value);
    int GroupIndex() const { return m_groupIndex; }
    // Forced to 0 in the drop-down style.
    virtual void SetGroupIndex(int Value);
    bool Flat() const { return m_flat; }
    virtual void SetFlat(bool Value) { change(m_flat, Value); }
    int ImageIndex() const { return m_imageIndex; }
    virtual void SetImageIndex(int Value) { change(m_imageIndex, Value); }
    int DownIndex() const { return m_downIndex; }
    virtual void SetDownIndex(int Value) { change(m_downIndex, Value); }
    int DisabledIndex() const { return m_disabledIndex; }
    virtual void SetDisabledIndex(int Value) { change(m_disabledIndex, Value); }
    int HotIndex() const { return m_hotIndex; }
    virtual void SetHotIndex(int Value) { change(m_hotIndex, Value); }
    TCustomImageList* Images() const { return m_images; }
    // The button grows to at least the list's image size, now and at every change of the list.
    virtual void SetImages(TCustomImageList* Value);
    TButtonLayout Layout() const { return m_layout; }
    virtual void SetLayout(TButtonLayout Value);
    TPopupMenu* DropDownMenu() const { return m_dropDownMenu; }
    virtual void SetDropDownMenu(TPopupMenu* Value);
    TRzToolStyle ToolStyle() const { return m_toolStyle; }
    // Clears the group; the width grows by the 14-pixel arrow part for tsDropDown and shrinks back for tsButton.
    virtual void SetToolStyle(TRzToolStyle Value);
    bool ShowCaption() const { return m_showCaption; }
    virtual void SetShowCaption(bool Value);
    bool Transparent() const { return m_transparent; }
    virtual void SetTransparent(bool Value) { change(m_transparent, Value); }
    TRzVisualStyle VisualStyle() const { return m_visualStyle; }
    virtual void SetVisualStyle(TRzVisualStyle Value);
    TRzGradientColorStyle GradientColorStyle() const { return m_gradientColorStyle; }
    virtual void SetGradientColorStyle(TRzGradientColorStyle Value) { change(m_gradientColorStyle, Value); }
    TColor SelectionColorStart() const { return m_selectionColorStart; }
    virtual void SetSelectionColorStart(TColor Value) { change(m_selectionColorStart, Value); }
    TColor SelectionColorStop() const { return m_selectionColorStop; }
    virtual void SetSelectionColorStop(TColor Value) { change(m_selectionColorStop, Value); }
    TColor SelectionFrameColor() const { return m_selectionFrameColor; }
    virtual void SetSelectionFrameColor(TColor Value) { change(m_selectionFrameColor, Value); }
    bool UseToolbarButtonLayout() const { return m_useToolbarButtonLayout; }
    virtual void SetUseToolbarButtonLayout(bool Value) { m_useToolbarButtonLayout = Value; }
    bool UseToolbarButtonSize() const { return m_useToolbarButtonSize; }
    virtual void SetUseToolbarButtonSize(bool Value) { m_useToolbarButtonSize = Value; }
    bool UseToolbarShowCaption() const { return m_useToolbarShowCaption; }
    virtual void SetUseToolbarShowCaption(bool Value) { m_useToolbarShowCaption = Value; }
    bool UseToolbarVisualStyle() const { return m_useToolbarVisualStyle; }
    virtual void SetUseToolbarVisualStyle(bool Value) { m_useToolbarVisualStyle = Value; }

    // 0 up, 1 disabled, 2 pressed, 3 a grouped button that is Down, 4 its menu is open.
    int State() const { return m_state; }
    bool MouseInControl() const { return m_mouseInControl; }

    // In the drop-down style it clicks only while a click is allowed (not on the release after the menu).
    void Click() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* parent) override;
    // "Transparent" by name, for the parent's repaint of its transparent children.
    const TPropertyTable* PublishedProperties() const override;
    void Dispatch(TMessage& Message) override;
    virtual void DropDown();

    TNotifyEvent OnDropDown;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void AssignTo(TPersistent* Dest) override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    virtual void ApplyToolbarSettings();
    virtual void DrawButtonBorder(TRect& Rect);
    virtual void DrawImage(TRect Rect);
    virtual void DrawDropDown();
    virtual void DrawToolCaption(TRect Rect);
    virtual SIZE GetImageSize();
    virtual void CalcLayout(TRect& ImageRect, TRect& TextRect);
    virtual void DoDropDown();

private:
    template<typename T>
    void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    bool hotTracking() const;
    // OnClick or an action: the button part clicks, only the arrow part drops the menu.
    bool hasClickHandler() const;
    void broadcastGroup();
    void growToImages();
    void updateTracking();
    void dropDownPress(TMouseButton Button, TShiftState Shift, int X, int Y);

    bool m_allowAllUp = false;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_dragging = false;
    bool m_flat = true;
    int m_imageIndex = -1;
    int m_downIndex = -1;
    int m_disabledIndex = -1;
    int m_hotIndex = -1;
    TCustomImageList* m_images = nullptr;
    TChangeLink m_imagesLink;
    TButtonLayout m_layout = blGlyphLeft;
    bool m_mouseInControl = false;
    TPopupMenu* m_dropDownMenu = nullptr;
    DWORD m_lastDropDown_ms = 0; // 0: none
    bool m_clickAllowed = true;
    TRzToolStyle m_toolStyle = tsButton;
    bool m_showCaption = false;
    bool m_transparent = true;
    bool m_droppingDown = false;
    TRzVisualStyle m_visualStyle = vsWinXP;
    TRzGradientColorStyle m_gradientColorStyle = gcsSystem;
    TColor m_selectionColorStart = clBtnFace;
    TColor m_selectionColorStop = clBtnShadow;
    TColor m_selectionFrameColor = cl3DDkShadow;
    bool m_useToolbarButtonLayout = true;
    bool m_useToolbarButtonSize = true;
    bool m_useToolbarShowCaption = true;
    bool m_useToolbarVisualStyle = true;
    int m_state = 0;
};

// Down and ImageIndex follow the action's Checked and ImageIndex while they equal them.
class TRzToolButtonActionLink : public TControlActionLink {
public:
    explicit TRzToolButtonActionLink(TRzToolButton* client) : TControlActionLink(client), m_client(client) {}
    bool IsCheckedLinked() override;
    bool IsImageIndexLinked() override;
    void SetChecked(bool Value) override;
    void SetImageIndex(int Value) override;

private:
    TRzToolButton* m_client;
};

// Where a drop-down menu `menu_width` wide goes from the screen x under a button `button_width` wide: moved left
// by the difference when it would pass `right_limit`.
int DropDownMenuLeft(int x, int menu_width, int button_width, int right_limit);
