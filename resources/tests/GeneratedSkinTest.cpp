// The skin as the build leaves it in Res_iPod: Skin.xml readable, every attribute the applier's rules read
// present and well formed, every colour the description's RGB, every picture there in its format, texts
// readable on what they sit on, faces whose four states can be told apart and whose key colour only surrounds
// them, trim-bar pictures keyed as the bar draws them, and a dialog frame whose pieces join.
#include <tools/resgen/SkinDescription.h>
#include <tools/resgen/SkinFaces.h>
#include <tools/resgen/SkinPictures.h>
#include <tools/resgen/SkinXml.h>

#include <gui/components/UIChange.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>

#include "BmpDepth.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace {

// The attributes each rule of the applier reads, colours apart from the rest.
struct Rule {
    const char* style;
    std::vector<const char*> colours;
    std::vector<const char*> others;
};
const Rule kRules[] = {
    {"TRzBmpButton", {"FontColor"}, {"FontSize", "btnUp", "btnHot", "btnDown", "btnDisable"}},
    {"TImage", {}, {"btnUp"}},
    {"TRzPanel", {"flatColor", "bgcolor"}, {}},
    {"TRzPanelEx", {"flatColor", "bgcolor"}, {}},
    {"TRzPageControl", {"bgcolor", "flatColor"}, {}},
    {"TRzTabSheet", {"bgcolor"}, {}},
    {"TRzLabel", {"FontColor"}, {"FontSize"}},
    {"TRzGroupBox", {"bgcolor"}, {}},
    {"TRzRichEdit", {"bgcolor"}, {}},
    {"TPlayLine", {"bgcolor"}, {"btnUp", "btnHot", "btnDown", "btnDisable", "pic1", "pic2", "pic3", "pic4"}},
    {"TImageList", {}, {"btnUp", "btnHot", "btnDown", "btnDisable"}},
};
const char* const kPictureAttributes[] = {"btnUp", "btnHot", "btnDown", "btnDisable", "pic1", "pic2", "pic3", "pic4"};

const Rule* ruleOf(const std::string& style)
{
    for (const Rule& rule : kRules)
        if (style == rule.style)
            return &rule;
    return nullptr;
}

QString skinFolder()
{
    return QString::fromStdU16String(ProgramFolder()) + '/' + QString::fromUtf16(kResSkinFolder);
}

// "B,G,R" as the file writes it: three decimal parts from 0 to 255, nothing else.
bool parseColour(const std::string& text, QColor& colour)
{
    const QStringList parts = QString::fromStdString(text).split(',');
    if (parts.size() != 3)
        return false;
    int value[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        value[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].trimmed() != parts[i] || value[i] < 0 || value[i] > 255)
            return false;
    }
    colour = QColor(value[2], value[1], value[0]);
    return true;
}

double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture in the format its extension names (not guessed from the content).
QImage readAsNamed(const QString& file)
{
    QImageReader reader(file, QFileInfo(file).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Pixels of `key` that no path of `key` pixels joins to the picture's border: key colour inside the picture,
// where the widget would punch a hole.
int enclosedKeyPixels(const QImage& image, const QColor& key)
{
    const int width = image.width();
    const int height = image.height();
    const QRgb wanted = key.rgb();
    std::vector<char> reached(static_cast<size_t>(width * height), 0);
    std::queue<QPoint> pending;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        char& seen = reached[static_cast<size_t>(y * width + x)];
        if (!seen && image.pixel(x, y) == wanted) {
            seen = 1;
            pending.push({x, y});
        }
    };
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    while (!pending.empty()) {
        const QPoint p = pending.front();
        pending.pop();
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    int enclosed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            enclosed += image.pixel(x, y) == wanted && !reached[static_cast<size_t>(y * width + x)];
    return enclosed;
}

int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgb();
    return count;
}

class GeneratedSkin : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_loaded = s_document.load_file((skinFolder() + "/Skin.xml").toStdString().c_str());
        Result<skin::SkinDescription> read = skin::ReadSkinDescription(TOVARI_SKIN_DESCRIPTION_DIR);
        ASSERT_TRUE(read) << read.error().message();
        s_description = std::move(read).value();
    }

    // The description's module and entry that a module and component of the file were written from.
    static const skin::SkinModule* describedModule(const std::string& name)
    {
        for (const skin::SkinModule& module : s_description.modules)
            if (module.name.toStdString() == name)
                return &module;
        return nullptr;
    }

    static inline pugi::xml_document s_document;
    static inline pugi::xml_parse_result s_loaded;
    static inline skin::SkinDescription s_description;
};

} // namespace

// The program's own reader takes the file, sees one module per described window with every component, and
// reads every font size as the integer the labels and buttons need.
TEST_F(GeneratedSkin, ReadsWithTheProgramsReader)
{
    ASSERT_TRUE(s_loaded) << s_loaded.description();
    LoadSkin((skinFolder() + "/Skin.xml").toStdU16String());
    const TXMLProductionType* production = SkinDocument();
    ASSERT_NE(production, nullptr);
    ASSERT_EQ(production->Count(), static_cast<int>(s_description.modules.size()));
    std::vector<std::u16string> modules;
    for (int m = 0; m < production->Count(); ++m) {
        const TXMLModuleType module = production->Module(m);
        modules.push_back(module.Name());
        const skin::SkinModule* described = describedModule(QString::fromStdU16String(module.Name()).toStdString());
        ASSERT_NE(described, nullptr);
        ASSERT_EQ(module.Count(), static_cast<int>(described->entries.size()));
        for (int c = 0; c < module.Count(); ++c) {
            const TXMLComponentType component = module.Component(c);
            if (component.Style() == u"TRzBmpButton" || component.Style() == u"TRzLabel") {
                EXPECT_EQ(component.FontSize(), s_description.font(described->entries[static_cast<size_t>(c)]).size);
            }
        }
    }
    for (const char16_t* window : {u"frmMain", u"FrmGenerateMsgbox", u"FrmSaveDlg", u"FrmLoseDlg"})
        EXPECT_NE(std::find(modules.begin(), modules.end(), window), modules.end());
}

TEST_F(GeneratedSkin, EveryComponentHoldsWhatItsRuleReadsInTheDescribedColours)
{
    for (const pugi::xml_node module : s_document.document_element().children("module")) {
        SCOPED_TRACE(module.attribute("Name").value());
        const skin::SkinModule* described = describedModule(module.attribute("Name").value());
        ASSERT_NE(described, nullptr);
        QColor background;
        ASSERT_TRUE(parseColour(module.attribute("bgColor").value(), background));
        EXPECT_EQ(background, described->background);
        size_t index = 0;
        for (const pugi::xml_node component : module.children("component")) {
            SCOPED_TRACE(component.attribute("Name").value());
            ASSERT_LT(index, described->entries.size());
            const skin::SkinEntry& entry = described->entries[index++];
            EXPECT_EQ(entry.name.toStdString(), component.attribute("Name").value());
            const Rule* rule = ruleOf(component.attribute("style").value());
            ASSERT_NE(rule, nullptr) << component.attribute("style").value();
            std::map<std::string, QColor> colours;
            for (const char* attribute : rule->colours) {
                QColor colour;
                EXPECT_TRUE(parseColour(component.attribute(attribute).value(), colour)) << attribute;
                colours[attribute] = colour;
            }
            for (const char* attribute : rule->others)
                EXPECT_STRNE(component.attribute(attribute).value(), "") << attribute;
            // The integer reader takes decimal text only.
            if (component.attribute("FontSize")) {
                const QString size = component.attribute("FontSize").value();
                EXPECT_TRUE(size.toInt() >= 8 && QString::number(size.toInt()) == size) << size.toStdString();
                EXPECT_EQ(size.toInt(), s_description.font(entry).size);
                EXPECT_EQ(colours["FontColor"], s_description.font(entry).colour);
            }
            if (colours.count("bgcolor")) {
                EXPECT_EQ(colours["bgcolor"], s_description.colour(entry, "bg"));
            }
            if (colours.count("flatColor")) {
                EXPECT_EQ(colours["flatColor"], s_description.colour(entry, "flat"));
            }
        }
        EXPECT_EQ(index, described->entries.size());
    }
}

TEST_F(GeneratedSkin, EveryPictureNamedIsThereInItsFormat)
{
    int pictures = 0;
    for (const pugi::xpath_node found : s_document.document_element().select_nodes("module/component")) {
        const pugi::xml_node component = found.node();
        for (const char* attribute : kPictureAttributes) {
            const QString name = component.attribute(attribute).value();
            if (name.isEmpty())
                continue;
            const QString file = skinFolder() + '/' + name;
            SCOPED_TRACE(file.toStdString());
            ++pictures;
            ASSERT_TRUE(QFileInfo(file).isFile());
            EXPECT_FALSE(readAsNamed(file).isNull());
            // The bitmap button and the image list read BMP files only.
            const std::string style = component.attribute("style").value();
            if (style == "TRzBmpButton" || style == "TImageList") {
                EXPECT_TRUE(name.endsWith(".bmp"));
                EXPECT_EQ(bmpDepth(file), 24);
            }
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(GeneratedSkin, EveryTextStandsOutFromWhatItSitsOn)
{
    for (const skin::SkinModule& module : s_description.modules)
        for (const skin::SkinEntry& entry : module.entries) {
            if (entry.key("font").isEmpty())
                continue;
            SCOPED_TRACE((module.name + '.' + entry.name).toStdString());
            const QColor text = s_description.font(entry).colour;
            if (entry.style == "TRzLabel") {
                EXPECT_GE(contrast(text, s_description.colour(entry, "behind")), 4.5);
                continue;
            }
            // A button's caption is drawn over whichever face its state shows; the face's colour is read beside
            // the middle, clear of its outline, its top line and a centred glyph.
            const char* pictures[] = {"up", "hot", "down"};
            for (int state = 0; state < 3; ++state) {
                const QString path =
                    entry.key("face").isEmpty() ? entry.key(pictures[state]) : skin::FacePath(entry.key("face"), state);
                const QImage face = readAsNamed(skinFolder() + '/' + path);
                ASSERT_FALSE(face.isNull()) << path.toStdString();
                EXPECT_GE(contrast(text, face.pixelColor(4, face.height() / 2)), 4.5) << path.toStdString();
            }
        }
}

TEST_F(GeneratedSkin, FacesShowFourStatesOfOneSizeKeyedOnlyAroundThem)
{
    int faces = 0;
    for (const skin::SkinModule& module : s_description.modules)
        for (const skin::SkinEntry& entry : module.entries) {
            if (entry.key("face").isEmpty())
                continue;
            SCOPED_TRACE((module.name + '.' + entry.name).toStdString());
            ++faces;
            const QColor key = entry.key("key") == "magenta" ? skin::kMagenta : skin::kOlive;
            std::vector<QImage> states;
            for (int state = 0; state < 4; ++state) {
                states.push_back(readAsNamed(skinFolder() + '/' + skin::FacePath(entry.key("face"), state)));
                const QImage& face = states.back();
                ASSERT_EQ(face.size(), skin::ParseSkinSize(entry.key("size")));
                EXPECT_EQ(enclosedKeyPixels(face, key), 0) << state;
                // The key surrounds the face at its rounded corners, and never covers its middle row.
                EXPECT_EQ(face.pixelColor(0, 0), key) << state;
                for (int x = 0; x < face.width(); ++x)
                    ASSERT_NE(face.pixelColor(x, face.height() / 2), key) << state;
            }
            for (int a = 0; a < 4; ++a)
                for (int b = a + 1; b < 4; ++b)
                    EXPECT_NE(states[a], states[b]) << a << " and " << b;
        }
    EXPECT_GT(faces, 0);
}

TEST_F(GeneratedSkin, FramePicturesHoldNoKeyColour)
{
    for (const skin::SkinModule& module : s_description.modules)
        for (const skin::SkinEntry& entry : module.entries) {
            if (entry.style != "TImage")
                continue;
            SCOPED_TRACE(entry.key("picture").toStdString());
            const QImage picture = readAsNamed(skinFolder() + '/' + entry.key("picture"));
            EXPECT_EQ(pixelsOf(picture, skin::kOlive), 0);
            EXPECT_EQ(pixelsOf(picture, skin::kMagenta), 0);
        }
}

// The output window's banner carries the sign of the main window's output button, which opened it, in white on
// the title strip: a banner of bare gradient rows reads as a window not finished.
TEST_F(GeneratedSkin, TheOutputBannerShowsTheOutputSign)
{
    const QImage banner = readAsNamed(skinFolder() + "/FrmMaker/Banner.bmp");
    ASSERT_FALSE(banner.isNull());
    int light = 0;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.height(); ++x)
            light += qGray(banner.pixel(x, y)) > 200;
    EXPECT_GT(light, 40) << "light pixels of the sign in the banner's left square";
}

// The frame layout of the skinned dialogs, run with the pictures' sizes on a window of the message box's size:
// every pixel of the window's outline is covered, and across each seam the rows (or columns) carry on.
TEST_F(GeneratedSkin, DialogFramePiecesJoinInTheDialogsLayout)
{
    std::map<std::string, QImage> piece;
    for (const char* name : {"PLT", "PTop", "PRT", "PRight", "PRB", "Pbottom", "PLB", "PLeft"}) {
        piece[name] = readAsNamed(skinFolder() + "/Dialog/" + name + ".bmp");
        ASSERT_FALSE(piece[name].isNull()) << name;
    }
    const int w = 399;
    const int h = 216;
    const QColor unpainted(1, 2, 3);
    QImage window(w, h, QImage::Format_RGB32);
    window.fill(unpainted);
    {
        QPainter painter(&window);
        const auto place = [&](const char* name, int x, int y, int width, int height) {
            painter.drawImage(QRect(x, y, width, height), piece[name]);
        };
        const QImage& lt = piece["PLT"];
        const QImage& rt = piece["PRT"];
        const QImage& lb = piece["PLB"];
        const QImage& rb = piece["PRB"];
        place("PLT", 0, 0, lt.width(), lt.height());
        place("PTop", lt.width(), 0, w - lt.width() - rt.width(), piece["PTop"].height());
        place("PRT", w - rt.width(), 0, rt.width(), rt.height());
        place("PLB", -1, h - lb.height(), lb.width(), lb.height());
        place("PRB", w - rb.width(), h - rb.height(), rb.width(), rb.height());
        place("PLeft", 0, lt.height(), piece["PLeft"].width(), h - lt.height() - lb.height());
        place("PRight", w - piece["PRight"].width(), rt.height(), piece["PRight"].width(),
              h - rt.height() - rb.height());
        place("Pbottom", lb.width() - 1, h - piece["Pbottom"].height(), w - lb.width() - rb.width() + 1,
              piece["Pbottom"].height());
    }
    for (int x = 0; x < w; ++x) {
        ASSERT_NE(window.pixelColor(x, 0), unpainted) << x;
        ASSERT_NE(window.pixelColor(x, h - 1), unpainted) << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_NE(window.pixelColor(0, y), unpainted) << y;
        ASSERT_NE(window.pixelColor(w - 1, y), unpainted) << y;
    }
    // The title strip runs on through its seams row by row, the side edges column by column.
    const int title = piece["PTop"].height();
    EXPECT_EQ(piece["PLT"].height(), title);
    EXPECT_EQ(piece["PRT"].height(), title);
    for (int y = 0; y < title; ++y) {
        EXPECT_EQ(window.pixel(piece["PLT"].width() - 1, y), window.pixel(piece["PLT"].width(), y)) << y;
        EXPECT_EQ(window.pixel(w - piece["PRT"].width() - 1, y), window.pixel(w - piece["PRT"].width(), y)) << y;
    }
    for (int x = 0; x < piece["PLeft"].width(); ++x) {
        EXPECT_EQ(window.pixel(x, title), window.pixel(x, h - piece["PLB"].height())) << x;
        EXPECT_EQ(window.pixel(w - 1 - x, title), window.pixel(w - 1 - x, h - piece["PRB"].height())) << x;
    }
    for (int y = h - piece["Pbottom"].height(); y < h; ++y) {
        EXPECT_EQ(window.pixel(piece["PLB"].width() - 2, y), window.pixel(piece["PLB"].width() - 1, y)) << y;
        EXPECT_EQ(window.pixel(w - piece["PRB"].width() - 1, y), window.pixel(w - piece["PRB"].width(), y)) << y;
    }
    // The window's rounded 41 x 41 corners fall inside the corner pieces.
    for (const char* corner : {"PLT", "PRT", "PRB"}) {
        EXPECT_GE(piece[corner].width(), 21) << corner;
        EXPECT_GE(piece[corner].height(), 21) << corner;
    }
    EXPECT_GE(piece["PLB"].width() - 1, 21);
    EXPECT_GE(piece["PLB"].height(), 21);
}

// The trim bar keys each picture with its own colour: the tick with the dialogs' colour, the segment markers
// with black, the cut marks with light grey. A key colour inside a picture would show as a hole.
TEST_F(GeneratedSkin, TrimBarPicturesAreKeyedAsTheBarDrawsThem)
{
    std::vector<skin::SkinEntry> bars;
    for (const auto& [name, look] : s_description.looks)
        if (look.style == "TPlayLine")
            bars.push_back(look);
    for (const skin::SkinModule& module : s_description.modules)
        for (const skin::SkinEntry& entry : module.entries)
            if (entry.style == "TPlayLine")
                bars.push_back(entry);
    ASSERT_FALSE(bars.empty());
    const QColor keys[skin::kTrimParts] = {skin::kTickKey,   skin::kTickKey,   skin::kTickKey, QColor(),
                                           skin::kMarkerKey, skin::kMarkerKey, skin::kCutKey,  skin::kCutKey};
    for (const skin::SkinEntry& bar : bars) {
        SCOPED_TRACE(bar.where.toStdString());
        for (int part = 0; part < skin::kTrimParts; ++part) {
            const QImage picture = readAsNamed(skinFolder() + '/' + skin::TrimPath(bar.key("trim"), part));
            ASSERT_FALSE(picture.isNull()) << part;
            if (keys[part].isValid()) {
                EXPECT_GT(pixelsOf(picture, keys[part]), 0) << part;
                EXPECT_EQ(enclosedKeyPixels(picture, keys[part]), 0) << part;
            }
            for (const QColor& other : {skin::kTickKey, skin::kMarkerKey, skin::kCutKey, skin::kOlive})
                if (other != keys[part]) {
                    EXPECT_EQ(pixelsOf(picture, other), 0) << part;
                }
        }
        // The track is drawn at its own width between the markers, so it must reach across the widest bar.
        const QImage track = readAsNamed(skinFolder() + '/' + skin::TrimPath(bar.key("trim"), 3));
        EXPECT_GE(track.width(), skin::ParseSkinSize(bar.key("size")).width());
    }
}
