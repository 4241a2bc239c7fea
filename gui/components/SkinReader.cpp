/*
 * Loads a skin file into a pugixml tree and reads it through small typed views.
 * LoadProductionDocument parses the file, checks the root and returns the top view; from there
 * Module and Component step down one level at a time. Each view pairs a node handle with a shared
 * pointer to the document, and passes that pointer on to the views it makes. Values are fetched
 * from the tree and converted at each call, so a bad number shows up when it is asked for, not at
 * load time.
 */
#include <gui/components/SkinReader.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <string>
#include <utility>

TXMLSkinNode::TXMLSkinNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node)
    : m_document(std::move(document)), m_node(node)
{
}

// pugixml answers a missing attribute with an empty handle whose value is "", so absent and empty
// attributes look the same to callers.
String TXMLSkinNode::text(const char* attribute) const
{
    return ToUtf16(m_node.attribute(attribute).value());
}

int TXMLSkinNode::integer(const char* attribute) const
{
    // An absent attribute reads empty, which raises the same conversion error as a malformed one.
    return SkinStrToInt(text(attribute));
}

int TXMLSkinNode::countChildren(const char* name) const
{
    int count = 0;
    for (pugi::xml_node element = m_node.child(name); element; element = element.next_sibling(name))
        ++count;
    return count;
}

// Walks the same-named siblings from the first, so the cost grows with the index. With three
// matches, index 2 returns the third, while 3 runs off the end and -1 skips the walk; both reach
// the throw.
pugi::xml_node TXMLSkinNode::child(const char* name, int index) const
{
    if (index >= 0) {
        int at = 0;
        for (pugi::xml_node element = m_node.child(name); element; element = element.next_sibling(name), ++at) {
            if (at == index)
                return element;
        }
    }
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

// clang-format off
String TXMLComponentType::Name() const { return text("Name"); }
String TXMLComponentType::Style() const { return text("style"); }
String TXMLComponentType::Caption() const { return text("caption"); }
int TXMLComponentType::Top() const { return integer("top"); }
int TXMLComponentType::Left() const { return integer("left"); }
int TXMLComponentType::Width() const { return integer("width"); }
int TXMLComponentType::Height() const { return integer("height"); }
int TXMLComponentType::FontSize() const { return integer("FontSize"); }
String TXMLComponentType::FontColor() const { return text("FontColor"); }
// The spelling matters: components use "bgcolor" but modules "bgColor", and the wrong case would
// read as empty.
String TXMLComponentType::Bgcolor() const { return text("bgcolor"); }
String TXMLComponentType::FlatColor() const { return text("flatColor"); }
String TXMLComponentType::BtnUp() const { return text("btnUp"); }
String TXMLComponentType::BtnHot() const { return text("btnHot"); }
String TXMLComponentType::BtnDown() const { return text("btnDown"); }
String TXMLComponentType::BtnDisable() const { return text("btnDisable"); }
String TXMLComponentType::Pic1() const { return text("pic1"); }
String TXMLComponentType::Pic2() const { return text("pic2"); }
String TXMLComponentType::Pic3() const { return text("pic3"); }
String TXMLComponentType::Pic4() const { return text("pic4"); }
// clang-format on

String TXMLModuleType::Name() const
{
    return text("Name");
}

String TXMLModuleType::BgColor() const
{
    return text("bgColor");
}

int TXMLModuleType::Count() const
{
    return countChildren("component");
}

// The document pointer goes along with the node, so the component stays usable after this module
// view is gone.
TXMLComponentType TXMLModuleType::Component(int index) const
{
    return TXMLComponentType(m_document, child("component", index));
}

String TXMLProductionType::Name() const
{
    return text("Name");
}

int TXMLProductionType::Count() const
{
    return countChildren("module");
}

TXMLModuleType TXMLProductionType::Module(int index) const
{
    return TXMLModuleType(m_document, child("module", index));
}

// The three characters are refused wherever they stand in the text; empty text, stray characters
// and range are left to StrToInt.
int SkinStrToInt(const String& text)
{
    // The framework's conversion also reads "$1F" and "0x1F"; the skin's numbers are decimal only.
    if (text.find_first_of(u"$xX") != String::npos)
        throw EConvertError(u"'" + text + u"' is not a valid integer value");
    return StrToInt(text);
}

TXMLProductionType LoadProductionDocument(const String& file_name)
{
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_file(path::ToNative(file_name).c_str());
    if (!parsed) {
        String reason = ToUtf16(parsed.description());
        // A file that could not be opened or read has no position to report, so the offset is
        // added only for other failures.
        if (parsed.status != pugi::status_file_not_found && parsed.status != pugi::status_io_error)
            reason += u" at offset " + IntToStr(parsed.offset);
        throw EDOMParseError(std::move(reason), file_name);
    }
    const pugi::xml_node root = document->document_element();
    // Building a std::string makes this a comparison of text rather than of pointers. It respects
    // case, so "Production" is refused.
    if (std::string(root.name()) != "production")
        throw EIntfCastError(u"Interface not supported: the root element of '" + file_name + u"' is <" +
                             ToUtf16(root.name()) + u">, not <production>");
    // The root handle points into the tree on the heap; moving the shared pointer hands over
    // ownership without moving that tree.
    return TXMLProductionType(std::move(document), root);
}
