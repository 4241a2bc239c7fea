// The program folder's resources as the build leaves them: every fixed path there in its exact case and
// format, the picture libraries holding pictures only, each kind of picture with the property its reader
// relies on, and the menu templates readable with every key their reader needs.
#include <outside/tarnix/Tarnix.h>
#include <platform/win32/Folders.h>
#include <platform/win32/PrivateProfile.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include "BmpDepth.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

QString programFolder()
{
    return QString::fromStdU16String(ProgramFolder());
}

// The exact path under the program folder: no case-insensitive fallback, as the program's own lookups take
// the exact name first.
QString exactPath(const char16_t* relative)
{
    // The relative path comes without a leading slash, which is added here. Nothing else is
    // changed, so on a case-sensitive file system a name in the wrong case is not found.
    return programFolder() + '/' + QString::fromUtf16(relative);
}

// A file that is missing or does not decode gives a null image. The tests rely on that: isNull()
// is true for it, its size is 0 x 0 and hasAlphaChannel() is false.
QImage readPicture(const QString& file, QByteArray* format = nullptr)
{
    QImageReader reader(file);
    // The content decides, not the extension: a PNG saved under a .bmp name is reported as png,
    // and the format test then fails on it.
    reader.setDecideFormatFromContent(true);
    // Asked before read(), while the reader still stands at the start of the data; once the
    // picture is consumed the format may no longer be found.
    if (format)
        *format = reader.format();
    return reader.read();
}

// Gives bare names sorted by name, so callers put the folder back in front. Hidden files count
// too, which lets a stray dot file fail a test, while "." and ".." are kept out or they would pass
// for categories. A folder that does not exist gives an empty list.
QStringList entries(const QString& folder, QDir::Filters filters)
{
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(ResourceFiles, EveryFixedPathExistsInItsCaseAndFormat)
{
    for (const ResourceFile& resource : kResourceFiles) {
        const QString file = exactPath(resource.path);
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(std::filesystem::is_regular_file(file.toStdString()));
        const std::string format = resource.format;
        if (format == "xml") {
            // The selected language and the loaded texts are shared by the whole process, so
            // English is chosen explicitly before loading rather than relying on what an earlier
            // test left selected.
            SelectHintLanguage(u"English");
            EXPECT_NE(LoadHintFile(ProgramResource(resource.path).c_str(), kResLanguageRoot), 0);
        } else if (format == "html") {
            QFile page(file);
            ASSERT_TRUE(page.open(QIODevice::ReadOnly));
            EXPECT_TRUE(page.readAll().contains("<html"));
        } else {
            QByteArray found;
            const QImage image = readPicture(file, &found);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(found.toStdString(), format);
            EXPECT_EQ(image.width(), resource.width);
            EXPECT_EQ(image.height(), resource.height);
            // A depth of 0 in the table means the depth is not checked. It is read from the file
            // and not from the decoded image, because Qt loads a 24-bit BMP as a 32-bit QImage.
            if (resource.depth != 0 && format == "bmp") {
                EXPECT_EQ(bmpDepth(file), resource.depth);
            }
        }
    }
}

// The picture editor lists sub-folders as categories and every file in one as a picture: a stray file would
// become a broken thumbnail, an empty library stops the editor's window. Clip-art paths are stored in a field
// of 100 characters, so names stay short enough for a program folder of some depth.
TEST(ResourceFiles, PictureLibrariesHoldCategoriesOfPicturesOnly)
{
    // Counts the library folder, the category, the file name and the slashes between them. Of the
    // field's 100 characters this leaves 40 for the program folder and its slash.
    constexpr int kLongestRelativePath = 60;
    for (const char16_t* library : kResCategoryFolders) {
        const QString folder = exactPath(library);
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(entries(folder, QDir::Files).isEmpty()) << "files beside the categories";
        const QStringList categories = entries(folder, QDir::Dirs);
        // This also catches a library folder that is missing: its list of files is empty as well,
        // so the check above would pass.
        ASSERT_GE(categories.size(), 2);
        for (const QString& category : categories) {
            SCOPED_TRACE(category.toStdString());
            // Categories are one level deep; a folder inside one fails here.
            EXPECT_TRUE(entries(folder + '/' + category, QDir::Dirs).isEmpty());
            const QStringList pictures = entries(folder + '/' + category, QDir::Files);
            ASSERT_FALSE(pictures.isEmpty());
            for (const QString& picture : pictures) {
                SCOPED_TRACE(picture.toStdString());
                const QString relative = QString::fromUtf16(library) + '/' + category + '/' + picture;
                EXPECT_LE(relative.size(), kLongestRelativePath);
                EXPECT_FALSE(readPicture(folder + '/' + category + '/' + picture).isNull());
            }
        }
    }
}

namespace {

// Every picture of a library, decoded.
std::vector<std::pair<QString, QImage>> libraryPictures(const char16_t* library)
{
    // The name keeps its category for the failure trace. A file that does not decode stays in the
    // list as a null image.
    std::vector<std::pair<QString, QImage>> pictures;
    const QString folder = exactPath(library);
    for (const QString& category : entries(folder, QDir::Dirs))
        for (const QString& name : entries(folder + '/' + category, QDir::Files))
            pictures.emplace_back(category + '/' + name, readPicture(folder + '/' + category + '/' + name));
    return pictures;
}

// Takes x and y as fractions of the picture from 0 to 1, so the same points fit any size. Scaling
// by the size less one keeps 1.0 inside: for a width of 640, 1.0 reads column 639 and 0.5 reads
// column 319.
int alphaAt(const QImage& image, double x, double y)
{
    return qAlpha(image.pixel(static_cast<int>(x * (image.width() - 1)), static_cast<int>(y * (image.height() - 1))));
}

} // namespace

TEST(ResourceFiles, MasksAreOneGreyChannelWithKeptAndCutParts)
{
    for (const auto& [name, mask] : libraryPictures(kResMaskFolder)) {
        SCOPED_TRACE(name.toStdString());
        // A colour or palette picture decodes to another QImage format and fails here, even if it
        // looks grey.
        EXPECT_EQ(mask.format(), QImage::Format_Grayscale8);
        // The 4:3 shape in whole numbers, with no rounding: 640 x 480 gives 1920 on both sides.
        EXPECT_EQ(mask.width() * 3, mask.height() * 4);
        // White in the middle keeps the picture; black at the corner cuts it.
        EXPECT_EQ(qGray(mask.pixel(mask.width() / 2, mask.height() / 2)), 255);
        EXPECT_EQ(qGray(mask.pixel(0, 0)), 0);
    }
}

TEST(ResourceFiles, FramesAreClearInTheMiddleAndOpaqueAtTheEdges)
{
    for (const auto& [name, frame] : libraryPictures(kResFrameFolder)) {
        SCOPED_TRACE(name.toStdString());
        // Has to come before the alpha checks: a picture without an alpha channel reads as 255
        // everywhere and would pass the edge checks. A null image stops here too.
        ASSERT_TRUE(frame.hasAlphaChannel());
        EXPECT_EQ(frame.width() * 3, frame.height() * 4);
        EXPECT_EQ(alphaAt(frame, 0.5, 0.5), 0);
        // The middles of the left, right, top and bottom sides.
        for (const auto& [x, y] : {std::pair{0.0, 0.5}, std::pair{1.0, 0.5}, std::pair{0.5, 0.0}, std::pair{0.5, 1.0}})
            EXPECT_EQ(alphaAt(frame, x, y), 255) << "edge at " << x << ", " << y;
    }
}

TEST(ResourceFiles, ClipArtHasClearCornersAndAShape)
{
    for (const auto& [name, clip] : libraryPictures(kResClipArtFolder)) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(clip.hasAlphaChannel());
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}})
            EXPECT_EQ(alphaAt(clip, x, y), 0) << "corner at " << x << ", " << y;
        // Samples every fourth pixel both ways, about one in 16, hence the division by 16 below.
        // For a 160 x 160 picture that is 1600 samples, and more than 200 of them have to be
        // opaque. Half-transparent pixels of a soft outline do not count.
        int opaque = 0;
        for (int y = 0; y < clip.height(); y += 4)
            for (int x = 0; x < clip.width(); x += 4)
                opaque += qAlpha(clip.pixel(x, y)) == 255;
        EXPECT_GT(opaque, clip.width() * clip.height() / 16 / 8) << "at least an eighth of the picture is shape";
    }
}

namespace {

// A missing section, a missing key and an empty value all come back as an empty string, so one
// isEmpty() check covers the three.
QString iniText(const QString& file, const QString& section, const QString& key)
{
    // Holds 299 characters and the closing zero; a longer value is cut to that.
    WCHAR buffer[300] = {};
    GetPrivateProfileStringW(reinterpret_cast<const char16_t*>(section.utf16()),
                             reinterpret_cast<const char16_t*>(key.utf16()), u"", buffer, 300,
                             reinterpret_cast<const char16_t*>(file.utf16()));
    return QString::fromUtf16(buffer);
}

// Four unsigned whole numbers with bare commas: "10,20,100,80" matches, while a space after a
// comma or a minus sign does not.
const QRegularExpression kRectangle("^\\d+,\\d+,\\d+,\\d+$");

} // namespace

// What the menu designer reads: version 2, the background, each frame with its rectangle, picture and name
// flag (and the name text's keys when shown), the three buttons, the extra pictures and the text items.
TEST(ResourceFiles, MenuTemplatesHaveEveryKeyTheirReaderNeeds)
{
    const QString root = exactPath(kResTemplateFolder);
    QStringList templates = entries(root, QDir::Dirs);
    // The folder of loose parts lies among the templates but is not one, so it is taken out by the
    // last section of its path. Left in, it would be asked for a template.ini.
    templates.removeAll(QString::fromUtf16(kResTemplateItemsFolder).section('/', -1));
    ASSERT_GE(templates.size(), 2);
    const QStringList textKeys = {
        "param",        "content",        "font_name",      "font_size", "font_color",     "font_bold",
        "font_italic",  "font_underline", "font_strikeout", "shadow",    "shadow_color",   "shadow_opaci",
        "shadow_paint", "shadow_offsetx", "shadow_offsety", "halation",  "halation_color", "halation_value"};
    // Checks one text of a section by its number: text 0 needs text0_param, text0_content and so
    // on, each with a value. The param is then checked again for the form of a rectangle.
    const auto expectText = [&](const QString& ini, const QString& section, int n) {
        for (const QString& key : textKeys)
            EXPECT_FALSE(iniText(ini, section, QString("text%1_%2").arg(n).arg(key)).isEmpty())
                << section.toStdString() << " text" << n << "_" << key.toStdString();
        EXPECT_TRUE(kRectangle.match(iniText(ini, section, QString("text%1_param").arg(n))).hasMatch());
    };
    for (const QString& name : templates) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = root + '/' + name + '/';
        const QString ini = folder + "template.ini";
        ASSERT_TRUE(QFile::exists(ini));
        EXPECT_EQ(iniText(ini, "version", "ver"), "2");
        // The size check also covers a missing key or an unreadable picture, since either leads to
        // a null image of size 0 x 0.
        EXPECT_EQ(readPicture(folder + iniText(ini, "main", "bkgnd")).size(), QSize(768, 576));
        EXPECT_EQ(readPicture(folder + iniText(ini, "main", "preview")).size(), QSize(160, 120));
        EXPECT_FALSE(iniText(ini, "main", "bkgnd_color").isEmpty());
        // toInt() gives 0 for a missing or non-numeric value, so the check below fails for those
        // as well as for a template without frames.
        const int frames = iniText(ini, "main", "frame_num").toInt();
        EXPECT_GT(frames, 0);
        // Frames are numbered from 0: a frame_num of 2 means frame0 and frame1.
        for (int n = 0; n < frames; ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(kRectangle.match(iniText(ini, "main", QString("frame%1").arg(n))).hasMatch());
            EXPECT_TRUE(readPicture(folder + iniText(ini, "main", QString("frame%1_image").arg(n))).hasAlphaChannel());
            const QString visible = iniText(ini, "main", QString("frame%1_name_visible").arg(n));
            EXPECT_TRUE(visible == "true" || visible == "false");
            // The name text shares its frame's number: frame1 is labelled by the text1_ keys of
            // the same section.
            if (visible == "true")
                expectText(ini, "main", n);
        }
        for (const char* button : {"prevbtn", "nextbtn", "playbtn"}) {
            SCOPED_TRACE(button);
            EXPECT_FALSE(readPicture(folder + iniText(ini, "buttons", button)).isNull());
            // The buttons' key ends in _parm, the texts' in _param; the two spellings are
            // different keys and must not be unified here alone.
            EXPECT_TRUE(kRectangle.match(iniText(ini, "buttons", QString(button) + "_parm")).hasMatch());
        }
        // Compared as text, so a missing key fails; through toInt() it would pass as 0.
        EXPECT_EQ(iniText(ini, "items", "image_num"), "0");
        const int texts = iniText(ini, "items", "text_num").toInt();
        for (int n = 0; n < texts; ++n)
            expectText(ini, "items", n);
    }
    // These libraries hold their pictures directly, without the category level of the picture
    // editor's libraries.
    for (const char* library : {"Background", "Previous Buttons", "Next Buttons", "Play Buttons", "Frames"}) {
        SCOPED_TRACE(library);
        const QString folder = exactPath(kResTemplateItemsFolder) + '/' + library;
        const QStringList pictures = entries(folder, QDir::Files);
        ASSERT_FALSE(pictures.isEmpty());
        for (const QString& picture : pictures)
            EXPECT_FALSE(readPicture(folder + '/' + picture).isNull()) << picture.toStdString();
    }
}

// The help call opens the welcome page; every page it links to is there too.
TEST(ResourceFiles, HelpPagesLinkOnlyToPagesThatExist)
{
    const QString folder = exactPath(kResHelpFolder);
    ASSERT_TRUE(QFile::exists(exactPath(kResHelpWelcome)));
    // Group 1 is the target of a double-quoted href or src. A link within the page, such as
    // "#top", does not match.
    const QRegularExpression link("(?:href|src)=\"([^\"#]+)\"");
    const QStringList pages = entries(folder, QDir::Files).filter(QRegularExpression("\\.html$"));
    EXPECT_GE(pages.size(), 9);
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        QFile file(folder + '/' + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = link.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            // Each target is taken relative to the help folder, pictures and style sheets
            // included, so a link to a web address would fail here.
            EXPECT_TRUE(QFile::exists(folder + '/' + target)) << target.toStdString();
        }
    }
}

namespace {

// The relative luminance of WCAG, from 0 for black to 1 for white. Each sRGB channel is made
// linear before weighting, since the stored values do not follow the light they stand for: mid
// grey 128 comes to about 0.22, not 0.5.
double luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black and white (1.05 / 0.05). The
// order of the two colours does not matter, and the 0.05 keeps black from dividing by zero.
double contrast(QRgb a, QRgb b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

// The splash and About windows place their labels on the lower part of the picture: the version (amber), the
// maker's address and links (light) and the bottom line (light grey). That part stays plain and dark enough
// for each of them to read.
TEST(ResourceFiles, ProductPicturesLeaveRoomForTheirLabels)
{
    // Rows 128 to 262 over the full width. QRect's bottom() and right() are the last row and
    // column inside, 262 and 454, so the loops below run with <= and still stay in the picture.
    const QRect labels(0, 128, 455, 263 - 128);
    const QRgb labelColours[] = {qRgb(0xFF, 0xAE, 0x00), qRgb(0xCD, 0xD1, 0xD6), qRgb(0xDF, 0xE2, 0xD1)};
    for (const char16_t* file : {kResSplashPicture, kResAboutBitmapEn, kResAboutBitmapCh, kResAboutBitmapHk,
                                 kResAboutPictureEn, kResAboutPictureCh, kResAboutPictureHk}) {
        SCOPED_TRACE(QString::fromUtf16(file).toStdString());
        const QImage picture = readPicture(exactPath(file));
        ASSERT_EQ(picture.size(), QSize(455, 263));
        // The pixel in the centre of the label area, at 227, 195, is the reference; every other
        // pixel there may differ from it by at most 6 grey levels.
        const QRgb ground = picture.pixel(labels.center());
        for (int y = labels.top(); y <= labels.bottom(); ++y)
            for (int x = labels.left(); x <= labels.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                ASSERT_LE(std::abs(qGray(pixel) - qGray(ground)), 6) << "plain at " << x << ", " << y;
                // 4.5 is the WCAG minimum for normal-sized text. The checks are ASSERTs so that a
                // bad picture stops at its first pixel instead of reporting up to 61425 of them.
                for (const QRgb label : labelColours)
                    ASSERT_GE(contrast(pixel, label), 4.5) << "at " << x << ", " << y;
            }
    }
}

// The output window's start and cancel faces are the only ones with words: readable in every state, keyed
// olive only around the rounded corners, one size, three different states.
TEST(ResourceFiles, StartAndCancelFacesAreReadableAndKeyedOnlyOutside)
{
    const QRgb olive = qRgb(128, 128, 0);
    for (const auto& faces : {std::array{kResStartFace, kResStartFaceHot, kResStartFaceDown},
                              std::array{kResCancelFace, kResCancelFaceHot, kResCancelFaceDown}}) {
        // Started anew for each button: the states of one button are compared with each other,
        // start faces never with cancel faces.
        std::vector<QImage> states;
        for (const char16_t* file : faces) {
            SCOPED_TRACE(QString::fromUtf16(file).toStdString());
            // One common format makes the comparison of states below a comparison of colours; two
            // equal-looking faces stored in different formats would otherwise count as different.
            const QImage face = readPicture(exactPath(file)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(face.isNull());
            // qRgb() sets the alpha to 255, so the alpha is forced on here too and only the colour
            // decides.
            EXPECT_EQ(face.pixel(0, face.height() - 1) | 0xFF000000u, olive) << "the widget keys the corner out";
            // The face colour, sampled near the left edge at half height, is what the words are
            // measured against.
            const QRgb fill = face.pixel(2, face.height() / 2);
            double strongest = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x) {
                    const QRgb pixel = face.pixel(x, y) | 0xFF000000u;
                    // The 4 x 4 square at each corner, the only place olive may appear: in a face
                    // of 80 x 24, columns 0 to 3 and 76 to 79 of rows 0 to 3 and 20 to 23.
                    const bool corner = (x < 4 || x >= face.width() - 4) && (y < 4 || y >= face.height() - 4);
                    if (!corner) {
                        ASSERT_NE(pixel, olive) << "inside the face at " << x << ", " << y;
                    }
                    // The two top rows and the bottom one are left out, so a light or dark line
                    // there cannot raise the contrast in place of the words.
                    if (!corner && y > 1 && y < face.height() - 1)
                        strongest = std::max(strongest, contrast(pixel, fill));
                }
            EXPECT_GE(strongest, 4.5) << "the words stand out from the face";
            if (!states.empty()) {
                EXPECT_EQ(face.size(), states.front().size());
            }
            // Against every earlier state, so that each pair of the three is compared once.
            for (const QImage& other : states)
                EXPECT_NE(face, other);
            states.push_back(face);
        }
    }
}

// The play bar is drawn over the preview as a layered window: its background and buttons are pictures with
// alpha, clear at the corners; each button's four looks differ, and the three buttons differ from each other.
TEST(ResourceFiles, PlayBarPicturesHaveAlphaAndDistinctLooks)
{
    const QImage bar = readPicture(exactPath(kResPlayBar));
    ASSERT_TRUE(bar.hasAlphaChannel());
    EXPECT_EQ(qAlpha(bar.pixel(0, 0)), 0);
    // 200 of 255 lets the bar be slightly see-through, but no more than about a fifth.
    EXPECT_GE(qAlpha(bar.pixel(bar.width() / 2, bar.height() / 2)), 200) << "the bar hides the preview under it";
    // The order within a row matters: the normal look comes first, and the comparison between
    // buttons below takes the front one.
    const std::array<std::array<const char16_t*, 4>, 3> buttons = {
        std::array{kResPlayButton, kResPlayButtonHot, kResPlayButtonDown, kResPlayButtonDisabled},
        std::array{kResPauseButton, kResPauseButtonHot, kResPauseButtonDown, kResPauseButtonDisabled},
        std::array{kResStopButton, kResStopButtonHot, kResStopButtonDown, kResStopButtonDisabled}};
    std::vector<QImage> normals;
    for (const auto& looks : buttons) {
        std::vector<QImage> pictures;
        for (const char16_t* file : looks) {
            SCOPED_TRACE(QString::fromUtf16(file).toStdString());
            const QImage picture = readPicture(exactPath(file));
            ASSERT_TRUE(picture.hasAlphaChannel());
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
            for (const QImage& other : pictures)
                EXPECT_NE(picture, other);
            pictures.push_back(picture);
        }
        // Buttons are told apart by their normal looks only; the other looks are compared just
        // within their own button.
        for (const QImage& other : normals)
            EXPECT_NE(pictures.front(), other);
        normals.push_back(pictures.front());
    }
}
