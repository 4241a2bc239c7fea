#include <gui/app/dialogs/GenerateMsgbox.h>

#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <platform/base/Diagnostics.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

#include <exception>

TFrmGenerateMsgbox* FrmGenerateMsgbox = nullptr;

namespace {

// The code of the last button pressed in any box; read only once a button of the current box ended it.
int s_pressed = IDOK;
GenerateMsgboxAnswerer s_answerer;

TRzBmpButton* MakeButton(TFrmGenerateMsgbox* form, TRzTabSheet* sheet, const char16_t* name, const char16_t* caption,
                         int left)
{
    auto* button = new TRzBmpButton(form);
    button->SetName(name);
    button->SetParent(sheet);
    button->SetBounds(left, 3, 66, 28);
    button->SetCaption(caption);
    button->SetParentFont(false);
    button->Font()->SetName(u"Tahoma");
    button->Font()->SetHeight(-11);
    button->Font()->SetColor(clWhite);
    button->Bitmaps()->SetTransparentColor(clOlive);
    button->SetShowFocus(false);
    for (const auto& [state, set] :
         {std::pair{u"_Up", &TRzButtonBitmaps::SetUp}, std::pair{u"_Hot", &TRzButtonBitmaps::SetHot},
          std::pair{u"_Down", &TRzButtonBitmaps::SetDown}, std::pair{u"_Disabled", &TRzButtonBitmaps::SetDisabled}}) {
        TBitmap face;
        LoadFormBitmap(&face, u"FrmGenerateMsgbox_" + String(name) + state);
        (button->Bitmaps()->*set)(&face);
    }
    return button;
}

TRzTabSheet* MakeSheet(TFrmGenerateMsgbox* form, const char16_t* name)
{
    auto* sheet = new TRzTabSheet(form);
    sheet->SetName(name);
    sheet->SetPageControl(form->PclBtn);
    return sheet;
}

} // namespace

TFrmGenerateMsgbox::TFrmGenerateMsgbox(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [&] {
        SetName(u"FrmGenerateMsgbox");
        SetBorderStyle(bsNone);
        SetClientWidth(399);
        SetClientHeight(216);
        SetColor(TColor(8287851));
        SetPosition(poOwnerFormCenter);
        OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            FormMouseDown(Sender, Button, Shift, X, Y);
        };

        RzPanel1 = new TRzPanel(this);
        RzPanel1->SetName(u"RzPanel1");
        RzPanel1->SetParent(this);
        RzPanel1->SetBounds(15, 35, 370, 166);
        RzPanel1->SetBorderOuter(fsFlatRounded);
        RzPanel1->SetColor(TColor(12499895));
        RzPanel1->SetCaption(u"");

        Image1 = new TImage(this);
        Image1->SetName(u"Image1");
        Image1->SetParent(RzPanel1);
        Image1->SetLeft(6);
        Image1->SetTop(12);
        Image1->SetTransparent(true);
        Image1->SetAutoSize(true);

        PclBtn = new TRzPageControl(this);
        PclBtn->SetName(u"PclBtn");
        PclBtn->SetParent(RzPanel1);
        PclBtn->SetBounds(29, 93, 317, 73);
        PclBtn->SetShowCardFrame(false);
        tsOk = MakeSheet(this, u"tsOk");
        tsYesno = MakeSheet(this, u"tsYesno");
        tsYesnocancel = MakeSheet(this, u"tsYesnocancel");
        PclBtn->SetActivePage(tsOk);

        RzRichEdit1 = new TRzRichEdit(this);
        RzRichEdit1->SetName(u"RzRichEdit1");
        RzRichEdit1->SetParent(RzPanel1);
        RzRichEdit1->SetBounds(61, 12, 289, 85);
        RzRichEdit1->SetColor(TColor(13156526));
        RzRichEdit1->SetBorderStyle(bsNoBorder);
        RzRichEdit1->SetFrameVisible(false);
        RzRichEdit1->SetParentFont(false);
        RzRichEdit1->Font()->SetName(u"Tahoma");
        RzRichEdit1->Font()->SetHeight(-11);
        RzRichEdit1->Font()->SetStyle({fsBold});

        btnOk = MakeButton(this, tsOk, u"btnOk", u"OK", 123);
        btnOk->OnClick = [this](TObject* Sender) { btnOkClick(Sender); };
        btnYes1 = MakeButton(this, tsYesno, u"btnYes1", u"Yes", 82);
        btnYes1->OnClick = [this](TObject* Sender) { btnYes1Click(Sender); };
        btnNo1 = MakeButton(this, tsYesno, u"btnNo1", u"No", 154);
        btnNo1->OnClick = [this](TObject* Sender) { BtnNo1Click(Sender); };
        btnYes2 = MakeButton(this, tsYesnocancel, u"btnYes2", u"Yes", 46);
        btnYes2->OnClick = [this](TObject* Sender) { btnYes2Click(Sender); };
        btnNo2 = MakeButton(this, tsYesnocancel, u"btnNo2", u"No", 118);
        btnNo2->OnClick = [this](TObject* Sender) { btnNo2Click(Sender); };
        btnCancel2 = MakeButton(this, tsYesnocancel, u"btnCancel2", u"Cancel", 190);
        btnCancel2->OnClick = [this](TObject* Sender) { btnCancel2Click(Sender); };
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
