/*
 * Runs the dialog that chooses a transition for one clip or for the whole album. LoadItem copies a
 * clip's transition into the controls; selecting a thumbnail or changing rotation or division
 * plays a preview, and the apply handlers write the control values back to the model and tell the
 * host through its optional callbacks. A preview borrows the engine's play-end handler, which has
 * to be given back before the form goes away. List index and transition identifier differ by one
 * in both directions.
 */
#include <gui/app/effects/TransitionEdit.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/effects/EffectCatalogue.h>
#include <gui/app/effects/RandomEffects.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/ComponentClasses.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <initializer_list>
#include <string>

namespace {

using F = TfrmTransitionEdit;

// Transition times are held in units of 100 nanoseconds, while the spin edit shows whole seconds.
constexpr INT64 kUnitsPerSecond = 10'000'000;
constexpr TColor kSettingColor = TColor(12499895);

// clang-format off
const TFormRow kRows[] = {
//   member                       name                          class            parent          bounds               layout  caption
    {{},                          u"frmTransitionEdit",         u"TForm",        u"",            {},                  {},     u"Transition Dialog",
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 532}, {u"ClientHeight", 451}, {u"Color", TColor(8287851)},
      {u"Position", poMainFormCenter}},
     {{u"OnShow", u"FormShow"}, {u"OnDestroy", u"FormDestroy"}}},
    {&F::FsTransEffect,           u"FsTransEffect",             u"TFSPhotoView", u"",            {15, 35, 502, 240},  {},     nullptr,
     {}, {{u"OnDblClick", u"FsTransEffectDblClick"}}},
    {&F::pnlSetting,              u"pnlSetting",                u"TRzPanel",     u"",            {15, 280, 502, 160}, {},     u"",
     {{u"BorderOuter", fsFlatRounded}, {u"Color", kSettingColor}}},
    {&F::pnlPreview1,             u"pnlPreview1",               u"TRzPanel",     u"pnlSetting",  {6, 4, 198, 152},    {},     u"Preview",
     {{u"BorderOuter", fsGroove}}},
    {&F::pnlPreview,              u"pnlPreview",                u"TRzPanel",     u"pnlPreview1", {6, 6, 186, 141},    {},     u"",
     {{u"BorderOuter", fsNone}, {u"Color", clBlack}}},
    {&F::RzLabel2,                u"RzLabel2",                  u"TRzLabel",     u"pnlSetting",  {220, 14},           {},     u"Duration:",
     {{u"Transparent", true}, {u"AutoSize", true}}},
    {&F::seDuration,              u"seDuration",                u"TRzSpinEdit",  u"pnlSetting",  {300, 10, 50, 21},   {},     nullptr,
     {{u"IntegersOnly", true}, {u"Min", 1}, {u"Max", 60}, {u"Value", 2}}},
    {&F::RzLabel4,                u"RzLabel4",                  u"TRzLabel",     u"pnlSetting",  {356, 14},           {},     u"Second(s)",
     {{u"Transparent", true}, {u"AutoSize", true}}},
    {&F::RzLabel1,                u"RzLabel1",                  u"TRzLabel",     u"pnlSetting",  {220, 46},           {},     u"Rotation:",
     {{u"Transparent", true}, {u"AutoSize", true}}},
    {&F::RzLabel3,                u"RzLabel3",                  u"TRzLabel",     u"pnlSetting",  {220, 78},           {},     u"Division:",
     {{u"Transparent", true}, {u"AutoSize", true}}},
    {&F::Apply,                   u"Apply",                     u"TRzBmpButton", u"pnlSetting",  {220, 120, 64, 28},  {},     u"Apply",
     {{u"ShowFocus", false}}, {{u"OnClick", u"ApplyClick"}}},
    {&F::BtnRandomize,            u"BtnRandomize",              u"TRzBmpButton", u"pnlSetting",  {288, 120, 76, 28},  {},     u"Randomize",
     {{u"ShowFocus", false}}, {{u"OnClick", u"BtnRandomizeClick"}}},
    {&F::btnBatch,                u"btnBatch",                  u"TRzBmpButton", u"pnlSetting",  {368, 120, 68, 28},  {},     u"Apply All  ",
     {{u"ShowFocus", false}}, {{u"OnClick", u"btnBatchClick"}}},
    {&F::btnOK,                   u"btnOK",                     u"TRzBmpButton", u"pnlSetting",  {440, 120, 56, 28},  {},     u"OK",
     {{u"ShowFocus", false}}, {{u"OnClick", u"btnOKClick"}}},
    {&F::pmTransition,            u"pmTransition",              u"TPopupMenu"},
    {&F::miRandomizeTransition,   u"miRandomizeTransition",     u"TMenuItem",    u"pmTransition", {}, {}, u"Randomize transitions to all clips",
     {}, {{u"OnClick", u"miRandomizeTransitionClick"}}},
    {&F::miApplyAllTransType,     u"miApplyAllTransType",       u"TMenuItem",    u"pmTransition", {}, {}, u"Apply the selected transtion to all clips",
     {}, {{u"OnClick", u"miApplyAllTransTypeClick"}}},
    {&F::N1,                      u"N1",                        u"TMenuItem",    u"pmTransition", {}, {}, u"-"},
    {&F::ApplyDurationtoAllClips1, u"ApplyDurationtoAllClips1", u"TMenuItem",    u"pmTransition", {}, {}, u"Apply duration to all clips",
     {}, {{u"OnClick", u"ApplyDurationtoAllClips1Click"}}},
    {&F::miApplyAllDirection,     u"miApplyAllDirection",       u"TMenuItem",    u"pmTransition", {}, {}, u"Apply rotation to all clips",
     {}, {{u"OnClick", u"miApplyAllDirectionClick"}}},
    {&F::miApplyAllDivision,      u"miApplyAllDivision",        u"TMenuItem",    u"pmTransition", {}, {}, u"Apply division to all clips",
     {}, {{u"OnClick", u"miApplyAllDivisionClick"}}},
};

// The names here are matched by text with the event entries in kRows, so a renamed handler must
// change in both tables.
const TFormHandler kHandlers[] = {
    {u"FormShow",                       Handler(&F::FormShow)},
    {u"FormDestroy",                    Handler(&F::FormDestroy)},
    {u"FsTransEffectDblClick",          Handler(&F::FsTransEffectDblClick)},
    {u"ApplyClick",                     Handler(&F::ApplyClick)},
    {u"BtnRandomizeClick",              Handler(&F::BtnRandomizeClick)},
    {u"btnBatchClick",                  Handler(&F::btnBatchClick)},
    {u"btnOKClick",                     Handler(&F::btnOKClick)},
    {u"miRandomizeTransitionClick",     Handler(&F::miRandomizeTransitionClick)},
    {u"miApplyAllTransTypeClick",       Handler(&F::miApplyAllTransTypeClick)},
    {u"ApplyDurationtoAllClips1Click",  Handler(&F::ApplyDurationtoAllClips1Click)},
    {u"miApplyAllDirectionClick",       Handler(&F::miApplyAllDirectionClick)},
    {u"miApplyAllDivisionClick",        Handler(&F::miApplyAllDivisionClick)},
};

// Pairs a language string with the name of the component that shows it; FormCreate looks the
// component up by that name.
struct TextPlace {
    int id;
    const char16_t* component;
};
constexpr TextPlace kCaptions[] = {
    {kTextTransitionTitle, u"RzLabel2007"},       {kTextTransitionPreview, u"pnlPreview1"},
    {kTextTransitionDuration, u"RzLabel2"},       {kTextTransitionSeconds, u"RzLabel4"},
    {kTextTransitionRotation, u"RzLabel1"},       {kTextTransitionDivision, u"RzLabel3"},
    {kTextTransitionApply, u"Apply"},             {kTextTransitionRandomize, u"BtnRandomize"},
    {kTextTransitionOk, u"btnOK"},                {kTextTransitionApplyAll, u"btnBatch"},
    {kTextTransitionRandomizeAll, u"miRandomizeTransition"},
    {kTextTransitionApplyToAll, u"miApplyAllTransType"},
    {kTextTransitionDurationToAll, u"ApplyDurationtoAllClips1"},
    {kTextTransitionRotationToAll, u"miApplyAllDirection"},
    {kTextTransitionDivisionToAll, u"miApplyAllDivision"},
};
// clang-format on

int NumberIn(const String& text)
{
    // Parsing throws on empty, non-numeric or out-of-range text, and the result is then 0. Digits
    // followed by other text still give the leading number.
    try {
        return std::stoi(ToUtf8(text));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

TfrmTransitionEdit::TfrmTransitionEdit(TComponent* AOwner) : TFrmCommParent(AOwner)
{
    LoadComponents(this, [&] {
        BuildForm(*this, ComponentClasses(), kRows, kHandlers);
        // The combo boxes are placed on pnlSetting, so the form rows must have been built first.
        makeComboBoxes();
    });
    // Neither event is one a form row can bind.
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    // Capturing this is enough, since the list is a component of this form.
    FsTransEffect->OnSelectItem = [this](TObject* Sender, TFSListItem* Item, bool Selected) {
        FsTransEffectSelectItem(Sender, Item, Selected);
    };
}

TfrmTransitionEdit::~TfrmTransitionEdit() = default;

// Fills both boxes and selects their first text before attaching the change handlers, so the
// initial selection cannot start a preview.
void TfrmTransitionEdit::makeComboBoxes()
{
    // The combo box is no class a form row can name: both are made here, beside their labels.
    const auto make = [this](const char16_t* name, int top, std::initializer_list<const char16_t*> texts) {
        auto* box = new TRzComboBox(this);
        box->SetName(name);
        box->SetParent(pnlSetting);
        box->SetBounds(300, top, 80, 21);
        box->SetStyle(csDropDownList);
        for (const char16_t* text : texts)
            box->Items()->Add(text);
        box->SetItemIndex(0);
        return box;
    };
    // The item index is itself the stored rotation in quarter turns: 180 sits at index 2 and is
    // stored as 2. The order of these texts must therefore not change.
    cmbDirection = make(u"cmbDirection", 42, {u"0", u"90", u"180", u"270"});
    // Here the text, not the index, is the stored value: index 2 means a tile of 4. Division and
    // LoadItem convert through the text.
    cmbDivision = make(u"cmbDivision", 74, {u"1", u"2", u"4"});
    setComboHandlers(true);
}

// Attaches or removes the change handler of both boxes together. LoadItem removes it while it sets
// values, so that loading a clip does not count as the user changing a box.
void TfrmTransitionEdit::setComboHandlers(bool attached)
{
    // A default-constructed handler is empty, and assigning it detaches the event.
    TNotifyEvent handler;
    if (attached)
        handler = [this](TObject* Sender) { cmbDirectionChange(Sender); };
    cmbDirection->OnChange = handler;
    cmbDivision->OnChange = handler;
}

// Replaces the captions built from kRows with those of the language file, then applies the skin
// before the base class runs its own creation step.
void TfrmTransitionEdit::FormCreate(TObject* Sender)
{
    for (const TextPlace& caption : kCaptions) {
        const String text = GetHintStringW(caption.id);
        // Menu items are not controls, so the two kinds need separate casts. A name that finds no
        // component fails both casts and is passed over.
        if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(caption.component)))
            item->SetCaption(text);
        else if (auto* control = dynamic_cast<TControl*>(FindComponent(caption.component)))
            control->SetCaption(text);
    }
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
}

// Scrolls the selected thumbnail into view, as LoadItem may have selected one outside the visible
// part, and gives the list the keyboard if it can take it.
void TfrmTransitionEdit::FormShow(TObject*)
{
    if (TFSListItem* item = FsTransEffect->Selected())
        item->MakeVisible(false);
    if (FsTransEffect->CanFocus())
        FsTransEffect->SetFocus();
}

void TfrmTransitionEdit::FormDeactivate(TObject*)
{
    leave();
}

void TfrmTransitionEdit::FormDestroy(TObject*)
{
    // The borrowed play-end handler captures this form, so it must not stay with the engine after
    // the form is destroyed.
    restorePlayEnd();
    postPlayBarMessages();
}

// Makes the given clip the target of the apply commands and shows its transition. A null album or
// an index outside 0 to MediaCount() - 1 leaves FMedia null. In that case, and for a clip whose
// transition identifier is 0, the controls keep their earlier values.
void TfrmTransitionEdit::LoadItem(TSlide* album, int index)
{
    FAlbum = album;
    FIndex = index;
    FMedia = album && index >= 0 && index < album->MediaCount() ? album->Medias(index) : nullptr;
    if (!FMedia || FMedia->Transition()->ID() == 0)
        return;
    TTransition* transition = FMedia->Transition();
    setComboHandlers(false);
    // The integer division drops fractions of a second: 25,000,000 units show as 2.
    seDuration->SetValue(double(transition->Time() / kUnitsPerSecond));
    cmbDirection->SetItemIndex(transition->Rotation());
    // The tile value is looked up as text: 4 is found at index 2. A value not offered, such as 3,
    // gives -1 and falls back to the first item.
    const int division = cmbDivision->Items()->IndexOf(IntToStr(transition->Tile()));
    cmbDivision->SetItemIndex(division < 0 ? 0 : division);
    // An identifier the catalogue does not hold selects nothing.
    FsTransEffect->SetItemIndex(-1);
    // Identifier 5 is list entry 4.
    FsTransEffect->SetItemIndex(transition->ID() - 1);
    setComboHandlers(true);
}

// The selected list index, negative when nothing is selected; callers add 1 to get the transition
// identifier.
int TfrmTransitionEdit::Entry()
{
    return FsTransEffect->ItemIndex();
}

int TfrmTransitionEdit::Division()
{
    return NumberIn(cmbDivision->Text());
}

// Converts the seconds shown into model units: 2 seconds become 20,000,000.
INT64 TfrmTransitionEdit::durationTime()
{
    return INT64(seDuration->IntValue()) * kUnitsPerSecond;
}

// Without an album the count is 0, so the loops over all clips do not run and never touch a null
// FAlbum.
int TfrmTransitionEdit::itemCount() const
{
    return FAlbum ? FAlbum->MediaCount() : 0;
}

void TfrmTransitionEdit::markChanged()
{
    if (m_host.MarkChanged)
        m_host.MarkChanged();
}

// Used by the commands for all clips: with no clips nothing was changed, so the host is not told.
void TfrmTransitionEdit::markAllChanged()
{
    // Without this, closing would ask nothing and the changes to every clip would be lost.
    if (itemCount() > 0)
        markChanged();
}

// Writes identifier, duration, division and rotation from the controls into the clip's transition.
// With no list selection it returns early, leaving the clip untouched and the project unmarked.
void TfrmTransitionEdit::ApplyToItem(TMedia* item)
{
    const int entry = Entry();
    if (entry < 0)
        return;
    if (item) {
        TTransition* transition = item->Transition();
        transition->SetID(entry + 1);
        transition->SetTime(durationTime());
        transition->SetTile(Division());
        transition->SetRotation(cmbDirection->ItemIndex());
    } else {
        WriteLog(3, "FMedia is null");
    }
    markChanged();
}

// Plays transition id in the preview panel with the division and rotation now chosen, and returns
// whether the engine started it. The model is not touched, so looking at transitions changes no
// clip.
bool TfrmTransitionEdit::PreviewTransition(int id)
{
    SetPlayWindowTo(pnlPreview->Handle());
    // The handler is saved on the first preview only. A second preview started while one is
    // running would otherwise save this form's own handler, and the original would be lost.
    if (EventInstance && !m_previewing) {
        FSavedPlayEnd = EventInstance->OnPlayEnd;
        m_previewing = true;
        EventInstance->OnPlayEnd = [this](uint32_t) { restorePlayEnd(); };
    }
    // Zero initialisation gives the fields not set below a defined value.
    TransitionRec record{};
    record.m_ID = id;
    record.m_Tile = Division();
    record.m_Rotation = cmbDirection->ItemIndex();
    const int result = PlayTransition(&record);
    // A preview that did not start has no end to wait for, so the handler is given back at once.
    if (result == 0)
        restorePlayEnd();
    return result != 0;
}

void TfrmTransitionEdit::restorePlayEnd()
{
    // The flag makes repeated calls harmless: play end, a failed start, leaving and destruction
    // can each get here, and the first one does the work.
    if (!m_previewing)
        return;
    m_previewing = false;
    // The handler running now may be the one replaced here: nothing of it is used after this assignment.
    if (EventInstance)
        EventInstance->OnPlayEnd = FSavedPlayEnd;
}

// Tells the host which transition and thumbnail to show at a clip. The thumbnail path is empty
// when the file does not exist, so the host gets the identifier even then.
void TfrmTransitionEdit::UpdateClipMark(int index, int id)
{
    if (m_host.UpdateVideoTransition)
        m_host.UpdateVideoTransition(index, id, ExistingTransitionThumbnail(id));
}

void TfrmTransitionEdit::FsTransEffectSelectItem(TObject*, TFSListItem* Item, bool Selected)
{
    // The event also reports items losing their selection; those are ignored so that moving from
    // one thumbnail to another previews just the new one.
    if (Item && Selected)
        PreviewTransition(Item->Index() + 1);
}

void TfrmTransitionEdit::FsTransEffectDblClick(TObject* Sender)
{
    btnOKClick(Sender);
}

// Serves both combo boxes: the preview reads rotation and division from the controls, so it need
// not know which box changed.
void TfrmTransitionEdit::cmbDirectionChange(TObject*)
{
    const int entry = Entry();
    if (entry >= 0)
        PreviewTransition(entry + 1);
}

// Updates the model first, then the clip's mark and duration in the host. Apply uses it and stays
// open; OK uses it and then leaves.
void TfrmTransitionEdit::applyToClip()
{
    const int entry = Entry();
    ApplyToItem(FMedia);
    UpdateClipMark(FIndex, entry + 1);
    if (m_host.SetVideoTransitionDuration)
        m_host.SetVideoTransitionDuration(FIndex, durationTime());
}

void TfrmTransitionEdit::ApplyClick(TObject*)
{
    applyToClip();
}

void TfrmTransitionEdit::btnOKClick(TObject*)
{
    // With nothing selected OK has no effect, and the dialog stays open.
    if (Entry() < 0)
        return;
    applyToClip();
    leave();
}

// Ends the dialog's use from OK and from deactivation. It may run twice for one closing; the
// second pass finds m_previewing false and skips stopping playback.
void TfrmTransitionEdit::leave()
{
    // A preview left playing would go on drawing for a window no one sees.
    if (m_previewing) {
        DirectShowStop();
        restorePlayEnd();
    }
    Hide();
    // The messages are posted, not sent, so the main window handles them after this handler has
    // returned, in the order posted.
    postPlayBarMessages();
}

void TfrmTransitionEdit::postPlayBarMessages()
{
    if (!m_host.MainWindow)
        return;
    PostMessageW(m_host.MainWindow, kPlayBarAllowedMessage, 0, 0);
    PostMessageW(m_host.MainWindow, kPlayBarShowMessage, 0, 0);
}

// Puts the random values into the controls first, because ApplyToItem reads them from there. The
// duration is not drawn: the clip gets the one in the spin edit.
void TfrmTransitionEdit::BtnRandomizeClick(TObject*)
{
    // The draw of 0 to 3 fits the four rotation items, so it serves directly as the index.
    cmbDirection->SetItemIndex(RandomRotation());
    // The draw is a tile value, not an index, and goes through its text; 1, 2 and 4 are all in the
    // box.
    const int division = cmbDivision->Items()->IndexOf(IntToStr(RandomTile()));
    cmbDivision->SetItemIndex(division);
    FsTransEffect->SetItemIndex(RandomTransition() - 1);
    ApplyToItem(FMedia);
    if (FMedia && m_host.RefreshClip)
        m_host.RefreshClip(FIndex, FMedia);
}

void TfrmTransitionEdit::btnBatchClick(TObject*)
{
    // The button's position is relative to pnlSetting, so that panel converts it to screen
    // coordinates. Adding the height opens the menu at the button's lower left corner: from top
    // 120 and height 28 comes 148.
    const TPoint at = pnlSetting->ClientToScreen(Point(btnBatch->Left(), btnBatch->Top() + btnBatch->Height()));
    pmTransition->Popup(at.X, at.Y);
}

void TfrmTransitionEdit::miRandomizeTransitionClick(TObject*)
{
    for (int i = 0; i < itemCount(); ++i) {
        // Drawn inside the loop so that clips get separate choices. Only the identifier changes;
        // duration, division and rotation stay as they were.
        const int id = RandomTransition();
        FAlbum->Medias(i)->Transition()->SetID(id);
        UpdateClipMark(i, id);
    }
    markAllChanged();
}

// Gives the selected identifier to all clips and refreshes their marks, leaving their other
// transition values alone. It does nothing without a selection.
void TfrmTransitionEdit::miApplyAllTransTypeClick(TObject*)
{
    const int entry = Entry();
    if (entry < 0)
        return;
    for (int i = 0; i < itemCount(); ++i) {
        FAlbum->Medias(i)->Transition()->SetID(entry + 1);
        UpdateClipMark(i, entry + 1);
    }
    markAllChanged();
}

// Needs no selected transition, since the duration comes from the spin edit alone. The host is
// told for each clip, because it holds durations by clip index.
void TfrmTransitionEdit::ApplyDurationtoAllClips1Click(TObject*)
{
    const INT64 time = durationTime();
    for (int i = 0; i < itemCount(); ++i) {
        FAlbum->Medias(i)->Transition()->SetTime(time);
        if (m_host.SetVideoTransitionDuration)
            m_host.SetVideoTransitionDuration(i, time);
    }
    markAllChanged();
}

void TfrmTransitionEdit::miApplyAllDirectionClick(TObject*)
{
    const int rotation = cmbDirection->ItemIndex();
    // An index of -1 means no rotation is chosen and must not be stored as one.
    if (rotation < 0)
        return;
    for (int i = 0; i < itemCount(); ++i)
        FAlbum->Medias(i)->Transition()->SetRotation(rotation);
    markAllChanged();
}

void TfrmTransitionEdit::miApplyAllDivisionClick(TObject*)
{
    // Checked before Division is used, which would turn an empty text into a tile of 0 for all
    // clips.
    if (cmbDivision->ItemIndex() < 0)
        return;
    const int tile = Division();
    for (int i = 0; i < itemCount(); ++i)
        FAlbum->Medias(i)->Transition()->SetTile(tile);
    markAllChanged();
}
