// The frame functions over an animated GIF and a TIFF of two pages made here, the saved frames checked with
// ffprobe and by their colours.
#include <gui/components/CommUnt.h>
#include <gui/components/GDIPOBJ.h>

#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives one line such as "mjpeg,6,4" with its line end. Errors go to /dev/null, so a file that
// ffprobe cannot read shows up as a text that does not match.
std::string Probe(const std::u16string& file)
{
    return CommandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height -of "
                         "csv=p=0 '" +
                         QString::fromStdU16String(file).toStdString() + "' 2>/dev/null");
}

} // namespace

TEST(FrameFunctionsTest, FramesOfAnAnimationAndPagesOfADocument)
{
    TempFolder folder;
    const QString gif = QString::fromStdU16String(folder.path("moving.GIF"));
    const QString tiff = QString::fromStdU16String(folder.path("pages.tif"));
    ASSERT_TRUE(fixtures::WriteAnimatedGif(gif, {0, 20, 50}));
    ASSERT_TRUE(fixtures::WriteTwoPageTiff(tiff));

    struct Case {
        QString file;
        bool time;
        UINT frames;
        UINT width;
        UINT height;
        // Frames count from 0, so 1 is the second: green in the GIF, grey in the TIFF.
        UINT saved_frame;
        QRgb saved_colour; // each channel within 4 after JPEG
    };
    // The flag is true for the GIF, whose frames lie along time, and false for the TIFF, whose
    // frames are pages.
    const Case cases[] = {{gif, true, 3, 6, 4, 1, qRgb(0, 255, 0)}, {tiff, false, 2, 4, 3, 1, qRgb(120, 120, 120)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const std::u16string file = c.file.toStdU16String();
        EXPECT_EQ(GetImageFrameCount(file), c.frames);
        for (UINT frame = 0; frame < c.frames; ++frame) {
            UINT width = 0;
            UINT height = 0;
            GetImageFrameSize(width, height, file, frame);
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
        UINT width = 0;
        UINT height = 0;
        // The index equal to the count is one past the last frame, 3 for the GIF whose frames are
        // 0 to 2, and must raise rather than give a size.
        EXPECT_THROW(GetImageFrameSize(width, height, file, c.frames), GDIPOBJ::ArgumentException);

        const std::u16string saved = file + u".frame.jpg";
        SaveImageFrame(file, saved, c.saved_frame, c.time);
        EXPECT_EQ(Probe(saved), "mjpeg," + std::to_string(c.width) + "," + std::to_string(c.height) + "\n");
        const QImage frame(QString::fromStdU16String(saved));
        ASSERT_FALSE(frame.isNull());
        const QRgb pixel = frame.pixel(1, 1);
        // JPEG is lossy, so the channels are compared one by one as signed differences: for a
        // green of 255, 252 passes and 250 does not.
        EXPECT_LE(std::abs(qRed(pixel) - qRed(c.saved_colour)), 4);
        EXPECT_LE(std::abs(qGreen(pixel) - qGreen(c.saved_colour)), 4);
        EXPECT_LE(std::abs(qBlue(pixel) - qBlue(c.saved_colour)), 4);
    }
    EXPECT_THROW(GetImageFrameCount(folder.path("missing.gif")), GDIPOBJ::FileNotFoundException);
}
