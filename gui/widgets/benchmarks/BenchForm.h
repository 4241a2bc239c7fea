// The borderless form the widget benchmarks paint on, in the forms' own face (Tahoma at 11 pixels).
#pragma once

#include <platform/vcl/TCustomForm.h>

inline TForm* MakeBenchForm(int width, int height)
{
    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, width, height);
    form->Font()->SetName(u"Tahoma");
    form->Font()->SetHeight(-11);
    return form;
}
