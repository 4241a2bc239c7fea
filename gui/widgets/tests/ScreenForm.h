// The form the widgets' screenshots are taken of: borderless at (20, 20) in the forms' font (Tahoma, 11 pixels),
// with a frameless panel filling it for the widgets to sit on.
#pragma once

#include <gui/widgets/TRzCustomPanel.h>
#include <platform/vcl/TCustomForm.h>

struct ScreenForm {
    TForm* form;
    TRzPanel* back;
};

inline ScreenForm MakeScreenForm(int width, int height)
{
    auto* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(20, 20, width, height);
    form->Font()->SetName(u"Tahoma");
    form->Font()->SetHeight(-11);
    auto* back = New<TRzPanel>(form);
    back->SetParent(form);
    back->SetAlign(alClient);
    back->SetBorderOuter(fsNone);
    return {form, back};
}
