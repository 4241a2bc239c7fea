/*
 * Compares a built window with the loaded skin and returns the mismatches as text, one line each.
 * A first pass walks the skin module named after the window and checks that each entry finds a
 * component its style fits. A second pass walks the window's own components, whether or not the
 * skin names them, and asks for the pictures each needs given its class and current settings. Both
 * passes append to one string, so entry faults come before picture faults.
 */
#include "SkinCoverage.h"

#include <gui/components/PlayLine.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>

#include <platform/vcl/TComponent.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPicture.h>
#include <platform/win32/Text.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool empty(TGraphic* graphic)
{
    return !graphic || graphic->Empty();
}

// What `component` lacks of the pictures it draws ("its up picture"); nothing for a component that needs none.
std::vector<std::string> missingPictures(TComponent* component)
{
    std::vector<std::string> missing;
    const auto need = [&](TGraphic* graphic, const char* name) {
        if (empty(graphic))
            missing.push_back(std::string("its ") + name + " picture");
    };
    // The first class that matches decides. A button answers only for its up picture; the hot,
    // down and disabled ones may be absent without a fault.
    if (auto* button = dynamic_cast<TRzBmpButton*>(component)) {
        need(button->Bitmaps()->Up(), "up");
    } else if (auto* image = dynamic_cast<TImage*>(component)) {
        if (empty(image->Picture()->Graphic()))
            missing.push_back("its picture");
    } else if (auto* line = dynamic_cast<TPlayLine*>(component)) {
        need(line->TickUp()->Graphic(), "tick");
        need(line->Track()->Graphic(), "track");
        if (line->ShowSegment()) {
            need(line->SegmentStart()->Graphic(), "segment start");
            need(line->SegmentEnd()->Graphic(), "segment end");
        }
        if (line->ShowCut()) {
            need(line->StartCut()->Graphic(), "start cut");
            need(line->EndCut()->Graphic(), "end cut");
        }
    } else if (auto* list = dynamic_cast<TCustomImageList*>(component)) {
        // Worded to follow the caller's "without", as in "a TImageList without any picture".
        if (list->Count() == 0)
            missing.push_back("any picture");
    }
    return missing;
}

// The first module of that name wins; a later duplicate is not looked at.
std::optional<TXMLModuleType> moduleOf(const TXMLProductionType& document, const String& name)
{
    for (int index = 0; index < document.Count(); ++index) {
        if (document.Module(index).Name() == name)
            return document.Module(index);
    }
    return std::nullopt;
}

} // namespace

std::string SkinCoverage(TComponent* window)
{
    const std::string windowName = ToUtf8(window->Name());
    const TXMLProductionType* document = SkinDocument();
    // With no document there is nothing to compare, so the picture pass is skipped as well.
    if (!document)
        return windowName + ": no skin is loaded\n";
    std::string faults;
    const auto fault = [&](const String& component, const std::string& text) {
        faults += windowName + "." + ToUtf8(component) + ": " + text + "\n";
    };

    if (const std::optional<TXMLModuleType> module = moduleOf(*document, window->Name())) {
        for (int index = 0; index < module->Count(); ++index) {
            const TXMLComponentType entry = module->Component(index);
            const std::string style = ToUtf8(entry.Style());
            TComponent* component = window->FindComponent(entry.Name());
            // The null test comes first, so SkinStyleFits gets a real component, and an entry
            // yields one fault at most.
            if (!component)
                fault(entry.Name(), "no such component on the window (style " + style + ")");
            else if (!SkinStyleFits(entry.Style(), component))
                fault(entry.Name(),
                      "a " + ToUtf8(component->ClassName()) + ", which style " + style + " does not skin");
        }
    } else {
        faults += windowName + ": the skin has no module of this name\n";
    }

    // Runs even when the module is missing, in the order the window holds its components.
    for (int index = 0; index < window->ComponentCount(); ++index) {
        TComponent* component = window->Components(index);
        for (const std::string& picture : missingPictures(component))
            fault(component->Name(), "a " + ToUtf8(component->ClassName()) + " without " + picture);
    }
    return faults;
}
