// Each language of the program's language file against its English: the same text numbers, none empty, and
// every text taking the arguments its English takes. A language without a number shows nothing where the
// program asks for it, and a format whose arguments differ from the English is refused by the library (the
// English shows in the middle of a translated window), so both are faults of the file, caught here before a
// user sees them.
#include <outside/tarnix/FormatArguments.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The languages the settings' LanguageIndex 0, 1 and 2 select, by the names the start-up passes to the library.
const std::vector<std::string> kLanguages = {"English", "Chinese", "ChineseBIG"};

// A language's texts by number, with the numbers the language gives twice.
struct LanguageTexts {
    std::map<int, std::u16string> byId;
    std::vector<int> repeated;
};

LanguageTexts ReadTexts(const pugi::xml_node& language)
{
    LanguageTexts texts;
    for (pugi::xml_node text : language.children("s")) {
        const int id = text.attribute("id").as_int(-1);
        if (!texts.byId.emplace(id, ToUtf16(text.child_value())).second)
            texts.repeated.push_back(id);
    }
    return texts;
}

// The arguments a text takes as the engine (UTF-16 formats) and as the windows (8-bit formats) read it: %s
// and %ls are both strings to the one and different kinds to the other, so a text matches only when both agree.
std::string Arguments(const std::u16string& text)
{
    return FormatArguments(text, true) + "|" + FormatArguments(text, false);
}

// What is wrong with one language's texts against the English ones, one line per fault.
void CompareWithEnglish(const std::string& language, const LanguageTexts& texts, const LanguageTexts& english,
                        std::vector<std::string>& faults)
{
    const std::string where = language + ": text ";
    for (int id : texts.repeated)
        faults.push_back(where + std::to_string(id) + " is given twice");
    for (const auto& [id, text] : texts.byId) {
        if (!english.byId.count(id))
            faults.push_back(where + std::to_string(id) + " has no English text");
    }
    for (const auto& [id, englishText] : english.byId) {
        const auto found = texts.byId.find(id);
        if (found == texts.byId.end()) {
            faults.push_back(where + std::to_string(id) + " is missing");
            continue;
        }
        const std::u16string& text = found->second;
        if (text.empty())
            faults.push_back(where + std::to_string(id) + " is empty");
        if (Arguments(text) != Arguments(englishText))
            faults.push_back(where + std::to_string(id) + " takes other arguments than the English (\"" + ToUtf8(text) +
                             "\" for \"" + ToUtf8(englishText) + "\")");
        if (std::count(text.begin(), text.end(), u'\n') != std::count(englishText.begin(), englishText.end(), u'\n'))
            faults.push_back(where + std::to_string(id) + " has other line breaks than the English");
    }
}

// Every fault of the file's languages against its first one, which has to be the English.
std::vector<std::string> LanguageFaults(const std::u16string& file)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(ToUtf8(file).c_str());
    if (!parsed)
        return {"cannot read " + ToUtf8(file) + ": " + parsed.description()};
    const pugi::xml_node first = document.document_element().child("language");
    if (std::string(first.attribute("name").value()) != "English")
        return {ToUtf8(file) + ": the first language is not the English"};
    const LanguageTexts english = ReadTexts(first);
    std::vector<std::string> faults;
    for (pugi::xml_node language : document.document_element().children("language"))
        CompareWithEnglish(language.attribute("name").value(), ReadTexts(language), english, faults);
    return faults;
}

std::vector<std::string> LanguageNames(const std::u16string& file)
{
    pugi::xml_document document;
    document.load_file(ToUtf8(file).c_str());
    std::vector<std::string> names;
    for (pugi::xml_node language : document.document_element().children("language"))
        names.push_back(language.attribute("name").value());
    return names;
}

TEST(LanguageTexts, EachLanguageOfTheProgramHasEveryEnglishTextWithItsArguments)
{
    const std::u16string file = ProgramResource(kResLanguageFile);
    EXPECT_EQ(LanguageNames(file), kLanguages) << "the languages the settings choose, each with its own texts";
    for (const std::string& fault : LanguageFaults(file))
        ADD_FAILURE() << fault;
}

// The check on small files: each fault a translation can have is named with its language and text, and a
// translation that words and places its arguments differently but takes the same ones passes.
TEST(LanguageTexts, EachFaultOfATranslationIsNamed)
{
    const std::string english = R"(<language name="English">
    <s id="1">Tovari</s><s id="121">Encoding %ls</s><s id="132">Menu %d</s>
    <s id="125">Making the %ls disc image %ls</s><s id="3">The folder %s cannot be created.</s>
    <s id="101">Little memory.
Start anyway?</s></language>)";
    // A right translation, then one change to it per case: the words, their order and a %% around the
    // arguments may differ from the English, the arguments may not.
    const std::string right = R"(<s id="1">Tovari</s><s id="121">正在编码 %ls</s><s id="132">菜单 %d</s>
    <s id="125">%ls 光盘映像 %ls 100%%</s><s id="3">无法创建 %s。</s><s id="101">内存不足。
是否启动？</s>)";
    struct Case {
        const char* from;
        const char* to;
        const char* fault; // "" when the translation stays right
    };
    const Case cases[] = {
        {"", "", ""},
        {"<s id=\"101\">内存不足。\n是否启动？</s>", "", "Chinese: text 101 is missing"},
        {"<s id=\"1\">", "<s id=\"7\">多余</s><s id=\"1\">", "Chinese: text 7 has no English text"},
        {"<s id=\"1\">", "<s id=\"1\">Tovari</s><s id=\"1\">", "Chinese: text 1 is given twice"},
        {"<s id=\"1\">Tovari", "<s id=\"1\">", "Chinese: text 1 is empty"},
        {"正在编码 %ls", "正在编码 %d", "Chinese: text 121 takes other arguments"},
        {"菜单 %d", "菜单", "Chinese: text 132 takes other arguments"},
        {"%ls 光盘映像 %ls", "%ls 光盘映像", "Chinese: text 125 takes other arguments"},
        {"%ls 光盘映像 %ls", "%d 光盘映像 %ls", "Chinese: text 125 takes other arguments"},
        {"无法创建 %s", "无法创建 %ls", "Chinese: text 3 takes other arguments"},
        {"内存不足。\n", "内存不足。", "Chinese: text 101 has other line breaks"},
    };
    for (const Case& c : cases) {
        std::string translation = right;
        if (*c.from != '\0') {
            const size_t at = translation.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            translation.replace(at, std::strlen(c.from), c.to);
        }
        TempFolder folder;
        const std::u16string file =
            folder.write("pictrelle.xml", "<pictrelle>" + english + "<language name=\"Chinese\">" + translation +
                                              "</language></pictrelle>");
        const std::vector<std::string> faults = LanguageFaults(file);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.fault << (faults.empty() ? "" : ", found: " + faults.front());
        EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
    }
}

} // namespace
