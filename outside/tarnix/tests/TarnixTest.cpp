/*
 * Checks the text lookups against small language files written to a temporary folder and against
 * the shipped file in the program folder. A typical test selects a language, loads a file and
 * compares what the lookups return by number; the format tests also compare pointers, to tell a
 * loaded text from the caller's own. Loaded texts belong to the whole process: a later load adds
 * to them or replaces them. What one test loads is therefore still there for the next one in the
 * same process, so the test of the unloaded state has to come first.
 */
#include <outside/tarnix/Tarnix.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Text 5000 lies past kHintSlots (4096), so only the lookups reach it. Text 7 mixes a character
// reference with a raw UTF-8 letter, and Chinese has text 1 alone, with wording that differs from
// English.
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

// Holds only until something is loaded in the process. The ids -1 and 100000 lie outside g_hints,
// so they test the range check as well as the empty slots.
TEST(Tarnix, NothingLoadedGivesEmptyTextsNeverNull)
{
    for (const int id : {0, 1, 101, 3243, -1, 100000}) {
        SCOPED_TRACE(id);
        ASSERT_NE(GetHintString(id), nullptr);
        EXPECT_STREQ(GetHintString(id), "");
        // ASSERT rather than EXPECT: the next check builds a std::u16string from the pointer,
        // which is undefined for NULL.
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
    // Both letters of text 7 must come out as UTF-8: C3 A9 from the reference &#xE9; and C3 BC
    // from the raw letter. Ids 2 and -5 have no text and give "".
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
    // Compares the two addresses, not the characters: the lookups in between, mostly of ids
    // without a text, must not have moved the text.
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
    // No such language in the file, so the first one, English, is loaded. Text 1 changes back from
    // "Chinese title", which also shows that a second load replaces texts of the same number.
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
    // In "malformed" the root is never closed. "other root" is the good file with an expected name
    // that differs only in case, so the root comparison must be case-sensitive.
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
    // Two of the refused files carry "x" as text 1, so a load that stored texts before it failed
    // would show here.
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
        // In the second round the texts of the first are already in place and would survive a
        // failed load, so this check alone proves that the other spelling finds the file.
        ASSERT_NE(LoadHintFile(file.c_str(), u"pictrelle"), 0);
        for (const int id : {101, 102, 103}) {
            SCOPED_TRACE(id);
            EXPECT_GT(std::u16string(g_hints[id]).size(), 20u);
        }
    }
}

// A language text stands in for the caller's format only when it takes the same arguments; anything else
// would hand the formatter arguments of the wrong kind, so the caller's English is used instead.
TEST(Tarnix, FormatTextsAreUsedOnlyWithTheCallersArguments)
{
    struct Case {
        const char* name;
        const char* text;     // in the language file
        const char* fallback; // the caller's own format
        bool used;            // whether the file's text is the result
    };
    const Case cases[] = {
        {"same string", "Encoding %ls now", "Encoding %ls ...", true},
        {"%s is UTF-16 in a wide format", "Encoding %s", "Encoding %ls", true},
        {"two in order", "%ls disc image %ls", "Making the %ls disc image %ls", true},
        {"number with flags and width", "Menu %03d", "Menu %d", true},
        {"escaped percent only", "100%% done", "Done", true},
        {"no directives", "Disc image", "Make the disc image", true},
        {"8-bit string in a wide format", "Encoding %hs", "Encoding %ls", false},
        {"string for a number", "Menu %ls", "Menu %d", false},
        {"one too many", "Burn %ls on %ls", "Burn the %ls disc", false},
        {"one missing", "Burn the disc", "Burn the %ls disc", false},
        {"swapped order", "%d of %ls", "%ls of %d", false},
        {"star width takes an argument", "Menu %*d", "Menu %d", false},
        {"64-bit for 32-bit", "Menu %I64d", "Menu %d", false},
        {"unknown directive", "Menu %y", "Menu", false},
        {"cut off at the end", "Menu %", "Menu", false},
    };
    // The cases get ids 9000, 9001 and so on in table order. Their texts go into the XML
    // unescaped, so a new case must not contain "&" or "<".
    std::string file = "<pictrelle><language name=\"English\">";
    int id = 9000;
    for (const Case& c : cases)
        file += "<s id=\"" + std::to_string(id++) + "\">" + c.text + "</s>";
    file += "</language></pictrelle>";
    TempFolder folder;
    SelectHintLanguage(u"English");
    ASSERT_NE(LoadHintFile(writeFile(folder, file).c_str(), u"pictrelle"), 0);

    id = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a named string because the result may point into it, and it is read until the
        // end of the round.
        const std::u16string fallback = ToUtf16(c.fallback);
        const WCHAR* wide = GetHintFormatW(id, fallback.c_str());
        EXPECT_EQ(ToUtf8(wide), c.used ? c.text : c.fallback);
        if (!c.used) {
            EXPECT_EQ(wide, fallback.c_str()) << "the caller's own text, not a copy";
        }
        ++id;
    }
}

TEST(Tarnix, EightBitFormatsReadPercentSAsEightBit)
{
    TempFolder folder;
    SelectHintLanguage(u"English");
    ASSERT_NE(LoadHintFile(writeFile(folder, "<pictrelle><language name=\"English\">"
                                             "<s id=\"19\">Missing: \"%s\"</s>"
                                             "<s id=\"3102\">Not added: %ls</s>"
                                             "</language></pictrelle>")
                               .c_str(),
                           u"pictrelle"),
              0);
    // Compares characters, as the result is the loaded text; the check of 3102 below compares
    // addresses, as the result must be the caller's own pointer.
    EXPECT_STREQ(GetHintFormat(19, "The file \"%s\" cannot be found."), "Missing: \"%s\"");
    const char* fallback = "The file \"%s\" cannot be added.";
    EXPECT_EQ(GetHintFormat(3102, fallback), fallback);
    // An id without a text and a caller format with arguments: the caller's format.
    EXPECT_EQ(GetHintFormat(3, "The folder %s cannot be created."), std::string("The folder %s cannot be created."));
}

// The refusal is reported once per text, however often the caller asks.
TEST(Tarnix, RefusedFormatIsReportedOnce)
{
    // A refusal is reported only the first time for an id, so 8132 must not be refused by another
    // test earlier in the same process.
    TempFolder folder;
    SelectHintLanguage(u"English");
    ASSERT_NE(LoadHintFile(writeFile(folder, "<pictrelle><language name=\"English\">"
                                             "<s id=\"8132\">Menu %ls</s></language></pictrelle>")
                               .c_str(),
                           u"pictrelle"),
              0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ToUtf8(GetHintFormatW(8132, u"Menu %d")), "Menu %d");
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("text 8132"), std::string::npos) << warnings;
    // First and last occurrence coincide, so there is exactly one. Without a warning both would be
    // npos and equal too, which the check before this one rules out.
    EXPECT_EQ(warnings.find("text 8132"), warnings.rfind("text 8132")) << warnings;
}

// The shipped file's format texts take exactly what their callers pass: each is used, not replaced by the
// caller's English. The formats below carry the callers' arguments only; their words do not matter.
TEST(Tarnix, ShippedFormatTextsTakeTheCallersArguments)
{
    SelectHintLanguage(u"English");
    ASSERT_NE(LoadHintFile((ProgramFolder() + u"/pictrelle.xml").c_str(), u"pictrelle"), 0);
    struct Wide {
        int id;
        const char16_t* arguments;
    };
    // An empty argument string stands for a caller that passes nothing, so a text with any
    // argument directive would be refused there.
    const Wide engine[] = {{121, u"%ls"},     {122, u"%ls"}, {123, u"%ls"}, {124, u"%ls"}, {125, u"%ls %ls"},
                           {126, u"%ls %ls"}, {132, u"%d"},  {133, u"%ls"}, {134, u"%ls"}, {135, u"%ls"},
                           {138, u""},        {139, u"%ls"}, {141, u""},    {143, u""}};
    for (const Wide& format : engine) {
        SCOPED_TRACE(format.id);
        const WCHAR* used = GetHintFormatW(format.id, format.arguments);
        // A different address means the caller's format was not handed back. For the empty formats
        // that is not enough, since a missing text could also give an empty string elsewhere; the
        // next check covers that.
        EXPECT_NE(used, format.arguments);
        EXPECT_FALSE(std::u16string(used).empty());
    }
    struct Narrow {
        int id;
        const char* arguments;
    };
    // The 8-bit formats expect %s. Another test loads its own 19 and 3102, the latter with %ls, so
    // in a shared process this also relies on the load above replacing them.
    const Narrow gui[] = {{3, "%s"}, {19, "%s"}, {3102, "%s"}};
    for (const Narrow& format : gui) {
        SCOPED_TRACE(format.id);
        const char* used = GetHintFormat(format.id, format.arguments);
        EXPECT_NE(used, format.arguments);
        EXPECT_STRNE(used, "");
    }
}
