/*
 * Runs the GUI thread's loop over Qt's events and the Windows message queue, and adds key
 * pre-translation, hints and error boxes. Run repeats HandleMessage, which lets Qt work, takes one
 * Windows message and, when none is waiting, goes through the idle step. Hints move through a few
 * states: HintMouseMessage picks the control and starts the pause, showHint displays the text,
 * CancelHint resets. m_hintTimer serves both the pause and the later hiding, so the old timer is
 * stopped before another starts.
 */
#include <platform/vcl/TApplication.h>

#include <platform/com/Com.h>
#include <platform/qt/QtApplication.h>
#include <platform/vcl/ExceptionGuard.h>
#include <platform/vcl/TMouse.h>
#include <platform/vcl/TScreen.h>
#include <platform/vcl/UtilityWindow.h>
#include <platform/win32/Input.h>
#include <platform/win32/MessageBox.h>

#include <QCoreApplication>
#include <QEventLoop>

TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
    // The handler captures this, so the destructor has to take it out again.
    SetExceptionHandler([this](const Exception& E) {
        if (OnException)
            OnException(this, E);
        else
            ShowException(E);
    });
}

TApplication::~TApplication()
{
    SetExceptionHandler(nullptr);
    if (m_comStarted)
        CoUninitialize();
}

void TApplication::Initialize()
{
    // Qt refers to argc and argv for as long as its application lives, so these are static rather
    // than locals.
    static int argc = 1;
    static char name[] = "Tovari";
    static char* argv[] = {name, nullptr};
    MakeQtApplication(argc, argv);
    // S_FALSE (COM already started on this thread) also counts as success and also needs its
    // CoUninitialize. The flag keeps a repeated Initialize from adding a start that the destructor
    // would not undo.
    if (!m_comStarted)
        m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, 0));
    HookKeys();
}

void TApplication::HookKeys()
{
    if (m_keysHooked)
        return;
    m_keysHooked = true;
    SetPreTranslateHook([](MSG& msg) -> bool {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        // Escape belongs to a running drag first; when CancelDrag returns true the key goes no
        // further.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && CancelDrag())
            return true;
        // The window may be a part of a control (a combo box's edit): its nearest control takes the key.
        TWinControl* control = nullptr;
        for (HWND hwnd = msg.hwnd; hwnd && !control; hwnd = GetParent(hwnd))
            control = TWinControl::FindControl(hwnd);
        if (!control)
            return false;
        bool taken = false;
        // A nonzero result means the control took the key. If Perform throws, taken is still
        // false.
        GuardedCall([&] { taken = control->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0; });
        return taken;
    });
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Clearing these pointers keeps MessageBox and the hint timer from using a component that has
    // been freed.
    if (AComponent == m_mainForm)
        m_mainForm = nullptr;
    if (AComponent == m_hintControl)
        CancelHint();
    if (AComponent == m_hintWindow)
        m_hintWindow = nullptr;
}

void TApplication::stopHintTimer()
{
    if (m_hintTimer) {
        RemoveTimerHandler(m_hintTimer);
        m_hintTimer = 0;
    }
}

void TApplication::CancelHint()
{
    stopHintTimer();
    if (m_hintControl)
        m_hintControl->RemoveFreeNotification(this);
    m_hintControl = nullptr;
    m_hintShowing = false;
    if (m_hintWindow && m_hintWindow->Visible())
        m_hintWindow->SetVisible(false);
}

void TApplication::HintMouseMessage(TControl* control)
{
    // Moves within one control stop here, so they neither restart the pause nor bring back a hint
    // that has timed out.
    if (control == m_hintControl)
        return;
    // Read before CancelHint, which clears the flag.
    const bool was_showing = m_hintShowing;
    CancelHint();
    if (!ShowHint || !control || !control->ShowHint() || GetShortHint(control->Hint()).empty())
        return;
    m_hintControl = control;
    control->FreeNotification(this);
    if (was_showing) {
        showHint();
        return;
    }
    m_hintTimer = AddTimerHandler([this] { showHint(); });
    SetTimer(UtilityWindow(), m_hintTimer, UINT(HintPause), nullptr);
}

void TApplication::showHint()
{
    // A Windows timer repeats until it is stopped, so the pause ends at its first tick.
    stopHintTimer();
    if (!m_hintControl)
        return;
    THintInfo info;
    info.HintControl = m_hintControl;
    const TPoint cursor = Mouse->CursorPos();
    info.HintPos = cursor + TPoint(0, 20);
    info.HintMaxWidth = Screen->Width();
    info.HintColor = HintColor;
    info.CursorRect = m_hintControl->ClientRect();
    info.CursorPos = m_hintControl->ScreenToClient(cursor);
    info.HintStr = GetShortHint(m_hintControl->Hint());
    info.HideTimeout = HintHidePause;
    // After a refusal m_hintControl stays set, so further moves over the same control do not ask
    // it again.
    if (m_hintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0 || info.HintStr.empty())
        return;
    if (!m_hintWindow) {
        m_hintWindow = New<THintWindow>(this);
    }
    m_hintWindow->SetColor(info.HintColor);
    // Only the size of this rectangle is used; the place is HintPos, which the control may have
    // changed in CM_HINTSHOW.
    TRect rect = m_hintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr);
    rect = Bounds(info.HintPos.X, info.HintPos.Y, rect.Width(), rect.Height());
    m_hintWindow->ActivateHint(rect, info.HintStr);
    m_hintShowing = true;
    // With a timeout of zero or less the hint stays until CancelHint.
    if (info.HideTimeout > 0) {
        m_hintTimer = AddTimerHandler([this] {
            stopHintTimer();
            if (m_hintWindow)
                m_hintWindow->SetVisible(false);
        });
        SetTimer(UtilityWindow(), m_hintTimer, UINT(info.HideTimeout), nullptr);
    }
}

void TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->Show();
    while (!m_terminated)
        HandleMessage();
}

void TApplication::Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    PostQuitMessage(0);
}

bool TApplication::processMessage()
{
    MSG msg{};
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    // WM_QUIT is not dispatched. Returning true makes HandleMessage skip the idle wait, so Run
    // sees m_terminated at once.
    if (msg.message == WM_QUIT) {
        m_terminated = true;
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void TApplication::idle()
{
    // Without a handler the step counts as done and the thread sleeps until something arrives. A
    // handler that sets Done to false is called again on the next round without a wait.
    bool done = true;
    if (OnIdle)
        GuardedCall([&] { OnIdle(this, done); });
    if (!done || m_terminated)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    else
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
}

void TApplication::HandleMessage()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!processMessage())
        idle();
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (processMessage()) {
    }
}

void TApplication::HandleException(TObject*)
{
    HandleCurrentException();
}

void TApplication::ShowException(const Exception& E)
{
    String text = E.Message;
    // The comparison is by character code: "Disk full" gets a full stop, while texts ending in '.'
    // or '!' stay as they are.
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags)
{
    const HWND owner = m_mainForm && m_mainForm->HandleAllocated() ? m_mainForm->Handle() : nullptr;
    return MessageBoxW(owner, Text.c_str(), Caption.c_str(), Flags);
}
