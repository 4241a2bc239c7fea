// The authoring element tree on its private heap, and its tab-indented serialiser.
#include <engine/output/XmlNode.h>

#include <platform/win32/Memory.h>
#include <platform/win32/Text.h>

#include <new>

// Builds a tree of elements on a private heap and writes it as tab-indented text. NewXmlRoot and
// AddXmlChild make nodes, AddXmlAttribute and the text functions fill them, and WriteXmlNode walks
// the finished tree. Nothing is freed singly: the strings, arrays and nodes end with the XmlHeap,
// so the tree must be serialised before its heap is destroyed.
XmlHeap::XmlHeap(SIZE_T maximum_bytes) : m_heap(HeapCreate(0, 4, maximum_bytes))
{
    if (!m_heap)
        throw std::bad_alloc();
}

XmlHeap::~XmlHeap()
{
    HeapDestroy(m_heap);
}

// The zero fill is relied on: a new XmlNode starts with no text, null arrays and counts of 0,
// without a constructor.
void* XmlHeap::allocate(SIZE_T bytes)
{
    void* block = HeapAlloc(m_heap, HEAP_ZERO_MEMORY, bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* XmlHeap::reallocate(void* block, SIZE_T bytes)
{
    // HeapReAlloc needs an existing block, and a node's arrays are null until the first insertion.
    if (!block)
        return allocate(bytes);
    void* grown = HeapReAlloc(m_heap, HEAP_ZERO_MEMORY, block, bytes);
    if (!grown)
        throw std::bad_alloc();
    return grown;
}

// Null is copied as an empty string. The terminator is not written, it comes from the zero fill.
WCHAR* XmlHeap::copy(const WCHAR* text)
{
    const size_t length = text ? static_cast<size_t>(lstrlenW(text)) : 0;
    auto* result = static_cast<WCHAR*>(allocate((length + 1) * sizeof(WCHAR)));
    if (length)
        std::char_traits<WCHAR>::copy(result, text, length);
    return result;
}

namespace {

// Arrays grow by one pointer per insertion.
template<typename T>
void appendPointer(XmlHeap& heap, T**& array, int& count, T* item)
{
    // The count goes up after the reallocation, so if that throws, the node still has its old
    // array and count.
    array = static_cast<T**>(heap.reallocate(array, sizeof(T*) * static_cast<size_t>(count + 1)));
    array[count++] = item;
}

void appendTabs(std::u16string& out, int depth)
{
    out.append(static_cast<size_t>(depth), u'\t');
}

} // namespace

XmlNode* NewXmlRoot(XmlHeap& heap, const WCHAR* name)
{
    auto* node = static_cast<XmlNode*>(heap.allocate(sizeof(XmlNode)));
    node->m_Name = heap.copy(name);
    return node;
}

XmlNode* AddXmlChild(XmlHeap& heap, XmlNode* parent, const WCHAR* name)
{
    XmlNode* child = NewXmlRoot(heap, name);
    appendPointer(heap, parent->m_Children, parent->m_ChildCount, child);
    return child;
}

void AddXmlAttribute(XmlHeap& heap, XmlNode* node, const WCHAR* name, const WCHAR* value)
{
    auto* attribute = static_cast<XmlAttribute*>(heap.allocate(sizeof(XmlAttribute)));
    attribute->m_Name = heap.copy(name);
    attribute->m_Value = heap.copy(value);
    appendPointer(heap, node->m_Attributes, node->m_AttributeCount, attribute);
}

void SetXmlText(XmlHeap& heap, const WCHAR* text, XmlNode* node)
{
    node->m_Text = heap.copy(text);
}

void AppendXmlText(XmlHeap& heap, const WCHAR* text, XmlNode* node)
{
    if (!node->m_Text) {
        SetXmlText(heap, text, node);
        return;
    }
    // The joined text is a new block and the old one stays on the heap, so many appends to one
    // node use up a limited heap quickly.
    const std::u16string joined = std::u16string(node->m_Text) + (text ? text : u"");
    node->m_Text = heap.copy(joined.c_str());
}

void WriteXmlNode(const XmlNode& node, std::u16string& out, int depth)
{
    appendTabs(out, depth);
    out += u'<';
    out += node.m_Name;
    for (int i = 0; i < node.m_AttributeCount; ++i) {
        out += u' ';
        out += node.m_Attributes[i]->m_Name;
        out += u"=\"";
        out += node.m_Attributes[i]->m_Value;
        out += u'"';
    }
    if (node.m_Text || node.m_ChildCount > 0) {
        out += u'>';
        // A node with text gets no line feed or tabs around it, as they would become part of the
        // text: a post element with "exit;" is written on one line.
        if (!node.m_Text)
            out += u'\n';
        for (int i = 0; i < node.m_ChildCount; ++i)
            WriteXmlNode(*node.m_Children[i], out, depth + 1);
        if (node.m_Text)
            out += node.m_Text;
        else if (depth > 0)
            appendTabs(out, depth);
        out += u"</";
        out += node.m_Name;
    } else {
        out += u'/';
    }
    out += u">\n";
}
