/*
 * Checks the two forms of XML escaping: EscapeXmlText, which returns a string, and EscapeXml,
 * which writes into a buffer the caller has sized.
 */
#include <engine/project/XmlEscape.h>

#include <gtest/gtest.h>

TEST(XmlEscape, EscapesMarkupQuotesAndLineEndsAndDropsForbiddenCharacters)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string escaped;
    };
    const Case cases[] = {
        {"markup", u"a<b&c", u"a&lt;b&amp;c"},
        {"quotes", u"\"x\" 'y'", u"&#34;x&#34; &#39;y&#39;"},
        {"line ends and tab", u"a\r\nb\tc", u"a&#13;&#10;b&#9;c"},
        {"outside the BMP", u"\U0001F600>", u"\U0001F600&gt;"},
        {"control characters",
         u"a\x01\x1F"
         u"b\xFFFE",
         u"ab"},
        {"unpaired surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeXmlText(c.text), c.escaped);
    }
}

TEST(XmlEscape, FitsInFiveTimesTheSource)
{
    // Each of these characters becomes an entity of four or five units: 5 x 5 + 2 x 4 = 33, within
    // 7 x 5 = 35. The buffer adds one unit for the terminating zero.
    const std::u16string worst = u"&\"'\r\n<>";
    WCHAR buffer[7 * 5 + 1];
    EscapeXml(buffer, worst.c_str());
    EXPECT_EQ(std::u16string(buffer), u"&amp;&#34;&#39;&#13;&#10;&lt;&gt;");
    EXPECT_LE(std::u16string(buffer).size(), worst.size() * 5);
}
