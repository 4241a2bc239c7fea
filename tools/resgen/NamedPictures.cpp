// The skin's pictures that code loads by name: the splash and About pictures, the output window's start and
// cancel faces, the message box's icons, the empty preview and the floating play bar.
#include "Look.h"
#include "Pictures.h"
#include "ProgramIcon.h"
#include "SkinFaces.h"

#include <resources/ResourcePaths.h>

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>

#include <array>
#include <utility>

namespace {

constexpr QSize kProductPicture{455, 263};
constexpr QSize kStartFace{96, 30};
constexpr int kMessageIcon = 48;
constexpr QSize kEmptyPreview{320, 240};
constexpr QSize kPlayBar{177, 66};
constexpr int kPlayButton = 45;
// Where the play bar window places its three buttons.
constexpr std::array<QPoint, 3> kPlayButtonPlaces = {QPoint(13, 10), QPoint(66, 10), QPoint(119, 10)};

// Where the product pictures' labels go (the splash's version at (323, 136), its address at (141, 200), the
// bottom line at (70 or 141, 227); the About window's links and version below the title): kept plain and
// dark, so the light and amber labels read on them.
constexpr int kLabelBandTop = 124;

QString path(const char16_t* resource)
{
    return QString::fromUtf16(resource);
}

QFont font(int pixels, QFont::Weight weight)
{
    QFont result("DejaVu Sans");
    result.setPixelSize(pixels);
    result.setWeight(weight);
    return result;
}

// A fan of three slides at the picture's top right, faint enough to stay behind the title.
void slideFan(QPainter& p, const QPointF& pivot)
{
    const std::array<std::pair<double, QColor>, 3> slides = {
        std::pair{-14.0, look::kSlateBlue}, std::pair{-4.0, look::kSlateLight}, std::pair{7.0, look::kAmber}};
    for (const auto& [degrees, colour] : slides) {
        p.save();
        p.translate(pivot);
        p.rotate(degrees);
        QColor fill = colour;
        fill.setAlpha(colour == look::kAmber ? 200 : 150);
        p.setPen(look::pen(QColor(255, 255, 255, 70), 2));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(-44, -74, 88, 64), 7, 7);
        p.restore();
    }
    // The front slide carries the picture sign, like a photo in a show.
    p.save();
    p.translate(pivot);
    p.rotate(7);
    look::drawPictureSign(p, QRectF(-26, -62, 52, 38), QColor(255, 255, 255, 210), QColor(0, 0, 0, 0));
    p.restore();
}

// The splash and About picture: the icon, the product's name and a fan of slides above a plain dark band
// that the windows' labels sit on.
QImage productPicture(bool subtitle)
{
    QImage image(kProductPicture, QImage::Format_RGB32);
    QPainter p(&image);
    look::prepare(p);
    QLinearGradient ground(0, 0, 0, kLabelBandTop);
    ground.setColorAt(0, look::kSlate);
    ground.setColorAt(1, look::kSlateDeep);
    p.fillRect(QRect(0, 0, image.width(), kLabelBandTop), ground);
    p.fillRect(QRect(0, kLabelBandTop, image.width(), image.height() - kLabelBandTop), look::kSlateDeep);
    p.fillRect(QRect(0, kLabelBandTop, image.width(), 2), look::kAmber);

    slideFan(p, QPointF(388, 98));
    drawProgramIcon(p, QRectF(34, 22, 84, 84));
    p.setPen(look::kAmberLight);
    QFont maker = font(13, QFont::DemiBold);
    maker.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(maker);
    p.drawText(QPointF(136, 44), "CORVELLAN");
    p.setPen(look::kWhite);
    p.setFont(font(42, QFont::Bold));
    p.drawText(QPointF(133, 88), "Tovari");
    if (subtitle) {
        p.setPen(look::kPanel);
        p.setFont(font(13, QFont::Normal));
        p.drawText(QPointF(136, 110), "Photo slideshows, made simple");
    }
    p.end();
    return image;
}

QImage startFace(const QString& words, skin::Glyph glyph, const QColor& base, skin::FaceState state)
{
    const skin::Face face{kStartFace, base, look::kPanel, glyph, words, skin::kOlive};
    return skin::drawFace(face, state).convertToFormat(QImage::Format_RGB888);
}

// A round icon of the message box, on its light panel.
QImage messageIcon(bool question)
{
    QImage image = look::canvas(kMessageIcon, kMessageIcon);
    QPainter p(&image);
    look::prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(look::kButton);
    p.drawEllipse(QRectF(2, 2, kMessageIcon - 4, kMessageIcon - 4));
    if (question) {
        skin::drawGlyph(p, skin::Glyph::Help, QRectF(11, 10, 26, 28), look::kWhite);
    } else {
        p.setBrush(look::kWhite);
        p.drawEllipse(QPointF(24, 14.5), 3.2, 3.2);
        p.drawRoundedRect(QRectF(21, 21, 6, 16), 2.5, 2.5);
    }
    p.end();
    return image;
}

// A generic handheld player lying on its side, its screen empty: the preview before there is anything to show.
QImage emptyPreview()
{
    QImage image(kEmptyPreview, QImage::Format_RGB32);
    image.fill(look::kSlate);
    QPainter p(&image);
    look::prepare(p);
    const QRectF body(52, 58, 216, 124);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QRectF(body.left() + 20, body.bottom() + 8, body.width() - 40, 14));
    p.setPen(look::pen(look::kSlateLight.lighter(130), 3));
    p.setBrush(look::kSlateDeep);
    p.drawRoundedRect(look::onGrid(body, 3), 22, 22);
    const QRectF screen(body.left() + 30, body.top() + 14, body.width() - 64, body.height() - 28);
    p.setPen(look::pen(QColor(0x15, 0x19, 0x1C), 1));
    p.setBrush(QColor(0x1C, 0x21, 0x25));
    p.drawRoundedRect(look::onGrid(screen, 1), 4, 4);
    // A faint sheen across the glass.
    QPainterPath sheen;
    sheen.moveTo(screen.left() + 1, screen.top() + 1);
    sheen.lineTo(screen.left() + screen.width() * 0.45, screen.top() + 1);
    sheen.lineTo(screen.left() + screen.width() * 0.2, screen.bottom() - 1);
    sheen.lineTo(screen.left() + 1, screen.bottom() - 1);
    sheen.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawPath(sheen);
    // The round key on the right and a speaker slit on the left.
    p.setPen(look::pen(look::kSlateLight.lighter(130), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(body.right() - 17, body.center().y()), 8, 8);
    p.drawLine(QPointF(body.left() + 15, body.center().y() - 12), QPointF(body.left() + 15, body.center().y() + 12));
    p.end();
    return image;
}

QImage playBar()
{
    QImage image = look::canvas(kPlayBar.width(), kPlayBar.height());
    QPainter p(&image);
    look::prepare(p);
    QColor glass = look::kSlateDeep;
    glass.setAlpha(225);
    p.setPen(look::pen(QColor(255, 255, 255, 46), 1));
    p.setBrush(glass);
    p.drawRoundedRect(look::onGrid(QRectF(0, 0, kPlayBar.width(), kPlayBar.height()), 1), 16, 16);
    return image;
}

// One button of the play bar in one state: a round face over the bar, the glyph white.
QImage playButton(skin::Glyph glyph, skin::FaceState state)
{
    QImage image = look::canvas(kPlayButton, kPlayButton);
    QPainter p(&image);
    look::prepare(p);
    const QRectF circle(2.5, 2.5, kPlayButton - 5, kPlayButton - 5);
    QColor ink = look::kWhite;
    double drop = 0;
    switch (state) {
    case skin::FaceState::Up:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawEllipse(circle);
        break;
    case skin::FaceState::Hot:
        p.setPen(look::pen(look::kAmber, 2));
        p.setBrush(QColor(255, 255, 255, 46));
        p.drawEllipse(circle);
        break;
    case skin::FaceState::Down:
        p.setPen(Qt::NoPen);
        p.setBrush(look::kAmber);
        p.drawEllipse(circle);
        ink = look::kSlateDeep;
        drop = 1;
        break;
    case skin::FaceState::Disabled:
        ink = QColor(255, 255, 255, 80);
        break;
    }
    skin::drawGlyph(p, glyph, QRectF(14, 14 + drop, 17, 17), ink);
    p.end();
    return image;
}

} // namespace

Pictures namedSkinPictures()
{
    Pictures pictures;
    const QImage product = productPicture(true);
    const QImage productWithoutWords = productPicture(false);
    pictures.push_back({path(kResSplashPicture), product});
    pictures.push_back({path(kResAboutPictureEn), product});
    pictures.push_back({path(kResAboutBitmapEn), product.convertToFormat(QImage::Format_RGB888)});
    // The other languages' pictures carry only the product's name, which is not translated.
    for (const char16_t* file : {kResAboutPictureCh, kResAboutPictureHk})
        pictures.push_back({path(file), productWithoutWords});
    for (const char16_t* file : {kResAboutBitmapCh, kResAboutBitmapHk})
        pictures.push_back({path(file), productWithoutWords.convertToFormat(QImage::Format_RGB888)});

    using skin::FaceState;
    using skin::Glyph;
    const std::array<std::pair<const char16_t*, FaceState>, 3> start = {std::pair{kResStartFace, FaceState::Up},
                                                                        std::pair{kResStartFaceHot, FaceState::Hot},
                                                                        std::pair{kResStartFaceDown, FaceState::Down}};
    const std::array<std::pair<const char16_t*, FaceState>, 3> cancel = {
        std::pair{kResCancelFace, FaceState::Up}, std::pair{kResCancelFaceHot, FaceState::Hot},
        std::pair{kResCancelFaceDown, FaceState::Down}};
    for (const auto& [file, state] : start)
        pictures.push_back({path(file), startFace("Start", Glyph::Play, look::kAmber, state)});
    for (const auto& [file, state] : cancel)
        pictures.push_back({path(file), startFace("Cancel", Glyph::Close, look::kButton, state)});

    pictures.push_back({path(kResInformationIcon), messageIcon(false)});
    pictures.push_back({path(kResQuestionIcon), messageIcon(true)});
    pictures.push_back({path(kResEmptyPreview), emptyPreview()});

    pictures.push_back({path(kResPlayBar), playBar()});
    struct PlayButton {
        Glyph glyph;
        std::array<const char16_t*, 4> files; // in the order of skin::kFaceStates
    };
    const std::array<PlayButton, 3> buttons = {
        PlayButton{Glyph::Play, {kResPlayButton, kResPlayButtonHot, kResPlayButtonDown, kResPlayButtonDisabled}},
        PlayButton{Glyph::Pause, {kResPauseButton, kResPauseButtonHot, kResPauseButtonDown, kResPauseButtonDisabled}},
        PlayButton{Glyph::Stop, {kResStopButton, kResStopButtonHot, kResStopButtonDown, kResStopButtonDisabled}}};
    for (const PlayButton& button : buttons)
        for (size_t i = 0; i < button.files.size(); ++i)
            pictures.push_back({path(button.files[i]), playButton(button.glyph, skin::kFaceStates[i])});
    return pictures;
}

Pictures skinPicturesAsShown()
{
    Pictures shown;
    // The labels the windows place on the product picture, with sample texts in their colours and places.
    QImage splash = productPicture(true);
    QPainter p(&splash);
    p.setFont(font(11, QFont::Bold));
    p.setPen(QColor(0xFF, 0xAE, 0x00));
    p.drawText(QRect(323, 136, 111, 14), Qt::AlignLeft | Qt::AlignVCenter, "Version : 1.0.0");
    p.setFont(font(11, QFont::Normal));
    p.setPen(QColor(0xDF, 0xE2, 0xD1));
    p.drawText(QRect(141, 200, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, "www.example.org");
    p.setFont(font(11, QFont::Bold));
    p.setPen(QColor(0xCD, 0xD1, 0xD6));
    p.drawText(QRect(112, 227, 335, 16), Qt::AlignLeft | Qt::AlignVCenter, "Copyright (C) Corvellan");
    p.end();
    shown.push_back({"splash with its labels", splash});
    shown.push_back({"about", productPicture(false)});
    shown.push_back({"iphone", emptyPreview()});

    // The play bar over a preview as it shows while stopped, while playing with the pointer on pause, and
    // with play pressed.
    using skin::FaceState;
    using skin::Glyph;
    const std::array<std::pair<const char*, std::array<FaceState, 3>>, 3> moments = {
        std::pair{"play bar stopped", std::array{FaceState::Up, FaceState::Disabled, FaceState::Disabled}},
        std::pair{"play bar playing", std::array{FaceState::Disabled, FaceState::Hot, FaceState::Up}},
        std::pair{"play bar pressed", std::array{FaceState::Down, FaceState::Up, FaceState::Up}}};
    const std::array<Glyph, 3> glyphs = {Glyph::Play, Glyph::Pause, Glyph::Stop};
    for (const auto& [name, looks] : moments) {
        QImage scene(kPlayBar + QSize(40, 40), QImage::Format_RGB32);
        QLinearGradient photo(0, 0, scene.width(), scene.height());
        photo.setColorAt(0, QColor(0x8F, 0xB8, 0xD8));
        photo.setColorAt(1, QColor(0x4E, 0x7A, 0x3A));
        QPainter s(&scene);
        s.fillRect(scene.rect(), photo);
        s.drawImage(20, 20, playBar());
        for (size_t i = 0; i < glyphs.size(); ++i)
            s.drawImage(kPlayButtonPlaces[i] + QPoint(20, 20), playButton(glyphs[i], looks[i]));
        s.end();
        shown.push_back({name, scene});
    }
    return shown;
}

Pictures skinFaceSamples()
{
    // Every glyph of the icon set on a title button and on a tool button, in its four states side by side.
    Pictures samples;
    const std::array<std::pair<QSize, QColor>, 2> faces = {std::pair{QSize(21, 21), look::kSlate},
                                                           std::pair{QSize(32, 28), look::kButton}};
    for (int value = static_cast<int>(skin::Glyph::Play); value <= static_cast<int>(skin::Glyph::Close); ++value) {
        const auto glyph = static_cast<skin::Glyph>(value);
        for (const auto& [size, base] : faces) {
            const skin::Face face{size, base, look::kSlate, glyph, {}, skin::kOlive};
            QImage row(size.width() * 4 + 9, size.height(), QImage::Format_RGB32);
            row.fill(look::kSlate);
            QPainter p(&row);
            for (size_t i = 0; i < std::size(skin::kFaceStates); ++i) {
                // Keyed out as the button does, so the face shows on the slate it was blended for.
                QImage state = skin::drawFace(face, skin::kFaceStates[i]);
                state.setAlphaChannel(state.createMaskFromColor(skin::kOlive.rgb(), Qt::MaskOutColor)
                                          .convertToFormat(QImage::Format_Grayscale8));
                p.drawImage(static_cast<int>(i) * (size.width() + 3), 0, state);
            }
            p.end();
            samples.push_back({skin::glyphName(glyph) + QString("-%1").arg(size.width()), row});
        }
    }
    return samples;
}
