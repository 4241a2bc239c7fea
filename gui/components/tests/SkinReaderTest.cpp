/*
 * Each test writes a small XML skin into a temporary folder, loads it and checks what comes back,
 * or which error is raised. Most go through LoadProductionDocument, which gives a production whose
 * modules hold components, and read attributes from those views after the objects they came from
 * are gone. Text attributes that are absent read as empty, while integer ones raise. The last test
 * uses LoadSkin instead, which changes the program-wide skin that SkinDocument returns, so its
 * steps depend on their order.
 */
#include <gui/components/SkinReader.h>
#include <gui/components/UIChange.h>

#include <platform/testing/TempFolder.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A production with elements and text that are neither modules nor components among its children.
constexpr char kMixedChildren[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<production Name="Tovari skin">
  <!-- the main window -->
  <module Name="frmMain" bgColor="1,2,3">
    <component Name="btnPlay" style="TRzBmpButton" caption="Play" top="4" left="-5" width="45" height="46"
               FontSize="9" FontColor="255,255,255" bgcolor="10,20,30" flatColor="40,50,60"
               btnUp="frmMain/Play.bmp" btnHot="frmMain/Play_on.bmp" btnDown="frmMain/Play_down.bmp"
               btnDisable="frmMain/Play_dis.bmp" pic1="a.png" pic2="b.png" pic3="c.png" pic4="d.png"/>
    <note>not a component</note>
    <component Name="lblTitle" style="TRzLabel"/>
    loose text
  </module>
  <skin Name="not a module"/>
  <module Name="FrmSaveDlg" bgColor="4,5,6"/>
</production>
)";

// The file name is fixed, so a second load in the same folder overwrites the first file. Tests
// that load twice finish with the first result or rely on it no longer needing the file.
TXMLProductionType load(const TempFolder& folder, const std::string& content)
{
    return LoadProductionDocument(folder.write("Skin.xml", content));
}

// The attribute text is pasted into the tag as it stands, so a caller must supply valid, quoted
// and escaped XML. The production and the module are temporaries that end with this statement, so
// the returned component has to keep alive whatever it reads.
TXMLComponentType onlyComponent(const TempFolder& folder, const std::string& attributes)
{
    return load(folder, "<production><module Name=\"m\"><component " + attributes + "/></module></production>")
        .Module(0)
        .Component(0);
}

// Hands back a copy of the caught exception, so a test can inspect its fields after the call. An
// exception of another class passes through and fails the test. E must be constructible from two
// strings, because of the fallback below.
template<class E>
E raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& error) {
        return error;
    }
    // ADD_FAILURE records the failure without leaving the function, so a value still has to be
    // returned.
    ADD_FAILURE() << "no exception of the expected class";
    return E(u"", u"");
}

} // namespace

// The fixture puts a comment, a note element, loose text and a skin element between the wanted
// children. Indexes run over the modules or components alone, so lblTitle has index 1 although a
// note stands before it.
TEST(SkinReader, CountsOnlyModulesAndComponents)
{
    TempFolder folder;
    const TXMLProductionType production = load(folder, kMixedChildren);
    EXPECT_EQ(production.Name(), u"Tovari skin");
    // ASSERT rather than EXPECT, since the reads by index below make sense only when both modules
    // are there.
    ASSERT_EQ(production.Count(), 2);
    EXPECT_EQ(production.Module(0).Name(), u"frmMain");
    EXPECT_EQ(production.Module(0).BgColor(), u"1,2,3");
    EXPECT_EQ(production.Module(1).Name(), u"FrmSaveDlg");
    EXPECT_EQ(production.Module(1).Count(), 0);

    const TXMLModuleType main = production.Module(0);
    ASSERT_EQ(main.Count(), 2);
    EXPECT_EQ(main.Component(1).Name(), u"lblTitle");
    // With two components the valid indexes are 0 and 1, so both 2 and -1 must raise instead of
    // giving an empty view.
    EXPECT_THROW(main.Component(2), EListError);
    EXPECT_THROW(main.Component(-1), EListError);
    EXPECT_THROW(production.Module(2), EListError);
}

// Every attribute has a value of its own within the component, apart from none being repeated, so
// an accessor that reads its neighbour's attribute fails here.
TEST(SkinReader, ReadsEveryAttributeOfAComponent)
{
    TempFolder folder;
    const TXMLComponentType button = load(folder, kMixedChildren).Module(0).Component(0);
    EXPECT_EQ(button.Name(), u"btnPlay");
    EXPECT_EQ(button.Style(), u"TRzBmpButton");
    EXPECT_EQ(button.Caption(), u"Play");
    EXPECT_EQ(button.Top(), 4);
    EXPECT_EQ(button.Left(), -5);
    EXPECT_EQ(button.Width(), 45);
    EXPECT_EQ(button.Height(), 46);
    EXPECT_EQ(button.FontSize(), 9);
    EXPECT_EQ(button.FontColor(), u"255,255,255");
    EXPECT_EQ(button.Bgcolor(), u"10,20,30");
    EXPECT_EQ(button.FlatColor(), u"40,50,60");
    EXPECT_EQ(button.BtnUp(), u"frmMain/Play.bmp");
    EXPECT_EQ(button.BtnHot(), u"frmMain/Play_on.bmp");
    EXPECT_EQ(button.BtnDown(), u"frmMain/Play_down.bmp");
    EXPECT_EQ(button.BtnDisable(), u"frmMain/Play_dis.bmp");
    EXPECT_EQ(button.Pic1(), u"a.png");
    EXPECT_EQ(button.Pic2(), u"b.png");
    EXPECT_EQ(button.Pic3(), u"c.png");
    EXPECT_EQ(button.Pic4(), u"d.png");
}

// A missing text attribute is no error: it reads the same as an empty one. Integer accessors
// differ and raise, as ConvertsIntegersOrRaises shows.
TEST(SkinReader, AbsentTextReadsEmpty)
{
    TempFolder folder;
    const TXMLComponentType bare = onlyComponent(folder, "");
    for (const String& text :
         {bare.Name(), bare.Style(), bare.Caption(), bare.FontColor(), bare.Bgcolor(), bare.FlatColor(), bare.BtnUp(),
          bare.BtnHot(), bare.BtnDown(), bare.BtnDisable(), bare.Pic1(), bare.Pic2(), bare.Pic3(), bare.Pic4()})
        EXPECT_EQ(text, u"");
    const TXMLProductionType production = load(folder, "<production><module/></production>");
    EXPECT_EQ(production.Name(), u"");
    EXPECT_EQ(production.Module(0).Name(), u"");
    EXPECT_EQ(production.Module(0).BgColor(), u"");
}

TEST(SkinReader, MatchesAttributeNamesWithCase)
{
    // The module's colour is "bgColor" and the component's "bgcolor": each reads only its own spelling.
    TempFolder folder;
    // None of these attributes has the spelling its accessor looks for, so each value must stay
    // unseen: "name" is not "Name", and the three variants of the component's colour are not
    // "bgcolor".
    const TXMLModuleType module =
        load(folder, R"(<production><module name="x" bgcolor="1,1,1"><component Bgcolor="2,2,2" BGCOLOR="3,3,3"
                        bgColor="4,4,4" fontsize="8"/></module></production>)")
            .Module(0);
    EXPECT_EQ(module.Name(), u"");
    EXPECT_EQ(module.BgColor(), u"");
    EXPECT_EQ(module.Component(0).Bgcolor(), u"");
    // The value 8 under "fontsize" would convert, so the error proves that the attribute counts as
    // absent.
    EXPECT_THROW(module.Component(0).FontSize(), EConvertError);
}

// Runs a table of texts through FontSize, then checks that the four position and size accessors
// follow the same rule.
TEST(SkinReader, ConvertsIntegersOrRaises)
{
    struct Case {
        const char* name;
        const char* attribute; // null: absent
        // Compared only when raises is false; the 0 in the raising rows is a filler.
        int expected;
        bool raises;
    };
    // The range ends at 2147483647: one more must raise rather than wrap to a negative number.
    // Nothing may follow the digits, so "12px" does not give 12, and neither hexadecimal notation
    // is accepted.
    const Case cases[] = {
        {"decimal", "12", 12, false},
        {"negative", "-7", -7, false},
        {"largest", "2147483647", 2147483647, false},
        {"absent", nullptr, 0, true},
        {"empty", "", 0, true},
        {"letters", "abc", 0, true},
        {"unit after the number", "12px", 0, true},
        {"fraction", "1.5", 0, true},
        {"beyond 32 bits", "2147483648", 0, true},
        {"hexadecimal", "$10", 0, true},
        {"hexadecimal in C", "0x10", 0, true},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null attribute leaves FontSize out of the tag, while "" writes FontSize="". Both end
        // in the same error, which quotes an empty text.
        const std::string attributes = c.attribute ? std::string("FontSize=\"") + c.attribute + "\"" : "";
        const TXMLComponentType component = onlyComponent(folder, attributes);
        if (!c.raises) {
            EXPECT_EQ(component.FontSize(), c.expected);
            continue;
        }
        try {
            component.FontSize();
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message,
                      u"'" + ToUtf16(c.attribute ? c.attribute : "") + u"' is not a valid integer value");
        }
    }
    // Every integer accessor reads its own attribute and converts the same way.
    const TXMLComponentType bounds = onlyComponent(folder, R"(top="1" left="2" width="3" height="4")");
    // Each value takes its own decimal place, 1000 + 200 + 30 + 4 = 1234, so two swapped accessors
    // would change the sum.
    EXPECT_EQ(bounds.Top() * 1000 + bounds.Left() * 100 + bounds.Width() * 10 + bounds.Height(), 1234);
    EXPECT_THROW(onlyComponent(folder, "").Top(), EConvertError);
}

// A missing file and a malformed one raise the same class, and both errors carry the path in URL
// and in the message.
TEST(SkinReader, RefusesAFileItCannotRead)
{
    TempFolder folder;
    const String missing = folder.path("Absent.xml");
    const EDOMParseError notFound = raised<EDOMParseError>([&] { LoadProductionDocument(missing); });
    EXPECT_EQ(notFound.URL, missing);
    EXPECT_EQ(notFound.Reason, u"File was not found");
    EXPECT_NE(notFound.Message.find(missing), String::npos);

    struct Case {
        const char* name;
        const char* content;
    };
    // An empty file and plain text are parse errors too, not productions without modules.
    const Case malformed[] = {
        {"unclosed element", "<production><module Name=\"a\"></production>"},
        {"unquoted attribute", "<production Name=a/>"},
        {"empty file", ""},
        {"text only", "just words"},
    };
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.name);
        const String file = folder.write("Bad.xml", c.content);
        const EDOMParseError error = raised<EDOMParseError>([&] { LoadProductionDocument(file); });
        EXPECT_EQ(error.URL, file);
        // The reason for malformed XML only has to be present and repeated in the message; its
        // wording is not fixed here, unlike that for a missing file.
        EXPECT_FALSE(error.Reason.empty());
        EXPECT_NE(error.Message.find(file), String::npos);
        EXPECT_NE(error.Message.find(error.Reason), String::npos);
    }
}

// This document is well-formed, so the parser accepts it and the refusal comes from the root
// element's name. That is why the class is EIntfCastError and not EDOMParseError.
TEST(SkinReader, RefusesAnotherRoot)
{
    TempFolder folder;
    const String file = folder.write("Skin.xml", "<pictrelle><module Name=\"frmMain\"/></pictrelle>");
    try {
        LoadProductionDocument(file);
        ADD_FAILURE() << "no interface-cast error";
    } catch (const EIntfCastError& error) {
        EXPECT_NE(error.Message.find(u"<pictrelle>"), String::npos);
        EXPECT_NE(error.Message.find(file), String::npos);
    }
}

TEST(SkinReader, ReadsTheEncodingsTheParserDetects)
{
    const std::u16string document =
        u"<production Name=\"Diaporama \u00e9t\u00e9\"><module Name=\"frmMain\"/></production>";
    // Builds the bytes one code unit at a time, so the result does not depend on the machine's own
    // byte order. U+00E9 becomes 00 E9 in big-endian order and E9 00 in little-endian.
    const auto utf16 = [&](bool big_endian, bool byte_order_mark) {
        std::string bytes;
        const auto put = [&](char16_t unit) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += big_endian ? std::string{high, low} : std::string{low, high};
        };
        if (byte_order_mark)
            put(u'\xFEFF');
        for (char16_t unit : document)
            put(unit);
        return bytes;
    };
    struct Case {
        const char* name;
        // A std::string keeps its length, which matters because UTF-16 text is full of zero bytes
        // that would end a C string.
        std::string bytes;
    };
    // Without a mark the parser has to recognise UTF-16 from the bytes themselves. Latin-1 needs
    // its declaration, because a lone E9 byte followed by "t" is not valid UTF-8.
    const Case cases[] = {
        {"UTF-8", ToUtf8(document)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + ToUtf8(document)},
        {"UTF-16 little-endian with a byte-order mark", utf16(false, true)},
        {"UTF-16 big-endian with a byte-order mark", utf16(true, true)},
        {"UTF-16 little-endian without a byte-order mark", utf16(false, false)},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                             "<production Name=\"Diaporama \xE9t\xE9\"><module Name=\"frmMain\"/></production>"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TXMLProductionType production = load(folder, c.bytes);
        EXPECT_EQ(production.Name(), u"Diaporama \u00e9t\u00e9");
        ASSERT_EQ(production.Count(), 1);
        EXPECT_EQ(production.Module(0).Name(), u"frmMain");
    }
}

TEST(SkinReader, LoadSkinReplacesTheSkinAndKeepsItOnFailure)
{
    TempFolder folder;
    LoadSkin(folder.write("First.xml", "<production Name=\"first\"><module Name=\"a\"/></production>"));
    ASSERT_NE(SkinDocument(), nullptr);
    // Held across the next LoadSkin on purpose, to show that replacing the skin does not
    // invalidate views of the old one.
    const TXMLModuleType earlier = SkinDocument()->Module(0);

    LoadSkin(folder.write("Second.xml", "<production Name=\"second\"/>"));
    EXPECT_EQ(SkinDocument()->Name(), u"second");
    // A view of the replaced skin still reads it.
    EXPECT_EQ(earlier.Name(), u"a");

    // Both failures, one in parsing and one at the root element, must occur before the current
    // skin is replaced, so the name read afterwards is still "second".
    EXPECT_THROW(LoadSkin(folder.write("Bad.xml", "<production")), EDOMParseError);
    EXPECT_THROW(LoadSkin(folder.write("Other.xml", "<skin/>")), EIntfCastError);
    EXPECT_EQ(SkinDocument()->Name(), u"second");
}
