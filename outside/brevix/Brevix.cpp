// kx_tarnix over pugixml: parse the whole file, then walk the tree and dispatch to the rows.
#include <outside/brevix/Brevix.h>

#include <platform/base/Diagnostics.h>

#include <platform/win32/Text.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

// The pointer is borrowed: kx_tarnix copies the name when it starts, so the string must stay valid
// until then.
const WCHAR* g_xmlfile = nullptr;
const WCHAR* g_xmlscripts = nullptr;
// May be null. Rows with the text flag then still get their end handler, but no text is stored.
WCHAR* parser_body = nullptr;

namespace {

// Zero means go on. kx_raise sets it, Walker tests it after each handler, and kx_tarnix resets it.
// It is shared by the whole process, so two reads at once would stop each other.
int s_raisedCode = 0;
// Kept per thread, so a read on another thread leaves the pointer from GetXmlReadFailure alone.
thread_local std::string s_failure;

// Logs why the read of `file` ended and keeps the reason for GetXmlReadFailure. Returns 0, kx_tarnix's failure.
int failed(const std::u16string& file, std::string reason)
{
    s_failure = std::move(reason);
    Diagnose(DiagnosticLevel::Error, "brevix", "cannot read the XML file \"%s\": %s", ToUtf8(file).c_str(),
             s_failure.c_str());
    return 0;
}

// A name of a row in UTF-8, ready for matching: not tested, any name, or this name.
struct RowName {
    enum class Kind { Untested, Any, Exact } kind = Kind::Untested;
    std::string text;

    explicit RowName(const WCHAR* name)
    {
        if (!name)
            return;
        const std::u16string_view view(name);
        if (view == u"*") {
            kind = Kind::Any;
            return;
        }
        // Converting once here lets the walk compare bytes with pugixml's UTF-8 names, without a
        // conversion per element.
        kind = Kind::Exact;
        text = ToUtf8(view);
    }

    // Compares byte by byte and folds only A to Z, so "Root" matches "ROOT", while bytes of
    // non-ASCII letters must be equal.
    bool matches(const char* name) const
    {
        if (kind != Kind::Exact)
            return true;
        size_t i = 0;
        for (; i < text.size(); ++i) {
            unsigned char a = static_cast<unsigned char>(text[i]);
            unsigned char b = static_cast<unsigned char>(name[i]);
            // `name` is shorter than the row's text ("ab" against "a"); stopping here also avoids
            // reading past its terminator.
            if (b == 0)
                return false;
            if (a >= 'A' && a <= 'Z')
                a = static_cast<unsigned char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z')
                b = static_cast<unsigned char>(b - 'A' + 'a');
            if (a != b)
                return false;
        }
        // The row's text is used up, so `name` must end here too: "a" does not match "ab".
        return name[i] == 0;
    }
};

// Holds the converted names beside a pointer to the caller's row, so the caller's table must
// outlive the walk.
struct ElementRow {
    RowName grandparent, parent, name;
    const elemdesc* row;
};

struct AttributeRow {
    RowName grandparent, parent, element, attribute;
    const elemattr* row;
};

class Walker {
public:
    Walker(const elemdesc* elements, const elemattr* attributes)
    {
        // The table ends at the first row whose three names are all null, even if it has handlers;
        // a row for every element needs "*" in one of them. A null table gives no rows.
        for (const elemdesc* row = elements; row && (row->name || row->parent || row->grandparent); ++row)
            m_elements.push_back({RowName(row->grandparent), RowName(row->parent), RowName(row->name), row});
        // Only `attribute` and `element` are tested for the end, so a row that names just a parent
        // or grandparent ends the table.
        for (const elemattr* row = attributes; row && (row->attribute || row->element); ++row)
            m_attributes.push_back(
                {RowName(row->grandparent), RowName(row->parent), RowName(row->element), RowName(row->attribute), row});
    }

    // False when the read must end; m_failure then says why.
    bool walk(const pugi::xml_node& node, const char* parent, const char* grandparent, int depth)
    {
        // The root is at depth 1, so depth 64 is still handled and 65 ends the read before any
        // handler of that element runs. This also bounds the recursion.
        if (depth > kMaxXmlDepth) {
            m_failure = "elements nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
            return false;
        }
        const char* name = node.name();
        const elemdesc* row = findElement(grandparent, parent, name);
        if (row && row->start && !call(row->start))
            return refused(name);
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const elemattr* attribute_row = findAttribute(grandparent, parent, name, attribute.name());
            // A matching row without a handler swallows the attribute: later rows are not tried.
            if (!attribute_row || !attribute_row->handler)
                continue;
            const std::u16string value = ToUtf16(attribute.value());
            attribute_row->handler(value.c_str());
            if (s_raisedCode)
                return refused(name);
        }
        for (const pugi::xml_node& child : node.children()) {
            // One level down, this element's name becomes the parent and its parent the
            // grandparent. A failed child has already set m_failure, so it is passed up unchanged.
            if (child.type() == pugi::node_element && !walk(child, name, parent, depth + 1))
                return false;
        }
        if (!row || !row->end)
            return true;
        // Must come after the children: their end handlers use the same parser_body, and filling
        // it earlier would hand this element a child's text.
        if (row->text)
            fillBody(node);
        return call(row->end) || refused(name);
    }

    const std::string& failure() const { return m_failure; }

private:
    // Always returns false, so callers can return its result directly. The message names the
    // element even when an attribute's handler raised the code.
    bool refused(const char* name)
    {
        m_failure = std::string("element <") + name + "> refused with code " + std::to_string(s_raisedCode);
        return false;
    }

    const elemdesc* findElement(const char* grandparent, const char* parent, const char* name) const
    {
        // Table order decides, so a specific row must stand before a "*" row that also matches.
        for (const ElementRow& row : m_elements) {
            if (row.name.matches(name) && row.parent.matches(parent) && row.grandparent.matches(grandparent))
                return row.row;
        }
        return nullptr;
    }

    const elemattr* findAttribute(const char* grandparent, const char* parent, const char* element,
                                  const char* attribute) const
    {
        for (const AttributeRow& row : m_attributes) {
            if (row.attribute.matches(attribute) && row.element.matches(element) && row.parent.matches(parent) &&
                row.grandparent.matches(grandparent))
                return row.row;
        }
        return nullptr;
    }

    static bool call(XmlElementHandler handler)
    {
        handler();
        return s_raisedCode == 0;
    }

    // Joins only the direct text and CDATA children, so text split by a comment or a child element
    // becomes one string, and the children's own text stays out.
    static void fillBody(const pugi::xml_node& node)
    {
        if (!parser_body)
            return;
        std::string text;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                text += child.value();
        }
        const std::u16string wide = ToUtf16(text);
        // One unit is kept back for the terminating zero: of 16384 units, at most 16383 hold text.
        // copy() writes no terminator, so it is set separately.
        const size_t length = CodePointCut(wide, kParserBodyUnits - 1);
        wide.copy(parser_body, length);
        parser_body[length] = 0;
    }

    std::vector<ElementRow> m_elements;
    std::vector<AttributeRow> m_attributes;
    std::string m_failure;
};

} // namespace

// Only records the code; the handler runs on to its return. If it raises twice, the last code is
// the one reported.
void kx_raise(int code)
{
    // A raised 0 must still end the read.
    s_raisedCode = code ? code : -1;
}

int kx_tarnix(const WCHAR* root, const elemdesc* elements, const elemattr* attributes)
{
    // A code left by an earlier read would otherwise make the first handler of this one look
    // refused.
    s_raisedCode = 0;
    s_failure.clear();
    // Tested before the string below is built, because constructing it from a null pointer is
    // undefined.
    if (!g_xmlfile || !root) {
        s_failure = "no file or root element to read";
        return 0;
    }
    // With its own copy, a failure still names the file that was read if a handler changes
    // g_xmlfile.
    const std::u16string file(g_xmlfile);
    // Line ends stay as written so that a caption's CR LF survives a round trip; whitespace-only text is kept
    // when it is an element's whole text (a caption of blanks).
    const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
    // Owns the names and values the walk points into, so it must live until the walk is over.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(ToUtf8(file).c_str(), options, pugi::encoding_auto);
    if (!parsed)
        return failed(file, std::string(parsed.description()) + " (offset " + std::to_string(parsed.offset) + ")");
    const pugi::xml_node top = document.document_element();
    // Follows the rules of a row name: case is ignored, and "*" accepts any root element.
    const RowName root_name(root);
    if (!top || !root_name.matches(top.name()))
        return failed(file,
                      std::string("the root element is <") + (top ? top.name() : "") + ">, not <" + ToUtf8(root) + ">");
    Walker walker(elements, attributes);
    // The root gets "" as parent and grandparent, which a null or "*" level in a row also matches.
    if (walker.walk(top, "", "", 1))
        return 1;
    return failed(file, walker.failure());
}

const char* GetXmlReadFailure()
{
    return s_failure.c_str();
}
