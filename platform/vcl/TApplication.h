// The application: the Qt application and the GUI thread's start-up, the main form, the message loop with its
// idle step, termination, and the exception event every entry of the framework reports to.
//
// GUI thread only; `Application` exists from the library's load on.
#pragma once

#include <platform/vcl/Exception.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/vcl/THintWindow.h>

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TOVARI_EXPORT TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Makes the Qt application (whole scale factors, the Fusion look in the system colours), starts COM on
    // this thread (undone when the application ends) and the keyboard's pre-translation.
    void Initialize();
    // Makes a form owned by the application; the first one becomes the main form.
    template<typename T>
    void CreateForm(T*& reference)
    {
        reference = New<T>(this);
        if (!m_mainForm)
            m_mainForm = reference;
    }
    // Shows the main form and handles messages until Terminate.
    void Run();
    TCustomForm* MainForm() const { return m_mainForm; }
    // Ends every message loop: Run returns, and each ShowModal returns mrCancel.
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // Handles every message waiting now; returns without waiting.
    void ProcessMessages();
    // Handles one message, or runs the idle step and waits for the next one.
    void HandleMessage();
    // Inside a catch block: EAbort is dropped, another exception goes to OnException, else to ShowException.
    void HandleException(TObject* Sender);
    void ShowException(const Exception& E);
    int MessageBox(const String& Text, const String& Caption, UINT Flags);
    // Sees each key message before its window: a key-down goes to the focused control as CN_KEYDOWN first
    // which may take it (characters get the same treatment where they arrive, see TWinControl). Installed by Initialize
    // and by the first form.
    void HookKeys();

    String Title;
    String HelpFile;
    bool ShowHint = true;
    TColor HintColor = clInfoBk;
    int HintPause = 500;
    int HintHidePause = 2500;
    bool Active() const { return m_active; }
    // Hides the hint shown now and forgets the control it was for.
    void CancelHint();
    // Where the mouse is now: over another control the hint shown goes, and a hint for the new control shows
    // after HintPause (at once while another was showing), then hides after HintHidePause. The control's
    // CM_HINTSHOW may change the text or refuse. Called by the windowed controls on each mouse move.
    void HintMouseMessage(TControl* control);
    // The hint window, while one shows (or has shown).
    THintWindow* HintWindow() const { return m_hintWindow; }

    TExceptionEvent OnException;
    TIdleEvent OnIdle;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomForm;
    bool processMessage();
    void idle();
    void showHint();
    void stopHintTimer();

    THintWindow* m_hintWindow = nullptr;
    TControl* m_hintControl = nullptr;
    UINT_PTR m_hintTimer = 0;
    bool m_hintShowing = false;

    TCustomForm* m_mainForm = nullptr;
    bool m_terminated = false;
    bool m_active = false;
    bool m_comStarted = false;
    bool m_keysHooked = false;
};

TOVARI_EXPORT extern TApplication* Application;
