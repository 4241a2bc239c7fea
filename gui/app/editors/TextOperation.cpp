/*
 * Runs the text effect dialog on a working record, m_text, that mirrors the picture editor's
 * current text layer. The caller sets the editor handle and the record, then calls
 * LoadTextControls to fill the controls. From then on a change of an effect control reads the
 * whole custom page back into m_text and sends it with the transparency, while picking an art word
 * changes only the record's id. Switching the text type replaces the layer instead of updating it.
 * The m_loading flag keeps the handlers quiet while code, not the user, writes the controls.
 */
#include <gui/app/editors/TextOperation.h>

#include <gui/app/editors/ArtWordList.h>
#include <gui/app/editors/EditorForms.h>
#include <gui/components/ComponentClasses.h>
#include <gui/components/FSComCtrls.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzColorEdit.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <gui/widgets/TRzTrackBar.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

#include <algorithm>
#include <cstring>

namespace {

using F = TfrmTextOperation;

// The record's colours carry an alpha byte and the colour controls do not. Loading masks the alpha
// off and reading puts a full one on, so 0xFF123456 is shown as 0x00123456 and stored as
// 0xFF123456 again.
constexpr UINT kOpaque = 0xFF000000u;
constexpr UINT kColourBits = 0x00FFFFFFu;

// One handler serves all the value controls of both groups, because readControls reads every one
// of them whichever has changed.
const TFormEvent kValueChange{u"OnChange", u"tbFaintnessChange"};

// clang-format off
const TFormRow kRows[] = {
//   member                name                    class              parent           bounds                 layout  caption
    {{},                   u"frmTextOperation",    u"TForm",          u"",             {},                    {},     u"Text Effect",
     EditorWindowProperties(356, 430, poScreenCenter),
     {{u"OnDestroy", u"FormDestroy"}}},
    {&F::pnlTop,           u"pnlTop",              u"TRzPanel",       u"",             {10, 34, 336, 40},     {},     u"",
     {kRoundedBorder}},
    {&F::RzLabel1,         u"RzLabel1",            u"TRzLabel",       u"pnlTop",       {12, 13},              {},     u"Text Type",
     {kSeeThrough}},
    {&F::cmbType,          u"cmbType",             u"TRzComboBox",    u"pnlTop",       {110, 9, 160, 21},     {},     nullptr,
     {}, {{u"OnChange", u"cmbTypeChange"}}},
    {&F::pgcTextEdit,      u"pgcTextEdit",         u"TRzPageControl", u"",             {10, 80, 336, 298},    {},     nullptr,
     {{u"ShowCardFrame", false}}},
    {&F::tsArtText,        u"tsArtText",           u"TRzTabSheet",    u"pgcTextEdit",  {},                    {},     u"Art Text",
     {{u"TabVisible", false}}},
    {{},                 u"lstvArtWord",         u"TFSPhotoView",   u"tsArtText",    {6, 6, 322, 284},      {},     nullptr,
     {}, {}},
    {&F::tsCostom,         u"tsCostom",            u"TRzTabSheet",    u"pgcTextEdit",  {},                    {},     u"Custom",
     {{u"TabVisible", false}}},
    {&F::chxShadow,        u"chxShadow",           u"TRzCheckBox",    u"tsCostom",     {12, 8, 150, 17},      {},     u"Shadow",
     {}, {{u"OnClick", u"chxShadowClick"}}},
    {&F::grpShadow,        u"grpShadow",           u"TRzGroupBox",    u"tsCostom",     {8, 28, 320, 140},     {},     u""},
    {&F::lblFaintness,     u"lblFaintness",        u"TRzLabel",       u"grpShadow",    {12, 20},              {},     u"Faintness:",
     {kSeeThrough}},
    {&F::tbFaintness,      u"tbFaintness",         u"TRzTrackBar",    u"grpShadow",    {110, 12, 196, 28},    {},     nullptr,
     {{u"Max", 10}}, {kValueChange}},
    {&F::lblOpacity,       u"lblOpacity",          u"TRzLabel",       u"grpShadow",    {12, 50},              {},     u"Transparency:",
     {kSeeThrough}},
    {&F::seShadowTrans,    u"seShadowTrans",       u"TRzSpinEdit",    u"grpShadow",    {110, 46, 64, 21},     {},     nullptr,
     {{u"IntegersOnly", true}, {u"Max", 100}}, {kValueChange}},
    {&F::lblShadowColor,   u"lblShadowColor",      u"TRzLabel",       u"grpShadow",    {12, 78},              {},     u"Color:",
     {kSeeThrough}},
    {&F::ceShadowColor,    u"ceShadowColor",       u"TRzColorEdit",   u"grpShadow",    {110, 74, 120, 21},    {},     nullptr,
     {}, {kValueChange}},
    {&F::LblOffsetX,       u"LblOffsetX",          u"TRzLabel",       u"grpShadow",    {12, 108},             {},     u"Offset X:",
     {kSeeThrough}},
    {&F::seShadowOffsetX,  u"seShadowOffsetX",     u"TRzSpinEdit",    u"grpShadow",    {110, 104, 54, 21},    {},     nullptr,
     {{u"IntegersOnly", true}, {u"Min", -20}, {u"Max", 20}}, {kValueChange}},
    {&F::lblOffsetY,       u"lblOffsetY",          u"TRzLabel",       u"grpShadow",    {176, 108},            {},     u"Offset Y:",
     {kSeeThrough}},
    {&F::seShadowOffsetY,  u"seShadowOffsetY",     u"TRzSpinEdit",    u"grpShadow",    {246, 104, 54, 21},    {},     nullptr,
     {{u"IntegersOnly", true}, {u"Min", -20}, {u"Max", 20}}, {kValueChange}},
    {&F::chxHalation,      u"chxHalation",         u"TRzCheckBox",    u"tsCostom",     {12, 178, 150, 17},    {},     u"Halation",
     {}, {{u"OnClick", u"chxHalationClick"}}},
    {&F::ccboHalation,     u"ccboHalation",        u"TRzGroupBox",    u"tsCostom",     {8, 198, 320, 84},     {},     u""},
    {&F::lblHalationValue, u"lblHalationValue",    u"TRzLabel",       u"ccboHalation", {12, 22},              {},     u"Value:",
     {kSeeThrough}},
    {&F::seHalationValue,  u"seHalationValue",     u"TRzSpinEdit",    u"ccboHalation", {110, 18, 54, 21},     {},     nullptr,
     {{u"IntegersOnly", true}, {u"Max", 20}}, {kValueChange}},
    {&F::lblColor,         u"lblColor",            u"TRzLabel",       u"ccboHalation", {12, 52},              {},     u"Color:",
     {kSeeThrough}},
    {&F::ceHalationColor,  u"ceHalationColor",     u"TRzColorEdit",   u"ccboHalation", {110, 48, 120, 21},    {},     nullptr,
     {}, {kValueChange}},
    {&F::btnOk,            u"btnOk",               u"TRzBmpButton",   u"",             {176, 390, 80, 28},    {},     u"Ok",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnOkClick"}}},
    {&F::btnCancel,        u"btnCancel",           u"TRzBmpButton",   u"",             {266, 390, 80, 28},    {},     u"Cancel",
     {kButtonFaceKey, kNoFocusFrame}, {{u"OnClick", u"btnCancelClick"}}},
};

// The names are the link between the events in the rows above and the form's methods, so a name
// must be spelled the same in both tables.
const TFormHandler kHandlers[] = {
    {u"FormDestroy",            Handler(&F::FormDestroy)},
    {u"cmbTypeChange",          Handler(&F::cmbTypeChange)},
    {u"chxShadowClick",         Handler(&F::chxShadowClick)},
    {u"chxHalationClick",       Handler(&F::chxHalationClick)},
    {u"tbFaintnessChange",      Handler(&F::tbFaintnessChange)},
    {u"btnOkClick",             Handler(&F::btnOkClick)},
    {u"btnCancelClick",         Handler(&F::btnCancelClick)},
};
// clang-format on

std::u16string WithoutExtension(const std::u16string& name)
{
    // Cuts at the last dot only: "a.b.png" gives "a.b", and a name without a dot comes back whole.
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// Recognises only the forward slash as a separator. A path without one comes back whole, and one
// that ends in a slash gives an empty name.
std::u16string FileNamePart(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Stores the art word's name in the record's fixed array. An empty id leaves the first character
// zero, which LoadTextControls takes as the sign of a plain text layer.
void SetId(PictureTextRec& record, const std::u16string& id)
{
    // Clearing the whole array removes the tail of a longer earlier id and supplies the
    // terminator, which the copy below does not write.
    std::memset(record.m_Id, 0, sizeof record.m_Id);
    // One element is kept back for the terminator, so a longer name is cut rather than written
    // past the array.
    const size_t count = std::min(id.size(), std::size(record.m_Id) - 1);
    std::copy_n(id.begin(), count, record.m_Id);
}

} // namespace

// Takes the library's table at once, so the first dialog built may be what loads the library. When
// that fails Imports is null and the dialog still works on its record alone.
TfrmTextOperation::TfrmTextOperation(TComponent* AOwner) : TFrmCommParent(AOwner), Imports(Layerwell())
{
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
    // The list's row in the table names no member, so the pointer is fetched here, and only after
    // BuildForm has made the control.
    lstvArtWord = ArtWordViewOf(*this);
    // The art word list's selection event has its own signature, which the form's handler table does not carry.
    ArtWordListView(lstvArtWord)->OnSelectItem = [this](TObject* sender, TFSListItem* item, bool selected) {
        lstvArtWordSelectItem(sender, item, selected);
    };
}

TfrmTextOperation::~TfrmTextOperation() = default;

void TfrmTextOperation::FormCreate(TObject* Sender)
{
    listArtWords();
    SetCaption(LanguageCaption(kTextArtTextTitle, u"Text Effect"));
    tsArtText->SetCaption(LanguageCaption(kTextArtTextPage, u"Art Text"));
    tsCostom->SetCaption(LanguageCaption(kTextArtTextCustomPage, u"Custom"));
    lblColor->SetCaption(LanguageCaption(kTextArtTextShadowColor, u"Color:"));
    lblHalationValue->SetCaption(LanguageCaption(kTextArtTextHalationValue, u"Value:"));
    lblFaintness->SetCaption(LanguageCaption(kTextArtTextFaintness, u"Faintness:"));
    lblOpacity->SetCaption(LanguageCaption(kTextArtTextTransparency, u"Transparency:"));
    lblShadowColor->SetCaption(LanguageCaption(kTextArtTextHalationColor, u"Color:"));
    LblOffsetX->SetCaption(LanguageCaption(kTextArtTextOffsetX, u"Offset X:"));
    lblOffsetY->SetCaption(LanguageCaption(kTextArtTextOffsetY, u"Offset Y:"));
    chxShadow->SetCaption(LanguageCaption(kTextArtTextShadow, u"Shadow"));
    chxHalation->SetCaption(LanguageCaption(kTextArtTextHalation, u"Halation"));
    RzLabel1->SetCaption(LanguageCaption(kTextArtTextType, u"Text Type"));
    // The order of these two items matters: LoadTextControls and cmbTypeChange take index 0 as
    // custom text and index 1 as art text.
    cmbType->Add(LanguageCaption(kTextArtTextCustomize, u"Customize"));
    cmbType->Add(LanguageCaption(kTextArtTextArtword, u"Artword"));
    btnOk->SetCaption(LanguageCaption(kTextArtTextOk, u"Ok"));
    btnCancel->SetCaption(LanguageCaption(kTextArtTextCancel, u"Cancel"));
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
}

void TfrmTextOperation::FormDestroy(TObject*)
{
    // With the paths gone, the range checks in selectedArtWord and lstvArtWordSelectItem turn down
    // any index that still arrives.
    m_paths.clear();
}

// The list is filled from the same vector that is kept, so an item's index is also the index of
// its path. Changing one without the other would make a click pick the wrong style.
void TfrmTextOperation::listArtWords()
{
    m_paths = ListArtWords(ProgramResource(kResArtStyleFolder));
    FillArtWordList(lstvArtWord, m_paths);
}

// Changes only the records, not the controls. LoadTextControls has to follow, or the next change
// would read stale control values over the new record.
void TfrmTextOperation::SetTextData(const PictureTextRec& record)
{
    std::memset(&m_text, 0, sizeof m_text);
    std::memset(&m_entry, 0, sizeof m_entry);
    m_text = record;
    m_entry = record;
}

void TfrmTextOperation::LoadTextControls()
{
    // Setting a control can raise its change event. Without the flag the first such event would
    // run readControls while the other controls still hold old values, and overwrite the record
    // being loaded.
    m_loading = true;
    chxShadow->SetChecked(m_text.m_IsShadow != 0);
    tbFaintness->SetPosition(m_text.m_ShadowFaintness);
    seShadowTrans->SetIntValue(m_text.m_ShadowOpacity);
    seShadowOffsetX->SetIntValue(m_text.m_ShadowOffsetX);
    seShadowOffsetY->SetIntValue(m_text.m_ShadowOffsetY);
    ceShadowColor->SetSelectedColor(TColor(m_text.m_ShadowColor & kColourBits));
    chxHalation->SetChecked(m_text.m_IsHalation != 0);
    seHalationValue->SetIntValue(m_text.m_Halation);
    ceHalationColor->SetSelectedColor(TColor(m_text.m_HalationColor & kColourBits));
    // The page is chosen by the id, not by m_TextType: a record with a name in m_Id opens on the
    // art page, one with an empty id on the custom page.
    const bool art = m_text.m_Id[0] != 0;
    pgcTextEdit->SetActivePage(art ? tsArtText : tsCostom);
    cmbType->SetItemIndex(art ? 1 : 0);
    // The check box handlers that normally do this return early while m_loading is set, so the
    // enabled states are set here directly.
    enableHalation(chxHalation->Checked());
    enableShadow(chxShadow->Checked());
    m_loading = false;
}

// Covers the group's labels and inputs but not chxShadow itself, which must stay usable to switch
// the shadow on again.
void TfrmTextOperation::enableShadow(bool on)
{
    for (TControl* control :
         std::initializer_list<TControl*>{lblFaintness, lblOpacity, lblShadowColor, LblOffsetX, lblOffsetY,
                                          ceShadowColor, seShadowTrans, seShadowOffsetX, seShadowOffsetY, tbFaintness})
        control->SetEnabled(on);
}

void TfrmTextOperation::enableHalation(bool on)
{
    for (TControl* control :
         std::initializer_list<TControl*>{lblHalationValue, lblColor, ceHalationColor, seHalationValue})
        control->SetEnabled(on);
}

// Copies the custom page into m_text and leaves the id, the text type and the rectangles alone, so
// these survive every effect change.
void TfrmTextOperation::readControls()
{
    // True is stored as -1, not 1. LoadTextControls tests for non-zero, so either value reads back
    // as checked.
    m_text.m_IsShadow = chxShadow->Checked() ? -1 : 0;
    m_text.m_ShadowFaintness = tbFaintness->Position();
    m_text.m_ShadowOpacity = seShadowTrans->IntValue();
    m_text.m_ShadowOffsetX = seShadowOffsetX->IntValue();
    m_text.m_ShadowOffsetY = seShadowOffsetY->IntValue();
    m_text.m_ShadowColor = (UINT(ceShadowColor->SelectedColor()) & kColourBits) | kOpaque;
    m_text.m_IsHalation = chxHalation->Checked() ? -1 : 0;
    m_text.m_HalationColor = (UINT(ceHalationColor->SelectedColor()) & kColourBits) | kOpaque;
    m_text.m_Halation = seHalationValue->IntValue();
}

// Pushes m_text to the current layer. The transparency is not taken from the record, so it goes in
// a call of its own after the data. Without the library nothing is sent, but m_text is already up
// to date and GetTextData still returns the change.
void TfrmTextOperation::sendLayer()
{
    if (!Imports)
        return;
    Imports->PESetCurrentLayerData(m_editor, &m_text);
    Imports->PESetCurrentLayerTransparency(m_editor, Transparency);
}

void TfrmTextOperation::applyText()
{
    readControls();
    sendLayer();
}

// Despite its name this answers every control wired to kValueChange: the spin edits and colour
// boxes as well as the faintness bar.
void TfrmTextOperation::tbFaintnessChange(TObject*)
{
    if (m_loading)
        return;
    applyText();
}

// Sends the layer twice: first with the new check state and the offsets as they stand, then with
// the offsets reset. Switching on from offsets 0 and 0 sends 0/0 and then 3/3; switching off ends
// with 0/0. Offsets the user chose, say 7 and 5, are not kept across a toggle.
void TfrmTextOperation::chxShadowClick(TObject*)
{
    if (m_loading)
        return;
    applyText();
    const bool on = chxShadow->Checked();
    enableShadow(on);
    // The offsets are set while the controls are being written, so each writes no layer of its own.
    m_loading = true;
    seShadowOffsetX->SetText(on ? u"3" : u"0");
    seShadowOffsetY->SetText(on ? u"3" : u"0");
    // Must be cleared again before leaving, or the handlers would go on ignoring the user's
    // changes.
    m_loading = false;
    applyText();
}

// Follows the same two-step pattern as chxShadowClick: the check state goes out first, then the
// value is reset to 3 when switched on or 0 when switched off and the layer is sent again.
void TfrmTextOperation::chxHalationClick(TObject*)
{
    if (m_loading)
        return;
    applyText();
    const bool on = chxHalation->Checked();
    enableHalation(on);
    // Holds back tbFaintnessChange while the colour box and the value are written, so the two
    // writes end in the single applyText below.
    m_loading = true;
    ceHalationColor->SetDefaultColor(clWhite);
    seHalationValue->SetText(on ? u"3" : u"0");
    m_loading = false;
    applyText();
}

// Maps the list's selection to an id through m_paths: a selected picture whose path ends in
// "/Style1.png" gives "Style1". An index outside the vector counts as no selection.
std::u16string TfrmTextOperation::selectedArtWord()
{
    TFSListItem* item = ArtWordListView(lstvArtWord)->Selected();
    if (!item)
        return {};
    const int index = item->Index();
    if (index < 0 || index >= int(m_paths.size()))
        return {};
    return WithoutExtension(FileNamePart(m_paths[size_t(index)]));
}

void TfrmTextOperation::lstvArtWordSelectItem(TObject*, TFSListItem* Item, bool Selected)
{
    // Moving the selection can also report the item that loses it; only the newly selected one may
    // set the id.
    if (m_loading || !Item || !Selected)
        return;
    const int index = Item->Index();
    if (index < 0 || index >= int(m_paths.size()))
        return;
    // Only the id changes here. The controls are not read, so the shadow and halation fields keep
    // the values last stored in m_text.
    SetId(m_text, WithoutExtension(FileNamePart(m_paths[size_t(index)])));
    sendLayer();
}

// Replaces the layer, because its kind is an argument of PEAddLayer and is not among the things
// sendLayer sends. The record is prepared first, then the old layer is deleted and the new one
// added from m_text.
void TfrmTextOperation::cmbTypeChange(TObject*)
{
    if (m_loading)
        return;
    // Both rectangles are kept from before the switch and written back just before the new layer
    // is added, so it is created with the old layer's geometry.
    const RectRec rect = m_text.m_Rect;
    const RectRec rect_ex = m_text.m_RectEx;
    if (cmbType->ItemIndex() == 0) {
        pgcTextEdit->SetActivePage(tsCostom);
        // The id has to go as well as the type, or LoadTextControls would open this record on the
        // art page next time.
        SetId(m_text, {});
        readControls();
        m_text.m_TextType = 0;
    } else {
        pgcTextEdit->SetActivePage(tsArtText);
        m_text.m_TextType = 1;
        // Uses whatever picture is already selected in the list. With none selected the id becomes
        // empty, until lstvArtWordSelectItem fills it.
        SetId(m_text, selectedArtWord());
    }
    // The record already holds the new type and id at this point, so the choice is kept for the
    // caller even when there is no picture editor to tell.
    if (!Imports)
        return;
    Imports->PEDeleteLayer(m_editor, -1);
    m_text.m_Rect = rect;
    m_text.m_RectEx = rect_ex;
    // The record counts its types from 0 and the layer kinds start at 1: m_TextType 0 is added as
    // kLayerKindText (1), m_TextType 1 as kLayerKindArtText (2).
    Imports->PEAddLayer(m_editor, m_text.m_TextType == 0 ? kLayerKindText : kLayerKindArtText, &m_text);
    // The record passed to PEAddLayer is not given the dialog's transparency, so it is set on the
    // new layer separately, as in sendLayer.
    Imports->PESetCurrentLayerTransparency(m_editor, Transparency);
}

// Has nothing to store: each handler has already brought m_text up to date, and the caller fetches
// it with GetTextData.
void TfrmTextOperation::btnOkClick(TObject*)
{
    Close();
}

// Puts back the copy SetTextData took, dropping every change since. No call goes to the picture
// editor from here; the caller gets the restored record through GetTextData.
void TfrmTextOperation::btnCancelClick(TObject*)
{
    m_text = m_entry;
    Close();
}
