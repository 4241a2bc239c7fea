// The main window's captions, and those of the windows it owns (the transition window), in each of the program's
// languages: a label or button of a fixed size holds its whole caption in the font it draws it with, a check box
// its words beside its box, and a label that sizes itself to its caption stays inside its parent. A caption wider
// than its place is cut off on the screen.
#include "MainWindowFixture.h"

#include <gui/app/dialogs/About.h>
#include <gui/app/dialogs/Background.h>
#include <gui/app/dialogs/LoseDlg.h>
#include <gui/app/dialogs/SaveDlg.h>
#include <gui/app/output/Maker.h>
#include <gui/app/output/OutputOption.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzLabel.h>
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>

namespace {

// What the languages the settings' LanguageIndex 0, 1 and 2 select are named in the language file.
constexpr const char16_t* kLanguages[] = {u"English", u"Chinese", u"ChineseBIG"};
// The check box's box and the gap before its words.
constexpr int kCheckBoxMark = 16;

int CaptionWidth(TControl& control)
{
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ previous = SelectObject(dc, control.Font()->Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, control.Caption().c_str(), int(control.Caption().size()), &size);
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

// The controls the component owns, and those of the windows it owns, and so on.
void CollectControls(TComponent& owner, std::vector<TControl*>& controls)
{
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        TComponent* component = owner.Components(i);
        if (auto* control = dynamic_cast<TControl*>(component))
            controls.push_back(control);
        CollectControls(*component, controls);
    }
}

// Where the control's caption has to fit, from the control's left edge; nothing for a control whose caption is
// not of one line in a fixed place (a wrapping or shortening label, edits, panels).
std::optional<int> CaptionRoom(TControl& control)
{
    if (auto* label = dynamic_cast<TRzLabel*>(&control)) {
        if (label->WordWrap() || label->CondenseCaption() != ccNone)
            return std::nullopt;
        if (label->AutoSize())
            return label->Parent() ? std::optional<int>(label->Parent()->ClientWidth() - label->Left()) : std::nullopt;
        return label->Width();
    }
    if (dynamic_cast<TRzCheckBox*>(&control))
        return control.Width() - kCheckBoxMark;
    if (dynamic_cast<TRzBmpButton*>(&control))
        return control.Width();
    return std::nullopt;
}

// Every caption of the form and the forms it owns against its place; returns how many were measured.
size_t ExpectCaptionsFit(TComponent& form)
{
    std::vector<TControl*> controls;
    CollectControls(form, controls);
    size_t checked = 0;
    for (TControl* control : controls) {
        const std::optional<int> room = control->Caption().empty() ? std::nullopt : CaptionRoom(*control);
        if (!room)
            continue;
        ++checked;
        EXPECT_LE(CaptionWidth(*control), *room) << ToUtf8(form.Name()) << "." << ToUtf8(control->Name()) << ": \""
                                                 << ToUtf8(control->Caption()) << "\" is cut off";
    }
    return checked;
}

// A dialog the main window opens, shown with the language's texts as it shows them.
template<typename Form>
void ExpectDialogCaptionsFit()
{
    Form* form = New<Form>(nullptr);
    form->Show();
    testkit::Pump();
    EXPECT_GT(ExpectCaptionsFit(*form), 0u) << ToUtf8(form->Name()) << ": no captions found";
    form->Free();
}

class MainWindowCaptions : public MainWindowFixture {
protected:
    void loadLanguage(const char16_t* language)
    {
        SelectHintLanguage(language);
        ASSERT_NE(LoadHintFile(ToUtf16(program() + "/pictrelle.xml").c_str(), u"pictrelle"), 0);
    }
};

TEST_F(MainWindowCaptions, EveryCaptionFitsItsPlaceInEachLanguage)
{
    for (const char16_t* language : kLanguages) {
        SCOPED_TRACE(ToUtf8(language));
        loadLanguage(language);
        open();
        EXPECT_GT(ExpectCaptionsFit(*m_window), 10u) << "the windows' captions were not found";
        abandon();
        reset();
    }
}

TEST_F(MainWindowCaptions, TheDialogsCaptionsFitInEachLanguage)
{
    for (const char16_t* language : kLanguages) {
        SCOPED_TRACE(ToUtf8(language));
        loadLanguage(language);
        open();
        ExpectDialogCaptionsFit<TFrmSaveDlg>();
        ExpectDialogCaptionsFit<TFrmLoseDlg>();
        ExpectDialogCaptionsFit<TFrmAbout>();
        ExpectDialogCaptionsFit<TFrmBackground>();
        ExpectDialogCaptionsFit<TFrmMaker>();
        ExpectDialogCaptionsFit<TFrmOutputOption>();
        abandon();
        reset();
    }
}

} // namespace
