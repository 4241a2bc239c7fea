// Filter lists over bitmaps through a stand-in filter library, the clip-frame callback and the workbench.
#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/PictureFixtures.h>
#include <engine/tests/ProjectFixtures.h>

#include <engine/effects/EffectCatalogue.h>
#include <engine/render/PictureFilters.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/gdi/DeviceContext.h>

#include <gtest/gtest.h>

using namespace Gdiplus;

namespace {

// Filter identifiers of the stand-in library.
constexpr int kNegative = 1;
// Adds the record's first value to each colour channel, stopping at 255; alpha is left alone.
constexpr int kAdd = 2;

class PictureFilters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library has to be in the folder before LoadFilterLibrary looks for it. The count
        // matters later: id 3 serves as an unknown filter, which holds only while there are three.
        m_folder.add(FakeLibrary("drawing", "libTintmill.so"), "libTintmill.so");
        LoadFilterLibrary();
        ASSERT_EQ(GetFilterCount(), 3);
    }
    void TearDown() override { FilterPictureFree(); }

    // A list of the given records.
    FilterList& List(std::vector<FilterRec> records)
    {
        // The list holds pointers into m_records, so the records are moved in first and the vector
        // is not touched afterwards. The next call replaces both, which makes a list from an
        // earlier call unusable.
        m_records = std::move(records);
        m_list = FilterList{};
        for (FilterRec& record : m_records)
            m_list.m_Items[m_list.m_Count++] = &record;
        return m_list;
    }

    CatalogueFolder m_folder;
    TempFolder m_files;
    std::vector<FilterRec> m_records;
    FilterList m_list{};
};

TEST_F(PictureFilters, ClipFramesAreFilteredByteExactlyAndUnknownFiltersSkipped)
{
    struct Case {
        const char* name;
        std::vector<FilterRec> records;
        uint32_t expected;
    };
    // Negative turns 30 60 90 into CF 9F 6F and keeps alpha 80. Order counts: adding 16 first
    // gives 40 70 A0 and then BF 8F 5F, while adding 100 (hex 64) last takes CF and 9F past the
    // limit to FF and 6F to D3.
    const Case cases[] = {
        {"negative", {{kNegative, {}}}, 0x80CF9F6Fu},
        {"add then negative", {{kAdd, {16}}, {kNegative, {}}}, 0x80BF8F5Fu},
        {"negative then add, capped", {{kNegative, {}}, {kAdd, {100}}}, 0x80FFFFD3u},
        {"none and unknown ids skipped", {{0, {}}, {3, {}}, {-1, {}}, {1000, {}}}, 0x80306090u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitMapEx frame;
        ASSERT_EQ(frame.Instance(3, 2), Ok);
        frame.ClearImage(0x80306090u);
        // The callback takes its mask and its list as integers that carry pointers; 0 stands for
        // none.
        EXPECT_EQ(ClipFilterCallback(&frame, 0, reinterpret_cast<intptr_t>(&List(c.records))), 0);
        EXPECT_TRUE(IsFlat(frame, c.expected)) << std::hex << PixelAt(frame, 0, 0);
    }
}

TEST_F(PictureFilters, ClipFrameWithoutListOrMaskIsUnchangedAndMaskIsLaidOver)
{
    CBitMapEx frame;
    ASSERT_EQ(frame.Instance(6, 4), Ok);
    frame.ClearImage(0xFF306090u);
    EXPECT_EQ(ClipFilterCallback(&frame, 0, 0), 0);
    EXPECT_TRUE(IsFlat(frame, 0xFF306090u));
    EXPECT_EQ(ClipFilterCallback(nullptr, 0, 0), 0);

    CBitMapEx mask;
    ASSERT_EQ(mask.Instance(2, 2), Ok);
    // Fully transparent, so that only the one pixel set next can change the frame. The 2 x 2 mask
    // is stretched over the 6 x 4 frame, and opposite corners are checked to stay clear of the
    // scaled edge.
    mask.ClearImage(0);
    reinterpret_cast<uint32_t*>(mask.Bits())[0] = kGreen; // the top-left quarter
    EXPECT_EQ(ClipFilterCallback(&frame, reinterpret_cast<intptr_t>(mask.GetBitmap()), 0), 0);
    EXPECT_EQ(PixelAt(frame, 0, 0), kGreen);
    EXPECT_EQ(PixelAt(frame, 5, 3), 0xFF306090u);
}

TEST_F(PictureFilters, WorkbenchLoadsFittedAppliesUndoesAndSaves)
{
    const std::u16string path = m_files.path("photo.png");
    WriteFlatPicture(path, 400, 100, 0xFF306090u);
    // The load functions return 1 for success and 0 for failure, while apply, undo and draw return
    // a Gdiplus status, where Ok is 0.
    ASSERT_EQ(FilterPictureLoad(path.c_str(), 0, 200, 200), 1);
    INT x = 0, y = 0, width = 200, height = 200;
    // The box goes in and the fitted rectangle comes out in the same variables, so the checks
    // below follow this function's rounding.
    AdjustPhotoScale(&x, &y, &width, &height, 400, 100);
    RECT position{};
    FilterPictureGetDrawPosition(&position);
    EXPECT_EQ(position.left, x);
    EXPECT_EQ(position.top, y);
    EXPECT_EQ(position.right, x + width);
    EXPECT_EQ(position.bottom, y + height);
    // The pointer is kept through the calls that follow, so filtering and undoing must change this
    // same bitmap.
    CBitMapEx* shown = FilterPictureGetBitmap();
    EXPECT_EQ(shown->Width(), width);
    EXPECT_EQ(shown->Height(), height);
    EXPECT_TRUE(IsFlat(*shown, 0xFF306090u));

    EXPECT_EQ(FilterPictureApply(&List({{kNegative, {}}})), Ok);
    EXPECT_TRUE(IsFlat(*shown, 0xFFCF9F6Fu));
    // Without a list the loaded picture comes back unfiltered, so the negative is not built upon.
    EXPECT_EQ(FilterPictureApply(nullptr), Ok);
    EXPECT_TRUE(IsFlat(*shown, 0xFF306090u));
    EXPECT_EQ(FilterPictureApply(&List({{kAdd, {1}}})), Ok);
    EXPECT_EQ(FilterPictureUndo(), Ok);
    EXPECT_TRUE(IsFlat(*shown, 0xFF306090u));

    CBitMapEx surface;
    ASSERT_EQ(surface.Instance(220, 220, PixelFormat32bppRGB), Ok);
    // The device context draws straight into the surface's bytes, so the surface must outlive it.
    const HDC hdc = CreateSurfaceDC({surface.Bits(), 220, 220, surface.Stride()});
    EXPECT_EQ(FilterPictureDraw(hdc), Ok);
    DeleteDC(hdc);
    EXPECT_EQ(PixelAt(surface, x, y + height / 2), 0xFFFF0000u) << "the red frame";
    EXPECT_EQ(PixelAt(surface, x + width / 2, y + height / 2), 0xFF306090u);

    const std::u16string saved = m_files.path("saved.jpg");
    // Saving reads the file again and filters it at its full width of 400, not at the fitted size
    // shown. The colour check allows 6 levels because JPEG is lossy.
    ASSERT_EQ(FilterPictureSaveAs(path.c_str(), 0, saved.c_str(), &List({{kNegative, {}}})), 1);
    CBitMapEx decoded;
    ASSERT_EQ(decoded.LoadFile(saved.c_str()), Ok);
    EXPECT_EQ(decoded.Width(), 400);
    EXPECT_TRUE(NearColor(PixelAt(decoded, 200, 50), 0xFFCF9F6Fu, 6));
    EXPECT_EQ(FilterPictureSaveAs(m_files.path("none.png").c_str(), 0, saved.c_str(), nullptr), 0);
}

TEST_F(PictureFilters, WorkbenchFromABitmapAndFailures)
{
    CBitMapEx picture;
    // A bitmap without an instance is refused, as is a file that does not exist.
    EXPECT_EQ(FilterPictureLoadEx(&picture, 100, 100), 0);
    EXPECT_EQ(FilterPictureLoad(m_files.path("none.png").c_str(), 0, 100, 100), 0);
    ASSERT_EQ(picture.Instance(50, 100), Ok);
    picture.ClearImage(kBlue);
    ASSERT_EQ(FilterPictureLoadEx(&picture, 100, 100), 1);
    EXPECT_EQ(FilterPictureGetBitmap()->Height(), 100);
    EXPECT_EQ(FilterPictureGetBitmap()->Width(), 50);
    EXPECT_TRUE(IsFlat(*FilterPictureGetBitmap(), kBlue));
    // Filters the bitmap it is given in place; here that is the workbench's own, and blue turns to
    // yellow.
    FilterPictureUse(FilterPictureGetBitmap(), &List({{kNegative, {}}}));
    EXPECT_TRUE(IsFlat(*FilterPictureGetBitmap(), 0xFFFFFF00u));
    // Once freed, the workbench has no picture and applying must fail. TearDown frees it again, so
    // a second release has to be harmless.
    FilterPictureFree();
    EXPECT_NE(FilterPictureApply(nullptr), Ok);
}

} // namespace
