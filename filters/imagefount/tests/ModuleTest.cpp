// The bitmap source as the engine makes it: through the registry the build wrote, with the pin and media type
// of its record, IImagefount, the family marker and seeking in media time.
#include <filters/imagefount/CImagefount.h>
#include <outside/quorrel/FamilyFilter.h>
#include <platform/dshow/DllSetup.h>
#include <platform/testing/TemplateTableCheck.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace {

// Times are in 100 ns units, so kScale is one second; at 25 frames per second one frame lasts
// 10000000 / 25 = 400000 units (40 ms).
constexpr LONGLONG kRate = 25;
constexpr LONGLONG kScale = 10000000;

class Imagefount : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, so the tests can use m_fount and m_seeking without
    // checking them.
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_Imagefount, nullptr, CLSCTX_INPROC_SERVER, IID_IImagefount, m_fount.putVoid()),
                  S_OK);
        m_seeking = m_fount.as<IMediaSeeking>(IID_IMediaSeeking);
        ASSERT_TRUE(m_seeking);
    }
    void TearDown() override
    {
        // The pointers are released by hand because the fixture's members would otherwise live
        // until after CoUninitialize, which may unload the library whose code their Release needs.
        m_seeking.reset();
        m_fount.reset();
        CoUninitialize();
    }

    ComPtr<IImagefount> m_fount;
    ComPtr<IMediaSeeking> m_seeking;
};

TEST_F(Imagefount, CreatesTheClassOfTheTableWithThePinOfItsRecord)
{
    ASSERT_EQ(g_cTemplates, 1);
    SCOPED_TRACE(ToUtf8(g_Templates[0].m_Name));
    ExpectCreatedAsRecorded(g_Templates[0], IID_IFamilyFilter);
    ExpectRegistersAndUnregisters(IMAGEFOUNT_FILE, g_Templates, g_cTemplates);
}

TEST_F(Imagefount, InterfaceOffersItsPinAndTellsWhenThePictureSizeChanged)
{
    EXPECT_EQ(m_fount->GetVersion(), 0x01000001u);
    EXPECT_EQ(m_fount->IsConnected(), 0);
    EXPECT_EQ(m_fount.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags)->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_SOURCE);
    // A made-up address shows whether the marker query writes its out pointer: it must answer S_OK
    // and leave 0x5A5A in place, so there is no reference to release.
    void* untouched = reinterpret_cast<void*>(0x5A5A);
    EXPECT_EQ(m_fount->GetFilterPin()->QueryInterface(IID_IFamilyFilter, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<void*>(0x5A5A));

    CBitMapEx picture;
    ASSERT_EQ(picture.Instance(64, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    CBitMapEx same_size;
    ASSERT_EQ(same_size.Instance(48, 64, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    CBitMapEx larger;
    ASSERT_EQ(larger.Instance(80, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    // At 4 bytes a pixel, 64x48 and 48x64 both take 12288 bytes, and swapping the sides is
    // expected to answer 0; 80x48 takes 15360 and answers 1. The first picture counts as a change.
    EXPECT_EQ(m_fount->SetBitmap(&picture), 1);
    EXPECT_EQ(m_fount->SetBitmap(&same_size), 0);
    EXPECT_EQ(m_fount->SetBitmap(&larger), 1);
    // The engine keeps its pixels: they outlive the filter untouched.
    larger.ClearImage(0xFF123456u);
    // Both references have to go, as either one keeps the filter alive; only then does the read
    // below show that the pixels outlast it.
    m_seeking.reset();
    m_fount.reset();
    EXPECT_EQ(reinterpret_cast<const DWORD*>(larger.Bits())[0], 0xFF123456u);
}

TEST_F(Imagefount, SeeksInMediaTimeSnappedToFrames)
{
    m_fount->SetFrameRate(kRate, kScale);
    LONGLONG current = 0;
    LONGLONG stop = 2 * kScale;
    ASSERT_EQ(m_seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning),
              S_OK);
    LONGLONG duration = 0;
    EXPECT_EQ(m_seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 2 * kScale);

    // 1.03 s is 25.75 frames. The position snaps down to frame 25, which is 25 * 400000 =
    // 10000000; rounding to the nearest would give 10400000. The stop is not positioned and keeps
    // its 2 s.
    current = 10300000; // 1.03 s
    ASSERT_EQ(m_seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    LONGLONG now = -1;
    LONGLONG end = -1;
    EXPECT_EQ(m_seeking->GetPositions(&now, &end), S_OK);
    EXPECT_EQ(now, kScale);
    EXPECT_EQ(end, 2 * kScale);

    EXPECT_EQ(m_seeking->SetTimeFormat(&TIME_FORMAT_FRAME), E_INVALIDARG);
    EXPECT_EQ(m_seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
    // GetPositions answers above, yet the current position is not among the offered capabilities.
    // The variable is set afresh for the next call because CheckCapabilities may write to it.
    DWORD capabilities = AM_SEEKING_CanGetCurrentPos;
    EXPECT_EQ(m_seeking->CheckCapabilities(&capabilities), S_FALSE);
    capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
    EXPECT_EQ(m_seeking->CheckCapabilities(&capabilities), S_OK);
    // Incremental positioning is for the stop alone.
    EXPECT_EQ(m_seeking->SetPositions(&current, AM_SEEKING_IncrementalPositioning, nullptr, 0), E_INVALIDARG);
}

} // namespace
