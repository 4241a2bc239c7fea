/*
 * Builds the About window from a table of controls and handlers, fills it when it shows and
 * reports to the main window when it closes. ShowAbout sets FMainWindow and FLanguageLoaded
 * between creating the form and showing it, because FormShow and FormClose read them. A click on
 * the picture and the loss of focus both lead through Close to FormClose, which has the form
 * freed. The pointer ShowAbout returns is therefore good only while the window is open.
 */
#include <gui/app/dialogs/About.h>

#include <gui/app/base/IniFile.h>
#include <gui/app/base/PlayBarMessages.h>
#include <gui/app/base/WriteLog.h>
#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzLabel.h>

#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

namespace {

// Used by the table and again by lblWebMouseLeave, so a link returns to the colour it started
// with.
constexpr TColor kLinkColor = 13755103;
constexpr TColor kNoticeColor = 14078413;
constexpr TColor kVersionColor = 44799;
// Shown as it stands when the language file gives no prefix; otherwise FormShow joins the prefix
// to kVersionNumber. A new version number has to go into both constants.
constexpr char16_t kVersion[] = u"Version : 5.0";
constexpr char16_t kVersionNumber[] = u"5.0";

using F = TFrmAbout;

// clang-format off
const TFormRow kRows[] = {
//   member          name            class           parent  bounds                  layout   caption
    {{},             u"FrmAbout",    u"TForm",       u"",    {},                     {},      u"About",
     {{u"BorderStyle", bsNone}, {u"Position", poMainFormCenter}, {u"ClientWidth", 455}, {u"ClientHeight", 263},
      {u"Font.Name", u"Tahoma"}, {u"Font.Size", 8}},
     {{u"OnShow", u"FormShow"}, {u"OnClose", u"FormClose"}}},
    {&F::img1,       u"img1",        u"TImage",      u"",    {},                     alClient, nullptr,
     {}, {{u"OnClick", u"img1Click"}}},
    {&F::lblWeb,     u"lblWeb",      u"TRzLabel",    u"",    {141, 196, 180, 13},    {},      u"",
     {{u"Transparent", true}, {u"Font.Color", kLinkColor}}, {{u"OnClick", u"lblWebClick"}}},
    {&F::lblSupport, u"lblSupport",  u"TRzLabel",    u"",    {141, 211, 180, 13},    {},      u"",
     {{u"Transparent", true}, {u"Font.Color", kLinkColor}},
     {{u"OnClick", u"lblSupportClick"}}},
    {&F::lblVersion, u"lblVersion",  u"TRzLabel",    u"",    {323, 136, 111, 13},    {},      kVersion,
     {{u"Transparent", true}, {u"Font.Color", kVersionColor}, {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::lbl1,       u"lbl1",        u"TRzLabel",    u"",    {112, 230, 335, 13},    {},      u"Copyright (C) Corvellan. All rights reserved.",
     {{u"Transparent", true}, {u"Font.Color", kNoticeColor}, {u"Font.Style", TFontStyles{fsBold}}}},
};

// The names tie the event entries of kRows to methods, so a handler renamed in one table must be
// renamed in the other.
const TFormHandler kHandlers[] = {
    {u"FormShow",        Handler(&F::FormShow)},
    {u"FormClose",       Handler(&F::FormClose)},
    {u"img1Click",       Handler(&F::img1Click)},
    {u"lblWebClick",     Handler(&F::lblWebClick)},
    {u"lblSupportClick", Handler(&F::lblSupportClick)},
};
// clang-format on

void OpenAddress(const String& address)
{
    // ShellExecuteW reports success with a value above 32; the handle it returns is only a number
    // to compare. A failure is logged as a warning and the window stays usable.
    if (size_t(ShellExecuteW(nullptr, u"open", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED)) <= 32)
        WriteLog(2, "About: nothing opened " + ToUtf8(address));
}

} // namespace

std::u16string AboutPicture(int LanguageIndex)
{
    switch (LanguageIndex) {
    case 1:
        return kResAboutPictureCh;
    case 2:
        return kResAboutPictureHk;
    default:
        return kResAboutPictureEn;
    }
}

TFrmAbout::TFrmAbout(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [this] {
        // Has to come first: it fills the member pointers named in kRows, and the loop below uses
        // two of them.
        BuildForm(*this, ComponentClasses(), kRows, kHandlers);
        // The class tables name only the events the other forms bind; the links' hover and the closing when
        // another window takes the focus are bound here.
        for (TRzLabel* link : {lblWeb, lblSupport}) {
            link->SetCursor(crHandPoint);
            // Both links share one pair of hover handlers, which find the link to recolour from
            // the sender.
            link->OnMouseEnter = [this](TObject* sender) { lblWebMouseEnter(sender); };
            link->OnMouseLeave = [this](TObject* sender) { lblWebMouseLeave(sender); };
        }
        OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
    });
}

void TFrmAbout::FormShow(TObject*)
{
    // IniSettings may be null, so it is tested before its addresses are used.
    if (!FLanguageLoaded || !IniSettings) {
        lblWeb->SetCaption(kMakerHomePage);
        lblSupport->SetCaption(kMakerSupportPage);
    } else {
        lblWeb->SetCaption(IniSettings->HomePage);
        lblSupport->SetCaption(IniSettings->SupportPage);
    }
    // Without a language file the bottom line and the version keep their captions from kRows.
    if (FLanguageLoaded) {
        lbl1->SetCaption(GetHintStringW(kTextCopyrightNotice));
        // The splash's words before the number, so both windows name the version in the user's language.
        const String prefix = GetHintStringW(kTextVersionPrefix);
        // A prefix of "Version" gives "Version 5.0"; an empty one leaves "Version : 5.0" from the
        // table.
        if (!prefix.empty())
            lblVersion->SetCaption(prefix + u" " + kVersionNumber);
    }
    // Without settings the index is 0, which selects the English picture and the left position of
    // 70.
    const int language = IniSettings ? IniSettings->LanguageIndex : 0;
    try {
        img1->Picture()->LoadFromFile(ProgramResource(AboutPicture(language)));
    } catch (const Exception& error) {
        // The window still shows its links and closes as it should.
        WriteLog(3, "About: " + ToUtf8(error.Message));
    }
    // Index 0 or below puts the line at 70, and 1 or 2 at 141. From 3 up neither branch runs, and
    // the 112 of kRows stays.
    if (language <= 0)
        lbl1->SetLeft(70);
    else if (language <= 2)
        lbl1->SetLeft(141);
}

void TFrmAbout::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
    // Posted, not sent: the main window handles the messages after this handler has returned,
    // ALLOW before SHOW. With no main window nothing is posted.
    if (FMainWindow) {
        PostMessageW(FMainWindow, WM_PLAYBAR_ALLOW, 0, 0);
        PostMessageW(FMainWindow, WM_PLAYBAR_SHOW, 0, 0);
    }
}

void TFrmAbout::FormDeactivate(TObject*)
{
    Close();
}

void TFrmAbout::img1Click(TObject*)
{
    Close();
}

void TFrmAbout::lblWebClick(TObject*)
{
    // The caption is the address, so what opens is exactly what FormShow put on the label.
    OpenAddress(lblWeb->Caption());
}

void TFrmAbout::lblSupportClick(TObject*)
{
    OpenAddress(lblSupport->Caption());
}

void TFrmAbout::lblWebMouseEnter(TObject* Sender)
{
    // A sender that is not a link gives null here and is ignored.
    if (auto* link = dynamic_cast<TRzLabel*>(Sender))
        link->Font()->SetColor(clActiveCaption);
}

void TFrmAbout::lblWebMouseLeave(TObject* Sender)
{
    if (auto* link = dynamic_cast<TRzLabel*>(Sender))
        link->Font()->SetColor(kLinkColor);
}

TFrmAbout* ShowAbout(HWND MainWindow, bool LanguageLoaded)
{
    // Application owns the window, so one still open when the program ends is freed with its
    // owner.
    auto* about = New<TFrmAbout>(Application);
    about->FMainWindow = MainWindow;
    about->FLanguageLoaded = LanguageLoaded;
    about->Show();
    return about;
}
