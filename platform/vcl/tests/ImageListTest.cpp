// Image lists of the framework: drawing enabled and greyed through the mask, change links, and bad calls.
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomImageList.h>
#include <platform/vcl/tests/ExpectRaises.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Checks image lists by drawing them into tiny bitmaps and reading the pixels back, by counting
// the notices a change link hears, and by making calls that must raise. The fixture makes sure a
// GUI application exists before a test runs; the tests build their own lists and pictures, so
// nothing carries over between them. Within a test the cases share one list: the change steps
// build on what the step before left, while the failing calls must leave the list untouched for
// the next.
class ImageLists : public ::testing::Test {
protected:
    void SetUp() override { testkit::EnsureGuiApplication(); }
};

// One 2 x 2 image: red and white on top, black and a transparent pixel below.
struct Cell {
    // The mask is black where the image is drawn and white where the target shows through. The
    // masked pixel is blue in the image, so a draw that ignored the mask would leave blue on the
    // target and fail the comparison.
    Cell()
    {
        image.SetSize(2, 2);
        image.Canvas()->SetPixels(0, 0, clRed);
        image.Canvas()->SetPixels(1, 0, clWhite);
        image.Canvas()->SetPixels(0, 1, clBlack);
        image.Canvas()->SetPixels(1, 1, clBlue);
        mask.SetSize(2, 2);
        mask.SetMonochrome(true);
        mask.Canvas()->SetPixels(0, 0, clBlack);
        mask.Canvas()->SetPixels(1, 0, clBlack);
        mask.Canvas()->SetPixels(0, 1, clBlack);
        mask.Canvas()->SetPixels(1, 1, clWhite);
    }
    TBitmap image;
    TBitmap mask;
};

std::vector<TColor> Row(TBitmap& bitmap, int y)
{
    std::vector<TColor> row;
    for (int x = 0; x < bitmap.Width(); ++x)
        row.push_back(bitmap.Canvas()->Pixels(x, y));
    return row;
}

TEST_F(ImageLists, DrawsEnabledAndGreyed)
{
    Cell cell;
    TImageList list(2, 2);
    ASSERT_EQ(list.Add(&cell.image, &cell.mask), 0);
    const TColor G = clLime;
    // System colours are resolved to plain RGB first, because the pixels read back are compared
    // with them by value.
    const TColor S = TColor(ColorToRGB(clBtnShadow));
    const TColor H = TColor(ColorToRGB(clBtnHighlight));
    // With equal colours the greyed case could not tell a shadow pixel from a highlight.
    ASSERT_NE(S, H);
    struct Case {
        const char* name;
        bool enabled;
        std::vector<std::vector<TColor>> rows;
    };
    // The image lands with its top left at (1, 0). Greyed, red at (1, 0) and black at (1, 1)
    // become shadow, and their highlights fall one step down and right, at (2, 1) and (2, 2).
    const Case cases[] = {
        {"enabled: the image through its mask", true, {{G, clRed, clWhite}, {G, clBlack, G}, {G, G, G}}},
        // Red and black are the dark pixels; white and the transparent pixel leave the target alone.
        {"greyed: highlight one pixel down and right, shadow in place", false, {{G, S, G}, {G, S, H}, {G, G, H}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target;
        // One column and one row more than the image leave room for the shifted highlight and show
        // painting outside the image.
        target.SetSize(3, 3);
        target.Canvas()->Brush()->SetColor(G);
        target.Canvas()->FillRect(TRect(0, 0, 3, 3));
        list.Draw(target.Canvas(), 1, 0, 0, c.enabled);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(Row(target, y), c.rows[size_t(y)]) << "row " << y;
    }
}

TEST_F(ImageLists, AddMaskedAndOutOfRangeDrawing)
{
    Cell cell;
    TImageList list(2, 2);
    // White is the transparent colour here instead of a mask, so the gap moves to (1, 0) and the
    // blue pixel at (1, 1) is drawn.
    ASSERT_EQ(list.AddMasked(&cell.image, clWhite), 0);
    TBitmap target;
    target.SetSize(2, 2);
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect(TRect(0, 0, 2, 2));
    list.Draw(target.Canvas(), 0, 0, 0);
    EXPECT_EQ(Row(target, 0), (std::vector<TColor>{clRed, clLime}));
    EXPECT_EQ(Row(target, 1), (std::vector<TColor>{clBlack, clBlue}));
    // With one image, 1 is just past the end and -1 before the start. Draw ignores both, while
    // Replace and Delete raise for such indexes.
    list.Draw(target.Canvas(), 0, 0, 1);
    list.Draw(target.Canvas(), 0, 0, -1);
    EXPECT_EQ(Row(target, 0), (std::vector<TColor>{clRed, clLime})) << "no image there: nothing drawn";
}

TEST_F(ImageLists, ChangeLinksHearEveryChangeUntilFreed)
{
    Cell cell;
    TImageList list(2, 2);
    auto link = std::make_unique<TChangeLink>();
    int heard = 0;
    TObject* sender = nullptr;
    link->OnChange = [&](TObject* from) {
        ++heard;
        sender = from;
    };
    list.RegisterChanges(link.get());
    EXPECT_EQ(link->Sender(), &list);

    struct Step {
        const char* name;
        std::function<void()> change;
        int notices;
        int count;
    };
    // The steps run in this order on one list, and count is what remains after the step. The last
    // step expects two notices: one for the added image and one for the width change that empties
    // the list.
    const Step steps[] = {
        {"add", [&] { list.Add(&cell.image, &cell.mask); }, 1, 1},
        {"add masked", [&] { list.AddMasked(&cell.image, clWhite); }, 1, 2},
        {"replace", [&] { list.Replace(0, &cell.image, nullptr); }, 1, 2},
        {"delete", [&] { list.Delete(0); }, 1, 1},
        {"clear", [&] { list.Clear(); }, 1, 0},
        {"the same width", [&] { list.SetWidth(2); }, 0, 0},
        {"a new width empties",
         [&] {
             list.Add(&cell.image, nullptr);
             list.SetWidth(1);
         },
         2, 0},
    };
    int expected_heard = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The total runs across steps, so a missing or extra notice fails at the step that caused
        // it.
        expected_heard += step.notices;
        EXPECT_EQ(heard, expected_heard);
        EXPECT_EQ(sender, &list);
        EXPECT_EQ(list.Count(), step.count);
    }

    link.reset();
    list.Clear();
    EXPECT_EQ(heard, expected_heard) << "a freed link unregisters itself";

    // Declared outside the block so that the list dies first, the opposite order to the link freed
    // above.
    TChangeLink outliving;
    {
        TImageList short_lived(2, 2);
        short_lived.RegisterChanges(&outliving);
    }
    EXPECT_EQ(outliving.Sender(), nullptr) << "a freed list leaves its links without a sender";
}

TEST_F(ImageLists, BadCallsRaiseAndLeaveTheListAsItWas)
{
    Cell cell;
    TImageList list(2, 2);
    list.Add(&cell.image, &cell.mask);
    // The width matches the list, so the height alone makes Add fail.
    TBitmap tall;
    tall.SetSize(2, 3);
    struct Case {
        const char* name;
        std::function<void()> call;
        String message;
    };
    const Case cases[] = {
        {"wrong height", [&] { list.Add(&tall, nullptr); }, u"Failed to add image"},
        {"no bitmap", [&] { list.AddMasked(nullptr, clWhite); }, u"Failed to add image"},
        {"replace past the end", [&] { list.Replace(1, &cell.image, nullptr); }, u"Invalid image list index (1)"},
        {"delete before the start", [&] { list.Delete(-1); }, u"Invalid image list index (-1)"},
        {"zero width", [&] { list.SetWidth(0); }, u"Invalid image size (0 x 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRaises<EInvalidOperation>(c.call, c.message);
        // The cases share one list, so a call that changed something before raising would show
        // here.
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Width(), 2);
    }
}

} // namespace
