// Image lists: masked and opaque drawing by style, colour masks, replacing and removing in place, bad calls,
// and a worker thread filling a list while another draws from it.
#include <platform/gdi/Gdi.h>
#include <platform/gdi/ImageList.h>
#include <platform/testing/CanvasFixture.h>

#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

const std::map<char, COLORREF> kLegend = {{'k', kBlack}, {'w', kWhite}, {'r', kRed}, {'g', kGreen}, {'b', kBlue}};

// Two 2 x 2 cells side by side: "rg/gr" and "bw/wb".
HBITMAP TwoCells()
{
    const uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, w = 0xFFFFFF;
    // Stored by rows across both cells: "r g b w" and then "g r w b". An image list cuts such a
    // strip every 2 pixels from the left.
    const uint32_t pixels[8] = {r, g, b, w, g, r, w, b};
    return CreateBitmap(4, 2, 1, 32, pixels);
}

// 1 (transparent) at "1 0 0 1 / 0 0 1 0", rows of whole 16-bit words.
HBITMAP TwoCellsMask()
{
    // The leftmost pixel is the highest bit: 0x90 is 1001 and 0x20 is 0010 in the upper four bits.
    // Cell 0 is transparent at its top left, cell 1 at its top right and bottom left.
    const BYTE bits[4] = {0x90, 0x00, 0x20, 0x00};
    return CreateBitmap(4, 2, 1, 1, bits);
}

// Draws on a canvas of its own, so a transparent pixel shows as a dot and no earlier drawing can
// be mistaken for this one.
std::string Drawn(HIMAGELIST list, int index, UINT style)
{
    CanvasFixture canvas(2, 2);
    EXPECT_TRUE(ImageList_Draw(list, index, canvas.dc(), 0, 0, style));
    return canvas.picture(kLegend);
}

// Owns the source strip and its mask for one test. The lists take copies, so these bitmaps are
// deleted here and not by ImageList_Destroy.
struct Images {
    Images() : image(TwoCells()), mask(TwoCellsMask()) {}
    ~Images()
    {
        DeleteObject(image);
        DeleteObject(mask);
    }
    Images(const Images&) = delete;
    Images& operator=(const Images&) = delete;
    HBITMAP image;
    HBITMAP mask;
};

TEST(ImageLists, DrawByStyleThroughTheMask)
{
    Images images;
    struct Case {
        const char* name;
        UINT flags;
        int index;
        UINT style;
        const char* picture;
    };
    // Cell 0 is "rg/gr" with its top left masked, hence ".g/gr". The stored image is black under
    // the mask, so that combining it with the background leaves the background as it was;
    // ILD_IMAGE makes this black visible. Without ILC_MASK the mask passed to Add has no effect
    // and the red corner stays.
    const Case cases[] = {
        {"masked normal", ILC_MASK | ILC_COLOR32, 0, ILD_NORMAL, ".g\ngr"},
        {"masked transparent", ILC_MASK | ILC_COLOR32, 0, ILD_TRANSPARENT, ".g\ngr"},
        {"second cell", ILC_MASK | ILC_COLOR32, 1, ILD_NORMAL, "b.\n.b"},
        {"mask alone", ILC_MASK | ILC_COLOR32, 0, ILD_MASK, "wk\nkk"},
        {"image alone, blacked under the mask", ILC_MASK | ILC_COLOR32, 0, ILD_IMAGE, "kg\ngr"},
        {"opaque list ignores the mask", ILC_COLOR32, 0, ILD_NORMAL, "rg\ngr"},
        {"opaque list's mask is all black", ILC_COLOR32, 1, ILD_MASK, "kk\nkk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HIMAGELIST list = ImageList_Create(2, 2, c.flags, 4, 4);
        ASSERT_NE(list, nullptr);
        // Returns the index of the first image added, not how many: the 4-pixel strip makes images
        // 0 and 1.
        EXPECT_EQ(ImageList_Add(list, images.image, images.mask), 0);
        EXPECT_EQ(ImageList_GetImageCount(list), 2) << "one image per cell";
        EXPECT_EQ(Drawn(list, c.index, c.style), c.picture);
        EXPECT_TRUE(ImageList_Destroy(list));
    }
}

TEST(ImageLists, DrawingKeepsTheTargetsColoursAndOffset)
{
    Images images;
    // No initial room and no growth step are given; the list must still take both images.
    const HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 0);
    ASSERT_EQ(ImageList_Add(list, images.image, images.mask), 0);
    CanvasFixture canvas(4, 3);
    // Converting a monochrome mask uses the DC's text and background colours, so the draw has to
    // put these unusual values back.
    SetTextColor(canvas.dc(), kBlue);
    SetBkColor(canvas.dc(), kGreen);
    ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 1, 1, ILD_NORMAL));
    EXPECT_EQ(canvas.picture(kLegend), "....\n..g.\n.gr.");
    EXPECT_EQ(GetTextColor(canvas.dc()), kBlue);
    EXPECT_EQ(GetBkColor(canvas.dc()), kGreen);
    ImageList_Destroy(list);
}

TEST(ImageLists, AddMaskedMakesTheColourTransparent)
{
    Images images;
    const HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK | ILC_COLOR32, 0, 0);
    // Builds the mask from the colour. White occurs just in the second cell, so the first one
    // comes out fully opaque.
    EXPECT_EQ(ImageList_AddMasked(list, images.image, kWhite), 0);
    EXPECT_EQ(Drawn(list, 0, ILD_NORMAL), "rg\ngr");
    EXPECT_EQ(Drawn(list, 1, ILD_NORMAL), "b.\n.b");
    ImageList_Destroy(list);
}

TEST(ImageLists, AddsABitmapStillSelectedIntoACanvas)
{
    Images images;
    const HDC image_dc = CreateCompatibleDC(nullptr);
    const HDC mask_dc = CreateCompatibleDC(nullptr);
    // GDI lets a bitmap be selected into one DC at a time, so the list has to read these without
    // selecting them into a DC of its own.
    const HGDIOBJ image_previous = SelectObject(image_dc, images.image);
    const HGDIOBJ mask_previous = SelectObject(mask_dc, images.mask);
    const HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 0);
    EXPECT_EQ(ImageList_Add(list, images.image, images.mask), 0);
    EXPECT_TRUE(ImageList_Replace(list, 1, images.image, images.mask));
    EXPECT_EQ(Drawn(list, 1, ILD_NORMAL), ".g\ngr");
    // This pixel is transparent in the mask and is blacked in the stored image; the blacking must
    // happen in the list's copy and not in the caller's bitmap.
    EXPECT_EQ(GetPixel(image_dc, 0, 0), kRed) << "the caller's bitmap is left as it was";
    // Both bitmaps must leave their DCs before Images deletes them, as a selected bitmap is not
    // deleted.
    SelectObject(image_dc, image_previous);
    SelectObject(mask_dc, mask_previous);
    DeleteDC(image_dc);
    DeleteDC(mask_dc);
    ImageList_Destroy(list);
}

TEST(ImageLists, ReplaceAndRemoveInPlace)
{
    Images images;
    const HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 0);
    // In a masked list, images added without a mask are opaque.
    ASSERT_EQ(ImageList_Add(list, images.image, nullptr), 0);
    ASSERT_EQ(ImageList_Add(list, images.image, images.mask), 2) << "the index of the first image added";
    ASSERT_EQ(ImageList_GetImageCount(list), 4);

    // Replace takes the bitmap's first cell: "rg/gr" through the mask's first cell.
    EXPECT_TRUE(ImageList_Replace(list, 1, images.image, images.mask));
    EXPECT_EQ(Drawn(list, 1, ILD_NORMAL), ".g\ngr");
    EXPECT_EQ(ImageList_GetImageCount(list), 4);

    // The list was opaque "rg/gr", the replaced ".g/gr", then ".g/gr" and "b./.b". Without the
    // first, index 0 shows the replaced image and index 2 the former index 3.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(Drawn(list, 0, ILD_NORMAL), ".g\ngr") << "the later images move down";
    EXPECT_EQ(Drawn(list, 2, ILD_NORMAL), "b.\n.b");

    // Index -1 removes all images; the list itself stays valid and empty.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    ImageList_Destroy(list);
}

TEST(ImageLists, BadCallsFailWithTheirError)
{
    Images images;
    const HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 0);
    // Each bitmap breaks one rule for 2 x 2 cells: three rows instead of two, one column where a
    // cell needs two, and a 2 x 2 mask for a 4 x 2 image.
    const HBITMAP tall = CreateBitmap(2, 3, 1, 32, nullptr);
    const HBITMAP narrow = CreateBitmap(1, 2, 1, 32, nullptr);
    const HBITMAP small_mask = CreateBitmap(2, 2, 1, 1, nullptr);
    CanvasFixture canvas(2, 2);
    struct Case {
        const char* name;
        // Returns true when the call succeeded, so that calls reporting failure through null, -1,
        // FALSE or 0 share one check.
        std::function<bool()> call;
        DWORD error;
    };
    // The list is empty throughout, so index 0 is already past the end. The lambdas run in the
    // loop below, while the objects they refer to still exist.
    const Case cases[] = {
        {"zero width", [] { return ImageList_Create(0, 2, 0, 0, 0) != nullptr; }, ERROR_INVALID_PARAMETER},
        {"wrong height", [&] { return ImageList_Add(list, tall, nullptr) != -1; }, ERROR_INVALID_PARAMETER},
        {"narrower than a cell", [&] { return ImageList_Add(list, narrow, nullptr) != -1; }, ERROR_INVALID_PARAMETER},
        {"mask of another size", [&] { return ImageList_Add(list, images.image, small_mask) != -1; },
         ERROR_INVALID_PARAMETER},
        {"no bitmap", [&] { return ImageList_Add(list, nullptr, nullptr) != -1; }, ERROR_INVALID_PARAMETER},
        {"replace past the end", [&] { return ImageList_Replace(list, 0, images.image, nullptr) != FALSE; },
         ERROR_INVALID_PARAMETER},
        {"remove past the end", [&] { return ImageList_Remove(list, 0) != FALSE; }, ERROR_INVALID_PARAMETER},
        {"draw past the end", [&] { return ImageList_Draw(list, 0, canvas.dc(), 0, 0, 0) != FALSE; },
         ERROR_INVALID_PARAMETER},
        {"unknown list", [] { return ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(16)) != 0; },
         ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the code left by the previous case, which is often the expected one.
        SetLastError(0);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(ImageList_GetImageCount(list), 0) << "nothing was added";
    EXPECT_EQ(canvas.picture(kLegend), "..\n..");
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_Add(list, images.image, nullptr), -1) << "a destroyed list";
    for (HBITMAP bitmap : {tall, narrow, small_mask})
        DeleteObject(bitmap);
}

// The thumbnail thread appends and replaces while the GUI thread draws the last image: every draw sees a
// whole image and the count only grows.
TEST(ImageLists, AWorkerFillsWhileAnotherThreadDraws)
{
    Images images;
    const HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 0);
    constexpr int kAdds = 200;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        for (int i = 0; i < kAdds; ++i) {
            // Appends two images in one step. A reader must not see a count between the two, since
            // the last image would then be the first cell.
            ImageList_Add(list, images.image, images.mask);
            // Rewrites image 0, which the other thread does not draw while the last image is a
            // later one.
            ImageList_Replace(list, 0, images.image, images.mask);
        }
        done = true;
    });
    CanvasFixture canvas(2, 2);
    int last_count = 0;
    while (!done) {
        const int count = ImageList_GetImageCount(list);
        EXPECT_GE(count, last_count);
        last_count = count;
        // The list may have grown since the count was read, but nothing is removed, so count - 1
        // is still a valid index. It is odd and therefore shows the second cell, "b./.b".
        if (count > 0 && ImageList_Draw(list, count - 1, canvas.dc(), 0, 0, ILD_NORMAL)) {
            EXPECT_EQ(canvas.picture(kLegend), "b.\n.b");
        }
    }
    // The worker uses the list and the bitmaps by reference, so it has to end before the list is
    // destroyed. Joining also makes the final count exact: 200 adds of two images are 400.
    worker.join();
    EXPECT_EQ(ImageList_GetImageCount(list), 2 * kAdds);
    ImageList_Destroy(list);
}

} // namespace
