/*
 * Builds a modal list of missing files from a table of components and turns the user's choice into
 * a bool. ShowLoseDlg makes the form, fills its memo and runs it; the button handlers set the
 * modal result, and only mrOk counts as consent. The tables tie component and handler names to
 * members of the class, and FormCreate then puts the skin and the language's captions over them.
 * An installed answerer, kept in one static, takes the place of the whole dialog.
 */
#include <gui/app/dialogs/LoseDlg.h>

#include <gui/components/ComponentClasses.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzMemo.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TStrings.h>
#include <resources/TextIds.h>

namespace {

LoseDlgAnswerer s_answerer;

using F = TFrmLoseDlg;

// clang-format off
const TFormRow kRows[] = {
//   member          name           class            parent  bounds                 layout  caption
    {{},             u"FrmLoseDlg", u"TForm",        u"",    {},                    {},     nullptr,
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 577}, {u"ClientHeight", 415}, {u"Color", TColor(8287851)},
      {u"Position", poMainFormCenter}}},
    {&F::Label1,     u"Label1",     u"TRzLabel",     u"",    {20, 40},              {},     u"File not exists:",
     {{u"Transparent", true}, {u"ParentFont", false}, {u"Font.Name", u"Tahoma"}, {u"Font.Height", -11},
      {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::RzMemo1,    u"RzMemo1",    u"TRzMemo",      u"",    {20, 62, 537, 292},    {},     nullptr,
     {{u"ReadOnly", true}, {u"Color", clWhite}, {u"ScrollBars", ssVertical}, {u"WordWrap", false}}},
    {&F::btnDel,     u"btnDel",     u"TRzBmpButton", u"",    {385, 370, 80, 28},    {},     u"Ok",
     {{u"Bitmaps.TransparentColor", clOlive}, {u"ShowFocus", false}}, {{u"OnClick", u"btnDelClick"}}},
    {&F::btnCancel,  u"btnCancel",  u"TRzBmpButton", u"",    {477, 370, 80, 28},    {},     u"Cancel",
     {{u"Bitmaps.TransparentColor", clOlive}, {u"ShowFocus", false}}, {{u"OnClick", u"BtnCancelClick"}}},
};

// Joins the handler names in kRows to methods; a new or renamed event needs the same spelling in
// both tables.
const TFormHandler kHandlers[] = {
    {u"btnDelClick",     Handler(&F::btnDelClick)},
    {u"BtnCancelClick",  Handler(&F::BtnCancelClick)},
};
// clang-format on

} // namespace

TFrmLoseDlg::TFrmLoseDlg(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
}

TFrmLoseDlg::~TFrmLoseDlg() = default;

void TFrmLoseDlg::FormCreate(TObject* Sender)
{
    // The close button comes from the parent frame and has no row in kRows, so its click is wired
    // by hand.
    btnParentTLClose->OnClick = [this](TObject* Sender) { btnTlCloseClick(Sender); };
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
    SetCaption(LanguageCaption(kTextProductTitle, Caption()));
    Label1->SetCaption(LanguageCaption(kTextMissingFiles, u"File not exists:"));
    btnDel->SetCaption(LanguageCaption(kTextMissingOk, u"Ok"));
    btnCancel->SetCaption(LanguageCaption(kTextMissingCancel, u"Cancel"));
}

void TFrmLoseDlg::btnDelClick(TObject*)
{
    SetModalResult(mrOk);
}

void TFrmLoseDlg::BtnCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TFrmLoseDlg::btnTlCloseClick(TObject*)
{
    // Closing a modal form ends it with mrCancel, which ShowLoseDlg reports as false.
    Close();
}

bool ShowLoseDlg(const std::vector<std::u16string>& files)
{
    if (s_answerer)
        return s_answerer(files);
    // Frees the dialog on return and also when filling the list or ShowModal throws.
    struct Shown {
        Shown() : dialog(New<TFrmLoseDlg>(nullptr)) {}
        ~Shown() { dialog->Free(); }
        TFrmLoseDlg* dialog;
    } shown;
    TStrings* lines = shown.dialog->RzMemo1->Lines();
    // Holds back repainting while the lines go in, so a long list is not redrawn for each file;
    // EndUpdate must follow.
    lines->BeginUpdate();
    for (const std::u16string& file : files)
        lines->Add(file);
    lines->EndUpdate();
    // The comparison is made before the guard's destructor frees the dialog.
    return shown.dialog->ShowModal() == mrOk;
}

void SetLoseDlgAnswerer(LoseDlgAnswerer answerer)
{
    s_answerer = std::move(answerer);
}
