// The menu templates' pictures. The hand-written template.ini files fix where each frame and button sits; the
// pictures are drawn to match, and the preview is the page drawn small from the same numbers.
#include "Look.h"
#include "Pictures.h"

#include <platform/win32/PrivateProfile.h>
#include <resources/ResourcePaths.h>

#include <QDir>
#include <QLinearGradient>
#include <QRadialGradient>

#include <vector>

namespace {

// The rectangles in template.ini are in pixels of a page this size: preview draws them on it
// unscaled.
constexpr int kPageWidth = 768;
constexpr int kPageHeight = 576;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 40;
// Frames are drawn once at this size and stretched into each template's rectangle, so the margin
// stretches with them.
constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 180;
// The band of a frame picture the slide thumbnail does not cover.
constexpr int kFrameMargin = 14;

// Reads one value, cut at 255 characters to leave room for the terminator. A missing file, section
// or key gives an empty string, which templatePictures relies on to notice an unreadable template.
QString iniText(const QString& file, const char16_t* section, const QString& key)
{
    WCHAR buffer[256] = {};
    GetPrivateProfileStringW(section, reinterpret_cast<const char16_t*>(key.utf16()), u"", buffer, 256,
                             reinterpret_cast<const char16_t*>(file.utf16()));
    return QString::fromUtf16(buffer);
}

// "x,y,w,h"; an empty rectangle when the text is not four numbers.
QRect iniRect(const QString& file, const char16_t* section, const QString& key)
{
    // "10,20,240,180" is a 240 by 180 rectangle at (10, 20). An empty text splits into one part,
    // so a missing key also ends in the empty rectangle.
    const QStringList parts = iniText(file, section, key).split(',');
    if (parts.size() != 4)
        return {};
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

// Two page backgrounds of the house look: `style` 0 slate with a soft light from above, 1 slate blue with
// diagonal bands.
QImage background(int style)
{
    QImage image = look::canvas(kPageWidth, kPageHeight, look::kSlate);
    QPainter p(&image);
    look::prepare(p);
    if (style == 0) {
        // The light sits 80 pixels above the page with a radius of about 691. The bottom corners
        // are about 760 away, past the last stop, so they take the full dark colour.
        QRadialGradient light(QPointF(kPageWidth / 2.0, -80), kPageWidth * 0.9);
        light.setColorAt(0, look::kSlateLight.lighter(130));
        light.setColorAt(1, look::kSlate.darker(130));
        p.fillRect(image.rect(), light);
    } else {
        QLinearGradient base(0, 0, 0, kPageHeight);
        base.setColorAt(0, look::kSlateBlue);
        base.setColorAt(1, look::kSlate.darker(120));
        p.fillRect(image.rect(), base);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(QColor(255, 255, 255, 14 + i * 4));
            QPolygonF stripe;
            // Each band is 70 wide and leans 320 to the left on its way down: the first runs from
            // 360..430 at the top to 40..110 at the bottom. Steps of 110 leave gaps of 40, and the
            // last band ends at 760, still inside the page.
            const double x = 360 + i * 110;
            stripe << QPointF(x, 0) << QPointF(x + 70, 0) << QPointF(x - 250, kPageHeight)
                   << QPointF(x - 320, kPageHeight);
            p.drawPolygon(stripe);
        }
    }
    p.setPen(Qt::NoPen);
    // Both styles share this strip. It comes last so that it covers the lower ends of the bands.
    p.setBrush(look::kAmber);
    p.drawRect(QRectF(0, kPageHeight - 6, kPageWidth, 6));
    return image.convertToFormat(QImage::Format_RGB32);
}

enum class Glyph { Previous, Next, Play };

// A navigation button: a rounded face with an arrow, no words. `style` picks the face colour.
QImage button(Glyph glyph, int style)
{
    QImage image = look::canvas(kButtonWidth, kButtonHeight);
    QPainter p(&image);
    look::prepare(p);
    const int stroke = look::strokeWidth(kButtonHeight);
    const QColor face = style == 0 ? look::kSlateLight : look::kThumbBorder;
    const QColor mark = style == 0 ? look::kAmberLight : look::kSlate;
    p.setPen(look::pen(style == 0 ? look::kThumbBorder : look::kSlateLight, stroke));
    p.setBrush(face);
    p.drawRoundedRect(look::onGrid(QRectF(1, 1, kButtonWidth - 2, kButtonHeight - 2), stroke), 18, 18);
    p.setPen(look::pen(mark, stroke));
    p.setBrush(mark);
    const QPointF c(kButtonWidth / 2.0, kButtonHeight / 2.0);
    QPolygonF arrow;
    // Offsets are from the centre (32, 20), so Previous has its tip at x 24. Next and Play share
    // the triangle pointing right; the bar drawn afterwards at x 44 is what tells Next from Play.
    if (glyph == Glyph::Previous)
        arrow << c + QPointF(7, -9) << c + QPointF(7, 9) << c + QPointF(-8, 0);
    else
        arrow << c + QPointF(-6, -9) << c + QPointF(-6, 9) << c + QPointF(9, 0);
    p.drawPolygon(arrow);
    if (glyph == Glyph::Next)
        p.drawLine(c + QPointF(12, -9), c + QPointF(12, 9));
    if (glyph == Glyph::Previous)
        p.drawLine(c + QPointF(-11, -9), c + QPointF(-11, 9));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A thumbnail frame: a band of kFrameMargin pixels around a clear centre.
QImage frame(int style)
{
    QImage image = look::canvas(kFrameWidth, kFrameHeight);
    QPainter p(&image);
    look::prepare(p);
    const QRectF outer(0, 0, kFrameWidth, kFrameHeight);
    const QRectF inner = outer.adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin);
    QPainterPath band;
    band.addRoundedRect(outer.adjusted(1, 1, -1, -1), style == 0 ? 4 : 12, style == 0 ? 4 : 12);
    // The hole is cut out of the path instead of being painted over, so the fill never touches the
    // centre and a thumbnail drawn beneath shows through it.
    QPainterPath hole;
    hole.addRect(inner);
    p.setPen(look::pen(look::kSlate, 2));
    p.setBrush(style == 0 ? look::kWhite : look::kThumbBorder);
    p.drawPath(band.subtracted(hole));
    p.setPen(look::pen(style == 0 ? look::kPanel : look::kAmber, 2));
    p.setBrush(Qt::NoBrush);
    // One pixel outside the hole, a line two wide is centred on 13 and covers 12 to 14, which
    // keeps it on the band and off the centre.
    p.drawRect(inner.adjusted(-1, -1, 1, 1));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The page drawn small: background, frames with a grey stand-in thumbnail, buttons.
QImage preview(const QString& ini, const QImage& page, const QImage& frameImage, const std::vector<QImage>& buttons)
{
    QImage image = page.copy();
    QPainter p(&image);
    look::prepare(p);
    const int frames = static_cast<int>(
        GetPrivateProfileIntW(u"main", u"frame_num", 0, reinterpret_cast<const char16_t*>(ini.utf16())));
    for (int n = 0; n < frames; ++n) {
        const QRect rect = iniRect(ini, u"main", QString("frame%1").arg(n));
        // The margin is scaled as the frame picture will be: a rectangle 120 wide gets 14 * 120 /
        // 240 = 7 pixels at each side. The sign thus fills the hole, and the frame goes on top of
        // it afterwards.
        const double mx = rect.width() * kFrameMargin / static_cast<double>(kFrameWidth);
        const double my = rect.height() * kFrameMargin / static_cast<double>(kFrameHeight);
        look::drawPictureSign(p, QRectF(rect).adjusted(mx, my, -mx, -my), look::kSlateLight, look::kPanel);
        p.drawImage(QRectF(rect), frameImage);
    }
    // The order must match the vector built in templatePictures: previous, next, play.
    const char* keys[] = {"prevbtn_parm", "nextbtn_parm", "playbtn_parm"};
    for (int i = 0; i < 3; ++i)
        p.drawImage(QRectF(iniRect(ini, u"buttons", keys[i])), buttons[static_cast<size_t>(i)]);
    p.end();
    // Page and preview are both 4:3, so ignoring the aspect ratio distorts nothing.
    return image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

Pictures templatePictures(const QString& templates, QString& error)
{
    Pictures pictures;
    const QString target = QString::fromUtf16(kResTemplateFolder);
    // Sorting by name keeps the result repeatable, because the look alternates along this list:
    // first folder style 0, second style 1, third style 0. A new folder in the middle swaps the
    // look of those after it.
    const QStringList names = QDir(templates).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    int style = 0;
    for (const QString& name : names) {
        const QString ini = templates + '/' + name + "/template.ini";
        // The version value serves as the test that the file can be read. On failure the pictures
        // gathered so far are dropped and only the error text comes back; on success the error is
        // left untouched.
        if (iniText(ini, u"version", "ver").isEmpty()) {
            error = "cannot read the menu template " + ini;
            return {};
        }
        const QString folder = target + '/' + name + '/';
        const QImage page = background(style);
        const QImage frameImage = frame(style);
        const std::vector<QImage> buttons = {button(Glyph::Previous, style), button(Glyph::Next, style),
                                             button(Glyph::Play, style)};
        pictures.push_back({folder + iniText(ini, u"main", "bkgnd"), page});
        const int frames = static_cast<int>(
            GetPrivateProfileIntW(u"main", u"frame_num", 0, reinterpret_cast<const char16_t*>(ini.utf16())));
        // Each frame has its own file name in the template, but all of them receive the same
        // picture.
        for (int n = 0; n < frames; ++n)
            pictures.push_back({folder + iniText(ini, u"main", QString("frame%1_image").arg(n)), frameImage});
        const char* keys[] = {"prevbtn", "nextbtn", "playbtn"};
        for (int i = 0; i < 3; ++i)
            pictures.push_back({folder + iniText(ini, u"buttons", keys[i]), buttons[static_cast<size_t>(i)]});
        // The preview reuses the very images listed above, so it cannot differ from them in look.
        pictures.push_back({folder + iniText(ini, u"main", "preview"), preview(ini, page, frameImage, buttons)});
        style = (style + 1) % 2;
    }

    // The shared library: the pictures of both looks, for pages whose templates do not carry their own.
    const QString items = QString::fromUtf16(kResTemplateItemsFolder) + '/';
    // Files count from 1 while styles count from 0: variant 0 becomes "background1.jpg". This part
    // does not depend on the templates found, so it is produced even when there are no template
    // folders.
    for (int variant = 0; variant < 2; ++variant) {
        const QString number = QString::number(variant + 1);
        pictures.push_back({items + "Background/background" + number + ".jpg", background(variant)});
        pictures.push_back({items + "Previous Buttons/previous" + number + ".png", button(Glyph::Previous, variant)});
        pictures.push_back({items + "Next Buttons/next" + number + ".png", button(Glyph::Next, variant)});
        pictures.push_back({items + "Play Buttons/play" + number + ".png", button(Glyph::Play, variant)});
        pictures.push_back({items + "Frames/frame" + number + ".png", frame(variant)});
    }
    return pictures;
}
