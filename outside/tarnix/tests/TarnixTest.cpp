#include <outside/tarnix/Tarnix.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<pictrelle>
  <language name="English">
    <s id="1">Tovari</s>
    <s id="101">Too little memory &amp; more</s>
    <s id="3243">Last one</s>
    <s id="5000">Beyond the slots</s>
    <s id="7">Caf&#xE9; ü</s>
  </language>
  <language name="Chinese">
    <s id="1">Chinese title</s>
  </language>
</pictrelle>)";

std::u16string writeFile(const TempFolder& folder, const std::string& content = kFile)
{
    return folder.write("pictrelle.xml", content);
}

} // namespace

TEST(Tarnix, NothingLoadedGivesEmptyTextsNeverNull)
{
    for (const int id : {0, 1, 101, 3243, -1, 100000}) {
        SCOPED_TRACE(id);
        ASSERT_NE(GetHintString(id), nullptr);
        EXPECT_STREQ(GetHintString(id), "");
        ASSERT_NE(GetHintStringW(id), nullptr);
        EXPECT_EQ(std::u16string(GetHintStringW(id)), u"");
    }
    ASSERT_NE(g_hints[101], nullptr);
    EXPECT_EQ(std::u16string(g_hints[101]), u"");
}

TEST(Tarnix, LoadedTextsByNumberInBothWidths)
{
    TempFolder folder;
    SelectHintLanguage(u"English");
    ASSERT_NE(LoadHintFile(writeFile(folder).c_str(), u"pictrelle"), 0);

    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {{1, "Tovari"},
                          {101, "Too little memory & more"},
                          {3243, "Last one"},
                          {5000, "Beyond the slots"},
                          {7, "Caf\xC3\xA9 \xC3\xBC"},
                          {2, ""},
                          {-5, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(GetHintString(c.id), c.text);
        EXPECT_EQ(ToUtf8(GetHintStringW(c.id)), c.text);
    }
    EXPECT_EQ(std::u16string(g_hints[101]), u"Too little memory & more");
    EXPECT_EQ(std::u16string(g_hints[102]), u"");
    // Callers copy at once, but a pointer taken earlier still reads the same text after many lookups.
    const char* first = GetHintString(101);
    for (int i = 0; i < 1000; ++i)
        GetHintString(i);
    EXPECT_EQ(first, GetHintString(101));
    EXPECT_STREQ(first, "Too little memory & more");
}

TEST(Tarnix, SelectsTheNamedLanguageOrTheFirst)
{
    TempFolder folder;
    const std::u16string file = writeFile(folder);
    SelectHintLanguage(u"Chinese");
    ASSERT_NE(LoadHintFile(file.c_str(), u"pictrelle"), 0);
    EXPECT_STREQ(GetHintString(1), "Chinese title");
    SelectHintLanguage(u"Klingon");
    ASSERT_NE(LoadHintFile(file.c_str(), u"pictrelle"), 0);
    EXPECT_STREQ(GetHintString(1), "Tovari");
}

TEST(Tarnix, RefusesFilesItCannotUseAndKeepsEarlierTexts)
{
    TempFolder folder;
    ASSERT_NE(LoadHintFile(writeFile(folder).c_str(), u"pictrelle"), 0);
    struct Case {
        const char* name;
        const char* content;
        const char16_t* root;
    };
    const Case cases[] = {
        {"malformed", "<pictrelle><language><s id=\"1\">x</language>", u"pictrelle"},
        {"other root", kFile, u"Pictrelle"},
        {"no language", "<pictrelle><s id=\"1\">x</s></pictrelle>", u"pictrelle"},
        {"no texts", "<pictrelle><language name=\"English\"/></pictrelle>", u"pictrelle"},
        {"empty file", "", u"pictrelle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string file = folder.write("bad.xml", c.content);
        EXPECT_EQ(LoadHintFile(file.c_str(), c.root), 0);
    }
    EXPECT_EQ(LoadHintFile(folder.path("missing.xml").c_str(), u"pictrelle"), 0);
    EXPECT_EQ(LoadHintFile(nullptr, u"pictrelle"), 0);
    EXPECT_STREQ(GetHintString(1), "Tovari");
}

// The GUI asks for "Pictrelle.xml", the engine for "pictrelle.xml": both find the one shipped file, and it
// holds the texts that start-up shows.
TEST(Tarnix, ShippedEnglishFileHasTheStartUpTexts)
{
    for (const char16_t* name : {u"/pictrelle.xml", u"/Pictrelle.xml"}) {
        SCOPED_TRACE(ToUtf8(name));
        const std::u16string file = ProgramFolder() + name;
        SelectHintLanguage(u"English");
        ASSERT_NE(LoadHintFile(file.c_str(), u"pictrelle"), 0);
        for (const int id : {101, 102, 103}) {
            SCOPED_TRACE(id);
            EXPECT_GT(std::u16string(g_hints[id]).size(), 20u);
        }
    }
}
