// Windowed controls: a control with a window of its own, made on need, which holds child controls, aligns
// them, paints the windowless ones and routes the mouse to them.
//
// The window: CreateParams says how it is made, CreateWnd makes it (the parent's window first), DestroyWnd
// ends it and keeps what the control needs to make it again (RecreateWnd). Its class is named after the
// control's class ("TfrmMain"; class names compare without case). Messages for the window reach WndProc
// through the window procedure, which catches every exception (see ExceptionGuard.h).
//
// Notifications: what a child window tells its parent (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM,
// WM_DELETEITEM) reaches the child's control as the matching CN_* message. Child windows get an id of their
// own, by which WM_MEASUREITEM finds its control.
//
// Painting: WM_ERASEBKGND fills with Color; WM_PAINT (with its own DC, or the DC given in wParam, as a
// transparent child asks its parent for the picture behind it) paints the control (PaintWindow), then its
// windowless children in z-order, each clipped to its rectangle.
//
// GUI thread only.
#pragma once

#include <platform/vcl/TControl.h>
#include <platform/win32/Window.h>

#include <vector>

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;

// The keys held now (Shift, Ctrl, Alt), as the key events report them.
TOVARI_EXPORT TShiftState KeyboardShiftState();

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    UINT WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    HCURSOR WindowClassCursor = nullptr;
    HBRUSH WindowClassBackground = nullptr;
    String WinClassName;
};

class TOVARI_EXPORT TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // Makes the window on need (EInvalidOperation "Control '<name>' has no parent window" for a child
    // control without a parent that can have a window).
    HWND Handle();
    bool HandleAllocated() const { return m_handle != nullptr; }
    void HandleNeeded() { Handle(); }
    void RecreateWnd();

    int ControlCount() const { return int(m_controls.size()); }
    // In z-order, bottom first.
    TControl* Controls(int index) const { return m_controls.at(size_t(index)); }
    // The topmost child (windowless ones included) that answers CM_HITTEST at the client point, or null.
    TControl* ControlAtPos(const TPoint& pos, bool AllowDisabled, bool AllowWinControls = false);
    bool ContainsControl(TControl* control) const;
    // Sends the message to each child control.
    void Broadcast(TMessage& Message);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TRect ClientRect() override;
    TPoint ClientOrigin() override;
    TPadding& Padding() { return m_padding; }
    // Every window is composed on its retained surface already; kept for the code that sets it.
    bool DoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool value) { m_doubleBuffered = value; }
    void SetPadding(const TPadding& padding);
    void Realign();
    void DisableAlign();
    void EnableAlign();

    // Focus goes through the control's form (which must be showing); CanFocus asks whether the control and
    // every parent up to the form are visible and enabled.
    virtual void SetFocus();
    virtual bool CanFocus() const;
    // Whether the focus window is the control's own, or a part of it that is no control of its own.
    bool Focused() const;
    // The windowed descendants in tab order, each followed by its own.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The next (or previous) descendant after `current` in tab order that can take the focus, wrapping; with
    // `check_tab_stop` only tab stops; with `check_parent` only children of `current`'s parent.
    TWinControl* FindNextControl(TWinControl* current, bool go_forward, bool check_tab_stop, bool check_parent);
    void SelectNext(TWinControl* current, bool go_forward, bool check_tab_stop);

    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool value) { m_tabStop = value; }
    int TabOrder() const;
    // Out-of-range orders are clamped to the last place.
    void SetTabOrder(int order);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return m_parentCtl3D; }
    void SetParentCtl3D(bool value);
    // Also keeps the order of the windows of the children.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The child's new place in the z-order.
    void SetChildOrder(TControl* child, int order);

    void Invalidate() override;
    void Update() override;
    void ChangeScale(int M, int D) override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    // The control the window belongs to, or null for windows that are no control's.
    static TWinControl* FindControl(HWND hwnd);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    // The key events of the form (with KeyPreview) and then this control; true when a handler zeroed the key.
    bool doKey(TMessage& Message, bool down);
    bool doKeyPress(TMessage& Message);
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void CreateParams(TCreateParams& Params);
    // Makes the control's window one of a standard class ("combobox", "edit"): its class, named after the control,
    // takes the standard class's styles, cursor and brush, and what no handler takes goes to the standard
    // procedure.
    // EOSError when the standard class does not exist.
    void CreateSubClass(TCreateParams& Params, const char16_t* standard_class);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    // The window changed its own text (typing, a paste): Text follows it, without CM_TEXTCHANGED.
    void UpdateTextFromWindow();
    virtual void DestroyWnd();
    virtual void DestroyHandle();
    // Aligns the children inside `Rect` (the client rectangle after AdjustClientRect and Padding).
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect);
    // Paints the control itself into the DC; TCustomControl calls Paint.
    virtual void PaintWindow(HDC DC);
    // The whole paint of WM_PAINT: PaintWindow, then the windowless children.
    void PaintHandler(HDC DC);
    void PaintControls(HDC DC);
    void BoundsChanged(const TRect& old_bounds) override;
    void Loaded() override;
    // Where the window procedure of the window's class goes for what no handler took (DefWindowProcW, or the
    // standard class's procedure of a subclassed control).
    WNDPROC m_defWndProc = nullptr;

private:
    friend class TControl;
    static LRESULT CALLBACK InitWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void alignControl(TControl* control);
    void updateShowing();
    bool routeMouse(TMessage& Message);
    // A child window's notification to this parent goes back to the child's control as CN_*; false when the
    // window is no child control's.
    bool reflect(TMessage& Message);
    // Dispatch's handlers, one per message or per family of messages.
    void eraseBackground(TMessage& Message);
    void paint(TMessage& Message);
    void windowPosChanged(TMessage& Message);
    void captureChanged(TMessage& Message);
    void setCursor(TMessage& Message);
    // WM_CHAR, WM_SYSCHAR.
    void character(TMessage& Message);
    void colorChanged(TMessage& Message);
    void fontChanged(TMessage& Message);
    void ctl3DChanged();
    void parentCtl3DChanged();
    void enabledChanged(TMessage& Message);
    void textChanged(TMessage& Message);
    // CN_KEYDOWN and CN_CHAR: shortcuts and dialog keys before the control sees the key.
    void keyTranslation(TMessage& Message);

    HWND m_handle = nullptr;
    std::vector<TControl*> m_controls;
    TPadding m_padding;
    bool m_doubleBuffered = false;
    int m_alignLevel = 0;
    bool m_tabStop = false;
    bool m_ctl3D = true;
    bool m_parentCtl3D = true;
    std::vector<TWinControl*> m_tabList;
};
