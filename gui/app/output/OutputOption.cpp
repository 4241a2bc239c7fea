/*
 * Lets the user edit the video and sound settings of the open project in a modal window.
 * LoadSettings fills the lists from the global DeviceProfile and selects the rows that match the
 * project; btnOkClick turns the selected rows back into values through the same profile, so the
 * profile must not change in between. The two select handlers keep the size boxes in step with the
 * resolution list and hold H.264 to its size limit. The project is written on Ok alone, and output
 * types outside the device range get the bare page with no lists.
 */
#include <gui/app/output/OutputOption.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/CommParent.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/DeviceProfiles.h>
#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzBitBtn.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <gui/widgets/TRzTabSheet.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TStrings.h>
#include <resources/TextIds.h>

// Points to the window for as long as ShowOutputOption runs and is null otherwise.
TFrmOutputOption* FrmOutputOption = nullptr;

namespace {

// Compared with the text of the selected resolution row, so it must be spelled exactly as the
// profile spells that entry.
constexpr char16_t kCustomize[] = u"Customize...";
// The output kinds whose streams H.264 may fill only up to 320 pixels wide: MPEG4 and 3GP.
constexpr int kOutFormatMpeg4 = 5;
constexpr int kOutFormat3gp = 8;
constexpr int kH264MaxWidth = 320;
// Together with the width this is also the size both select handlers fall back to, so the
// profile's resolution list should hold it for a row to be selected.
constexpr int kH264MaxHeight = 240;

using F = TFrmOutputOption;

// clang-format off
const TFormRow kRows[] = {
//   member              name              class               parent         bounds                 layout  caption
    {{},                 u"FrmOutputOption", u"TForm",         u"",           {},                    {},     nullptr,
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 442}, {u"ClientHeight", 493}, {u"Color", TColor(11383983)},
      {u"Position", poMainFormCenter}}, {{u"OnCreate", u"FormCreate"}}},
    {&F::pgc,            u"pgc",           u"TRzPageControl",  u"",           {17, 34, 409, 409},    {},     nullptr,
     {}},
    {&F::TabSheet3,      u"TabSheet3",     u"TRzTabSheet",     u"pgc",        {},                    {},     u"Option",
     {}},
    {&F::RzGroupBox1,    u"RzGroupBox1",   u"TRzGroupBox",     u"TabSheet3",  {12, 10, 380, 210},    {},     u"Video",
     {}},
    {&F::RzLabel5,       u"RzLabel5",      u"TRzLabel",        u"RzGroupBox1", {16, 28},             {},     u"Encoder",
     {{u"Transparent", true}}},
    {&F::cmbVEncoder,    u"cmbVEncoder",   u"TRzComboBox",     u"RzGroupBox1", {120, 24, 240, 21},   {},     nullptr,
     {{u"Style", csDropDownList}}, {{u"OnSelect", u"cmbVEncoderSelect"}}},
    {&F::Label4,         u"Label4",        u"TLabel",          u"RzGroupBox1", {16, 58},             {},     u"Resolution",
     {}},
    {&F::lsbResolution,  u"lsbResolution", u"TRzComboBox",     u"RzGroupBox1", {120, 54, 240, 21},   {},     nullptr,
     {{u"Style", csDropDownList}}, {{u"OnSelect", u"lsbResolutionSelect"}}},
    {&F::lblWidth,       u"lblWidth",      u"TRzLabel",        u"RzGroupBox1", {16, 88},             {},     u"Video Width",
     {{u"Transparent", true}}},
    {&F::seMWidth,       u"seMWidth",      u"TRzSpinEdit",     u"RzGroupBox1", {120, 84, 80, 21},    {},     nullptr,
     {{u"IntegersOnly", true}, {u"Min", 120}, {u"Max", 1920}, {u"Value", 320}}},
    {&F::lblHeight,      u"lblHeight",     u"TRzLabel",        u"RzGroupBox1", {210, 88},            {},     u"Video Height",
     {{u"Transparent", true}}},
    {&F::seMHeight,      u"seMHeight",     u"TRzSpinEdit",     u"RzGroupBox1", {290, 84, 70, 21},    {},     nullptr,
     {{u"IntegersOnly", true}, {u"Min", 96}, {u"Max", 1088}, {u"Value", 240}}},
    {&F::Label5,         u"Label5",        u"TLabel",          u"RzGroupBox1", {16, 118},            {},     u"Frame rate",
     {}},
    {&F::cmbFramerate,   u"cmbFramerate",  u"TRzComboBox",     u"RzGroupBox1", {120, 114, 240, 21},  {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::Label8,         u"Label8",        u"TLabel",          u"RzGroupBox1", {16, 148},            {},     u"Quality",
     {}},
    {&F::cmbVQuality,    u"cmbVQuality",   u"TRzComboBox",     u"RzGroupBox1", {120, 144, 240, 21},  {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::Image3,         u"Image3",        u"TImage",          u"RzGroupBox1", {16, 180, 344, 2},    {},     nullptr,
     {}},
    {&F::RzGroupBox2,    u"RzGroupBox2",   u"TRzGroupBox",     u"TabSheet3",  {12, 230, 380, 140},   {},     u"Audio",
     {}},
    {&F::RzLabel6,       u"RzLabel6",      u"TRzLabel",        u"RzGroupBox2", {16, 28},             {},     u"Format",
     {{u"Transparent", true}}},
    {&F::cmbAEncoder,    u"cmbAEncoder",   u"TRzComboBox",     u"RzGroupBox2", {120, 24, 240, 21},   {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::Label9,         u"Label9",        u"TLabel",          u"RzGroupBox2", {16, 58},             {},     u"Fidelity",
     {}},
    {&F::cmbSamplerate,  u"cmbSamplerate", u"TRzComboBox",     u"RzGroupBox2", {120, 54, 240, 21},   {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::Label10,        u"Label10",       u"TLabel",          u"RzGroupBox2", {16, 88},             {},     u"Quality",
     {}},
    {&F::cmbAQuality,    u"cmbAQuality",   u"TRzComboBox",     u"RzGroupBox2", {120, 84, 240, 21},   {},     nullptr,
     {{u"Style", csDropDownList}}},
    {&F::Image1,         u"Image1",        u"TImage",          u"RzGroupBox2", {16, 118, 344, 2},    {},     nullptr,
     {}},
    {&F::btnOk,          u"btnOk",         u"TRzBmpButton",    u"",           {262, 452, 75, 28},    {},     u"Ok",
     {{u"ShowFocus", false}}, {{u"OnClick", u"btnOkClick"}}},
    {&F::btnCancel,      u"btnCancel",     u"TRzBmpButton",    u"",           {350, 452, 75, 28},    {},     u"Cancel",
     {{u"ShowFocus", false}}, {{u"OnClick", u"btnCancelClick"}}},
    {&F::btnTlClose,     u"btnTlClose",    u"TRzBmpButton",    u"",           {402, 5, 30, 20},      {},     u"x",
     {{u"ShowFocus", false}}, {{u"OnClick", u"btnTlCloseClick"}}},
    {&F::btnDefault,     u"btnDefault",    u"TRzBitBtn",       u"",           {-200, 452, 75, 28},   {},     u"Default",
     {{u"Visible", false}}, {{u"OnClick", u"btnDefaultClick"}}},
};

// Besides the control events this table serves the form's own OnCreate, through which FormCreate
// is reached.
const TFormHandler kHandlers[] = {
    {u"FormCreate",            Handler(&F::FormCreate)},
    {u"cmbVEncoderSelect",     Handler(&F::cmbVEncoderSelect)},
    {u"lsbResolutionSelect",   Handler(&F::lsbResolutionSelect)},
    {u"btnOkClick",            Handler(&F::btnOkClick)},
    {u"btnCancelClick",        Handler(&F::btnCancelClick)},
    {u"btnTlCloseClick",       Handler(&F::btnTlCloseClick)},
    {u"btnDefaultClick",       Handler(&F::btnDefaultClick)},
};
// clang-format on

bool isDeviceType(int outputType)
{
    // A plain range test: it relies on iPod being the lowest and iPhone the highest of the device
    // types, with nothing else numbered between them.
    return outputType >= kOutputTypeiPod && outputType <= kOutputTypeiPhone;
}

// Assign copies the lines, so the box keeps its entries without holding on to the profile's list.
void copyList(TRzComboBox* box, TStrings* items)
{
    box->Items()->Assign(items);
}

// The width of the resolution entry at `index`; 0 for "Customize..." and for no selection.
int entryWidth(int index)
{
    // The zero start value is what comes back when the row has no size of its own.
    TSizePair size{0, 0};
    DeviceProfile->GetResolution(index, size);
    return size.first;
}

} // namespace

TFrmOutputOption::TFrmOutputOption(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
}

TFrmOutputOption::~TFrmOutputOption() = default;

// Sets the captions from the language texts, with the English word as the fallback. It needs the
// controls to exist already, as it uses them without a check.
void TFrmOutputOption::FormCreate(TObject*)
{
    TabSheet3->SetCaption(LanguageCaption(kTextOptionsTitle, u"Option"));
    RzGroupBox1->SetCaption(LanguageCaption(kTextOptionsVideo, u"Video"));
    Label4->SetCaption(LanguageCaption(kTextOptionsResolution, u"Resolution"));
    Label5->SetCaption(LanguageCaption(kTextOptionsFrameRate, u"Frame rate"));
    Label8->SetCaption(LanguageCaption(kTextOptionsVideoQuality, u"Quality"));
    lblWidth->SetCaption(LanguageCaption(kTextOptionsVideoWidth, u"Video Width"));
    lblHeight->SetCaption(LanguageCaption(kTextOptionsVideoHeight, u"Video Height"));
    RzLabel5->SetCaption(LanguageCaption(kTextOptionsEncoder, u"Encoder"));
    RzGroupBox2->SetCaption(LanguageCaption(kTextOptionsAudio, u"Audio"));
    Label9->SetCaption(LanguageCaption(kTextOptionsFidelity, u"Fidelity"));
    Label10->SetCaption(LanguageCaption(kTextOptionsAudioQuality, u"Quality"));
    RzLabel6->SetCaption(LanguageCaption(kTextOptionsFormat, u"Format"));
    btnDefault->SetCaption(LanguageCaption(kTextOptionsDefault, u"Default"));
    btnOk->SetCaption(LanguageCaption(kTextOptionsOk, u"Ok"));
    btnCancel->SetCaption(LanguageCaption(kTextOptionsCancel, u"Cancel"));
    // The size boxes start locked; lsbResolutionSelect unlocks them when the row for a free size
    // is chosen.
    seMWidth->SetReadOnly(true);
    seMHeight->SetReadOnly(true);
}

// Prepares the window for one output type and must run before it is shown. The type is remembered
// because btnOkClick decides by it whether there is anything to store.
void TFrmOutputOption::LoadSettings(int outputType)
{
    FOutputType = outputType;
    TabSheet3->SetTabVisible(false);
    // The form keeps its one page active; a page without its tab is shown only as the active page.
    pgc->SetActivePage(TabSheet3);
    // Types below the device range get the first page without lists or selections.
    if (outputType >= 0 && outputType < kOutputTypeiPod) {
        pgc->SetActivePageIndex(0);
        return;
    }
    // Unknown types, or a missing project, stop here with the lists unfilled; btnOkClick makes the
    // same two checks before it stores.
    if (!isDeviceType(outputType) || !CurrentDisk)
        return;
    pgc->SetShowCardFrame(false);
    if (!DeviceProfile)
        DeviceProfile = CreateDeviceProfile(outputType);
    TMove& profile = *DeviceProfile;
    // The lists are filled before rows are selected further down, since a row number means nothing
    // until its entries are there.
    copyList(cmbFramerate, profile.GetFrameRates());
    copyList(cmbVQuality, profile.GetQualities());
    // Video and sound share one list of qualities, and each box keeps its own selection in it.
    copyList(cmbAQuality, profile.GetQualities());
    copyList(cmbSamplerate, profile.GetSampleRates());
    copyList(lsbResolution, profile.GetResolutions());
    copyList(cmbVEncoder, profile.GetVideoCodecs());
    copyList(cmbAEncoder, profile.GetAudioCodecs());

    const TMovieVideo video = CurrentDisk->Setting()->MovieVideo();
    const TMovieAudio audio = CurrentDisk->Setting()->MovieAudio();
    cmbFramerate->SetItemIndex(profile.FindFrameRate(video.FrameRateA));
    cmbVQuality->SetItemIndex(profile.FindQuality(video.Quality));
    cmbAQuality->SetItemIndex(profile.FindQuality(audio.Quality));
    cmbSamplerate->SetItemIndex(profile.FindSampleRate(audio.Fidelity));
    seMWidth->SetIntValue(video.Width);
    seMHeight->SetIntValue(video.Height);
    // The first entry of that size, else the last entry: "Customize..." where the profile has one.
    const int count = lsbResolution->Items()->Count();
    // With four entries and a match at row 1 the result is 1; without a match it stays 3, the last
    // row. An empty list gives -1, which is no selection.
    int resolution = count - 1;
    for (int i = 0; i < count; ++i) {
        // No real size is -1 by -1, so a row for which GetResolution sets nothing cannot pass for
        // a match.
        TSizePair size{-1, -1};
        profile.GetResolution(i, size);
        if (size == TSizePair(video.Width, video.Height)) {
            resolution = i;
            break;
        }
    }
    lsbResolution->SetItemIndex(resolution);
    cmbVEncoder->SetItemIndex(profile.FindVideoCodec(int64_t(video.FourCC)));
    cmbAEncoder->SetItemIndex(profile.FindAudioCodec(int64_t(audio.FourCC)));
}

// The size boxes are where btnOkClick reads the size from, so a change of the resolution row has
// to come through here to be stored.
void TFrmOutputOption::showSize(int width, int height)
{
    seMWidth->SetIntValue(width);
    seMHeight->SetIntValue(height);
}

// Row 0 of the encoder list is treated as H.264. Choosing it with 640 by 480 in the boxes brings
// the size down to 320 by 240, while a size within both limits is left as it is.
void TFrmOutputOption::cmbVEncoderSelect(TObject*)
{
    if (!DeviceProfile || cmbVEncoder->ItemIndex() != 0)
        return;
    if (seMWidth->IntValue() > kH264MaxWidth || seMHeight->IntValue() > kH264MaxHeight) {
        lsbResolution->SetItemIndex(DeviceProfile->FindResolution(kH264MaxWidth, kH264MaxHeight));
        showSize(kH264MaxWidth, kH264MaxHeight);
    }
}

void TFrmOutputOption::lsbResolutionSelect(TObject*)
{
    if (!DeviceProfile)
        return;
    // Without a project the format becomes -1, which matches neither limited format, so the size
    // check is skipped.
    const int outFormat = CurrentDisk ? CurrentDisk->Setting()->OutFormat() : -1;
    if ((outFormat == kOutFormatMpeg4 || outFormat == kOutFormat3gp) && cmbVEncoder->ItemIndex() == 0) {
        const int width = entryWidth(lsbResolution->ItemIndex());
        // A width below 1 means the free size or no selection, and both are refused here along
        // with wide rows: 480 fails, 320 passes.
        if (width < 1 || width > kH264MaxWidth) {
            ShowGenerateMsgbox(u"The video size is not compliant with H.264!", kMsgboxOk);
            lsbResolution->SetItemIndex(DeviceProfile->FindResolution(kH264MaxWidth, kH264MaxHeight));
            showSize(kH264MaxWidth, kH264MaxHeight);
        }
    }
    // Read again after the check, because a refused row has just been replaced by the fallback
    // row.
    const int chosen = lsbResolution->ItemIndex();
    // The index is tested first, since with nothing selected there is no row to fetch the text of.
    const bool custom = chosen >= 0 && lsbResolution->Items()->Strings(chosen) == kCustomize;
    seMWidth->SetReadOnly(!custom);
    seMHeight->SetReadOnly(!custom);
    // For a free size the boxes keep their present numbers as a starting point for the user to
    // edit.
    if (custom)
        return;
    // Starts from the numbers on show, so a row that yields no size leaves the boxes unchanged.
    TSizePair size{seMWidth->IntValue(), seMHeight->IntValue()};
    DeviceProfile->GetResolution(chosen, size);
    showSize(size.first, size.second);
}

// Stores the choices for a device type and closes with mrOk. For other types, or without a profile
// or project, it closes with the same result and stores nothing.
void TFrmOutputOption::btnOkClick(TObject*)
{
    if (isDeviceType(FOutputType) && DeviceProfile && CurrentDisk) {
        TMove& profile = *DeviceProfile;
        // The two objects are const and yet their members are assigned below: they stand for the
        // project's own fields, so the writes land in the project.
        const TMovieVideo video = CurrentDisk->Setting()->MovieVideo();
        const TMovieAudio audio = CurrentDisk->Setting()->MovieAudio();
        StoreChosen(video.FourCC, profile.GetVideoCodec(cmbVEncoder->ItemIndex()));
        // The size comes from the boxes and not from the resolution row, so a typed size and a
        // listed one are stored the same way.
        video.Width = seMWidth->IntValue();
        video.Height = seMHeight->IntValue();
        StoreChosen(video.FrameRateA, profile.GetFrameRate(cmbFramerate->ItemIndex()));
        // The rate and its scale belong together and are taken from the same row; changing one
        // without the other would give a different frame rate.
        StoreChosen(video.FrameRateB, profile.GetFrameRateScale(cmbFramerate->ItemIndex()));
        StoreChosen(video.Quality, profile.GetQuality(cmbVQuality->ItemIndex()));
        StoreChosen(audio.FourCC, profile.GetAudioCodec(cmbAEncoder->ItemIndex()));
        StoreChosen(audio.Fidelity, profile.GetSampleRate(cmbSamplerate->ItemIndex()));
        StoreChosen(audio.Quality, profile.GetQuality(cmbAQuality->ItemIndex()));
        // The rows stay as the players list them; the encoders here make the nearest codec instead.
        if (int64_t(video.FourCC) == FourCCValue("WMV3"))
            WriteLog(2, "Output options: there is no WMV3 encoder here, the movie's video is encoded as WMV2");
        // Looks at the stored value rather than the row, so a codec the project already had is
        // noticed too. The project keeps the code as chosen, and the log alone tells of the
        // substitute.
        if (int64_t(audio.FourCC) == FourCCValue("AMRN"))
            WriteLog(2, "Output options: there is no AMR encoder here, the movie's sound is encoded as AAC");
    }
    SetModalResult(mrOk);
}

// There is nothing to undo, because the controls do not touch the project before btnOkClick.
void TFrmOutputOption::btnCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

// Closes without mrOk, so ShowOutputOption reports this the same way as a cancel.
void TFrmOutputOption::btnTlCloseClick(TObject*)
{
    Close();
}

void TFrmOutputOption::btnDefaultClick(TObject*) {}

// Shows the window for one output type and returns 0 after Ok and -1 after any other way of
// closing it. It blocks until then.
int ShowOutputOption(int outputType)
{
    struct Shown {
        Shown() { FrmOutputOption = New<TFrmOutputOption>(nullptr); }
        ~Shown()
        {
            // The window was made without an owner, so it is freed here. As a destructor this also
            // runs when LoadSettings or ShowModal throws, and the global does not keep a dead
            // pointer.
            FrmOutputOption->Free();
            FrmOutputOption = nullptr;
        }
    } shown;
    FrmOutputOption->LoadSettings(outputType);
    return FrmOutputOption->ShowModal() == mrOk ? 0 : -1;
}
