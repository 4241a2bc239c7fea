/*
 * Lets the user choose the solid colour of a background record and writes the record only on OK.
 * ShowBackgroundDialog hands the form a borrowed record and a callback, puts the current colour
 * into the colour edit and runs the form modally. btnOkClick changes the record and runs the
 * callback before it sets the modal result, so both are done when the caller gets true.
 * WindowColor and OpaqueArgb convert between the two colour layouts on the way in and out.
 */
#include <gui/app/dialogs/Background.h>

#include <gui/components/ComponentClasses.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>

#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TApplication.h>
#include <resources/TextIds.h>

#include <memory>

namespace {

using F = TFrmBackground;

// clang-format off
const TFormRow kRows[] = {
//   member          name              class             parent       bounds                layout  caption
    {{},             u"FrmBackground", u"TForm",         u"",         {},                   {},     u"Slideshow Propertys",
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 322}, {u"ClientHeight", 195}, {u"Color", TColor(8287851)},
      {u"Position", poMainFormCenter}},
     {{u"OnDestroy", u"FormDestroy"}}},
    {&F::RzPanel1,   u"RzPanel1",      u"TRzPanel",      u"",         {16, 36, 290, 143},   {},     u"",
     {{u"BorderOuter", fsFlatRounded}, {u"Color", TColor(12499895)}}},
    {&F::RzLabel1,   u"RzLabel1",      u"TRzLabel",      u"RzPanel1", {24, 30},             {},     u"Background Color",
     {{u"Transparent", true}}},
    {&F::btnOk,      u"btnOk",         u"TRzBmpButton",  u"RzPanel1", {96, 96, 66, 28},     {},     u"OK",
     {{u"Bitmaps.TransparentColor", clOlive}, {u"ShowFocus", false}}, {{u"OnClick", u"btnOkClick"}}},
    {&F::btnCancel,  u"btnCancel",     u"TRzBmpButton",  u"RzPanel1", {192, 96, 66, 28},    {},     u"Cancel",
     {{u"Bitmaps.TransparentColor", clOlive}, {u"ShowFocus", false}}, {{u"OnClick", u"btnCancelClick"}}},
};

// FormCreate needs no entry: the base form's table binds it, and the method is virtual.
const TFormHandler kHandlers[] = {
    {u"FormDestroy",    Handler(&F::FormDestroy)},
    {u"btnOkClick",     Handler(&F::btnOkClick)},
    {u"btnCancelClick", Handler(&F::btnCancelClick)},
};
// clang-format on

// A project colour (0xAARRGGBB) as a window colour (0x00BBGGRR), and back as an opaque project colour.
TColor WindowColor(UINT argb)
{
    // Swaps red and blue and drops alpha: 0xFF102030 becomes 0x00302010.
    return static_cast<TColor>(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
}

UINT OpaqueArgb(TColor color)
{
    // The mask clears the top byte so that it cannot mix with the alpha set below. 0x00302010
    // becomes 0xFF102030; a ground that was half transparent, such as 0x80102030, also comes back
    // as 0xFF102030.
    const auto bgr = static_cast<UINT>(color) & 0xFFFFFF;
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

TFrmBackground::TFrmBackground(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [this] {
        BuildForm(*this, ComponentClasses(), kRows, kHandlers);
        // The colour edit is no class the forms' tables name; it is made here, after the label it stands beside.
        cmbBgColor = new TRzColorEdit(this);
        cmbBgColor->SetName(u"cmbBgColor");
        // RzPanel1 exists only after BuildForm. The bounds below count from the panel's corner, to
        // the right of the label at 24, 30.
        cmbBgColor->SetParent(RzPanel1);
        cmbBgColor->SetBounds(136, 26, 130, 22);
    });
}

void TFrmBackground::FormCreate(TObject* Sender)
{
    // The base form's handler just closes the window; this one takes the same path as Cancel.
    btnParentTLClose->OnClick = [this](TObject* sender) { btnCancelClick(sender); };
    btnOk->SetCaption(LanguageCaption(kTextBackgroundOk, u"OK"));
    btnCancel->SetCaption(LanguageCaption(kTextBackgroundCancel, u"Cancel"));
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
    // The frame's creation gives every dialog the product's title; this one says what it edits.
    RzLabel2007->SetCaption(u"Background Color");
}

void TFrmBackground::FormDestroy(TObject*)
{
    // The record belongs to the caller, so only the pointer is dropped.
    FGround = nullptr;
}

void TFrmBackground::btnOkClick(TObject*)
{
    // Without a record OK still closes the dialog, but nothing is written or marked.
    if (FGround) {
        FGround->m_Type = kGroundSolidColor;
        FGround->m_Color.m_Color1 = OpaqueArgb(cmbBgColor->SelectedColor());
        FGround->m_Width = kSolidGroundWidth;
        FGround->m_Height = kSolidGroundHeight;
        // Calling an empty std::function throws, so a caller may pass none.
        if (FMarkChanged)
            FMarkChanged();
    }
    SetModalResult(mrOk);
}

void TFrmBackground::btnCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

bool ShowBackgroundDialog(GroundRec& Ground, std::function<void()> MarkChanged)
{
    // Free runs on every way out, including an exception from ShowModal.
    std::unique_ptr<TFrmBackground, void (*)(TFrmBackground*)> dialog(New<TFrmBackground>(Application),
                                                                      [](TFrmBackground* form) { form->Free(); });
    dialog->FGround = &Ground;
    dialog->FMarkChanged = std::move(MarkChanged);
    // Needs the colour edit made in the constructor, and must run before ShowModal so that OK
    // without a new choice keeps the colour, made opaque.
    dialog->cmbBgColor->SetSelectedColor(WindowColor(Ground.m_Color.m_Color1));
    return dialog->ShowModal() == mrOk;
}
