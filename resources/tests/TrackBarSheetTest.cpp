// The track bar's thumbs as the resource sheet shows them: in the colours the widget maps them to, never in the
// loud colours of its remapping table, each on a piece of the bar's channel.
#include <tools/resgen/Embedded.h>

#include <platform/testing/GuiTestKit.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// The table's colours that only stand for others: shown anywhere, a thumb was not mapped.
const std::set<QRgb> kStandIns = {qRgb(0xFF, 0, 0),    qRgb(0, 0xFF, 0),    qRgb(0, 0, 0xFF),
                                  qRgb(0xFF, 0xFF, 0), qRgb(0xFF, 0, 0xFF), qRgb(0, 0xFF, 0xFF)};

TEST(TrackBarSheet, ThumbsShowInTheWidgetsColoursOnTheChannel)
{
    testkit::EnsureGuiApplication();
    const Pictures shown = trackBarPicturesAsShown();
    int thumbs = 0;
    for (const GeneratedPicture& picture : shown) {
        SCOPED_TRACE(picture.path.toStdString());
        EXPECT_FALSE(picture.path.endsWith("_MASK.png")) << "masks are laid, not shown";
        if (picture.path.endsWith("_CURSOR.png"))
            continue;
        ++thumbs;
        const QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
        int stand_ins = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                stand_ins += kStandIns.count(image.pixel(x, y) | 0xFF000000u) != 0;
        EXPECT_EQ(stand_ins, 0);
    }
    EXPECT_EQ(thumbs, 7 * 2 * 3 - 3) << "seven styles, two directions but one for the Windows 95 pointer, three "
                                        "states";
    // The normal box of a horizontal bar: the button face in its middle, the channel's light either side.
    for (const GeneratedPicture& picture : shown)
        if (picture.path == "widgets/RZTRKBAR_H_BOX.png") {
            const QImage& image = picture.image;
            EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2 + 4) & 0xFFFFFFu, 0xD4D0C8u);
            EXPECT_EQ(image.pixel(6, image.height() / 2) & 0xFFFFFFu, 0xD4D0C8u) << "the channel";
        }
}

} // namespace
