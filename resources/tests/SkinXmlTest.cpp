// Skin.xml as the generator writes it from a description: colours blue first, each component with exactly the
// attributes its rule reads, and the image list's pressed and hover pictures swapped for the button that
// shows them.
#include <tools/resgen/SkinXml.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>

namespace {

// Takes the keys by value and moves them on, so each braced list in the test becomes the entry's
// own map. All entries share the mark "test:1", which no check here reads.
skin::SkinEntry entry(const char* name, const char* style, std::map<QString, QString> keys)
{
    return {name, style, std::move(keys), "test:1"};
}

// Collects names into a set, so attribute order is ignored while a missing or an extra attribute
// both break equality. A name written twice would count once.
std::set<std::string> attributesOf(const pugi::xml_node node)
{
    std::set<std::string> names;
    for (const pugi::xml_attribute attribute : node.attributes())
        names.insert(attribute.name());
    return names;
}

} // namespace

TEST(SkinXml, WritesColoursBlueFirst)
{
    EXPECT_EQ(skin::SkinColourText(QColor(255, 0, 0)), "0,0,255");
    // Three different channels also pin green to the middle, which pure red cannot show.
    EXPECT_EQ(skin::SkinColourText(QColor(1, 2, 3)), "3,2,1");
}

TEST(SkinXml, WritesWhatEachRuleReadsAndSwapsTheImageListsMiddlePictures)
{
    skin::SkinDescription description;
    // Red and blue are each other's reversal: red is written 0,0,255 and blue 255,0,0, so a colour
    // left unreversed reads as the other one.
    description.colours = {{"red", QColor(255, 0, 0)}, {"blue", QColor(0, 0, 255)}};
    description.fonts = {{"small", {8, QColor(0, 0, 255)}}};
    // The entries cover both ways to name button pictures: btnA gives a face stem, btnStart four
    // files. Keys such as lbl's "behind" and img's "draw" must leave no attribute behind.
    description.modules.push_back(
        {"FrmTest",
         QColor(255, 0, 0),
         {entry("btnA", "TRzBmpButton",
                {{"font", "small"}, {"face", "F/A"}, {"size", "9x9"}, {"base", "red"}, {"behind", "red"}}),
          entry("btnStart", "TRzBmpButton",
                {{"font", "small"},
                 {"up", "En_Pic/Start.bmp"},
                 {"hot", "En_Pic/Start_Hot.bmp"},
                 {"down", "En_Pic/Start_Down.bmp"},
                 {"disabled", "En_Pic/Start.bmp"}}),
          entry("pnl", "TRzPanelEx", {{"flat", "red"}, {"bg", "blue"}}),
          entry("lbl", "TRzLabel", {{"font", "small"}, {"behind", "red"}}),
          entry("img", "TImage", {{"picture", "P/x.bmp"}, {"draw", "frame-top"}}),
          entry("bar", "TPlayLine", {{"bg", "blue"}, {"trim", "T/Bar"}, {"size", "100x36"}}),
          entry("imglst", "TImageList", {{"face", "F/List"}, {"size", "9x9"}, {"base", "red"}, {"behind", "red"}})},
         "test:1"});
    // The document owns the tree; the node handles below only point into it, so it has to outlive
    // them.
    pugi::xml_document document;
    const QByteArray text = skin::SkinXmlText(description);
    ASSERT_TRUE(document.load_buffer(text.constData(), static_cast<size_t>(text.size())));
    const pugi::xml_node module = document.child("production").child("module");
    EXPECT_STREQ(module.attribute("bgColor").value(), "0,0,255");

    // The attribute names are compared as a whole set, the values only where listed: lbl lists
    // none, so just its names are checked.
    struct Expected {
        const char* name;
        std::set<std::string> attributes;
        std::map<std::string, std::string> values;
    };
    // The rows stand in the order of the module's entries, because the loop pairs them with the
    // components by position.
    const Expected expected[] = {
        {"btnA",
         {"Name", "style", "FontSize", "FontColor", "btnUp", "btnHot", "btnDown", "btnDisable"},
         {{"FontSize", "8"}, {"FontColor", "255,0,0"}, {"btnUp", "F/A_Up.bmp"}, {"btnDisable", "F/A_Dis.bmp"}}},
        {"btnStart",
         {"Name", "style", "FontSize", "FontColor", "btnUp", "btnHot", "btnDown", "btnDisable"},
         {{"btnHot", "En_Pic/Start_Hot.bmp"}, {"btnDisable", "En_Pic/Start.bmp"}}},
        {"pnl", {"Name", "style", "bgcolor", "flatColor"}, {{"bgcolor", "255,0,0"}, {"flatColor", "0,0,255"}}},
        {"lbl", {"Name", "style", "FontSize", "FontColor"}, {}},
        {"img", {"Name", "style", "btnUp"}, {{"btnUp", "P/x.bmp"}}},
        {"bar",
         {"Name", "style", "bgcolor", "btnUp", "btnHot", "btnDown", "btnDisable", "pic1", "pic2", "pic3", "pic4"},
         {{"btnUp", "T/Bar_Tick.bmp"}, {"btnDisable", "T/Bar_Track.bmp"}, {"pic4", "T/Bar_EndCut.bmp"}}},
        {"imglst",
         {"Name", "style", "btnUp", "btnHot", "btnDown", "btnDisable"},
         {{"btnUp", "F/List_Up.bmp"},
          {"btnHot", "F/List_Down.bmp"},
          {"btnDown", "F/List_Hot.bmp"},
          {"btnDisable", "F/List_Dis.bmp"}}},
    };
    pugi::xml_node component = module.child("component");
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.name);
        // A null node here means fewer components than rows; stopping avoids a run of misleading
        // mismatches.
        ASSERT_TRUE(component);
        EXPECT_STREQ(component.attribute("Name").value(), want.name);
        EXPECT_EQ(attributesOf(component), want.attributes);
        for (const auto& [attribute, value] : want.values)
            EXPECT_EQ(component.attribute(attribute.c_str()).value(), value) << attribute;
        component = component.next_sibling("component");
    }
    // After the last row the handle must be null, otherwise a component too many was written.
    EXPECT_FALSE(component);
}
