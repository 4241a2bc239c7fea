/*
 * Keeps one parsed skin for the process and applies its entries to the components of a window.
 * ApplySkin finds the window's module, then for each entry looks up a rule by style and a
 * component by name, checks that the two fit, and runs the rule's apply function. Those functions
 * turn attributes into colours through ParseSkinColor and into picture files through skinFile,
 * which resolves names against SkinPath. LoadSkin has to succeed first, otherwise ApplySkin
 * returns without touching the window.
 */
#include <gui/components/UIChange.h>

#include <gui/components/PlayLine.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzRichEdit.h>
#include <gui/widgets/TRzTabSheet.h>

#include <platform/base/Diagnostics.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TComponent.h>
#include <platform/vcl/TControl.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPicture.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <functional>
#include <optional>
#include <string_view>

// The trailing delimiter is required, because JoinSkinPath simply appends the file name. Being a
// namespace-scope variable set at run time, it should not be read by the initializers of globals
// in other source files.
String SkinPath = IncludeTrailingPathDelimiter(ProgramResource(kResSkinFolder));

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialized.
std::optional<TXMLProductionType>& skinDocument()
{
    static std::optional<TXMLProductionType> document;
    return document;
}

// The file a picture attribute names, when there is one to load.
std::optional<String> skinFile(const String& file_name)
{
    String path = JoinSkinPath(file_name);
    // An empty attribute would join to the skin folder itself, so it counts as no picture.
    if (file_name.empty() || !FileExists(path))
        return std::nullopt;
    return path;
}

// A missing file leaves the bitmap as it was, but a file that exists and cannot be loaded raises
// to the caller.
void loadBitmap(TBitmap* bitmap, const String& file_name)
{
    if (const std::optional<String> path = skinFile(file_name))
        bitmap->LoadFromFile(*path);
}

// The trim bar makes its drawing copy of a picture when the picture is set, so the file is loaded aside and set.
void loadPlayLinePicture(TPlayLine& line, void (TPlayLine::*set)(TPicture*), const String& file_name)
{
    if (const std::optional<String> path = skinFile(file_name)) {
        TPicture picture;
        picture.LoadFromFile(*path);
        (line.*set)(&picture);
    }
}

// The steps run in order with no undo: if the font size is absent, the colour has already been set
// and the pictures are not touched.
void applyBmpButton(TRzBmpButton& button, const TXMLComponentType& entry)
{
    button.Font()->SetColor(ParseSkinColor(entry.FontColor()));
    button.Font()->SetSize(entry.FontSize());
    TRzButtonBitmaps* bitmaps = button.Bitmaps();
    loadBitmap(bitmaps->Up(), entry.BtnUp());
    loadBitmap(bitmaps->Hot(), entry.BtnHot());
    loadBitmap(bitmaps->Down(), entry.BtnDown());
    loadBitmap(bitmaps->Disabled(), entry.BtnDisable());
    // The home-page button's pictures are drawn on magenta rather than on the other buttons' olive.
    if (entry.Name() == u"btnHomePage")
        bitmaps->SetTransparentColor(static_cast<TColor>(0xFF00FF));
}

void applyImage(TImage& image, const TXMLComponentType& entry)
{
    // A picture the image cannot show leaves the image as its form made it; the window still comes up.
    try {
        if (const std::optional<String> path = skinFile(entry.BtnUp()))
            image.Picture()->LoadFromFile(*path);
    } catch (const std::exception&) {
    }
}

void applyPanel(TRzPanel& panel, const TXMLComponentType& entry)
{
    panel.SetFlatColor(ParseSkinColor(entry.FlatColor()));
    panel.SetColor(ParseSkinColor(entry.Bgcolor()));
}

// The two attributes that give a plain panel its flat colour and background serve here as the
// gradient's ends: flatColor starts it and bgcolor stops it.
void applyPanelGradient(TRzPanel& panel, const TXMLComponentType& entry)
{
    panel.SetGradientColorStart(ParseSkinColor(entry.FlatColor()));
    panel.SetGradientColorStop(ParseSkinColor(entry.Bgcolor()));
}

void applyPageControl(TRzPageControl& pages, const TXMLComponentType& entry)
{
    pages.SetBackgroundColor(ParseSkinColor(entry.Bgcolor()));
    pages.SetFlatColor(ParseSkinColor(entry.FlatColor()));
}

void applyTabSheet(TRzTabSheet& sheet, const TXMLComponentType& entry)
{
    sheet.SetColor(ParseSkinColor(entry.Bgcolor()));
}

void applyLabel(TRzLabel& label, const TXMLComponentType& entry)
{
    label.Font()->SetSize(entry.FontSize());
    label.Font()->SetColor(ParseSkinColor(entry.FontColor()));
}

void applyGroupBox(TRzGroupBox& group, const TXMLComponentType& entry)
{
    group.SetColor(ParseSkinColor(entry.Bgcolor()));
}

void applyRichEdit(TRzRichEdit& edit, const TXMLComponentType& entry)
{
    edit.SetColor(ParseSkinColor(entry.Bgcolor()));
}

void applyPlayLine(TPlayLine& line, const TXMLComponentType& entry)
{
    line.SetBGColor(ParseSkinColor(entry.Bgcolor()));
    loadPlayLinePicture(line, &TPlayLine::SetTickUp, entry.BtnUp());
    loadPlayLinePicture(line, &TPlayLine::SetTickHot, entry.BtnHot());
    loadPlayLinePicture(line, &TPlayLine::SetTickDown, entry.BtnDown());
    // The button attributes are reused for the trim bar's parts, so btnDisable supplies the track,
    // not a disabled state.
    loadPlayLinePicture(line, &TPlayLine::SetTrack, entry.BtnDisable());
    loadPlayLinePicture(line, &TPlayLine::SetSegmentStart, entry.Pic1());
    loadPlayLinePicture(line, &TPlayLine::SetSegmentEnd, entry.Pic2());
    loadPlayLinePicture(line, &TPlayLine::SetStartCut, entry.Pic3());
    loadPlayLinePicture(line, &TPlayLine::SetEndCut, entry.Pic4());
}

// The list is emptied first, and a skipped picture leaves no gap: without a btnHot file, the
// btnDown picture takes index 1 instead of 2.
void applyImageList(TCustomImageList& list, const TXMLComponentType& entry)
{
    list.Clear();
    for (const String& file_name : {entry.BtnUp(), entry.BtnHot(), entry.BtnDown(), entry.BtnDisable()}) {
        const std::optional<String> path = skinFile(file_name);
        if (!path)
            continue;
        TBitmap bitmap;
        // Loading sits outside the try, so an unreadable file stops the skin, unlike a picture the
        // list refuses.
        bitmap.LoadFromFile(*path);
        // A picture not of the list's size is left out; the others still go in.
        try {
            list.Add(&bitmap, nullptr);
        } catch (const std::exception&) {
        }
    }
}

// One row of the style table. Call apply only after fits has returned true for the same component,
// since apply does not check its cast.
struct SkinRule {
    std::u16string_view style;
    bool (*fits)(TComponent* component);
    void (*apply)(TComponent* component, const TXMLComponentType& entry);
};

// The apply function is a template argument, so the lambdas capture nothing and convert to the
// plain function pointers that a constexpr table can hold. The dynamic_cast also accepts classes
// derived from T.
template<class T, void (*Apply)(T&, const TXMLComponentType&)>
constexpr SkinRule rule(std::u16string_view style)
{
    return {style, [](TComponent* component) { return dynamic_cast<T*>(component) != nullptr; },
            [](TComponent* component, const TXMLComponentType& entry) { Apply(*dynamic_cast<T*>(component), entry); }};
}

// A "TRzPanelEx" is a panel drawn with a gradient: the style names the look, the class is the panel's.
constexpr SkinRule kRules[] = {
    rule<TRzBmpButton, applyBmpButton>(u"TRzBmpButton"),
    rule<TImage, applyImage>(u"TImage"),
    rule<TRzPanel, applyPanel>(u"TRzPanel"),
    rule<TRzPanel, applyPanelGradient>(u"TRzPanelEx"),
    rule<TRzPageControl, applyPageControl>(u"TRzPageControl"),
    rule<TRzTabSheet, applyTabSheet>(u"TRzTabSheet"),
    rule<TRzLabel, applyLabel>(u"TRzLabel"),
    rule<TRzGroupBox, applyGroupBox>(u"TRzGroupBox"),
    rule<TRzRichEdit, applyRichEdit>(u"TRzRichEdit"),
    rule<TPlayLine, applyPlayLine>(u"TPlayLine"),
    rule<TCustomImageList, applyImageList>(u"TImageList"),
};

// The style must match exactly, case included. The result points into the static table and so
// stays valid.
const SkinRule* ruleOf(const String& style)
{
    for (const SkinRule& rule : kRules) {
        if (rule.style == style)
            return &rule;
    }
    return nullptr;
}

} // namespace

void LoadSkin(const String& file_name)
{
    // The load finishes before the assignment begins, so an exception from it leaves the stored
    // skin untouched.
    skinDocument() = LoadProductionDocument(file_name);
}

// The pointer leads into the static holder, so after a later successful LoadSkin it shows the new
// skin, not the old one.
const TXMLProductionType* SkinDocument()
{
    const std::optional<TXMLProductionType>& document = skinDocument();
    return document ? &*document : nullptr;
}

String JoinSkinPath(const String& file_name)
{
    return SkinPath + file_name;
}

// For "255, 128, 0" the commas are at 3 and 8, the parts trim to 255, 128 and 0, and the result is
// 0xFF8000.
TColor ParseSkinColor(const String& text)
{
    const String trimmed = Trim(text);
    const size_t first = trimmed.find(u',');
    // A missing comma is carried along as npos; searching from npos + 1 would wrap to 0 and find
    // the first comma again.
    const size_t second = first == String::npos ? String::npos : trimmed.find(u',', first + 1);
    const size_t third = second == String::npos ? String::npos : trimmed.find(u',', second + 1);
    const auto part = [&](size_t comma_before, size_t comma_after) {
        // A part with no comma before it becomes an empty range at the end of the text, so the
        // conversion raises: "10,20" gives blue 10 and green 20, then fails on red.
        const size_t start = comma_before == String::npos ? trimmed.size() : comma_before + 1;
        const size_t end = comma_after == String::npos ? trimmed.size() : comma_after;
        // Out-of-range numbers wrap instead of failing: 256 becomes 0 and -1 becomes 255.
        return SkinStrToInt(Trim(trimmed.substr(start, end - start))) & 0xFF;
    };
    const int blue = SkinStrToInt(Trim(trimmed.substr(0, first))) & 0xFF;
    const int green = part(first, second);
    const int red = part(second, third);
    return static_cast<TColor>(blue << 16 | green << 8 | red);
}

bool SkinStyleFits(const String& style, TComponent* component)
{
    const SkinRule* rule = ruleOf(style);
    return rule && component && rule->fits(component);
}

void ApplySkin(TComponent* window)
{
    const TXMLProductionType* document = SkinDocument();
    if (!document || !window)
        return;
    std::optional<TXMLModuleType> module;
    // The loop stops at the first match, so a second module of the same name is never used.
    for (int index = 0; index < document->Count() && !module; ++index) {
        if (document->Module(index).Name() == window->Name())
            module = document->Module(index);
    }
    if (!module)
        return;

    // The error a window's maker receives names the entry that stopped the skin, not only the bad value.
    const auto within = [&](const String& place, const std::function<void()>& step) {
        try {
            step();
        } catch (Exception& error) {
            // The exception is caught by reference and rethrown with a bare throw, so callers
            // still receive its original type, with the longer message.
            error.Message = u"Skin of " + place + u": " + error.Message;
            throw;
        }
    };
    within(window->Name(), [&] {
        // The colour is parsed before the window's class is tested, so a malformed bgColor raises
        // even for a window that is not a control, and before any component is changed.
        const TColor color = ParseSkinColor(module->BgColor());
        if (auto* control = dynamic_cast<TControl*>(window))
            control->SetColor(color);
    });
    const int count = module->Count();
    for (int index = 0; index < count; ++index) {
        const TXMLComponentType entry = module->Component(index);
        const SkinRule* rule = ruleOf(entry.Style());
        // Unknown styles and names not found are passed over silently; only a component of the
        // wrong class is logged.
        if (!rule)
            continue;
        TComponent* component = window->FindComponent(entry.Name());
        if (!component)
            continue;
        // A skin written for another version of the window must not reach into a control of another kind.
        if (!rule->fits(component)) {
            Diagnose(DiagnosticLevel::Warning, "skin", "%s.%s is a %s, not the %s its skin entry names; skipped",
                     ToUtf8(window->Name()).c_str(), ToUtf8(entry.Name()).c_str(),
                     ToUtf8(component->ClassName()).c_str(), ToUtf8(entry.Style()).c_str());
            continue;
        }
        // The fit was checked just above, which the unchecked cast inside apply relies on. An
        // error here leaves the loop, so earlier components keep their new look.
        within(window->Name() + u"." + entry.Name(), [&] { rule->apply(component, entry); });
    }
}
