#include <gui/app/startup/StartUnt.h>

#include <gui/app/base/IniFile.h>
#include <gui/app/startup/Startup.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

namespace {

constexpr TColor kCream = 0xF0FBFF;
constexpr TColor kNoticeColor = 14078413;
constexpr TColor kVersionColor = 44799;
constexpr TColor kLinkColor = 13755103;

TRzLabel* MakeLabel(TFrmStartUp* form, const char16_t* name, int left, int top, int width, TColor color)
{
    auto* label = New<TRzLabel>(form);
    label->SetName(name);
    label->SetParent(form);
    label->SetBounds(left, top, width, 13);
    label->SetTransparent(true);
    label->Font()->SetColor(color);
    return label;
}

} // namespace

TFrmStartUp::TFrmStartUp(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [this] {
        SetName(u"FrmStartUp");
        // A form's caption is its name unless it sets one; the desktop lists the splash by it.
        SetCaption(u"FrmStartUp");
        SetBorderStyle(bsNone);
        SetPosition(poDesktopCenter);
        SetClientWidth(455);
        SetClientHeight(263);
        SetColor(kCream);
        Font()->SetName(u"Tahoma");
        Font()->SetSize(8);

        imgStart = New<TImage>(this);
        imgStart->SetName(u"imgStart");
        imgStart->SetParent(this);
        imgStart->SetAlign(alClient);

        lbl1 = MakeLabel(this, u"lbl1", 112, 227, 335, kNoticeColor);
        lbl1->Font()->SetStyle(TFontStyles{fsBold});
        lbl1->SetCaption(u"Copyright (C) Corvellan. All rights reserved.");
        lblVersion = MakeLabel(this, u"lblVersion", 323, 136, 111, kVersionColor);
        lblVersion->Font()->SetStyle(TFontStyles{fsBold});
        lblVersion->SetCaption(u"Version : ");
        RzLabel1 = MakeLabel(this, u"RzLabel1", 141, 200, 180, kLinkColor);
        RzLabel1->SetCaption(u"www.corvellan.com");

        OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    });
}

void TFrmStartUp::FormCreate(TObject*)
{
    std::u16string_view picture = kResAboutBitmapEn;
    if (LanguageLoaded) {
        lbl1->SetCaption(ToUtf16(GetHintString(kTextCopyrightNotice)));
        const LanguageChoice language = ChooseLanguage(IniSettings ? IniSettings->LanguageIndex : 0);
        picture = language.splashPicture;
        if (language.noticeLeft >= 0)
            lbl1->SetLeft(language.noticeLeft);
    }
    // A missing picture is reported as any failed step of a window is, and the splash shows without it.
    try {
        imgStart->Picture()->LoadFromFile(ProgramResource(picture));
    } catch (...) {
        Application->HandleException(this);
    }
}
