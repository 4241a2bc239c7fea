// The library's class as the engine makes it: through the registry the build wrote, with the pins and media
// types its registration record declares.
#include <filters/stillspring/CStreamFormat.h>
#include <platform/com/Com.h>

#include <gtest/gtest.h>

#include <string>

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

        ComPtr<IEnumPins> pins;
        ASSERT_EQ(filter->EnumPins(pins.put()), S_OK);
        for (UINT i = 0; i < record.nPins; ++i) {
            const AMOVIESETUP_PIN& declared = record.lpPin[i];
            SCOPED_TRACE(i);
            ComPtr<IPin> pin;
            ASSERT_EQ(pins->Next(1, pin.put(), nullptr), S_OK);
            PIN_INFO info{};
            ASSERT_EQ(pin->QueryPinInfo(&info), S_OK);
            SafeRelease(info.pFilter);
            EXPECT_EQ(std::u16string(info.achName), std::u16string(declared.strName));
            EXPECT_EQ(info.dir, declared.bOutput ? PINDIR_OUTPUT : PINDIR_INPUT);
            ComPtr<IEnumMediaTypes> types;
            ASSERT_EQ(pin->EnumMediaTypes(types.put()), S_OK);
            AM_MEDIA_TYPE* type = nullptr;
            ASSERT_EQ(types->Next(1, &type, nullptr), S_OK);
            EXPECT_EQ(type->majortype, *declared.lpMediaType->clsMajorType);
            EXPECT_EQ(type->subtype, *declared.lpMediaType->clsMinorType);
            DeleteMediaType(type);
        }
        ComPtr<IPin> beyond;
        EXPECT_EQ(pins->Next(1, beyond.put(), nullptr), S_FALSE);
    }
    CoUninitialize();
}

} // namespace
