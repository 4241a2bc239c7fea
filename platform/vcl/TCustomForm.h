// Forms: top-level windowed controls with a border, a place on the screen, the focus of their controls, the
// keys that move it (Tab, arrows, Enter, Escape, accelerators), modal showing and closing.
//
// A form is built in its constructor inside LoadComponents; New<T> then fires OnCreate (AfterConstruction),
// and Free fires OnDestroy first (BeforeDestruction). GUI thread only.
#pragma once

#include <platform/vcl/TCanvas.h>
#include <platform/vcl/TWinControl.h>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TMessage& Msg, bool& Handled)>;

class TOVARI_EXPORT TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool value) { m_keyPreview = value; }
    // Kept for the forms that set it; it changes nothing here.
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool value) { m_autoScroll = value; }

    TWinControl* ActiveControl() const { return m_activeControl; }
    // EInvalidOperation ("Cannot focus a disabled or invisible window") for a control that cannot take the
    // focus (while the form loads any control of it is taken).
    void SetActiveControl(TWinControl* control);
    // The control that has the focus now moved to `control`: CM_EXIT to the controls it left (innermost first),
    // CM_ENTER to those it entered (outermost first), then CM_FOCUSCHANGED to the form's controls.
    void SetFocusedControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    // `control` is going away or cannot keep the focus: the form forgets it as its active control.
    void DefocusControl(TWinControl* control, bool removing);
    void SelectFirst();
    bool Active() const { return m_active; }
    void SetFocus() override;
    bool CanFocus() const override;

    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    // Shows the form and runs the application's messages until ModalResult is set (or the application
    // terminates: mrCancel); the form's other top-level windows are disabled meanwhile. Blocks; pumps messages.
    TModalResult ShowModal();
    bool Modal() const { return m_modal; }
    void Close();
    bool CloseQuery();
    // Frees the form once the messages queued before now are handled.
    void Release();
    TCanvas* Canvas() { return &m_canvas; }
    // OnShortCut's say over a key before the focused control sees it.
    bool IsShortCut(TMessage& Message);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TShortCutEvent OnShortCut;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    virtual void Paint();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TWinControl;
    void setActive(bool active);
    void setWindowFocus();
    void showingChanged();
    void placeOnScreen();
    void closeModal();
    void restoreActiveWindow(HWND window);

    TFormBorderStyle m_borderStyle = bsSizeable;
    TFormStyle m_formStyle = fsNormal;
    TPosition m_position = poDesigned;
    TWindowState m_windowState = wsNormal;
    bool m_keyPreview = false;
    bool m_autoScroll = false;
    TWinControl* m_activeControl = nullptr;
    TWinControl* m_focusedControl = nullptr;
    bool m_active = false;
    bool m_modal = false;
    bool m_placed = false;
    TModalResult m_modalResult = mrNone;
    TCanvas m_canvas;
};

class TOVARI_EXPORT TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// The form the control sits on (the control itself when it is a form), or null.
TOVARI_EXPORT TCustomForm* GetParentForm(const TControl* control);
