// Controls: components with a place in a parent, their own Visible, Enabled, Color, Font and Caption rules,
// alignment and anchors, and messages.
//
// Messages: Perform calls WindowProc (by default WndProc), which handles the mouse and passes the rest to
// Dispatch; a class handles a message by overriding Dispatch (or WndProc) and calls its base class's for what it
// does not take, as the base's handler stands for `inherited`. DefaultHandler gets what no one took.
//
// Changes of a control's own value send the matching CM_* message to the control, and only when the value
// really changes; a windowed control passes its colour, font and 3-D look on to the children that follow their
// parent (CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTCTL3DCHANGED, broadcast to every child; each
// follower takes the value).
//
// GUI thread only.
#pragma once

#include <platform/vcl/Colors.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/TComponent.h>
#include <platform/vcl/TFont.h>

#include <memory>

class TWinControl;
class TPopupMenu;
class TBasicAction;
class TControlActionLink;
class TDragImageList;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;

enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground,
};
using TControlStyle = Set<TControlStyleItem>;

enum TControlStateItem {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
};
using TControlState = Set<TControlStateItem>;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TDragMode { dmManual, dmAutomatic };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// CM_DRAG's wParam; its lParam points at a TDragRec.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
class TControl;
struct TDragRec {
    TPoint Pos; // in the target's client coordinates
    TControl* Source = nullptr;
    TControl* Target = nullptr;
};
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Least and greatest sizes of a control; 0 means no limit.
class TOVARI_EXPORT TSizeConstraints : public TPersistent {
public:
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    int MaxWidth() const { return m_maxWidth; }
    int MaxHeight() const { return m_maxHeight; }
    void SetMinWidth(int value) { set(m_minWidth, value); }
    void SetMinHeight(int value) { set(m_minHeight, value); }
    void SetMaxWidth(int value) { set(m_maxWidth, value); }
    void SetMaxHeight(int value) { set(m_maxHeight, value); }
    void Apply(int& width, int& height) const;
    TNotifyEvent OnChange;

private:
    void set(int& field, int value);
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
};

// Space kept free inside a windowed control's edges for its aligned children.
struct TPadding {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TOVARI_EXPORT TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    // EInvalidOperation when the control would become its own parent or an ancestor of itself.
    virtual void SetParent(TWinControl* parent);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int value) { SetBounds(value, m_top, m_width, m_height); }
    void SetTop(int value) { SetBounds(m_left, value, m_width, m_height); }
    void SetWidth(int value) { SetBounds(m_left, m_top, value, m_height); }
    void SetHeight(int value) { SetBounds(m_left, m_top, m_width, value); }
    // Applies the constraints; a change repaints, realigns the parent and fires OnResize for a new size.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
    void SetBoundsRect(const TRect& rect) { SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); }
    virtual TRect ClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(const TPoint& point) { return point + ClientOrigin(); }
    TPoint ScreenToClient(const TPoint& point) { return point - ClientOrigin(); }

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return m_anchors; }
    void SetAnchors(TAnchors anchors);
    TSizeConstraints* Constraints() { return &m_constraints; }
    bool AutoSize() const { return m_autoSize; }
    virtual void SetAutoSize(bool value);

    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    TFont* Font() { return &m_font; }
    void SetFont(TFont* font) { m_font.Assign(font); }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);
    const String& Caption() const { return m_text; }
    void SetCaption(const String& text) { SetText(text); }
    const String& Text() const { return m_text; }
    void SetText(const String& text);
    const String& Hint() const { return m_hint; }
    void SetHint(const String& hint) { m_hint = hint; }
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool value) { m_parentShowHint = value; }
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor) { m_cursor = cursor; }
    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu* menu);
    // The action the control shows and runs: it takes the action's caption, enabled, hint, visible and
    // command (as OnClick), and again whenever the action changes; while the control is loading, only into
    // values still at their defaults. Null unlinks. Freeing the action unlinks the control.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* action);
    TControlActionLink* ActionLink() const { return m_actionLink.get(); }
    TControlStyle ControlStyle() const { return m_controlStyle; }
    void SetControlStyle(TControlStyle style) { m_controlStyle = style; }
    TControlState ControlState() const { return m_controlState; }
    void SetControlState(TControlState state) { m_controlState = state; }
    bool MouseCapture() const;
    void SetMouseCapture(bool value);
    // bdRightToLeft mirrors the control's layout and alignment and reads right to left; the other two
    // right-to-left modes only read so.
    TBiDiMode BiDiMode() const { return m_biDiMode; }
    void SetBiDiMode(TBiDiMode mode);
    bool UseRightToLeftAlignment() const { return m_biDiMode == bdRightToLeft; }
    bool UseRightToLeftReading() const { return m_biDiMode != bdLeftToRight; }

    TDragMode DragMode() const { return m_dragMode; }
    void SetDragMode(TDragMode mode) { m_dragMode = mode; }
    TCursor DragCursor() const { return m_dragCursor; }
    void SetDragCursor(TCursor cursor) { m_dragCursor = cursor; }
    // Starts the framework's drag of this control: at once, or once the mouse has moved `threshold` pixels
    // (-1: Mouse's DragThreshold) with the button down. The mouse is captured until the button comes up
    // (a drop on the control under it if that accepts) or Escape or the right button cancels.
    void BeginDrag(bool immediate, int threshold = -1);
    void EndDrag(bool drop);
    bool Dragging() const;
    // The images shown under the cursor while this control is dragged; the base has none.
    virtual TDragImageList* GetDragImages() { return nullptr; }
    // The drag's start (OnStartDrag) and end (OnEndDrag; Target null when nothing took the drop).
    virtual void DoStartDrag();
    virtual void DoEndDrag(TObject* Target, int X, int Y);

    virtual void Invalidate();
    // Invalidate and Update.
    virtual void Repaint();
    void Refresh() { Repaint(); }
    virtual void Update();
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    void BringToFront();
    void SendToBack();
    // Scales position and size by M / D (the font's sizes too, unless the font follows the parent).
    virtual void ChangeScale(int M, int D);

    // The message entry; WndProc unless replaced (a subclass of the control's own procedure).
    std::function<void(TMessage&)> WindowProc;
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // Visible here and in every parent up to a form or a parentless control.
    bool IsVisibleOnScreen() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TContextPopupEvent OnContextPopup;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

protected:
    // OnClick, unless it is the command of the linked action: then the action runs through the link, with
    // this control as its ActionComponent.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual void Resize();
    // A right click's menu (WM_CONTEXTMENU, lParam the screen point): OnContextPopup first, then PopupMenu.
    virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
    // Whether the control takes the dragged `Source` here; the base asks OnDragOver (no handler: no).
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);

    // May change the size an automatically sized control asks for; true when it has an opinion.
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    // Sizes an AutoSize control to what CanAutoSize answers.
    virtual void AdjustSize();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Takes the action's values (see SetAction); `CheckDefaults` keeps the values already set.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // The link a new action gets; a control whose link carries more of the action's state returns its own.
    virtual std::unique_ptr<TControlActionLink> CreateActionLink();

    // The parent's rectangle of the control is repainted (a windowless control has no window of its own).
    void InvalidateControl(bool was_visible);
    // The control's parent realigns, as its alignment or size changed.
    void RequestAlign();
    void UpdateAnchorRules();

    // What the bounds change does beyond storing them: a windowed control moves its window.
    virtual void BoundsChanged(const TRect& old_bounds);
    virtual void FontChanged();

    TControlStyle m_controlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState m_controlState;

private:
    friend class TWinControl;
    void mouseButton(TMessage& Message, TMouseButton button, bool down, bool double_click);
    void parentColorChanged(TMessage& Message);
    void parentFontChanged(TMessage& Message);

    TWinControl* m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    TAlign m_align = alNone;
    TAnchors m_anchors{akLeft, akTop};
    TPoint m_anchorRules;
    TPoint m_originalParentSize;
    bool m_anchorMove = false;
    TSizeConstraints m_constraints;
    bool m_autoSize = false;
    bool m_visible = true;
    bool m_enabled = true;
    TColor m_color = clWindow;
    bool m_parentColor = true;
    TFont m_font;
    bool m_parentFont = true;
    bool m_fontFollowing = false;
    String m_text;
    String m_hint;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    TCursor m_cursor = crDefault;
    TPopupMenu* m_popupMenu = nullptr;
    TDragMode m_dragMode = dmManual;
    TBiDiMode m_biDiMode = bdLeftToRight;
    TCursor m_dragCursor = crDrag;
    std::unique_ptr<TControlActionLink> m_actionLink;
};

// The control under a screen point, windowless ones included (disabled ones too with `allow_disabled`).
TOVARI_EXPORT TControl* FindDragTarget(const TPoint& screen_pos, bool allow_disabled);
// Cancels the drag under way (Escape); false when there is none.
TOVARI_EXPORT bool CancelDrag();

// Whether `text` marks `key` as its accelerator ("&Open" and 'O' or 'o'; "&&" is a plain ampersand).
TOVARI_EXPORT bool IsAccel(WPARAM key, const String& text);

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// Left and right swap places for a control laid out right to left; centred stays.
TOVARI_EXPORT void ChangeBiDiModeAlignment(TAlignment& alignment);
// A control's own border (a form's is TFormBorderStyle).
enum TBorderStyle { bsNoBorder, bsSingleBorder };
// The case typed and pasted text takes in an edit or a combo box.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The shift state of a mouse message's wParam (MK_*) and of the keys held now (Alt).
TOVARI_EXPORT TShiftState MouseShiftState(WPARAM keys);
// The control that has the mouse captured inside the framework, or null.
TOVARI_EXPORT TControl* GetCaptureControl();
TOVARI_EXPORT void SetCaptureControl(TControl* control);
