// The pictures the binaries compile in: every file their resource lists name, cursors with their hot spots,
// track-bar thumbs whose colours the widget can remap (only the sixteen colours of its table), one shape for
// every state of a thumb.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The build must define this macro as the folder that holds the .qrc lists; the files they name
// are looked up relative to it as well.
const QString kEmbedded = TOVARI_EMBEDDED_DIR;

// Resource name -> file, from "<binary>.qrc".
std::map<QString, QString> resources(const QString& binary)
{
    // An unreadable list returns this map empty. Nothing fails here: the tests notice through
    // their checks that a name is present and through their totals of styles and glyphs.
    std::map<QString, QString> files;
    QFile qrc(kEmbedded + '/' + binary + ".qrc");
    if (!qrc.open(QIODevice::ReadOnly))
        return files;
    // Only entries written exactly as file, one space, then alias are matched; a file element
    // without an alias is passed over.
    const QRegularExpression entry("<file alias=\"([^\"]+)\">([^<]+)</file>");
    for (auto match = entry.globalMatch(QString::fromUtf8(qrc.readAll())); match.hasNext();) {
        const auto found = match.next();
        // A repeated alias keeps the last path, so count() on the map tells only whether a name is
        // present.
        files[found.captured(1)] = kEmbedded + '/' + found.captured(2);
    }
    return files;
}

// The widget's remapping table: $BBGGRR values as the track bar lists them, plus black and white.
std::set<QRgb> trackBarPalette()
{
    std::set<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // The low byte is red and the high byte blue, the reverse of QRgb: 0xFF0000 becomes qRgb(0, 0,
    // 255), pure blue. These fourteen with black and white make sixteen. qRgb sets alpha to 255,
    // so a pixel must be made opaque before it is looked up.
    for (const unsigned bgr : {0xC0C0C0u, 0x808080u, 0x008080u, 0x00FFFFu, 0x008000u, 0xFF0000u, 0x800000u, 0xFFFF00u,
                               0x0000FFu, 0x000080u, 0xFF00FFu, 0x808000u, 0x800080u, 0x00FF00u})
        palette.insert(qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, bgr >> 16));
    return palette;
}

} // namespace

// Each cursor is paired with the list that must name it, then one loop checks them all: present,
// 32 x 32, and a hot spot read from the picture's own text.
TEST(EmbeddedResources, CursorsCarryHotSpotsInsideThemselves)
{
    const std::map<QString, QString> program = resources("Tovari");
    const std::map<QString, QString> widgets = resources("widgets");
    const std::map<QString, QString> editor = resources("Layerwell");
    const std::map<QString, QString> designer = resources("Menuvane");
    // The pairs point at the maps above, which therefore have to outlive this vector.
    std::vector<std::pair<const std::map<QString, QString>*, QString>> cursors = {
        {&program, "DragMultiIcon"},    {&program, "AutoScrollUp"},    {&program, "AutoScrollDown"},
        {&program, "AutoScrollLeft"},   {&program, "AutoScrollRight"}, {&widgets, "RZTRKBAR_H_CURSOR"},
        {&widgets, "RZTRKBAR_V_CURSOR"}};
    // The picture editor's: resizing 101 to 104, panning 107, moving 108, rotating 109 to 116.
    for (int number = 101; number <= 116; ++number)
        if (number != 105 && number != 106)
            cursors.emplace_back(&editor, QString::number(number));
    // The menu designer's resizing cursors, 107 to 110.
    for (int number = 107; number <= 110; ++number)
        cursors.emplace_back(&designer, QString::number(number));
    for (const auto& [list, name] : cursors) {
        SCOPED_TRACE(name.toStdString());
        // This must come before at(), which throws on a missing name.
        ASSERT_EQ(list->count(name), 1u);
        const QImage cursor(list->at(name));
        ASSERT_EQ(cursor.size(), QSize(32, 32));
        // The text has the form "x,y". A picture without it splits into one empty part and stops
        // at the next check, before the second part is indexed.
        const QStringList hotSpot = cursor.text("HotSpot").split(',');
        ASSERT_EQ(hotSpot.size(), 2);
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(hotSpot[0].toInt(), hotSpot[1].toInt()));
        EXPECT_GT(qAlpha(cursor.pixel(hotSpot[0].toInt(), hotSpot[1].toInt())), 0) << "the hot spot is on the shape";
    }
    ASSERT_EQ(program.count("PhotoError"), 1u);
    EXPECT_TRUE(QImage(program.at("PhotoError")).hasAlphaChannel());
}

// The loop visits only each style's base name and builds the mask and state names from it. All
// three states are held against the same mask, which is what ties them to one shape.
TEST(EmbeddedResources, TrackBarThumbsKeepToThePaletteAndOneShape)
{
    const std::map<QString, QString> widgets = resources("widgets");
    const std::set<QRgb> palette = trackBarPalette();
    int styles = 0;
    for (const auto& [name, file] : widgets) {
        // Companion pictures are skipped here because they are reached through their base name;
        // counting them would also inflate the total of styles.
        if (!name.startsWith("RZTRKBAR_") || name.endsWith("_HOT") || name.endsWith("_DISABLED") ||
            name.endsWith("_MASK") || name.endsWith("CURSOR"))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++styles;
        // XP styles are exempt from the indexed format and the palette, but their masks must be
        // one bit deep.
        const bool xp = name.contains("XP");
        const QImage mask(widgets.at(name + "_MASK"));
        // A null mask and a null thumb would agree on size 0 x 0, and the pixel loops would then
        // check nothing.
        ASSERT_FALSE(mask.isNull());
        if (xp) {
            EXPECT_EQ(mask.depth(), 1);
        }
        for (const char* state : {"", "_HOT", "_DISABLED"}) {
            SCOPED_TRACE(state);
            ASSERT_EQ(widgets.count(name + state), 1u);
            const QImage thumb(widgets.at(name + state));
            ASSERT_EQ(thumb.size(), mask.size());
            if (!xp) {
                ASSERT_EQ(thumb.format(), QImage::Format_Indexed8);
                // This bounds the colour table's length; the pixel loop below checks the colours
                // actually used.
                EXPECT_LE(thumb.colorCount(), 16);
            }
            for (int y = 0; y < thumb.height(); ++y)
                for (int x = 0; x < thumb.width(); ++x) {
                    // Alpha is forced to 255 so that the value compares equal to those made by
                    // qRgb.
                    const QRgb colour = thumb.pixel(x, y) | 0xFF000000u;
                    if (!xp) {
                        ASSERT_EQ(palette.count(colour), 1u)
                            << "colour " << std::hex << colour << " at " << x << ", " << y;
                    }
                    // The mask is black under the thumb, white elsewhere: the image is black exactly where the
                    // backdrop shows.
                    const bool covered = qGray(mask.pixel(x, y)) < 128;
                    if (!covered) {
                        // Only uncovered pixels are tested: black is in the palette, so a covered
                        // pixel may be black too.
                        ASSERT_EQ(colour, qRgb(0, 0, 0)) << "outside the shape at " << x << ", " << y;
                    }
                }
        }
    }
    // Six styles in two directions give twelve, and the single pointer makes thirteen.
    EXPECT_EQ(styles, 13) << "box, mixer, pointer, flat and the two XP styles both ways, and the Win95 pointer";
}

// A glyph strip holds two cells of one drawing, normal and disabled: the same pixels are drawing in both, only
// their colour differs, and the bottom-left pixel (which the widget keys out) is background.
TEST(EmbeddedResources, ButtonGlyphsAreTwoCellsOfOneDrawing)
{
    const QRgb key = qRgb(0x80, 0x80, 0x00);
    int glyphs = 0;
    for (const auto& [name, file] : resources("widgets")) {
        // The prefix decides the cell size: 16 pixels for these, 12 for the others, so the strips
        // are 32 x 16 or 24 x 12.
        const bool common = name.startsWith("RZCOMMON_");
        if (!common && !name.startsWith("RZBTNEDT_"))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++glyphs;
        const QImage strip(file);
        ASSERT_EQ(strip.height(), common ? 16 : 12);
        ASSERT_EQ(strip.width(), 2 * strip.height());
        EXPECT_EQ(strip.depth(), 32) << "read as RGB: stored without alpha";
        EXPECT_FALSE(strip.hasAlphaChannel());
        EXPECT_EQ(strip.pixel(0, strip.height() - 1) | 0xFF000000u, key);
        const int side = strip.height();
        int drawn = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool normal = (strip.pixel(x, y) | 0xFF000000u) != key;
                // The second cell starts one side further right: in a 32 x 16 strip, pixel (3, 5)
                // is paired with (19, 5).
                const bool disabled = (strip.pixel(x + side, y) | 0xFF000000u) != key;
                EXPECT_EQ(normal, disabled) << "at " << x << ", " << y;
                drawn += normal;
            }
        // More than a twelfth of the cell must be drawn: at least 22 of 256 pixels, or 13 of 144.
        // Two blank cells would otherwise agree with each other and pass.
        EXPECT_GT(drawn, side * side / 12) << "the cell holds a drawing";
    }
    // The total also catches an empty list, for which the loop body never runs.
    EXPECT_EQ(glyphs, 18);
}

// The pictures the forms store: each under its form's and component's name with its size; the button faces in
// four states, 24-bit, keyed olive only around their rounded corners; the window icon at every size.
TEST(EmbeddedResources, FormPicturesAreThereWithTheirSizes)
{
    const std::map<QString, QString> program = resources("Tovari");
    // A missing name gives a null picture of size 0 x 0, so the size checks fail instead of at()
    // throwing.
    const auto picture = [&](const QString& name) { return program.count(name) ? QImage(program.at(name)) : QImage(); };
    const QImage icon = picture("FrmCommParent_Image2007");
    EXPECT_EQ(icon.size(), QSize(17, 17));
    EXPECT_TRUE(icon.hasAlphaChannel());

    struct Button {
        const char* name;
        QSize size;
    };
    const Button buttons[] = {
        {"FrmGenerateMsgbox_btnOk", {66, 28}},    {"FrmGenerateMsgbox_btnYes1", {66, 28}},
        {"FrmGenerateMsgbox_btnNo1", {66, 28}},   {"FrmGenerateMsgbox_btnYes2", {66, 28}},
        {"FrmGenerateMsgbox_btnNo2", {66, 28}},   {"FrmGenerateMsgbox_btnCancel2", {66, 28}},
        {"FrmOutputOption_btnOk", {66, 28}},      {"FrmOutputOption_btnCancel", {66, 28}},
        {"FrmOutputOption_btnTlClose", {20, 20}},
    };
    const QRgb olive = qRgb(0x80, 0x80, 0x00);
    for (const Button& button : buttons) {
        std::vector<QImage> states;
        for (const char* state : {"_Up", "_Hot", "_Down", "_Disabled"}) {
            SCOPED_TRACE(std::string(button.name) + state);
            const QImage face = picture(QString(button.name) + state);
            ASSERT_EQ(face.size(), button.size);
            EXPECT_FALSE(face.hasAlphaChannel());
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x) {
                    // On a 66 x 28 face the corners are x 0 to 3 or 62 to 65 with y 0 to 3 or 24
                    // to 27. Olive is allowed there, but required only at the top-left pixel.
                    const bool corner = (x < 4 || x >= face.width() - 4) && (y < 4 || y >= face.height() - 4);
                    if (!corner) {
                        ASSERT_NE(face.pixel(x, y) | 0xFF000000u, olive) << "inside the face at " << x << ", " << y;
                    }
                }
            EXPECT_EQ(face.pixel(0, 0) | 0xFF000000u, olive);
            for (const QImage& other : states)
                EXPECT_NE(face, other);
            // Added after the comparison, so a face never meets itself and each of the six pairs
            // is compared once.
            states.push_back(face);
        }
    }
    for (const char* separator : {"FrmOutputOption_Image1", "FrmOutputOption_Image3"}) {
        SCOPED_TRACE(separator);
        EXPECT_EQ(picture(separator).size(), QSize(360, 2));
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const QImage windowIcon = picture(QString("ProgramIcon_%1").arg(side));
        EXPECT_EQ(windowIcon.size(), QSize(side, side));
        // The top-left pixel must be fully transparent at every size.
        EXPECT_EQ(qAlpha(windowIcon.pixel(0, 0)), 0) << "a shape, not a square";
    }
}
