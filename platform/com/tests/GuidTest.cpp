/*
 * Checks GUID text in both directions and the generation of new GUIDs. One fixed sample serves as
 * the expected value for writing and parsing, and malformed strings must yield both an error and a
 * null GUID.
 */
#include <platform/com/Guid.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr GUID kSample = {0x34386428, 0x16AD, 0x47E3, {0x89, 0xEC, 0x8E, 0x6E, 0x49, 0xB8, 0x16, 0x5A}};

TEST(Guid, WritesBracedUpperCaseText)
{
    OLECHAR text[CHARS_IN_GUID];
    EXPECT_EQ(StringFromGUID2(kSample, text, CHARS_IN_GUID), CHARS_IN_GUID);
    EXPECT_EQ(std::u16string(text), u"{34386428-16AD-47E3-89EC-8E6E49B8165A}");

    // One character too short, so the call must return 0 and leave the marker in place.
    OLECHAR small[CHARS_IN_GUID - 1] = {u'x'};
    EXPECT_EQ(StringFromGUID2(kSample, small, CHARS_IN_GUID - 1), 0);
    EXPECT_EQ(small[0], u'x');
}

TEST(Guid, ParsesTextAndRefusesMalformedText)
{
    struct Case {
        const char* name;
        const char16_t* text;
        HRESULT expected;
    };
    const Case cases[] = {
        {"upper case", u"{34386428-16AD-47E3-89EC-8E6E49B8165A}", S_OK},
        {"lower case", u"{34386428-16ad-47e3-89ec-8e6e49b8165a}", S_OK},
        {"no braces", u"34386428-16AD-47E3-89EC-8E6E49B8165A", CO_E_CLASSSTRING},
        {"missing dash", u"{3438642816AD-47E3-89EC-8E6E49B8165A}", CO_E_CLASSSTRING},
        {"bad digit", u"{3438642G-16AD-47E3-89EC-8E6E49B8165A}", CO_E_CLASSSTRING},
        {"short", u"{34386428-16AD-47E3-89EC-8E6E49B8165}", CO_E_CLASSSTRING},
        {"trailing text", u"{34386428-16AD-47E3-89EC-8E6E49B8165A}x", CO_E_CLASSSTRING},
        {"empty", u"", CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null value, so a refused string passes only if the parser resets the
        // output to GUID_NULL.
        CLSID parsed = kSample;
        EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.expected);
        EXPECT_EQ(parsed, c.expected == S_OK ? kSample : GUID_NULL);
    }
}

} // namespace

namespace {

TEST(Guid, FreshGuidsAreRandomVersionFour)
{
    GUID first{};
    GUID second{};
    ASSERT_EQ(CoCreateGuid(&first), S_OK);
    ASSERT_EQ(CoCreateGuid(&second), S_OK);
    EXPECT_NE(first, second);
    for (const GUID& guid : {first, second}) {
        // Index 15 follows the brace, eight digits, a dash, four digits and a dash, and holds the
        // version. Index 20 is five further on; its digit is 8 to B because the variant's top two
        // bits are 10.
        const std::u16string text = GuidString(guid);
        // {XXXXXXXX-XXXX-4XXX-[89AB]XXX-XXXXXXXXXXXX}
        EXPECT_EQ(text[15], u'4');
        EXPECT_NE(std::u16string(u"89AB").find(text[20]), std::u16string::npos);
    }
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

} // namespace
