// The bit button: the standard kinds, the glyph's cells, the glyph and caption rectangles per layout, and the
// glyph on the face.
#include "WidgetForm.h"
#include "WrittenProperties.h"

#include <gui/widgets/TRzBitBtn.h>

#include <platform/testing/CapturedDiagnostics.h>
#include <platform/vcl/Exception.h>
#include <platform/win32/Modules.h>

namespace {

constexpr COLORREF kGreen = RGB(0, 0xFF, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

// The kinds' glyphs: two 16 x 16 cells, green and blue, each with a magenta (transparent) bottom-left pixel.
// "RZCOMMON_ALL" stays missing.
void RegisterKindGlyphs()
{
    // SetUp runs before each test, but the pictures are registered for the whole program, so the
    // first call does the work and later ones return.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Rows run from the top, 32 pixels each, as 0xAARRGGBB. That puts red and blue the other way
    // round from the COLORREF constants above: blue is 0xFF0000FF here and 0x00FF0000 there.
    std::vector<uint32_t> pixels(32 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x)
            pixels[size_t(y * 32 + x)] = x < 16 ? 0xFF00FF00u : 0xFF0000FFu;
    }
    // Row 15 is the bottom one; offsets 0 and 16 are the left edges of the two cells, so each cell
    // carries the transparent colour in its own corner.
    pixels[15 * 32 + 0] = 0xFFFF00FFu;
    pixels[15 * 32 + 16] = 0xFFFF00FFu;
    for (const char16_t* name : {u"RZCOMMON_OK", u"RZCOMMON_CANCEL", u"RZCOMMON_HELP", u"RZCOMMON_YES", u"RZCOMMON_NO",
                                 u"RZCOMMON_CLOSE", u"RZCOMMON_ABORT", u"RZCOMMON_RETRY", u"RZCOMMON_IGNORE"})
        RegisterProgramBitmap(GetModuleHandleW(nullptr), name, 32, 16, pixels);
}

// Tests take a button from make() and read its properties, or point surface at it and look at the
// pixels. The kind glyphs have to be registered before SetKind is called, which is why SetUp does
// it.
class BitBtn : public WidgetForm {
protected:
    void SetUp() override
    {
        WidgetForm::SetUp();
        RegisterKindGlyphs();
    }
    TRzBitBtn* make()
    {
        auto* button = New<TRzBitBtn>(form);
        button->SetParent(form);
        // Buttons share this one place on the form, so the loops delete theirs before the next
        // case. The size is what the expected rectangles below are worked out from.
        button->SetBounds(10, 10, 75, 25);
        return button;
    }
    // A w x h glyph of green, with its bottom-left pixel red (the transparent colour).
    static std::unique_ptr<TBitmap> glyph(int w, int h)
    {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(w, h);
        bitmap->Canvas()->Brush()->SetColor(TColor(kGreen));
        bitmap->Canvas()->FillRect(Rect(0, 0, w, h));
        // A glyph at least twice as wide as high gets a blue second cell, so the cell drawn can be
        // told by its colour. Further cells, as in 64 x 16, stay green.
        if (w >= 2 * h) {
            bitmap->Canvas()->Brush()->SetColor(TColor(kBlue));
            bitmap->Canvas()->FillRect(Rect(h, 0, 2 * h, h));
        }
        // Comes after the fills, which would paint over it.
        bitmap->Canvas()->SetPixels(0, h - 1, clRed);
        return bitmap;
    }
};

TEST_F(BitBtn, StandardKinds)
{
    struct Case {
        TBitBtnKind kind;
        const char16_t* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    // Caption, modal result and the default and cancel roles all come from the kind. bkHelp and
    // bkClose bring mrNone, so neither carries a result that would end a modal form.
    const Case cases[] = {
        {bkOK, u"OK", mrOk, true, false},
        {bkCancel, u"Cancel", mrCancel, false, true},
        {bkHelp, u"&Help", mrNone, false, false},
        {bkYes, u"&Yes", mrYes, true, false},
        {bkNo, u"&No", mrNo, false, true},
        {bkClose, u"&Close", mrNone, false, false},
        {bkAbort, u"Abort", mrAbort, false, false},
        {bkRetry, u"&Retry", mrRetry, false, false},
        {bkIgnore, u"&Ignore", mrIgnore, false, false},
        {bkAll, u"&All", mrAll, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto* button = make();
        // Has to be in place before SetKind, because that is where the missing picture is
        // reported.
        CapturedDiagnostics diagnostics;
        button->SetKind(c.kind);
        EXPECT_EQ(button->Kind(), c.kind);
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_EQ(BitBtnKindCaption(c.kind), c.caption);
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(button->Default(), c.isDefault);
        EXPECT_EQ(button->Cancel(), c.isCancel);
        // Holds for bkAll too: the kind sets the count even when no picture could be loaded.
        EXPECT_EQ(button->NumGlyphs(), 2);
        if (c.kind == bkAll) {
            EXPECT_TRUE(button->Glyph()->Empty()) << "a missing picture leaves the glyph empty";
            bool said = false;
            for (const auto& line : diagnostics.lines())
                said = said || line.m_text.find("RZCOMMON_ALL") != std::string::npos;
            EXPECT_TRUE(said) << "and says so";
            // The pixel helpers read from the control in surface. The face colour is left out of
            // the search, so whatever remains inside the caption rectangle is the caption.
            surface = button;
            EXPECT_FALSE(inkBoxExcept(Rect(5, 5, 70, 20), {ColorToRGB(clBtnFace)}).IsEmpty())
                << "the caption is drawn all the same";
        } else {
            EXPECT_EQ(button->Glyph()->Width(), 32);
        }
        delete button;
    }

    auto* button = make();
    button->SetCaption(u"Mine");
    button->SetKind(bkCustom);
    EXPECT_EQ(button->Caption(), u"Mine") << "bkCustom only stores the kind";
    EXPECT_EQ(BitBtnKindCaption(bkCustom), u"");
}

TEST_F(BitBtn, KindFallsBackToCustom)
{
    struct Case {
        const char* name;
        std::function<void(TRzBitBtn*)> change;
    };
    // Each change moves one property away from what bkOK brought, that is mrOk, default, not
    // cancel and its own glyph; the button no longer matches the kind and becomes bkCustom.
    const Case cases[] = {
        {"modal result", [](TRzBitBtn* b) { b->SetModalResult(mrRetry); }},
        {"default", [](TRzBitBtn* b) { b->SetDefault(false); }},
        {"cancel", [](TRzBitBtn* b) { b->SetCancel(true); }},
        {"glyph", [](TRzBitBtn* b) { b->SetGlyph(glyph(16, 16).get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make();
        button->SetKind(bkOK);
        c.change(button);
        EXPECT_EQ(button->Kind(), bkCustom);
        // Puts back the three values of bkOK. The kind is not worked out again from its
        // properties, so a matching set does not restore it.
        button->SetModalResult(mrOk);
        button->SetDefault(true);
        button->SetCancel(false);
        EXPECT_EQ(button->Kind(), bkCustom) << "once custom, it stays so";
        delete button;
    }
}

TEST_F(BitBtn, AStandardKindStoresOnlyWhatItDoesNotBring)
{
    struct Case {
        const char* name;
        std::function<void(TRzBitBtn*)> set;
        // The caption is listed apart from the roles because it can be changed without losing the
        // kind, while a changed modal result cannot.
        bool caption, roles; // Caption stored; Cancel, Default, ModalResult and NumGlyphs stored
    };
    const Case cases[] = {
        {"standard kind", [](TRzBitBtn* b) { b->SetKind(bkOK); }, false, false},
        {"own caption",
         [](TRzBitBtn* b) {
             // The caption differs from the "&Yes" of the kind and so is written, but the button
             // remains bkYes, which still brings the roles on loading.
             b->SetKind(bkYes);
             b->SetCaption(u"&Keep");
         },
         true, false},
        {"modal result changed",
         [](TRzBitBtn* b) {
             // This makes the button custom. Its caption is still the "OK" of the kind, yet it
             // must now be written, since bkCustom would not bring it back.
             b->SetKind(bkOK);
             b->SetModalResult(mrRetry);
         },
         true, true},
        {"custom without a caption", [](TRzBitBtn*) {}, false, true},
        {"custom with a caption", [](TRzBitBtn* b) { b->SetCaption(u"Go"); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make();
        // Starts without a caption, so the case alone decides whether there is one to store.
        button->SetCaption(u"");
        c.set(button);
        const std::vector<String> names = WrittenPropertyNames(button);
        EXPECT_TRUE(Contains(names, u"Kind"));
        EXPECT_EQ(Contains(names, u"Caption"), c.caption);
        for (const char* role : {"Cancel", "Default", "ModalResult", "NumGlyphs"}) {
            // Widens the name character by character into a String, which is enough for plain
            // ASCII property names.
            const String name(role, role + std::char_traits<char>::length(role));
            EXPECT_EQ(Contains(names, name), c.roles) << role;
            // Asks the stored rule directly as well; it has to agree with what the writer put out.
            EXPECT_EQ(IsStoredProp(*button, name), c.roles) << role;
        }
        delete button;
    }
}

TEST_F(BitBtn, FormDataBringsTheKindBackWithItsOwnCaption)
{
    auto* original = make();
    original->SetKind(bkCancel);
    original->SetCaption(u"&Stop");
    TRzBitBtn* copy = nullptr;
    // The copy is made and filled inside the loading phase. Outside it SetKind(bkCancel) sets the
    // caption to "Cancel", as StandardKinds shows, and "&Stop" could be lost.
    LoadComponents(form, [&] {
        copy = make();
        CopyThroughFormData(original, copy);
    });
    EXPECT_EQ(copy->Kind(), bkCancel);
    EXPECT_EQ(copy->Caption(), u"&Stop") << "a loading kind keeps the form's caption";
    EXPECT_TRUE(copy->Cancel());
    EXPECT_EQ(copy->ModalResult(), mrCancel);

    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WritePropName(u"Kind");
    // bkCustom and the ten standard kinds take the values 0 to 10, so 11 is the first one out of
    // range.
    writer.WriteInteger(11);
    // Back to the start, or the reader would begin behind the property just written.
    stream.SetPosition(0);
    TReader reader(&stream);
    EXPECT_THROW(reader.ReadProperty(copy), EReadError) << "no kind past the last";
    // The refused value leaves the earlier kind in place.
    EXPECT_EQ(copy->Kind(), bkCancel);
}

TEST_F(BitBtn, NumGlyphsFromTheGlyph)
{
    struct Case {
        int width, height, cells;
    };
    // 80 x 16 would be five cells, out of range; 60 x 16 is no multiple and keeps the count.
    const Case cases[] = {{64, 16, 4}, {32, 16, 2}, {80, 16, 1}, {60, 16, 3}, {16, 16, 1}};
    auto* button = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Three is the result of no division in the table, so a 3 afterwards means the count was
        // kept: 60 is not a multiple of 16. The others are replaced, 64 by 64 / 16 = 4, and 80 by
        // 1 because five cells are too many.
        button->SetNumGlyphs(3);
        button->SetGlyph(glyph(c.width, c.height).get());
        EXPECT_EQ(button->NumGlyphs(), c.cells);
    }
    // The last case left the count at 1, and the values just outside 1 to 4 must not change it.
    for (int refused : {0, 5}) {
        button->SetNumGlyphs(refused);
        EXPECT_EQ(button->NumGlyphs(), 1) << refused;
    }
    button->SetMargin(-2);
    // The 2 is the margin the button started with, as nothing has set it before.
    EXPECT_EQ(button->Margin(), 2) << "below -1 is refused";
    button->SetMargin(-1);
    EXPECT_EQ(button->Margin(), -1);
}

TEST_F(BitBtn, GlyphAndCaptionRectangles)
{
    struct Case {
        const char* name;
        TButtonLayout layout;
        int margin;
        TRect caption, glyph;
    };
    // A 75 x 25 button: the caption rectangle is (5, 5, 70, 20); the glyph 16 x 16, the caption 10 high, spacing 4.
    const Case cases[] = {
        {"left", blGlyphLeft, 2, Rect(27, 5, 70, 20), Rect(7, 5, 23, 21)},
        {"right", blGlyphRight, 2, Rect(5, 5, 48, 20), Rect(52, 5, 68, 21)},
        {"top", blGlyphTop, 2, Rect(5, 27, 70, 20), Rect(30, 7, 46, 23)},
        {"bottom", blGlyphBottom, 2, Rect(5, 5, 70, -2), Rect(30, 2, 46, 18)},
        {"left centred", blGlyphLeft, -1, Rect(24, 5, 70, 20), Rect(5, 5, 21, 21)},
        {"right centred", blGlyphRight, -1, Rect(5, 5, 51, 20), Rect(54, 5, 70, 21)},
        // (25 - (16 + 10 + 4)) div 2 = -2.
        {"top centred", blGlyphTop, -1, Rect(5, 19, 70, 29), Rect(30, -2, 46, 14)},
        {"bottom centred", blGlyphBottom, -1, Rect(5, 3, 70, 13), Rect(30, 13, 46, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = make();
        button->SetCaption(u"Go");
        // The bitmap from glyph() lives until the end of this statement, before the rectangles are
        // asked for.
        button->SetGlyph(glyph(16, 16).get());
        button->SetLayout(c.layout);
        button->SetMargin(c.margin);
        TRect caption;
        TRect glyphRect;
        button->GetCaptionRect(caption);
        button->GetGlyphRect(glyphRect);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(glyphRect, c.glyph);
        delete button;
    }

    auto* button = make();
    TRect plain;
    button->GetCaptionRect(plain);
    EXPECT_EQ(plain, Rect(5, 5, 70, 20)) << "without a glyph the caption keeps the whole rectangle";
}

TEST_F(BitBtn, GlyphOnTheFace)
{
    auto* button = make();
    button->SetCaption(u"");
    // 32 x 16 makes two cells, green for the normal look and blue for the disabled one. The empty
    // caption keeps text out of the pixel checks.
    button->SetGlyph(glyph(32, 16).get());
    ASSERT_EQ(button->NumGlyphs(), 2);
    surface = button;
    EXPECT_EQ(inkBox(Rect(0, 0, 75, 25), kGreen), Rect(7, 5, 23, 21));
    // Pixel (0, 15) of the cell, with the glyph placed at (7, 5).
    EXPECT_EQ(pixel(7, 20), ColorToRGB(clBtnFace)) << "the transparent pixel shows the face";
    SendMessageW(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(30, 10));
    EXPECT_EQ(inkBox(Rect(0, 0, 75, 25), kGreen), Rect(8, 6, 24, 22)) << "pressed: down by (1, 1)";
    // Released at x = 300, far outside the 75 pixel wide button, so the press ends without a click
    // before the button is disabled.
    SendMessageW(button->Handle(), WM_LBUTTONUP, 0, MAKELONG(300, 10));
    button->SetEnabled(false);
    EXPECT_EQ(inkBox(Rect(0, 0, 75, 25), kBlue), Rect(7, 5, 23, 21)) << "disabled: the second cell";
    EXPECT_TRUE(inkBox(Rect(0, 0, 75, 25), kGreen).IsEmpty());
}

} // namespace
