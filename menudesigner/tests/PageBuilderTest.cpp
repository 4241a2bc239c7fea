// The off-screen page builder: pages rendered from a template and solid-colour thumbnails, checked by pixel.
#include "MenuFixture.h"

#include <menudesigner/Menuvane.h>
#include <menudesigner/PageBuilder.h>

#include <gtest/gtest.h>

namespace {

// Checks the page builder through the exported functions: a builder is created without a window, a
// template and plain-coloured PNG thumbnails go in, and a page comes out as a picture file whose
// pixels are compared with known colours. The order matters: the builder must exist before a
// template or thumbnail can be added, and both must be there before a page is rendered. Pages are
// asked for by the index of their first thumbnail, not by page number. The button positions and
// frame rectangles come from the template the fixture writes, so a change there moves the points
// checked here.
constexpr uint32_t kBackground = 0xFF204060;
constexpr uint32_t kPrevious = 0xFFFF0000;
constexpr uint32_t kNext = 0xFF00FF00;
constexpr uint32_t kPlay = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;

// Button centres of the fixture template.
constexpr POINT kPreviousAt{541, 531};
constexpr POINT kPlayAt{602, 531};
constexpr POINT kNextAt{663, 531};

// Green and blue rise by 0x10 for each index, so the thumbnails used here differ in colour, while
// the forced red bit keeps them off the black fill and the dark background. Index 0 gives
// 0xFF901010, index 4 gives 0xFFD05050 and index 8 gives 0xFF909090.
uint32_t ThumbnailColor(int index)
{
    return 0xFF000000u | uint32_t(0x101010 * (index + 1)) | 0x800000u;
}

class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        MenuDesignerCreateRec create{};
        create.PageBuilder = 1;
        // A page builder has no window, so null is the expected answer here and the builder itself
        // is looked up separately.
        EXPECT_EQ(CreateMenuDesigner(create), nullptr);
        ASSERT_NE(MenuPageBuilder(), nullptr);
    }
    void Load(int frames)
    {
        const std::u16string folder = fixture.WriteTemplate("Pages", 2, frames);
        // The second argument 1 sends the template to the page builder; the designer tests pass 0.
        ASSERT_EQ(AddTemplate(folder.c_str(), 1, 0), 1);
    }
    void AddThumbnails(int count, int width, int height)
    {
        for (int index = 0; index < count; ++index) {
            // Size and index are both part of the name, so thumbnails of another size or position
            // never overwrite each other's file.
            const std::string name =
                "thumbs/" + std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(index) + ".png";
            const std::u16string file = fixture.SavePicture(name, width, height, ThumbnailColor(index));
            ASSERT_EQ(AddSlideThumbnail(file.c_str(), u"Slide"), 1);
        }
    }
    // Goes through a file on purpose: the page is saved by the exported call and loaded again, so
    // saving is tested along with drawing. The argument is the index of the page's first
    // thumbnail: with four frames the pages start at 0, 4 and 8.
    Picture Render(int first)
    {
        const std::u16string file = fixture.Path("pages/page" + std::to_string(first) + ".png");
        std::filesystem::create_directories(fixture.Root() / "pages");
        EXPECT_EQ(GetMenuPageBMP(first, file.c_str()), 1);
        Picture page = NewPicture();
        EXPECT_TRUE(DILoadImage32B(page.get(), file.c_str()));
        EXPECT_EQ(DIGetWidth(page.get()), kPageWidth);
        return page;
    }

    MenuFixture fixture;
};

} // namespace

TEST_F(Pages, NineThumbnailsOnFourFramesMakeFirstMiddleAndLastPages)
{
    Load(4);
    AddThumbnails(9, 160, 120);
    ASSERT_EQ(GetFrameNumber(), 4);
    // Nine thumbnails on four frames fill two pages and start a third.
    ASSERT_EQ(GetMenuPageNumber(), 3);

    const Picture first = Render(0);
    // With nothing before the first page its previous button is left out, and the plain background
    // shows at that spot. The play button belongs to the first page alone.
    EXPECT_EQ(PixelAt(first.get(), kPreviousAt.x, kPreviousAt.y), kBackground);
    EXPECT_EQ(PixelAt(first.get(), kPlayAt.x, kPlayAt.y), kPlay);
    EXPECT_EQ(PixelAt(first.get(), kNextAt.x, kNextAt.y), kNext);
    for (int frame = 0; frame < 4; ++frame) {
        RECT rect{};
        ASSERT_EQ(GetFrameRect(frame, &rect), 1);
        const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        EXPECT_EQ(PixelAt(first.get(), x, y), ThumbnailColor(frame)) << "frame " << frame;
        // The frame picture itself shows around its inner box.
        EXPECT_EQ(PixelAt(first.get(), rect.left + 3, rect.top + 3), 0xFFFFFF00) << "frame " << frame;
    }

    const Picture middle = Render(4);
    EXPECT_EQ(PixelAt(middle.get(), kPreviousAt.x, kPreviousAt.y), kPrevious);
    EXPECT_EQ(PixelAt(middle.get(), kPlayAt.x, kPlayAt.y), kBackground);
    EXPECT_EQ(PixelAt(middle.get(), kNextAt.x, kNextAt.y), kNext);
    // (140, 110) is the centre of frame 0, which spans (20, 20) to (260, 200). The thumbnail there
    // proves that the page started at index 4.
    EXPECT_EQ(PixelAt(middle.get(), 140, 110), ThumbnailColor(4));

    const Picture last = Render(8);
    EXPECT_EQ(PixelAt(last.get(), kPreviousAt.x, kPreviousAt.y), kPrevious);
    EXPECT_EQ(PixelAt(last.get(), kPlayAt.x, kPlayAt.y), kBackground);
    EXPECT_EQ(PixelAt(last.get(), kNextAt.x, kNextAt.y), kBackground);
    EXPECT_EQ(PixelAt(last.get(), 140, 110), ThumbnailColor(8));
    // Only thumbnail 8 is left for this page, so frames 1 to 3 have nothing to show. Neither the
    // frame picture near the corner nor anything in the centre may be drawn.
    for (int frame = 1; frame < 4; ++frame) {
        RECT rect{};
        GetFrameRect(frame, &rect);
        EXPECT_EQ(PixelAt(last.get(), rect.left + 3, rect.top + 3), kBackground) << "frame " << frame;
        EXPECT_EQ(PixelAt(last.get(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), kBackground);
    }
}

TEST_F(Pages, FourThumbnailsMakeOneSinglePage)
{
    Load(4);
    AddThumbnails(4, 160, 120);
    ASSERT_EQ(GetMenuPageNumber(), 1);
    // A single page is first and last at once: it keeps the play button and has neither of the
    // other two.
    const Picture page = Render(0);
    EXPECT_EQ(PixelAt(page.get(), kPreviousAt.x, kPreviousAt.y), kBackground);
    EXPECT_EQ(PixelAt(page.get(), kNextAt.x, kNextAt.y), kBackground);
    EXPECT_EQ(PixelAt(page.get(), kPlayAt.x, kPlayAt.y), kPlay);
}

TEST_F(Pages, ThumbnailsFitTheInnerBoxOnBlack)
{
    struct Case {
        int width, height;
        POINT black;
        POINT thumbnail;
    };
    // Frame 0 spans (20, 20) to (260, 200); its inner box (34, 34) to (246, 186).
    for (const Case& c : {Case{640, 360, {140, 40}, {140, 60}}, // 212 x 119 at (34, 51)
                          Case{480, 640, {40, 110}, {90, 110}}, // 114 x 152 at (83, 34)
                          Case{640, 480, {0, 0}, {36, 36}}}) {  // the whole box
        // The framework has already run this once; running it again gives each case a new builder.
        // Otherwise page 0 would still start with the thumbnail of the case before.
        SetUp();
        Load(1);
        AddThumbnails(1, c.width, c.height);
        const Picture page = Render(0);
        // A zero x marks the case without bars, since 640 x 480 is stretched over the whole inner
        // box and leaves no black to look for.
        if (c.black.x) {
            EXPECT_EQ(PixelAt(page.get(), c.black.x, c.black.y), kBlack) << c.width << "x" << c.height;
        }
        EXPECT_EQ(PixelAt(page.get(), c.thumbnail.x, c.thumbnail.y), ThumbnailColor(0)) << c.width;
    }
}

TEST_F(Pages, RectanglesAndRefusals)
{
    Load(4);
    RECT rect{};
    ASSERT_EQ(GetFrameRect(0, &rect), 1);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.bottom, 200);
    // Four frames have indexes 0 to 3, so 4 is the first one refused.
    EXPECT_EQ(GetFrameRect(4, &rect), 0);
    EXPECT_EQ(GetFrameRect(-1, &rect), 0);
    ASSERT_EQ(GetPalyButtonRect(&rect), 1);
    // The right edge is exclusive: 582 plus the button's width of 41 gives 623, and the middle of
    // the two is the 602 of kPlayAt.
    EXPECT_EQ(rect.left, 582);
    EXPECT_EQ(rect.right, 623);
    ASSERT_EQ(GetPreviousButtonRect(&rect), 1);
    EXPECT_EQ(rect.left, 521);
    ASSERT_EQ(GetNextButtonRect(&rect), 1);
    EXPECT_EQ(rect.top, 516);

    EXPECT_EQ(GetMenuPageNumber(), 0);
    // A picture that cannot be read must not be counted, or a page would appear for it.
    EXPECT_EQ(AddSlideThumbnail(fixture.Path("thumbs/missing.png").c_str(), u"Gone"), 0);
    EXPECT_EQ(GetMenuPageNumber(), 0);
    AddThumbnails(2, 160, 120);
    // With two thumbnails, 2 is one past the last index.
    EXPECT_EQ(GetMenuPageBMP(2, fixture.Path("pages/outside.png").c_str()), 0);
    EXPECT_EQ(GetMenuPageBMP(-1, fixture.Path("pages/outside.png").c_str()), 0);
}

TEST_F(Pages, TemplateWithoutFramesHasNoPages)
{
    Load(0);
    AddThumbnails(3, 160, 120);
    EXPECT_EQ(GetFrameNumber(), 0);
    // Thumbnails without frames are the case where dividing by the frame count would fail; the
    // answer has to be 0.
    EXPECT_EQ(GetMenuPageNumber(), 0);
}

TEST_F(Pages, NamesAreRemeasuredAtFiftyPixelsAboutTheirCentre)
{
    Load(1);
    const std::u16string file = fixture.SavePicture("thumbs/one.png", 160, 120, ThumbnailColor(0));
    ASSERT_EQ(AddSlideThumbnail(file.c_str(), u"Summer days at the sea with friends"), 1);
    // The page is built before the item is looked up, so the sizes checked below are those left by
    // the build.
    Render(0);
    const CLayer* name = nullptr;
    for (const auto& item : MenuPageBuilder()->Items())
        if (item->kind == kKindFrameName)
            name = item.get();
    ASSERT_NE(name, nullptr);
    // The name lay at (40, 205), 100 wide: it wraps at 50 pixels (the 200-pixel cut of a wider measure is in
    // the page rules) and its centre 90 stays.
    EXPECT_EQ(name->width, 50);
    // The old centre is 40 + 100 / 2 = 90, and half the new width is 25, so the left edge moves to
    // 65.
    EXPECT_EQ(name->x, 65);
    EXPECT_GT(name->height, 40);
    EXPECT_EQ(static_cast<const CTextLayer*>(name)->Text(), u"Summer days at the sea with friends");
}

TEST_F(Pages, ShippedTemplatesLoadAndBuildPages)
{
    // The thumbnail is added once, before any template, and has to survive each template loaded
    // after it.
    AddThumbnails(1, 160, 120);
    int templates = 0;
    for (const auto& shipped : std::filesystem::directory_iterator(SHIPPED_TEMPLATES)) {
        if (!std::filesystem::exists(shipped.path() / "template.ini"))
            continue;
        const std::string name = shipped.path().filename().string();
        SCOPED_TRACE(name);
        ++templates;
        const std::filesystem::path folder = fixture.Root() / "Resource/Templates" / name;
        std::filesystem::create_directories(folder);
        std::filesystem::copy(shipped.path(), folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Joining an empty name puts a separator at the end, the form in which template folders
        // are passed throughout these tests.
        const std::u16string path = (folder / "").u16string();
        ASSERT_EQ(AddTemplate(path.c_str(), 1, 0), 1);
        EXPECT_GE(GetFrameNumber(), 1);
        const Picture page = Render(0);
        // The first frame's thumbnail shows in the middle of its box.
        RECT frame{};
        ASSERT_EQ(GetFrameRect(0, &frame), 1);
        EXPECT_EQ(PixelAt(page.get(), (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2),
                  ThumbnailColor(0));
    }
    // Keeps the test from passing on an empty folder, where the loop would check nothing.
    EXPECT_GE(templates, 2);
}

TEST_F(Pages, NoPageBuilderAnswersZero)
{
    // Takes the builder away again, after which the calls must answer 0 instead of reaching for
    // it.
    DestroyMenuDesigner(1);
    RECT rect{};
    EXPECT_EQ(GetFrameNumber(), 0);
    EXPECT_EQ(GetMenuPageNumber(), 0);
    EXPECT_EQ(GetPalyButtonRect(&rect), 0);
    EXPECT_EQ(AddTemplate(fixture.WriteTemplate("Pages", 2, 1).c_str(), 1, 0), 0);
}
