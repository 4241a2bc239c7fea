// Every text of each of the program's languages, drawn with the fonts its windows name: each character has to
// come out as a glyph of the font Qt draws it with (the face's family or a fallback fontconfig offers for the
// character), never as the empty box. A language whose script no installed font covers shows boxes all over the
// windows; this names the font package the machine lacks before a user sees them.
#include <outside/tarnix/Tarnix.h>
#include <platform/gdi/GdiQtInternal.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The languages the settings' LanguageIndex 0, 1 and 2 select, by the names the start-up passes to the library.
constexpr const char16_t* kLanguages[] = {u"English", u"Chinese", u"ChineseBIG"};

// The faces the forms and dialogs name (their Font.Name), and the one the application's own widgets draw with
// (menus, edit boxes, Qt's dialogs: the default font, which a face the machine does not know also comes to).
constexpr const char16_t* kFaces[] = {u"Tahoma", u"MS Sans Serif", u"Verdana",         u"System",
                                      u"Arial",  u"Courier New",   u"Times New Roman", u"Not A Font Face"};

struct MissingGlyph {
    std::u16string language;
    int id = 0;
    char32_t character = 0;
    std::u16string face;
};

std::string Describe(const MissingGlyph& missing, const QFont& font)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing.character));
    return ToUtf8(missing.language) + ": text " + std::to_string(missing.id) + ", character " + code + " (" +
           QString::fromUcs4(&missing.character, 1).toStdString() + "): no glyph in " + ToUtf8(missing.face) +
           " (drawn with " + QFontInfo(font).family().toStdString() + ") nor in a fallback font";
}

// Whether Qt draws the character with a real glyph: laid out as a window lays out its text, every glyph of every
// run (one run per font the fallback chain took) is one the font has, not its glyph 0.
bool DrawnWithGlyphs(const QFont& font, char32_t character)
{
    QTextLayout layout(QString::fromUcs4(&character, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun& run : runs) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
        }
    }
    return true;
}

// The numbers of the language's texts in the file: the language of that name, else the file's first, as the
// library picks it.
std::vector<int> TextNumbers(const std::u16string& file, const std::u16string& language)
{
    pugi::xml_document document;
    if (!document.load_file(ToUtf8(file).c_str())) {
        ADD_FAILURE() << "cannot read the language file " << ToUtf8(file);
        return {};
    }
    pugi::xml_node chosen = document.document_element().child("language");
    for (pugi::xml_node node : document.document_element().children("language")) {
        if (ToUtf8(language) == node.attribute("name").value())
            chosen = node;
    }
    std::vector<int> numbers;
    for (pugi::xml_node text : chosen.children("s"))
        numbers.push_back(text.attribute("id").as_int(-1));
    return numbers;
}

// Every character of every text of each language, as the library gives the texts to the windows, that one of
// the faces draws without a glyph.
std::vector<MissingGlyph> MissingGlyphs(const std::u16string& file)
{
    testkit::EnsureGuiApplication();
    std::map<std::u16string, QFont> fonts;
    for (const char16_t* face : kFaces) {
        const HFONT handle = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        fonts[face] = QtFontOfHandle(handle);
        DeleteObject(handle);
    }
    std::vector<MissingGlyph> missing;
    for (const char16_t* language : kLanguages) {
        SelectHintLanguage(language);
        if (!LoadHintFile(file.c_str(), kResLanguageRoot)) {
            ADD_FAILURE() << "the library does not load " << ToUtf8(file) << " for " << ToUtf8(language);
            continue;
        }
        std::set<std::pair<std::u16string, char32_t>> checked;
        for (int id : TextNumbers(file, language)) {
            for (char32_t character : QString::fromUtf16(GetHintStringW(id)).toUcs4()) {
                if (character < 0x20)
                    continue; // line breaks and tabs are layout, not glyphs
                for (const auto& [face, font] : fonts) {
                    if (checked.insert({face, character}).second && !DrawnWithGlyphs(font, character))
                        missing.push_back({language, id, character, face});
                }
            }
        }
    }
    return missing;
}

TEST(LanguageGlyphs, EveryTextOfEachLanguageHasItsGlyphsInTheWindowsFonts)
{
    const std::u16string file = ProgramResource(kResLanguageFile);
    for (const MissingGlyph& missing : MissingGlyphs(file)) {
        const HFONT handle =
            CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, missing.face.c_str());
        ADD_FAILURE() << Describe(missing, QtFontOfHandle(handle))
                      << "; install a font with the language's script (a Chinese one: fonts-droid-fallback)";
        DeleteObject(handle);
    }
}

// The check itself, on a file of its own: a character no font has (from the private planes), in the second
// language's text 7, is named with its language, text and face; the accented, Greek and Cyrillic texts beside it
// are drawn.
TEST(LanguageGlyphs, ACharacterNoFontHasIsNamedWithItsLanguageAndText)
{
    TempFolder folder;
    const std::u16string file = folder.write("pictrelle.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<pictrelle>
  <language name="English"><s id="5">Café, naïve</s></language>
  <language name="Chinese"><s id="6">Größe – «Ω»</s><s id="7">ok &#x10FFFD;</s></language>
  <language name="ChineseBIG"><s id="6">Размер</s></language>
</pictrelle>
)");
    const std::vector<MissingGlyph> missing = MissingGlyphs(file);
    std::set<std::u16string> faces;
    for (const MissingGlyph& m : missing) {
        EXPECT_EQ(m.language, u"Chinese");
        EXPECT_EQ(m.id, 7);
        EXPECT_EQ(m.character, char32_t(0x10FFFD));
        faces.insert(m.face);
    }
    EXPECT_EQ(faces.size(), std::size(kFaces)) << "every face lacks it";

    // Put the program's own texts back for the tests that run after this one in the same process.
    SelectHintLanguage(u"English");
    LoadHintFile(ProgramResource(kResLanguageFile).c_str(), kResLanguageRoot);
}

} // namespace
