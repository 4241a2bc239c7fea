// The video edit filter as the engine makes it: through the registry the build wrote, with the pins and media
// types of its record, IFramesieve and the family marker.
#include <filters/framesieve/CVideoEditFilter.h>
#include <outside/quorrel/FamilyFilter.h>
#include <platform/dshow/DllSetup.h>
#include <platform/testing/TemplateTableCheck.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace {

// Gives each test its own COM initialisation. S_OK is demanded because S_FALSE would mean the
// thread was already initialised by something else.
class Framesieve : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(Framesieve, CreatesTheClassOfTheTableWithThePinsOfItsRecord)
{
    // Asserted first, since the lines below use entry 0 and walk the table by this count.
    ASSERT_EQ(g_cTemplates, 1);
    SCOPED_TRACE(ToUtf8(g_Templates[0].m_Name));
    ExpectCreatedAsRecorded(g_Templates[0], IID_IFamilyFilter);
    ExpectRegistersAndUnregisters(FRAMESIEVE_FILE, g_Templates, g_cTemplates);
}

TEST_F(Framesieve, InterfaceNamesItsPinsAndTheOutputOffersTheEngineBitmapsSize)
{
    // The pointer is released at the end of the test body, before TearDown closes COM.
    ComPtr<IFramesieve> sieve;
    ASSERT_EQ(CoCreateInstance(CLSID_Framesieve, nullptr, CLSCTX_INPROC_SERVER, IID_IFramesieve, sieve.putVoid()),
              S_OK);
    EXPECT_EQ(sieve->GetVersion(), 0x01010003u);
    EXPECT_EQ(sieve->GetFilterPin(2), nullptr);
    EXPECT_EQ(sieve->GetFilterPin(-1), nullptr);
    for (int pin : {INPUT_PIN, OUTPUT_PIN}) {
        SCOPED_TRACE(pin);
        ASSERT_TRUE(sieve->GetFilterPin(pin));
        EXPECT_EQ(sieve->IsConnected(pin), 0);
        // A recognisable value that is never followed: finding it unchanged shows that the marker
        // query writes nothing, so there is also no reference to release.
        void* untouched = reinterpret_cast<void*>(0x5A5A);
        EXPECT_EQ(sieve->GetFilterPin(pin)->QueryInterface(IID_IFamilyFilter, &untouched), S_OK);
        EXPECT_EQ(untouched, reinterpret_cast<void*>(0x5A5A));
    }
    // Neither a renderer nor a source.
    EXPECT_FALSE(sieve.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags));

    CBitMapEx output;
    ASSERT_EQ(output.Instance(64, 48, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    EXPECT_EQ(sieve->SetOutputBitmap(&output), 48);
    // Size and rate are set before the types are enumerated, because the pin computes its type
    // when asked. 10000000 / 25 gives the 400000 expected below.
    sieve->SetFrameRate(25, 10000000);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(sieve->GetFilterPin(OUTPUT_PIN)->EnumMediaTypes(types.put()), S_OK);
    AM_MEDIA_TYPE* type = nullptr;
    ASSERT_EQ(types->Next(1, &type, nullptr), S_OK);
    ASSERT_EQ(type->formattype, FORMAT_VideoInfo);
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    EXPECT_EQ(info->bmiHeader.biWidth, 64);
    EXPECT_EQ(info->bmiHeader.biHeight, -48);
    // 64 x 48 x 4 = 12288 bytes; the negative height marks top-down rows and must not make the
    // size negative.
    EXPECT_EQ(info->bmiHeader.biSizeImage, 64u * 48 * 4);
    EXPECT_EQ(info->AvgTimePerFrame, 400000);
    // Next hands the type over to the caller, who frees both the format block and the structure.
    DeleteMediaType(type);
}

} // namespace
