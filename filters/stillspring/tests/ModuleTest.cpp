// The library's class as the engine makes it: through the registry the build wrote, with the pins and media
// types its registration record declares.
#include <filters/stillspring/CStreamFormat.h>
#include <platform/com/Com.h>
#include <platform/testing/TemplateTableCheck.h>

#include <gtest/gtest.h>

namespace {

TEST(StillspringModule, CreatesTheRegisteredClassWithThePinsOfItsRecord)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        const AMOVIESETUP_FILTER& record = CStreamFormat::kSetup;
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(CoCreateInstance(*record.clsID, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.putVoid()),
                  S_OK);
        ComPtr<IAMFilterMiscFlags> flags = filter.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags);
        ASSERT_TRUE(flags);
        EXPECT_EQ(flags->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_SOURCE);
        EXPECT_EQ(filter.as<IStillspring>(IID_IStillspring)->GetVersion(), 0x01000001u);
        EXPECT_EQ(record.dwMerit, MERIT_DO_NOT_USE);

        ExpectPinsAsRecorded(filter.get(), record);
        // A source offers its types before anything connects to it.
        for (UINT i = 0; i < record.nPins; ++i) {
            SCOPED_TRACE(i);
            ComPtr<IPin> pin;
            ASSERT_EQ(filter->FindPin(record.lpPin[i].strName, pin.put()), S_OK);
            ComPtr<IEnumMediaTypes> types;
            ASSERT_EQ(pin->EnumMediaTypes(types.put()), S_OK);
            AM_MEDIA_TYPE* type = nullptr;
            ASSERT_EQ(types->Next(1, &type, nullptr), S_OK);
            DeleteMediaType(type);
        }
    }
    CoUninitialize();
}

} // namespace
