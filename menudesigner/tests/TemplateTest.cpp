// Template folders read into the designer through the host, written back, and refused when they are bad.
#include "MenuFixture.h"

#include <menudesigner/Menuvane.h>
#include <menudesigner/TemplateFile.h>

#include <gtest/gtest.h>

namespace {

// Loads template folders that the fixture writes, and checks the result from three sides: the
// messages sent to the host, the items the designer holds afterwards, and the ini files it saves.
// Loading passes through the host: for each part the designer sends MDN_ADDITEM, the fixture
// records it, and its answer creates the item. A designer therefore has to exist before
// AddTemplate is called with 0. The recorded messages keep their order and pile up over several
// loads, so tests that look at a later load clear them first.
std::vector<int> KindsAsked(const MenuFixture& fixture)
{
    std::vector<int> kinds;
    for (const Sent& sent : fixture.Of(MDN_ADDITEM))
        kinds.push_back(sent.item.Kind);
    return kinds;
}

} // namespace

TEST(MenuTemplates, VersionTwoLoadsItsOwnPicturesInOrder)
{
    MenuFixture fixture;
    CMenuDesignerWnd& designer = fixture.CreateDesigner();
    const std::u16string folder = fixture.WriteTemplate("Blue", 2, 2);
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);

    // Each frame is followed by its label and, where it is visible, its name. The second frame has
    // no name, and the free text of kind 0 comes last. The indexes used below rest on this order.
    EXPECT_EQ(KindsAsked(fixture),
              (std::vector<int>{kKindBackground, kKindPreviousButton, kKindNextButton, kKindPlayButton, kKindFrame,
                                kKindFrameLabel, kKindFrameName, kKindFrame, kKindFrameLabel, 0}));
    const std::vector<Sent> asked = fixture.Of(MDN_ADDITEM);
    EXPECT_EQ(Narrow(asked[1].item.Path), Narrow((folder + u"midprevbtn.png").c_str()));
    EXPECT_EQ(asked[1].item.ContentType, kContentPicture);
    EXPECT_EQ(asked[1].item.X, 521);
    EXPECT_EQ(asked[1].item.Y, 516);
    EXPECT_EQ(Narrow(asked[4].item.Path), Narrow((folder + u"midframe0.png").c_str()));
    EXPECT_EQ(asked[4].item.Width, 240);
    // For text items the path field carries the text itself; the labels count from 1.
    EXPECT_EQ(Narrow(asked[5].item.Path), "1");
    EXPECT_EQ(asked[5].item.ContentType, kContentText);
    EXPECT_EQ(asked[5].item.X, 40);
    EXPECT_EQ(Narrow(asked[8].item.Path), "2");
    EXPECT_EQ(Narrow(asked[9].item.Path), "Holiday");

    // The host's answers made the items; the text took its whole record.
    ASSERT_EQ(designer.Items().size(), 9u);
    const auto& text = static_cast<const CTextLayer&>(*designer.Items().back());
    EXPECT_EQ(text.block.Size, 20);
    // 65535 has red in its lowest byte and green in the next, which is yellow.
    EXPECT_EQ(text.block.Color, 65535u);
    EXPECT_EQ(text.block.GlowStrength, 5);
    EXPECT_EQ(text.x, 300);
    EXPECT_EQ(text.width, 200);
    // The load ends with the current item's 2025 and 2025 with 2, 0.
    const std::vector<Sent> changed = fixture.Of(MDN_ITEMCHANGED);
    ASSERT_GE(changed.size(), 2u);
    EXPECT_EQ(changed.back().wParam, WPARAM(kContentPicture));
    EXPECT_EQ(changed.back().lParam, 0);
}

TEST(MenuTemplates, VersionOneTakesButtonsAndFramesFromTheLibrary)
{
    MenuFixture fixture;
    fixture.CreateDesigner();
    const std::u16string folder = fixture.WriteTemplate("Old", 1, 1);
    // The library beside the templates holds pictures of the same names.
    const std::string library = "Resource/Templates/Items/";
    // The template folder has pictures of these names as well, so only the full path tells which
    // one was taken.
    const std::u16string previous =
        fixture.SavePicture(library + "Previous Buttons/midprevbtn.png", 41, 31, 0xFF808080);
    fixture.SavePicture(library + "Next Buttons/midnextbtn.png", 41, 31, 0xFF808080);
    fixture.SavePicture(library + "Play Buttons/midplaybtn.png", 41, 31, 0xFF808080);
    const std::u16string frame = fixture.SavePicture(library + "Frames/midframe0.png", 240, 180, 0xFF808080);
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    const std::vector<Sent> asked = fixture.Of(MDN_ADDITEM);
    // Eight requests: the background, three buttons, one frame with its label and name, and the
    // text. This holds the indexes 1 and 4 in place.
    ASSERT_EQ(KindsAsked(fixture).size(), 8u);
    EXPECT_EQ(Narrow(asked[1].item.Path), Narrow(previous.c_str()));
    EXPECT_EQ(Narrow(asked[4].item.Path), Narrow(frame.c_str()));
}

TEST(MenuTemplates, SaveLoadSaveGivesTheSameIni)
{
    MenuFixture fixture;
    fixture.CreateDesigner();
    // Buttons and frames of the shared library, so the saved template finds them again from anywhere.
    const std::string library = "Resource/Templates/Items/";
    fixture.SavePicture(library + "Previous Buttons/prev.png", 41, 31, 0xFFFF0000);
    fixture.SavePicture(library + "Next Buttons/next.png", 41, 31, 0xFF00FF00);
    fixture.SavePicture(library + "Play Buttons/play.png", 41, 31, 0xFF0000FF);
    fixture.SavePicture(library + "Frames/gold.png", 240, 180, 0xFFFFFF00);
    // Zero frames are asked of the fixture because the added sections describe both themselves,
    // with library pictures in place of the template's own.
    const std::u16string folder = fixture.WriteTemplate(
        "Shared", 2, 0,
        "[main]\nframe_num=2\nframe0=20,20,240,180\nframe0_image=gold.png\nframe0_name_visible=true\n"
        "text0_param=40,205,100,20\ntext0_content=Anything\ntext0_font_name=DejaVu Sans\ntext0_font_size=12\n"
        "frame1=300,20,240,180\nframe1_image=gold.png\nframe1_name_visible=false\n"
        "[buttons]\nprevbtn=prev.png\nnextbtn=next.png\nplaybtn=play.png\n");
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    const std::u16string first = fixture.Path("Resource/Templates/Saved/First/");
    ASSERT_EQ(SaveTemplate(first.c_str()), 1);
    const auto saved = ReadIni(fixture.Root() / "Resource/Templates/Saved/First/template.ini");
    EXPECT_EQ(saved.at("main").at("bkgnd"), "midbackgnd1.jpg");
    EXPECT_EQ(saved.at("main").at("frame_num"), "2");
    EXPECT_EQ(saved.at("main").at("frame0"), "20,20,240,180");
    EXPECT_EQ(saved.at("main").at("frame0_image"), "gold.png");
    EXPECT_EQ(saved.at("main").at("frame0_name_visible"), "true");
    // The name's text was "Anything" in the template; what is saved is the slide name standing
    // there, so the original wording does not come back.
    EXPECT_EQ(saved.at("main").at("text0_content"), "SlideShow1");
    EXPECT_EQ(saved.at("main").at("frame1_name_visible"), "false");
    EXPECT_EQ(saved.at("buttons").at("prevbtn"), "prev.png");
    EXPECT_EQ(saved.at("buttons").at("playbtn_parm"), "582,516,41,31");
    EXPECT_EQ(saved.at("items").at("image_num"), "0");
    // The frame's name is stored with its frame under main and is not counted here; only "Holiday"
    // is.
    EXPECT_EQ(saved.at("items").at("text_num"), "1");
    EXPECT_EQ(saved.at("items").at("text0_content"), "Holiday");
    // The glow strength goes out under both keys, as it does in the text record.
    EXPECT_EQ(saved.at("items").at("text0_halation"), "5");
    EXPECT_EQ(saved.at("items").at("text0_halation_value"), "5");
    EXPECT_EQ(saved.at("version").at("ver"), "2");
    EXPECT_TRUE(std::filesystem::exists(fixture.Root() / "Resource/Templates/Saved/First/preview.jpg"));
    ASSERT_EQ(fixture.Of(MDN_TEMPLATESAVED).size(), 1u);

    // A new designer, so the second save can only contain what was read from the first one's
    // folder.
    fixture.CreateDesigner();
    ASSERT_EQ(AddTemplate(first.c_str(), 0, 0), 1);
    const std::u16string second = fixture.Path("Resource/Templates/Saved/Second/");
    ASSERT_EQ(SaveTemplate(second.c_str()), 1);
    auto again = ReadIni(fixture.Root() / "Resource/Templates/Saved/Second/template.ini");
    auto before = saved;
    // The background's file name is given out by the library's numbering, so it is the one value
    // that may differ between the two saves.
    before["main"].erase("bkgnd");
    again["main"].erase("bkgnd");
    EXPECT_EQ(again, before);
}

TEST(MenuTemplates, NewBackgroundsAreNumberedInTheLibrary)
{
    MenuFixture fixture;
    fixture.CreateDesigner();
    const std::u16string folder = fixture.WriteTemplate("Numbers", 2, 1);
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    ASSERT_EQ(SaveTemplate(fixture.Path("Resource/Templates/Saved/A/").c_str()), 1);
    // The picture lies outside the library, so saving has to copy it in, and midbackgnd1.jpg is
    // already taken by the first save.
    const std::u16string other = fixture.SavePicture("elsewhere/sky.png", 800, 600, 0xFF3080FF);
    ASSERT_EQ(ChangeBackgndPix(other.c_str()), 1);
    ASSERT_EQ(SaveTemplate(fixture.Path("Resource/Templates/Saved/B/").c_str()), 1);
    EXPECT_EQ(ReadIni(fixture.Root() / "Resource/Templates/Saved/A/template.ini").at("main").at("bkgnd"),
              "midbackgnd1.jpg");
    EXPECT_EQ(ReadIni(fixture.Root() / "Resource/Templates/Saved/B/template.ini").at("main").at("bkgnd"),
              "midbackgnd2.jpg");
    EXPECT_TRUE(std::filesystem::exists(fixture.Root() / "Resource/Templates/Items/Background/midbackgnd2.jpg"));
}

TEST(MenuTemplates, MissingIniIsRefusedAndChangesNothing)
{
    MenuFixture fixture;
    CMenuDesignerWnd& designer = fixture.CreateDesigner();
    const std::u16string folder = fixture.WriteTemplate("Kept", 2, 1);
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    const std::size_t items = designer.Items().size();
    // Drops the messages of the successful load, so the single one counted below is the refusal.
    fixture.sent.clear();
    EXPECT_EQ(AddTemplate(fixture.Path("Resource/Templates/Test/None/").c_str(), 0, 0), 0);
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].message, MDN_REFUSED);
    EXPECT_EQ(fixture.sent[0].wParam, 0u);
    EXPECT_EQ(fixture.sent[0].lParam, kRefuseTemplateOpen);
    // The old items must still be there, which means the ini has to be found before anything is
    // cleared.
    EXPECT_EQ(designer.Items().size(), items);
}

TEST(MenuTemplates, ReloadPrefixAndWorkingCopies)
{
    MenuFixture fixture;
    fixture.CreateDesigner();
    const std::u16string folder = fixture.WriteTemplate("Work", 2, 1);
    const std::u16string copy =
        fixture.SavePicture("Resource/Templates/Test/Work/temp_midframe0.png", 240, 180, 0xFF00FFFF);
    // The prefix is not part of the path: it asks for the working copies, so temp_midframe0.png is
    // taken although midframe0.png lies beside it.
    ASSERT_EQ(AddTemplate((u"RELOADTMP" + folder).c_str(), 0, 0), 1);
    const std::vector<Sent> asked = fixture.Of(MDN_ADDITEM);
    ASSERT_GE(asked.size(), 5u);
    EXPECT_EQ(Narrow(asked[4].item.Path), Narrow(copy.c_str()));
}

TEST(MenuTemplates, DefaultTemplateIni)
{
    MenuFixture fixture;
    const std::u16string ini = fixture.Path("host/settings.ini");
    std::filesystem::create_directories(fixture.Root() / "host");
    WCHAR buffer[260] = {};
    // The folder exists but the ini does not yet; reading answers 0, and the later write creates
    // the file.
    EXPECT_EQ(PDGetDefaultTemplate(ini.c_str(), buffer), 0);
    EXPECT_EQ(PDSetDefaultTemplate(ini.c_str(), u"Blue Sky"), 1);
    EXPECT_EQ(PDGetDefaultTemplate(ini.c_str(), buffer), 1);
    EXPECT_EQ(Narrow(buffer), "Blue Sky");
    EXPECT_EQ(ReadIni(fixture.Root() / "host/settings.ini").at("CONFIG").at("defaulttemplate"), "Blue Sky");
}

TEST(MenuTemplates, BadInputIsBoundedAndStaysInItsFolders)
{
    // The expected counts are what is left after reading: a bad template is still read, and only
    // the parts that make no sense are dropped or limited.
    struct Case {
        const char* what;
        std::string extra;
        std::size_t frames;
        std::size_t texts;
    };
    // Forty complete frames, each with a rectangle and a picture that exists, so only the limit of
    // 29 can cut the number.
    std::string many_frames = "[main]\nframe_num=40\n";
    for (int n = 0; n < 40; ++n)
        many_frames +=
            "frame" + std::to_string(n) + "=10,10,50,50\nframe" + std::to_string(n) + "_image=midframe0.png\n";
    const std::vector<Case> cases{
        {"count not a number", "[main]\nframe_num=two\n[items]\ntext_num=x\n", 0, 0},
        {"negative count", "[main]\nframe_num=-4\n[items]\ntext_num=-1\n", 0, 0},
        {"too many frames", many_frames, 29, 1},
        {"too many texts", "[items]\ntext_num=1000\n", 1, 256},
        {"climbing picture name", "[main]\nframe0_image=../../Items/Frames/midframe0.png\n", 0, 1},
        {"picture name with a folder", "[main]\nframe0_image=sub/midframe0.png\n", 0, 1},
        {"rectangle not numbers", "[main]\nframe0=a,b,c\n", 1, 1},
    };
    MenuFixture fixture;
    for (const Case& c : cases) {
        // The added lines come after the fixture's own and replace keys of the same name. All
        // cases reuse one folder.
        const std::u16string folder = fixture.WriteTemplate("Bad", 2, 1, c.extra);
        TemplateContent content;
        ASSERT_EQ(ReadTemplate(folder, content), TemplateRead::Ok) << c.what;
        EXPECT_EQ(content.frames.size(), c.frames) << c.what;
        // With text_num=1000 only the first text has any keys; the others still count as entries,
        // up to the limit of 256.
        EXPECT_EQ(content.texts.size(), c.texts) << c.what;
        // A rectangle that cannot be read does not cost the frame its place: it stays in the list
        // with an all-zero box.
        if (std::string(c.what) == "rectangle not numbers") {
            EXPECT_EQ(content.frames[0].picture.box, (Box{0, 0, 0, 0}));
        }
    }
}

TEST(MenuTemplates, UnreadablePicturesLeaveTheirItemsOut)
{
    MenuFixture fixture;
    CMenuDesignerWnd& designer = fixture.CreateDesigner();
    const std::u16string folder = fixture.WriteTemplate("Broken", 2, 2);
    // One file with the wrong content and one of no length: both have to fail as pictures without
    // failing the load.
    fixture.WriteFile("Resource/Templates/Test/Broken/midframe0.png", "not a picture");
    fixture.WriteFile("Resource/Templates/Test/Broken/midframe1.png", "");
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    for (const auto& item : designer.Items())
        EXPECT_NE(item->kind, kKindFrame);
    // A background that cannot be opened refuses the whole template.
    fixture.WriteFile("Resource/Templates/Test/Broken/midbackgnd.jpg", "not a picture");
    // Otherwise the first message would still be one from the load that worked.
    fixture.sent.clear();
    EXPECT_EQ(AddTemplate(folder.c_str(), 0, 0), 0);
    ASSERT_FALSE(fixture.sent.empty());
    EXPECT_EQ(fixture.sent[0].lParam, kRefuseTemplateOpen);
}

TEST(MenuTemplates, TextsLieOverTheFramesAsOnTheBuiltPage)
{
    // "Holiday" (300, 20, 200 x 40) in red over the top of frame 1, an opaque yellow 240 x 180 at (270, 20).
    MenuFixture fixture;
    CMenuDesignerWnd& designer = fixture.CreateDesigner();
    // 255 is pure red, since red is the lowest byte. The glow is set to 0 so that no other colour
    // mixes into the letters.
    const std::u16string folder =
        fixture.WriteTemplate("Title", 2, 2, "[items]\ntext0_font_color=255\ntext0_halation_value=0\n");
    ASSERT_EQ(AddTemplate(folder.c_str(), 0, 0), 1);
    int red = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 300; x < 500; ++x)
            red += (PixelAt(designer.Page(), x, y) & 0xFFFF00u) == 0xFF0000u;
    // The area is 200 x 40 = 8000 pixels; a low bound of 100 leaves room for differences between
    // fonts but fails if the frame covers the text.
    EXPECT_GT(red, 100) << "text pixels over the frame";
}
