/*
 * Asks GetRgb32VideoType for a 64 x 48 picture at positions around 0 and with a NULL type, then
 * checks the one type it makes with CheckRgb32VideoType and field by field.
 */
#include <filters/common/LogPrint.h>
#include <filters/common/VideoTypes.h>
#include <platform/dshow/VfwErrors.h>

#include <gtest/gtest.h>

// The log state each filter library defines for itself.
const char g_LogPrefix[] = "Test";
std::atomic<LogCallback> g_LogCallback{nullptr};

namespace {

TEST(VideoTypes, AnRgb32OutputOffersItsOneTypeAtPositionZero)
{
    struct Case {
        const char* name;
        int position;
        bool null_type;
        HRESULT expected;
    };
    const Case cases[] = {
        {"the type", 0, false, S_OK},
        {"past it", 1, false, VFW_S_NO_MORE_ITEMS},
        {"below 0", -1, false, E_INVALIDARG},
        {"no type", 0, true, E_POINTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMediaType type;
        EXPECT_EQ(GetRgb32VideoType(c.position, c.null_type ? nullptr : &type, 64, 48, 400000), c.expected);
        // A refused call must leave the type without a format block. In the NULL row the local
        // type is never handed over, so the check holds there too.
        if (c.expected != S_OK) {
            EXPECT_EQ(type.FormatLength(), 0u) << "nothing is written but the type";
            continue;
        }
        EXPECT_EQ(CheckRgb32VideoType(&type), S_OK);
        ASSERT_EQ(*type.FormatType(), FORMAT_VideoInfo);
        // The length is asserted before the cast, so a short block ends the test instead of being
        // read past its end.
        ASSERT_GE(type.FormatLength(), sizeof(VIDEOINFOHEADER));
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
        EXPECT_EQ(info->bmiHeader.biWidth, 64);
        EXPECT_EQ(info->bmiHeader.biHeight, -48) << "top-down rows";
        EXPECT_EQ(info->AvgTimePerFrame, 400000);
        EXPECT_EQ(type.GetSampleSize(), 64u * 48u * 4u);
    }
}

} // namespace
