/*
 * Builds the skin's XML text in one pass over a skin description. SkinXmlText walks the modules
 * and their entries in stored order, and writeEntry picks the attributes of each element from the
 * entry's style alone. Picture names are not looked up anywhere: they are a stem plus a suffix, so
 * the suffix tables and the attribute tables must keep the same order. Text values pass through
 * one helper that hands them to pugixml as UTF-8.
 */
#include "SkinXml.h"

#include <pugixml.hpp>

#include <sstream>

namespace skin {

namespace {

// The position is the state number, shared with kPictureAttributes. Reordering one table alone
// would put a picture under another state's attribute.
constexpr const char* kFaceSuffixes[] = {"_Up.bmp", "_Hot.bmp", "_Down.bmp", "_Dis.bmp"};
constexpr const char* kTrimSuffixes[] = {"_Tick.bmp",  "_TickHot.bmp", "_TickDown.bmp", "_Track.bmp",
                                         "_Start.bmp", "_End.bmp",     "_StartCut.bmp", "_EndCut.bmp"};
constexpr const char* kPictureAttributes[] = {"btnUp", "btnHot", "btnDown", "btnDisable"};
// A trim bar reuses the button names for other parts: part 3, "_Track.bmp", goes out as
// "btnDisable".
constexpr const char* kTrimAttributes[] = {"btnUp", "btnHot", "btnDown", "btnDisable", "pic1", "pic2", "pic3", "pic4"};

void set(pugi::xml_node node, const char* attribute, const QString& value)
{
    // append_attribute does not look for an existing name, so setting one twice would write it
    // twice. The style cases in writeEntry therefore must not overlap on an attribute.
    node.append_attribute(attribute).set_value(value.toUtf8().constData());
}

void setColour(pugi::xml_node node, const char* attribute, const QColor& colour)
{
    set(node, attribute, SkinColourText(colour));
}

void setFont(pugi::xml_node node, const SkinFont& font)
{
    set(node, "FontSize", QString::number(font.size));
    setColour(node, "FontColor", font.colour);
}

void writeEntry(pugi::xml_node node, const SkinDescription& description, const SkinEntry& entry)
{
    set(node, "Name", entry.name);
    set(node, "style", entry.style);
    const QString& style = entry.style;
    if (style == "TRzBmpButton" || style == "TRzLabel")
        setFont(node, description.font(entry));
    if (style == "TRzPanel" || style == "TRzPanelEx" || style == "TRzPageControl" || style == "TRzTabSheet" ||
        style == "TRzGroupBox" || style == "TRzRichEdit" || style == "TPlayLine")
        setColour(node, "bgcolor", description.colour(entry, "bg"));
    if (style == "TRzPanel" || style == "TRzPanelEx" || style == "TRzPageControl")
        setColour(node, "flatColor", description.colour(entry, "flat"));
    if (style == "TImage")
        set(node, "btnUp", entry.key("picture"));
    // A button without a face stem names its four pictures one by one; with a stem, FacePath
    // derives them.
    if (style == "TRzBmpButton" && entry.key("face").isEmpty()) {
        const char* keys[] = {"up", "hot", "down", "disabled"};
        for (int state = 0; state < 4; ++state)
            set(node, kPictureAttributes[state], entry.key(keys[state]));
    } else if (style == "TRzBmpButton") {
        for (int state = 0; state < 4; ++state)
            set(node, kPictureAttributes[state], FacePath(entry.key("face"), state));
    }
    // The one tool button that shows the list reads its pictures as normal, down, hot, disabled: the pressed
    // face goes where the rule reads "btnHot" and the hover face where it reads "btnDown".
    if (style == "TImageList") {
        constexpr int kListOrder[] = {0, 2, 1, 3};
        for (int index = 0; index < 4; ++index)
            set(node, kPictureAttributes[index], FacePath(entry.key("face"), kListOrder[index]));
    }
    if (style == "TPlayLine")
        for (int part = 0; part < kTrimParts; ++part)
            set(node, kTrimAttributes[part], TrimPath(entry.key("trim"), part));
}

} // namespace

QString SkinColourText(const QColor& colour)
{
    // Blue comes first: QColor(255, 128, 0) gives "0,128,255".
    return QString("%1,%2,%3").arg(colour.blue()).arg(colour.green()).arg(colour.red());
}

QString FacePath(const QString& stem, int state)
{
    // The state indexes the table unchecked, so callers keep it within 0 to 3. Stem "Ok" with
    // state 2 gives "Ok_Down.bmp".
    return stem + kFaceSuffixes[state];
}

QString TrimPath(const QString& stem, int part)
{
    return stem + kTrimSuffixes[part];
}

QByteArray SkinXmlText(const SkinDescription& description)
{
    pugi::xml_document document;
    // pugixml adds a bare declaration of its own only when the document has none; this node is
    // there to state the encoding, which must agree with the one passed to save.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node production = document.append_child("production");
    production.append_attribute("Name").set_value("Tovari");
    for (const SkinModule& module : description.modules) {
        pugi::xml_node node = production.append_child("module");
        set(node, "Name", module.name);
        setColour(node, "bgColor", module.background);
        for (const SkinEntry& entry : module.entries)
            writeEntry(node.append_child("component"), description, entry);
    }
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(text.str());
}

} // namespace skin
