#include <outside/quorrel/Quorrel.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(GdiPlusFunctions, AdjustPhotoScaleFitsCentresAndNeverEnlarges)
{
    struct Case {
        const char* name;
        INT picture_width;
        INT picture_height;
        INT x, y, width, height;
    };
    // View (10, 20, 720, 480).
    const Case cases[] = {
        {"wide photo", 4000, 2000, 10, 80, 720, 360},        {"tall photo", 3000, 4000, 190, 20, 360, 480},
        {"same aspect", 1440, 960, 10, 20, 720, 480},        {"small picture stays", 200, 100, 270, 210, 200, 100},
        {"rounds to nearest", 1000, 333, 10, 140, 720, 240}, {"thin line keeps a pixel", 100000, 1, 10, 259, 720, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        INT x = 10, y = 20, width = 720, height = 480;
        AdjustPhotoScale(&x, &y, &width, &height, c.picture_width, c.picture_height);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    INT x = 1, y = 2, width = 3, height = 4;
    AdjustPhotoScale(&x, &y, &width, &height, 0, 10);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);
}

TEST(GdiPlusFunctions, InitAnswersAgainWithoutRestarting)
{
    EXPECT_TRUE(InitGdiPlusFunctions());
    EXPECT_TRUE(InitGdiPlusFunctions());
    UnInitGdiPlusFunctions();
    UnInitGdiPlusFunctions();
    EXPECT_TRUE(InitGdiPlusFunctions());
    UnInitGdiPlusFunctions();
}

TEST(GdiPlusFunctions, TextDrawsOnARenderingThreadAfterInit)
{
    ASSERT_TRUE(InitGdiPlusFunctions());
    CBitMapEx frame;
    ASSERT_EQ(frame.Instance(200, 60), Gdiplus::Ok);
    Gdiplus::Status status = Gdiplus::GenericError;
    std::thread worker([&] {
        Gdiplus::Font font(u"Tahoma", 20);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                     Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFFu));
        status = frame.GetGraphics()->DrawString(u"BLANK", -1, &font, Gdiplus::RectF(0, 0, 200, 60), &format, &white);
    });
    worker.join();
    UnInitGdiPlusFunctions();
    ASSERT_EQ(status, Gdiplus::Ok);
    int inked = 0;
    for (INT i = 0; i < frame.Size(); ++i)
        inked += frame.Bits()[i * 4 + 3] != 0;
    EXPECT_GT(inked, 100);
}

} // namespace
