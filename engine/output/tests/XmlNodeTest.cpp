// The authoring element tree and its serialiser.
#include <engine/output/XmlNode.h>

#include <gtest/gtest.h>

#include <new>

namespace {

// Builds small element trees on a heap, serialises them with WriteXmlNode and compares the whole
// string, so tabs, line ends and attribute order all count. The last test fills a small heap until
// adding a child throws.
TEST(XmlNode, WritesEachShapeOfElementAsItsOwnLineRules)
{
    XmlHeap heap;
    XmlNode* root = NewXmlRoot(heap, u"a");
    XmlNode* empty = AddXmlChild(heap, root, u"e");
    AddXmlAttribute(heap, empty, u"k", u"v");
    XmlNode* texted = AddXmlChild(heap, root, u"t");
    SetXmlText(heap, u"old", texted);
    // The second set replaces the first, so "old" must not appear in the output; the append then
    // extends "x;" with "y" and a line end.
    SetXmlText(heap, u"x;", texted);
    AppendXmlText(heap, u"y\n", texted);
    XmlNode* nested = AddXmlChild(heap, root, u"n");
    AddXmlChild(heap, nested, u"c");
    // Both text and children: children after ">", the text before the end tag, no tabs before it.
    XmlNode* both = AddXmlChild(heap, root, u"b");
    AddXmlChild(heap, both, u"c");
    AppendXmlText(heap, u"z", both);
    // An empty text is still a text.
    SetXmlText(heap, u"", AddXmlChild(heap, root, u"s"));

    std::u16string out;
    WriteXmlNode(*root, out, 0);
    EXPECT_EQ(out, u"<a>\n"
                   u"\t<e k=\"v\"/>\n"
                   u"\t<t>x;y\n</t>\n"
                   u"\t<n>\n"
                   u"\t\t<c/>\n"
                   u"\t</n>\n"
                   u"\t<b>\t\t<c/>\nz</b>\n"
                   u"\t<s></s>\n"
                   u"</a>\n");
}

TEST(XmlNode, OneAttributeAtDepthIsOneLine)
{
    XmlHeap heap;
    XmlNode* node = NewXmlRoot(heap, u"vob");
    AddXmlAttribute(heap, node, u"file", u"a.mpg");
    AddXmlAttribute(heap, node, u"pause", u"inf");
    std::u16string out;
    // Depth 3 becomes three leading tabs, and the attributes come out in the order they were
    // added.
    WriteXmlNode(*node, out, 3);
    EXPECT_EQ(out, u"\t\t\t<vob file=\"a.mpg\" pause=\"inf\"/>\n");
}

TEST(XmlNode, AHeapThatRunsOutThrowsInsteadOfReturningNull)
{
    XmlHeap heap(256);
    XmlNode* root = NewXmlRoot(heap, u"r");
    // The root is made outside the expectation, so the exception has to come from one of the added
    // children.
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i)
                AddXmlChild(heap, root, u"a-long-element-name");
        },
        std::bad_alloc);
}

} // namespace
