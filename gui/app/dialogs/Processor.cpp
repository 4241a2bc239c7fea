/*
 * Lays out a small borderless progress window from a table and moves its bar on request. Code that
 * has the object can set pbProcessor directly, while code that has only the window handle can use
 * WM_PROCESSOR_PERCENT, which Dispatch picks out before the normal handling. Nothing here starts,
 * times or closes the window; that is left to its user.
 */
#include <gui/app/dialogs/Processor.h>

#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/vcl/FormBuilder.h>

namespace {

using F = TfrmProcessor;

// clang-format off
const TFormRow kRows[] = {
//   member             name             class              parent       bounds               layout    caption
    {{},                u"frmProcessor", u"TForm",          u"",         {},                  {},       nullptr,
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 400}, {u"ClientHeight", 81}, {u"Position", poOwnerFormCenter},
      {u"Font.Name", u"Tahoma"}, {u"Font.Height", -11}}},
    {&F::RzPanel1,      u"RzPanel1",     u"TRzPanel",       u"",         {},                  alClient, u"",
     {{u"BorderOuter", fsFlat}, {u"FlatColor", clBlack}, {u"Color", TColor(14803167)}}},
    {&F::lbl1,          u"lbl1",         u"TRzLabel",       u"RzPanel1", {12, 16},            {},       u"Processing, please wait...",
     {{u"Transparent", true}, {u"Font.Name", u"Tahoma"}, {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::pbProcessor,   u"pbProcessor",  u"TRzProgressBar", u"RzPanel1", {11, 44, 377, 20},   {},       nullptr,
     {{u"BarColor", TColor(3221005)}, {u"BarColorStop", TColor(4612180)}, {u"BorderOuter", fsFlat}}},
};
// clang-format on

} // namespace

TfrmProcessor::TfrmProcessor(TComponent* AOwner) : TForm(AOwner)
{
    // No row names an event, so the handler table is empty.
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, {}); });
}

TfrmProcessor::~TfrmProcessor() = default;

void TfrmProcessor::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PROCESSOR_PERCENT) {
        // Only the low word counts: a wParam of 0x10032 gives 0x32, so the bar goes to 50. The
        // message ends here and does not reach TForm.
        pbProcessor->SetPercent(WORD(Message.WParam & 0xFFFF));
        return;
    }
    TForm::Dispatch(Message);
}
