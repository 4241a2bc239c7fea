// A borderless form shown at the given bounds in the fixed test face, on a clean input state: the host that
// tests of real controls place their controls on.
#pragma once

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>

inline TForm* ShowTestForm(int left, int top, int width, int height)
{
    testkit::EnsureGuiApplication();
    ResetInputState();
    DeleteObject(testkit::CreateFixedFont()); // registers the face
    auto* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(left, top, width, height);
    form->Font()->SetName(testkit::kFixedFace);
    form->Show();
    return form;
}
