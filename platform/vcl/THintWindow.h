// The hint window: a small top-level window without activation that shows a hint's text in the hint colour.
#pragma once

#include <platform/vcl/TCustomControl.h>

// CM_HINTSHOW's lParam: what is about to be shown, for the control to change (or answer nonzero to show
// nothing).
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint HintPos; // screen
    int HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect; // the hint control's client coordinates
    TPoint CursorPos; // the hint control's client coordinates
    String HintStr;
    int HideTimeout = 0;
};

class TOVARI_EXPORT THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);
    // The window's size for the text, wrapped at `max_width`.
    virtual TRect CalcHintRect(int max_width, const String& hint);
    // Shows the text over `rect` (screen coordinates) without taking the activation.
    virtual void ActivateHint(const TRect& rect, const String& hint);
    void ReleaseHandle() { DestroyHandle(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

// The text before '|' (the short hint), or all of it.
TOVARI_EXPORT String GetShortHint(const String& hint);
