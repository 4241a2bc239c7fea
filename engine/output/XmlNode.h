// The small element tree from which the dvdauthor document is written, and its serialiser.
//
// Every node, string and array lives on one private heap (XmlHeap) that exists for one document: destroying
// the heap frees the whole tree at once. An allocation the heap cannot serve throws std::bad_alloc, which the
// authoring step catches, so a failed allocation fails that step and nothing else. One thread at a time.
#pragma once

#include <platform/win32/Types.h>

#include <string>

struct XmlAttribute {
    WCHAR* m_Name;
    WCHAR* m_Value;
};

struct XmlNode {
    WCHAR* m_Name;
    WCHAR* m_Text; // null: no text; an empty text still counts as text
    int m_AttributeCount;
    XmlAttribute** m_Attributes;
    int m_ChildCount;
    XmlNode** m_Children; // in insertion order
};

class XmlHeap {
public:
    // `maximum_bytes` 0: the heap grows as needed; otherwise its blocks together never exceed it.
    // Throws std::bad_alloc when the heap cannot be made.
    explicit XmlHeap(SIZE_T maximum_bytes = 0);
    ~XmlHeap();
    XmlHeap(const XmlHeap&) = delete;
    XmlHeap& operator=(const XmlHeap&) = delete;

    // Zero-filled; never null (throws std::bad_alloc).
    void* allocate(SIZE_T bytes);
    // Grows a block made by allocate, keeping its content; never null (throws std::bad_alloc).
    void* reallocate(void* block, SIZE_T bytes);
    WCHAR* copy(const WCHAR* text);

private:
    HANDLE m_heap;
};

// The document's root element.
XmlNode* NewXmlRoot(XmlHeap& heap, const WCHAR* name);
XmlNode* AddXmlChild(XmlHeap& heap, XmlNode* parent, const WCHAR* name);
void AddXmlAttribute(XmlHeap& heap, XmlNode* node, const WCHAR* name, const WCHAR* value);
// Replaces the node's text.
void SetXmlText(XmlHeap& heap, const WCHAR* text, XmlNode* node);
// Adds to the node's text, or sets it when the node has none.
void AppendXmlText(XmlHeap& heap, const WCHAR* text, XmlNode* node);

// Appends the node at `depth` to `out`: `depth` tabs, the start tag with its attributes written as they are
// (callers escape values that need it), then "/>" and a line feed for a node with neither text nor
// children; otherwise ">", a line feed unless it has text, its children at depth + 1, its text, the tabs again
// when it has no text and depth > 0, and the end tag with a line feed. No declaration, no terminator.
void WriteXmlNode(const XmlNode& node, std::u16string& out, int depth);
