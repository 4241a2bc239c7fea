// The typed reader of the skin description: a "production" root holding one "module" per window, each holding
// one "component" per control.
//
// Each object is a view of one element of a parsed document and keeps that document alive, so a view stays
// valid after a newer skin replaces the one it came from. Attributes are looked up by their exact name (case
// included) each time they are asked for: an absent text attribute reads empty; an integer attribute that is
// absent, empty or no number raises EConvertError. Nothing is ever written back. Views are cheap to copy;
// they may be read from any thread, one document not being changed meanwhile.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <pugixml.hpp>

#include <memory>

// One element of a parsed description, keeping the document alive.
class TXMLSkinNode {
public:
    TXMLSkinNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node node);

protected:
    String text(const char* attribute) const;
    int integer(const char* attribute) const;
    int countChildren(const char* name) const;
    // EListError for an index out of range.
    pugi::xml_node child(const char* name, int index) const;

    std::shared_ptr<const pugi::xml_document> m_document;
    pugi::xml_node m_node;
};

class TXMLComponentType : public TXMLSkinNode {
public:
    using TXMLSkinNode::TXMLSkinNode;

    String Name() const;
    String Style() const;
    String Caption() const;
    int Top() const;
    int Left() const;
    int Width() const;
    int Height() const;
    int FontSize() const;
    String FontColor() const;
    String Bgcolor() const;
    String FlatColor() const;
    String BtnUp() const;
    String BtnHot() const;
    String BtnDown() const;
    String BtnDisable() const;
    String Pic1() const;
    String Pic2() const;
    String Pic3() const;
    String Pic4() const;
};

class TXMLModuleType : public TXMLSkinNode {
public:
    using TXMLSkinNode::TXMLSkinNode;

    String Name() const;
    String BgColor() const;
    // The "component" children only; other elements are not counted.
    int Count() const;
    // The index-th "component" child (0-based); EListError for an index out of range.
    TXMLComponentType Component(int index) const;
};

class TXMLProductionType : public TXMLSkinNode {
public:
    using TXMLSkinNode::TXMLSkinNode;

    String Name() const;
    // The "module" children only; other elements are not counted.
    int Count() const;
    // The index-th "module" child (0-based); EListError for an index out of range.
    TXMLModuleType Module(int index) const;
};

// The skin's integers: decimal text, blanks before it and a sign allowed, within 32 bits. EConvertError
// ("'<text>' is not a valid integer value") for anything else, the empty text and hexadecimal included.
int SkinStrToInt(const String& text);

// Parses the file (any encoding the parser detects: UTF-8, UTF-16 with or without a byte-order mark, Latin-1
// when declared) and binds its root element. EDOMParseError with the parser's reason and the file name for a
// missing, unreadable or malformed file; EIntfCastError when the root element is not "production".
TXMLProductionType LoadProductionDocument(const String& file_name);
