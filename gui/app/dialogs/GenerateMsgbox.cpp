#include <gui/app/dialogs/GenerateMsgbox.h>

#include <gui/components/ComponentClasses.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

#include <exception>
#include <utility>
#include <vector>

TFrmGenerateMsgbox* FrmGenerateMsgbox = nullptr;

namespace {

// The code of the last button pressed in any box; read only once a button of the current box ended it.
int s_pressed = IDOK;
GenerateMsgboxAnswerer s_answerer;

using F = TFrmGenerateMsgbox;

// The buttons' look: the skin draws their faces (loaded below), the text is white Tahoma.
const std::vector<TFormProperty> kButtonLook = {{u"ParentFont", false},
                                                {u"Font.Name", u"Tahoma"},
                                                {u"Font.Height", -11},
                                                {u"Font.Color", clWhite},
                                                {u"Bitmaps.TransparentColor", clOlive},
                                                {u"ShowFocus", false}};

// The page control is a stack of button rows, one per kind of box.
// clang-format off
const TFormRow kRows[] = {
//   member              name                    class               parent              bounds                layout  caption
    {{},                 u"FrmGenerateMsgbox",   u"TForm",           u"",                {},                   {},     nullptr,
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 399}, {u"ClientHeight", 216}, {u"Color", TColor(8287851)},
      {u"Position", poOwnerFormCenter}},
     {{u"OnMouseDown", u"FormMouseDown"}}},
    {&F::RzPanel1,       u"RzPanel1",            u"TRzPanel",        u"",                {15, 35, 370, 166},   {},     u"",
     {{u"BorderOuter", fsFlatRounded}, {u"Color", TColor(12499895)}}},
    {&F::Image1,         u"Image1",              u"TImage",          u"RzPanel1",        {6, 12},              {},     nullptr,
     {{u"Transparent", true}, {u"AutoSize", true}}},
    {&F::PclBtn,         u"PclBtn",              u"TRzPageControl",  u"RzPanel1",        {29, 93, 317, 73},    {},     nullptr,
     {{u"ShowCardFrame", false}, {u"ActivePage", Ref(u"tsOk")}}},
    {&F::tsOk,           u"tsOk",                u"TRzTabSheet",     u"PclBtn"},
    {&F::tsYesno,        u"tsYesno",             u"TRzTabSheet",     u"PclBtn"},
    {&F::tsYesnocancel,  u"tsYesnocancel",       u"TRzTabSheet",     u"PclBtn"},
    {&F::RzRichEdit1,    u"RzRichEdit1",         u"TRzRichEdit",     u"RzPanel1",        {61, 12, 289, 85},    {},     nullptr,
     {{u"Color", TColor(13156526)}, {u"BorderStyle", bsNoBorder}, {u"FrameVisible", false}, {u"ParentFont", false},
      {u"Font.Name", u"Tahoma"}, {u"Font.Height", -11}, {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::btnOk,          u"btnOk",               u"TRzBmpButton",    u"tsOk",            {123, 3, 66, 28},     {},     u"OK",
     kButtonLook, {{u"OnClick", u"btnOkClick"}}},
    {&F::btnYes1,        u"btnYes1",             u"TRzBmpButton",    u"tsYesno",         {82, 3, 66, 28},      {},     u"Yes",
     kButtonLook, {{u"OnClick", u"btnYes1Click"}}},
    {&F::btnNo1,         u"btnNo1",              u"TRzBmpButton",    u"tsYesno",         {154, 3, 66, 28},     {},     u"No",
     kButtonLook, {{u"OnClick", u"BtnNo1Click"}}},
    {&F::btnYes2,        u"btnYes2",             u"TRzBmpButton",    u"tsYesnocancel",   {46, 3, 66, 28},      {},     u"Yes",
     kButtonLook, {{u"OnClick", u"btnYes2Click"}}},
    {&F::btnNo2,         u"btnNo2",              u"TRzBmpButton",    u"tsYesnocancel",   {118, 3, 66, 28},     {},     u"No",
     kButtonLook, {{u"OnClick", u"btnNo2Click"}}},
    {&F::btnCancel2,     u"btnCancel2",          u"TRzBmpButton",    u"tsYesnocancel",   {190, 3, 66, 28},     {},     u"Cancel",
     kButtonLook, {{u"OnClick", u"btnCancel2Click"}}},
};

const TFormHandler kHandlers[] = {
    {u"FormMouseDown",    Handler(&F::FormMouseDown)},
    {u"btnOkClick",       Handler(&F::btnOkClick)},
    {u"btnYes1Click",     Handler(&F::btnYes1Click)},
    {u"BtnNo1Click",      Handler(&F::BtnNo1Click)},
    {u"btnYes2Click",     Handler(&F::btnYes2Click)},
    {u"btnNo2Click",      Handler(&F::btnNo2Click)},
    {u"btnCancel2Click",  Handler(&F::btnCancel2Click)},
};
// clang-format on

// The skin's faces of a button in its four states, compiled into the program as "FrmGenerateMsgbox_<name>_<state>".
void LoadButtonFaces(TRzBmpButton* button)
{
    for (const auto& [state, set] :
         {std::pair{u"_Up", &TRzButtonBitmaps::SetUp}, std::pair{u"_Hot", &TRzButtonBitmaps::SetHot},
          std::pair{u"_Down", &TRzButtonBitmaps::SetDown}, std::pair{u"_Disabled", &TRzButtonBitmaps::SetDisabled}}) {
        TBitmap face;
        LoadFormBitmap(&face, u"FrmGenerateMsgbox_" + button->Name() + state);
        (button->Bitmaps()->*set)(&face);
    }
}

} // namespace

TFrmGenerateMsgbox::TFrmGenerateMsgbox(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [&] {
        BuildForm(*this, ComponentClasses(), kRows, kHandlers);
        for (TRzBmpButton* button : {btnOk, btnYes1, btnNo1, btnYes2, btnNo2, btnCancel2})
            LoadButtonFaces(button);
    });
}

TFrmGenerateMsgbox::~TFrmGenerateMsgbox() = default;

void TFrmGenerateMsgbox::FormCreate(TObject* Sender)
{
    btnParentTLClose->OnClick = [this](TObject* Sender) { btnTlCloseClick(Sender); };
    // Only the buttons of the active page show: the page control is a stack of button rows, not tabs.
    for (TRzTabSheet* sheet : {tsOk, tsYesno, tsYesnocancel})
        sheet->SetTabVisible(false);
    btnOk->SetCaption(LanguageCaption(kTextMessageOk, u"OK"));
    btnYes1->SetCaption(LanguageCaption(kTextMessageYes, u"Yes"));
    btnYes2->SetCaption(LanguageCaption(kTextMessageYes, u"Yes"));
    btnNo1->SetCaption(LanguageCaption(kTextMessageNo, u"No"));
    btnNo2->SetCaption(LanguageCaption(kTextMessageNo, u"No"));
    btnCancel2->SetCaption(LanguageCaption(kTextMessageCancel, u"Cancel"));
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
}

void TFrmGenerateMsgbox::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

void TFrmGenerateMsgbox::answer(int code)
{
    s_pressed = code;
    SetModalResult(mrOk);
}

void TFrmGenerateMsgbox::btnOkClick(TObject*)
{
    answer(IDOK);
}

void TFrmGenerateMsgbox::btnYes1Click(TObject*)
{
    answer(IDYES);
}

void TFrmGenerateMsgbox::BtnNo1Click(TObject*)
{
    answer(IDNO);
}

void TFrmGenerateMsgbox::btnYes2Click(TObject*)
{
    answer(IDYES);
}

void TFrmGenerateMsgbox::btnNo2Click(TObject*)
{
    answer(IDNO);
}

void TFrmGenerateMsgbox::btnCancel2Click(TObject*)
{
    answer(IDCANCEL);
}

void TFrmGenerateMsgbox::btnTlCloseClick(TObject*)
{
    SetModalResult(mrCancel);
}

int ShowGenerateMsgbox(const std::u16string& text, int kind)
{
    if (s_answerer)
        return s_answerer(text, kind);
    if (kind < kMsgboxOk || kind > kMsgboxYesNoCancel) {
        Diagnose(DiagnosticLevel::Error, "dialogs", "no message box of kind %d for \"%s\"", kind, ToUtf8(text).c_str());
        return IDCANCEL;
    }

    // A box asked from inside another one's message loop hands the name back to the outer box when it ends.
    struct Shown {
        Shown() : box(New<TFrmGenerateMsgbox>(nullptr)), outer(FrmGenerateMsgbox) { FrmGenerateMsgbox = box; }
        ~Shown()
        {
            FrmGenerateMsgbox = outer;
            box->Free();
        }
        TFrmGenerateMsgbox* box;
        TFrmGenerateMsgbox* outer;
    } shown;
    TFrmGenerateMsgbox* box = shown.box;

    box->PclBtn->SetActivePageIndex(kind);
    const String icon = ProgramResource(kind == kMsgboxOk ? kResInformationIcon : kResQuestionIcon);
    try {
        box->Image1->Picture()->LoadFromFile(icon);
    } catch (const std::exception& failure) {
        // Without its icon the box still asks: a question that cannot be asked would leave the caller stuck (a
        // window that cannot close, a command that cannot go on).
        Diagnose(DiagnosticLevel::Warning, "dialogs", "message box without its icon %s: %s", ToUtf8(icon).c_str(),
                 failure.what());
    }
    box->RzRichEdit1->SetText(text);
    // Enter answers with the first button, as a message box's default button does. Left to the tab order the focus
    // would start on the close button, whose answer is No: Enter on the resume question would drop the project.
    TRzBmpButton* first = kind == kMsgboxOk ? box->btnOk : kind == kMsgboxYesNo ? box->btnYes1 : box->btnYes2;
    box->OnShow = [box, first](TObject*) { box->SetActiveControl(first); };

    const bool answered = box->ShowModal() == mrOk;
    switch (kind) {
    case kMsgboxOk:
        return IDOK;
    case kMsgboxYesNo:
        return answered ? s_pressed : IDNO;
    default:
        return answered ? s_pressed : IDCANCEL;
    }
}

void SetGenerateMsgboxAnswerer(GenerateMsgboxAnswerer answerer)
{
    s_answerer = std::move(answerer);
}
