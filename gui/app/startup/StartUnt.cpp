/*
 * Builds the splash window from tables and then fits it to the chosen language. The constructor
 * hands the component rows and the handler table to BuildForm, and the form's OnCreate entry leads
 * to FormCreate. That handler reads the shared LanguageLoaded flag and IniSettings, so both must
 * be settled before the form is made. It leaves the version line at its built caption.
 */
#include <gui/app/startup/StartUnt.h>

#include <gui/app/base/IniFile.h>
#include <gui/app/startup/Startup.h>
#include <gui/components/ComponentClasses.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

namespace {

// A TColor keeps red in its lowest byte, so 0xF0FBFF is red 255, green 251, blue 240.
constexpr TColor kCream = 0xF0FBFF;
constexpr TColor kNoticeColor = 14078413;
constexpr TColor kVersionColor = 44799;
constexpr TColor kLinkColor = 13755103;

using F = TFrmStartUp;

// clang-format off
const TFormRow kRows[] = {
//   member          name            class           parent  bounds                  layout   caption
    // A form's caption is its name unless it sets one; the desktop lists the splash by it.
    {{},             u"FrmStartUp",  u"TForm",       u"",    {},                     {},      u"FrmStartUp",
     {{u"BorderStyle", bsNone}, {u"Position", poDesktopCenter}, {u"ClientWidth", 455}, {u"ClientHeight", 263},
      {u"Color", kCream}, {u"Font.Name", u"Tahoma"}, {u"Font.Size", 8}},
     {{u"OnCreate", u"FormCreate"}}},
    {&F::imgStart,   u"imgStart",    u"TImage",      u"",    {},                     alClient},
    {&F::lbl1,       u"lbl1",        u"TRzLabel",    u"",    {112, 227, 335, 13},    {},      u"Copyright (C) Corvellan. All rights reserved.",
     {{u"Transparent", true}, {u"Font.Color", kNoticeColor}, {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::lblVersion, u"lblVersion",  u"TRzLabel",    u"",    {323, 136, 111, 13},    {},      u"Version : ",
     {{u"Transparent", true}, {u"Font.Color", kVersionColor}, {u"Font.Style", TFontStyles{fsBold}}}},
    {&F::RzLabel1,   u"RzLabel1",    u"TRzLabel",    u"",    {141, 200, 180, 13},    {},      u"www.corvellan.com",
     {{u"Transparent", true}, {u"Font.Color", kLinkColor}}},
};

// The text here must match the OnCreate value in the form's row, since the two tables are joined
// by that name.
const TFormHandler kHandlers[] = {
    {u"FormCreate", Handler(&F::FormCreate)},
};
// clang-format on

} // namespace

TFrmStartUp::TFrmStartUp(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [this] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
}

void TFrmStartUp::FormCreate(TObject*)
{
    // Stays in use when no language file was loaded; the notice then also keeps its built caption
    // and position.
    std::u16string_view picture = kResAboutBitmapEn;
    if (LanguageLoaded) {
        lbl1->SetCaption(ToUtf16(GetHintString(kTextCopyrightNotice)));
        // Without settings the index is 0, which puts the notice at 112, where the form already
        // has it; 1 or 2 moves it to 141.
        const LanguageChoice language = ChooseLanguage(IniSettings ? IniSettings->LanguageIndex : 0);
        picture = language.splashPicture;
        if (language.noticeLeft >= 0)
            lbl1->SetLeft(language.noticeLeft);
    }
    // A missing picture is reported as any failed step of a window is, and the splash shows without it.
    try {
        // Comes last, so a failed load leaves the caption and position set above in place.
        imgStart->Picture()->LoadFromFile(ProgramResource(picture));
    } catch (...) {
        Application->HandleException(this);
    }
}
