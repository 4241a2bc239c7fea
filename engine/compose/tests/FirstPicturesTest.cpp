// The album's first photos begun with the work bitmaps and taken by PrevLoader.
#include <engine/compose/FirstPictures.h>

#include <engine/compose/AlbumSelection.h>
#include <engine/compose/FrameComposition.h>
#include <engine/compose/MakerState.h>
#include <engine/compose/StreamLoader.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/Timeline.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/SlidePicture.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>

#include <engine/tests/CompositionFixture.h>
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// An album of four photos, each its own picture, every other one moving (so loaded at another size), selected and
// timed for output.
class FirstPicturesTest : public ::testing::Test {
protected:
    FirstPicturesTest()
    {
        EXPECT_TRUE(InitGdiPlusFunctions());
        m_disk = MakePhotoAlbum(m_root.root(), 4, kWidth, kHeight);
        SetDisk(m_disk);
        TimeDiskForOutput();
        EXPECT_EQ(SlelectMpeg(0, 0), 1);
    }
    ~FirstPicturesTest() override
    {
        StopStreamThread();
        FreeWorkBitmaps();
        SetDisk(nullptr);
        FreeRec(m_disk);
        UnInitGdiPlusFunctions();
    }

    MediaRec& Item(UINT index) { return *m_disk->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[index]; }

    LogCapture m_log;
    TempFolder m_root;
    DiskRec* m_disk = nullptr;
};

bool SamePixels(const CBitMapEx& a, const CBitMapEx& b)
{
    if (!a.Bits() || !b.Bits() || a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(a.Bits() + size_t(y) * size_t(a.Stride()), b.Bits() + size_t(y) * size_t(b.Stride()),
                        size_t(a.Width()) * 4) != 0)
            return false;
    }
    return true;
}

} // namespace

// Each photo begun with the work bitmaps lands in its own slot's bitmap, as the album's item loaded alone would.
TEST_F(FirstPicturesTest, BegunPhotosAreTakenIntoTheirOwnSlots)
{
    {
        FirstPictures first;
        ASSERT_EQ(CreateVideoImages(0, nullptr, &first), 1);
        ASSERT_EQ(PrevLoader(nullptr, &first), 1);
    }
    const struct {
        const char* slot;
        UINT item;
        const CBitMapEx& bitmap;
    } slots[] = {
        {"current", 0, g_para.m_SourceA},
        {"transit", 1, g_para.m_SourceB},
        {"ready", 2, g_para.m_ReadySource},
    };
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.slot);
        CBitMapEx alone;
        ASSERT_EQ(LoadMedia(&Item(slot.item), &alone), 1);
        EXPECT_TRUE(SamePixels(slot.bitmap, alone));
    }
    // The moving and the still photos come at other sizes: a slot given the wrong photo shows.
    EXPECT_NE(g_para.m_SourceA.Width(), g_para.m_SourceB.Width());
}

// A preparation that ends before a begun photo is taken (it failed or was cancelled) leaves none of the photos not
// taken behind once the photos go; the ones taken stay.
TEST_F(FirstPicturesTest, PhotosNotTakenAreLetGo)
{
    static int s_answersBeforeTheCancel = 0;
    const auto cancelled = [] { return s_answersBeforeTheCancel-- <= 0; };
    // PrevLoader asks before anything, after the background and after each item taken.
    const struct {
        const char* name;
        bool prepared;
        int answers;
        bool current;
        bool transit;
    } cases[] = {
        {"stopped before the pictures' preparation", false, 0, false, false},
        {"cancelled before the first picture", true, 0, false, false},
        {"cancelled after the current picture", true, 2, true, false},
        {"cancelled after the transit picture", true, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWorkBitmaps();
        {
            FirstPictures first;
            ASSERT_EQ(CreateVideoImages(0, nullptr, &first), 1);
            if (c.prepared) {
                s_answersBeforeTheCancel = c.answers;
                EXPECT_EQ(PrevLoader(cancelled, &first), 0);
            }
        }
        EXPECT_EQ(g_para.m_SourceA.Bits() != nullptr, c.current);
        EXPECT_EQ(g_para.m_SourceB.Bits() != nullptr, c.transit);
        EXPECT_EQ(g_para.m_ReadySource.Bits(), nullptr);
        EXPECT_EQ(maker.m_hThread, nullptr);
    }
}

// A begun photo that cannot be read fails the preparation as one loaded in turn does, with the same lines.
TEST_F(FirstPicturesTest, APhotoThatCannotBeReadFailsThePreparation)
{
    std::filesystem::remove(std::filesystem::path(m_root.root()) / "Temp" / "photo1.jpg");
    FirstPictures first;
    ASSERT_EQ(CreateVideoImages(0, nullptr, &first), 1);
    EXPECT_EQ(PrevLoader(nullptr, &first), 0);
    const std::string missing = ToUtf8(g_TempPath) + "photo1.jpg";
    EXPECT_TRUE(m_log.has("The picture " + missing + " cannot be read: it is missing"));
    bool told = false;
    for (const std::string& line : m_log.lines())
        told = told || line.rfind("FAILED on LoadMedia(maker.m_TransitMedia, g_para.m_SourceB)", 0) == 0;
    EXPECT_TRUE(told);
    EXPECT_EQ(maker.m_hThread, nullptr);
}

// A slot given another item after its photo was begun gets that item's picture, loaded once the begun decode into the
// same bitmap has ended.
TEST_F(FirstPicturesTest, ASlotGivenAnotherItemLoadsThatItem)
{
    FirstPictures first;
    ASSERT_EQ(CreateVideoImages(0, nullptr, &first), 1);
    maker.m_TransitMedia = &Item(3);
    ASSERT_EQ(PrevLoader(nullptr, &first), 1);
    CBitMapEx alone;
    ASSERT_EQ(LoadMedia(&Item(3), &alone), 1);
    EXPECT_TRUE(SamePixels(g_para.m_SourceB, alone));
}
