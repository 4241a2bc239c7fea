/*
 * Lays the drawn skin pictures out on PNG images: first one by one, then assembled into samples of
 * a dialog, the main window and a trim bar. WriteSkinSheets runs the steps; the samples look their
 * pictures up by path with find, asShown replaces a key colour before such a picture is painted,
 * and both saveSample and the picture sheet end in save. The code holds pointers into the caller's
 * vector instead of copies, so the vector must not change during the call. The dialog sample needs
 * its eight frame pieces, while other pictures that are missing are left out. A failed write is
 * reported and makes the result false, but the later sheets are still tried.
 */
#include "SkinSheet.h"

#include "Look.h"

#include <QDir>
#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <map>

namespace skin {

namespace {

// Counted twice for each picture cell, once on either side, by rowWidth and again by the drawing
// loop; the two must agree or the cells run off the sheet.
constexpr int kGap = 8;
constexpr int kLabelWidth = 260;
const QColor kSheet{0x2B, 0x2F, 0x33};

// The picture as the widget shows it: the key colour lets the place behind show through.
QImage asShown(const SkinPicture& picture)
{
    // RGB32 pixels read back fully opaque, as does QColor::rgb(), so the comparison below matches
    // on colour alone. A picture with an invalid key is returned unchanged.
    QImage shown = picture.image.convertToFormat(QImage::Format_RGB32);
    if (picture.key.isValid())
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == picture.key.rgb())
                    shown.setPixel(x, y, picture.behind.rgb());
    return shown;
}

// Creates the folder when needed; mkpath also succeeds when it already exists. QImage takes the
// format from the file name's suffix.
bool save(const QImage& image, const QString& file)
{
    if (!QDir().mkpath(QFileInfo(file).path()) || !image.save(file)) {
        std::fprintf(stderr, "SkinGen: cannot write the sheet %s\n", qPrintable(file));
        return false;
    }
    return true;
}

QFont sheetFont()
{
    // A size in pixels keeps the text the same whatever resolution the platform reports, so it
    // fits the fixed label and menu rectangles. Fonts need the QGuiApplication that main creates
    // first.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    return font;
}

bool writePictureSheet(const QString& file, const std::vector<SkinPicture>& pictures)
{
    // One row per set, in the order the description first names them.
    std::vector<std::vector<const SkinPicture*>> rows;
    // Maps a set to its index in rows. The rows hold pointers into the pictures parameter, which
    // stays alive and unchanged while the sheet is drawn.
    std::map<QString, size_t> rowOfSet;
    for (const SkinPicture& picture : pictures) {
        // rows.size() is the index a new row is about to get. For a set seen before, emplace keeps
        // the old index and nothing is appended, so pictures of one set share a row even when they
        // are not adjacent.
        const auto [found, added] = rowOfSet.emplace(picture.set, rows.size());
        if (added)
            rows.emplace_back();
        rows[found->second].push_back(&picture);
    }
    const auto rowWidth = [](const std::vector<const SkinPicture*>& row, int scale) {
        int width = 0;
        for (const SkinPicture* picture : row)
            width += picture->image.width() * scale + 2 * kGap;
        return width;
    };
    const auto rowHeight = [](const std::vector<const SkinPicture*>& row) {
        int height = 0;
        for (const SkinPicture* picture : row)
            height = std::max(height, picture->image.height());
        return height;
    };
    // Measures the whole sheet first, because a QImage cannot grow while it is painted. Four faces
    // 24 pixels wide take 4 * (24 + 16) = 160 at single and 4 * (48 + 16) = 256 at double size, so
    // their row needs 260 + 160 + 8 + 256 + 8 = 692. With no pictures the width stays 0, the image
    // is null and save reports a failure.
    int width = 0;
    int height = kGap;
    for (const auto& row : rows) {
        width = std::max(width, kLabelWidth + rowWidth(row, 1) + kGap + rowWidth(row, 2) + kGap);
        height += std::max(2 * rowHeight(row) + 2 * kGap, 32) + kGap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kSheet);
    QPainter painter(&sheet);
    painter.setFont(sheetFont());
    int y = kGap;
    for (const auto& row : rows) {
        // The same formula as in the measuring loop above; change both together. The floor of 32
        // leaves room for the label beside low pictures: a 6-pixel track would otherwise get 2 * 6
        // + 16 = 28.
        const int cellHeight = std::max(2 * rowHeight(row) + 2 * kGap, 32);
        painter.setPen(look::kWhite);
        painter.drawText(QRect(kGap, y, kLabelWidth - 2 * kGap, cellHeight), Qt::AlignVCenter | Qt::TextWordWrap,
                         row.front()->owner + "\n" + row.front()->set);
        int x = kLabelWidth;
        for (int scale : {1, 2}) {
            for (const SkinPicture* picture : row) {
                const QSize size = picture->image.size() * scale;
                const QRect cell(x, y, size.width() + 2 * kGap, cellHeight);
                // The margin around the picture gets the colour it is seen on, so a wrongly
                // blended edge stands out against it. Both scales use the full cell height, and
                // the picture is centred in it.
                painter.fillRect(cell, picture->behind);
                painter.drawImage(QRect(QPoint(x + kGap, y + (cellHeight - size.height()) / 2), size),
                                  asShown(*picture));
                x += cell.width();
            }
            x += kGap;
        }
        y += cellHeight + kGap;
    }
    painter.end();
    return save(sheet, file);
}

// Returns a pointer into the vector, or null when no picture has the path; callers must check for
// null.
const SkinPicture* find(const std::vector<SkinPicture>& pictures, const QString& path)
{
    const auto found =
        std::find_if(pictures.begin(), pictures.end(), [&](const SkinPicture& p) { return p.path == path; });
    return found == pictures.end() ? nullptr : &*found;
}

// A window cut to its region, a rounded rectangle whose corners have `radius`, on the sheet's colour.
QImage cutToRegion(const QImage& window, double radius)
{
    // Antialiasing stays off for the clip, so the edge is a hard step from window to sheet colour,
    // as with a window region.
    QImage cut(window.size(), QImage::Format_RGB32);
    cut.fill(kSheet);
    QPainter clip(&cut);
    QPainterPath region;
    region.addRoundedRect(QRectF(window.rect()), radius, radius);
    clip.setClipPath(region);
    clip.drawImage(0, 0, window);
    return cut;
}

// A message box's frame at its size, laid out as the dialogs lay out their frame pieces, cut to the window's
// rounded region, with the title and the close button in their places.
QImage dialogSample(const std::vector<SkinPicture>& pictures)
{
    // The size is fixed, and the edge pieces are stretched to whatever the corners leave of it.
    // One missing frame piece returns a null image, which tells WriteSkinSheets to skip this
    // sheet.
    const int w = 399;
    const int h = 216;
    std::map<QString, QImage> piece;
    for (const char* name : {"PLT", "PTop", "PRT", "PRight", "PRB", "Pbottom", "PLB", "PLeft"}) {
        const SkinPicture* picture = find(pictures, QString("Dialog/") + name + ".bmp");
        if (!picture)
            return {};
        piece[name] = picture->image;
    }
    QImage window(w, h, QImage::Format_RGB32);
    window.fill(QColor(107, 118, 126));
    QPainter painter(&window);
    const QImage& lt = piece["PLT"];
    const QImage& rt = piece["PRT"];
    const QImage& lb = piece["PLB"];
    const QImage& rb = piece["PRB"];
    painter.drawImage(0, 0, lt);
    painter.drawImage(QRect(lt.width(), 0, w - lt.width() - rt.width(), piece["PTop"].height()), piece["PTop"]);
    painter.drawImage(w - rt.width(), 0, rt);
    // shiftedRight makes this corner one pixel wider and repeats its first column, so drawing it
    // at -1 loses only the repeated column.
    painter.drawImage(-1, h - lb.height(), lb);
    painter.drawImage(w - rb.width(), h - rb.height(), rb);
    painter.drawImage(QRect(0, lt.height(), piece["PLeft"].width(), h - lt.height() - lb.height()), piece["PLeft"]);
    painter.drawImage(
        QRect(w - piece["PRight"].width(), rt.height(), piece["PRight"].width(), h - rt.height() - rb.height()),
        piece["PRight"]);
    // Starts one pixel early and is one pixel longer to make up for the corner at -1. With corners
    // 25 and 24 wide it starts at 24 and is 399 - 25 - 24 + 1 = 351 long, ending at 375, where the
    // right corner begins.
    painter.drawImage(QRect(lb.width() - 1, h - piece["Pbottom"].height(), w - lb.width() - rb.width() + 1,
                            piece["Pbottom"].height()),
                      piece["Pbottom"]);
    if (const SkinPicture* close = find(pictures, "Dialog/Close_Up.bmp"))
        painter.drawImage(w - 36, 10, asShown(*close));
    if (const SkinPicture* button = find(pictures, "Dialog/Button_Up.bmp")) {
        painter.fillRect(QRect(15, 35, 370, 166), QColor(183, 187, 190));
        painter.fillRect(QRect(61, 47, 289, 85), QColor(174, 192, 200));
        // The offsets add up from the content's corner at (15, 35) to (167, 131). The caption's
        // rectangle below repeats the same sums, so move both together.
        painter.drawImage(15 + 29 + 123, 35 + 93 + 3, asShown(*button));
        QFont caption("DejaVu Sans");
        caption.setPixelSize(12);
        painter.setFont(caption);
        painter.setPen(look::kWhite);
        painter.drawText(QRect(15 + 29 + 123, 35 + 93 + 3, 66, 28), Qt::AlignCenter, "OK");
    }
    QFont title("DejaVu Sans");
    title.setPixelSize(11);
    painter.setFont(title);
    painter.setPen(look::kWhite);
    // Given a point, drawText puts the text's baseline there, not its top, so y = 27 is the bottom
    // of the capitals.
    painter.drawText(40, 16 + 11, "Corvellan Tovari");
    painter.end();
    // The dialogs' region has 41 x 41 corner ellipses.
    return cutToRegion(window, 20.5);
}

// Draws a picture as the window shows it, when the description has it.
void drawShown(QPainter& painter, const std::vector<SkinPicture>& pictures, const QString& path, const QRect& place)
{
    // An empty place, such as QRect(x, y, 0, 0) or one made with QSize(), means the picture's own
    // size at that corner; any other place stretches the picture to fill it. A missing picture
    // draws nothing.
    if (const SkinPicture* picture = find(pictures, path))
        painter.drawImage(place.size().isEmpty() ? QRect(place.topLeft(), picture->image.size()) : place,
                          asShown(*picture));
}

// For a missing picture this is QSize(), which is -1 by -1 and not 0 by 0, so sums made with it
// are not neutral.
QSize sizeOf(const std::vector<SkinPicture>& pictures, const QString& path)
{
    const SkinPicture* picture = find(pictures, path);
    return picture ? picture->image.size() : QSize();
}

// The main window's chrome at 800 x 600: the title strip and its buttons, the menus, the bezel around the
// preview and the storyboard bar, cut to the window's rounded region.
QImage mainSample(const std::vector<SkinPicture>& pictures)
{
    const int w = 800;
    const int h = 600;
    QImage window(w, h, QImage::Format_RGB32);
    window.fill(look::kSlate);
    QPainter painter(&window);
    drawShown(painter, pictures, "Main/Top.bmp", QRect(0, 0, w, sizeOf(pictures, "Main/Top.bmp").height()));
    painter.setFont(sheetFont());
    painter.setPen(look::kWhite);
    painter.drawText(40, 27, "Corvellan Tovari");
    drawShown(painter, pictures, "Main/Minimise_Up.bmp", QRect(w - 84, 7, 0, 0));
    drawShown(painter, pictures, "Main/Maximise_Hot.bmp", QRect(w - 60, 7, 0, 0));
    drawShown(painter, pictures, "Dialog/Close_Up.bmp", QRect(w - 36, 7, 0, 0));
    int x = 12;
    for (const char* menu : {"  File", "  Help"}) {
        drawShown(painter, pictures, "Main/Menu_Up.bmp", QRect(x, 40, 0, 0));
        painter.drawText(QRect(x, 40, 64, 22), Qt::AlignCenter, menu);
        x += 68;
    }
    // The preview: corners at its corners, each edge's two pieces stretched between them.
    const QRect preview(237, 90, 326, 284);
    // The layout follows the pictures' own sizes. The corners of bezelCorner are 12 pixels square
    // and the edges of bezelEdge 8 deep, so a corner reaches 4 pixels into the inner area; both
    // are filled with look::kInk there, so no seam shows.
    const QSize corner = sizeOf(pictures, "Main/PreviewLT.bmp");
    const int edge = sizeOf(pictures, "Main/PreviewTop.bmp").height();
    const QRect inner = preview.adjusted(edge, edge, -edge, -edge);
    painter.fillRect(inner, look::kInk);
    // With 12-pixel corners this gives 326 - 24 = 302 across and 284 - 24 = 260 down. Keep both
    // even: the loop halves them as integers, and an odd length would leave its last pixel
    // uncovered.
    const int across = preview.width() - 2 * corner.width();
    const int down = preview.height() - 2 * corner.height();
    for (int half = 0; half < 2; ++half) {
        // The two pieces across start at 249 and 400 and are 151 long each, so the second ends at
        // 551, where the right corner begins.
        const int left = preview.left() + corner.width() + half * across / 2;
        const int top = preview.top() + corner.height() + half * down / 2;
        drawShown(painter, pictures, "Main/PreviewTop.bmp", QRect(left, preview.top(), across / 2, edge));
        // QRect::bottom() is the last row inside the rectangle, here 373, hence the + 1: an
        // 8-pixel edge starts at 366 and ends on row 373. The right side works the same way.
        drawShown(painter, pictures, "Main/PreviewBottom.bmp",
                  QRect(left, preview.bottom() + 1 - edge, across / 2, edge));
        drawShown(painter, pictures, "Main/PreviewLeft.bmp", QRect(preview.left(), top, edge, down / 2));
        drawShown(painter, pictures, "Main/PreviewRight.bmp", QRect(preview.right() + 1 - edge, top, edge, down / 2));
    }
    drawShown(painter, pictures, "Main/PreviewLT.bmp", QRect(preview.topLeft(), QSize()));
    drawShown(painter, pictures, "Main/PreviewRT.bmp",
              QRect(preview.right() + 1 - corner.width(), preview.top(), 0, 0));
    drawShown(painter, pictures, "Main/PreviewLB.bmp",
              QRect(preview.left(), preview.bottom() + 1 - corner.height(), 0, 0));
    drawShown(painter, pictures, "Main/PreviewRB.bmp",
              QRect(preview.right() + 1 - corner.width(), preview.bottom() + 1 - corner.height(), 0, 0));
    drawShown(painter, pictures, "Main/Output_Up.bmp", QRect(preview.right() + 24, preview.bottom() - 40, 0, 0));
    // The storyboard bar with its tool buttons, one of them hot and one pressed.
    painter.fillRect(QRect(10, 400, w - 20, 36), QColor(107, 118, 126));
    x = 16;
    for (const char* tool : {"Storyboard_Down", "Thumbnails_Up", "Add_Up", "Edit_Hot", "Delete_Up", "RotateLeft_Up",
                             "RotateRight_Up", "Sort_Up", "Music_Up", "EditMusic_Dis"}) {
        // A missing tool picture leaves a gap, since x advances anyway. After ten tools x is 16 +
        // 320 = 336, and the text below starts 16 pixels further on.
        drawShown(painter, pictures, QString("Main/") + tool + ".bmp", QRect(x, 404, 0, 0));
        x += 32;
    }
    painter.drawText(QRect(x + 16, 400, 200, 36), Qt::AlignVCenter, "Total: 00:01:12.40");
    painter.fillRect(QRect(10, 440, w - 20, h - 450), QColor(183, 187, 190));
    painter.end();
    // The main window's region has 47 x 47 corner ellipses.
    return cutToRegion(window, 23.5);
}

// A trim bar of 420 pixels as the bar lays out its pictures: the kept part from 30 to 70 percent, the tick
// inside it, the parts outside shaded.
QImage trimSample(const std::vector<SkinPicture>& pictures, const QString& stem, const QColor& background)
{
    const int w = 420;
    QImage bar(w, 36, QImage::Format_RGB32);
    bar.fill(background);
    QPainter painter(&bar);
    const QSize marker = sizeOf(pictures, stem + "_Start.bmp");
    const QSize tick = sizeOf(pictures, stem + "_Tick.bmp");
    const QSize cut = sizeOf(pictures, stem + "_StartCut.bmp");
    const int margin = 3;
    // The track leaves room for a marker and the margin at both ends. With 7-pixel markers it
    // starts at 10 and is 420 - 14 - 6 = 400 long, which puts start at 130 and end at 290.
    const QRect track(margin + marker.width(), 20, w - 2 * marker.width() - 2 * margin,
                      sizeOf(pictures, stem + "_Track.bmp").height());
    // This squeezes the whole picture into the track instead of cutting it off. The result looks
    // the same, because each row of trimTrack has a single colour along its width.
    drawShown(painter, pictures, stem + "_Track.bmp", track);
    const int start = track.left() + track.width() * 3 / 10;
    const int end = track.left() + track.width() * 7 / 10;
    // Alpha 153 of 255 is 60 percent, so the groove still shows through the shade.
    const QColor shade(195, 215, 177, 153);
    painter.fillRect(QRect(track.left(), track.top(), start - marker.width() - track.left(), track.height()), shade);
    painter.fillRect(QRect(end + marker.width(), track.top(), track.right() - end - marker.width(), track.height()),
                     shade);
    drawShown(painter, pictures, stem + "_Tick.bmp", QRect(start + 60 - tick.width() / 2, 17, 0, 0));
    // Only the markers and cut marks are painted translucent. The opacity must go back to 1 before
    // the cut lines, which are drawn solid.
    painter.setOpacity(0.8);
    drawShown(painter, pictures, stem + "_Start.bmp", QRect(start - marker.width(), 17, 0, 0));
    drawShown(painter, pictures, stem + "_End.bmp", QRect(end, 17, 0, 0));
    // Both marks stand outside the kept part: the first covers columns 123 to 129, the second
    // begins at 290. Each has its straight side towards the kept part and is 10 rows high from row
    // 5, so the lines from row 15 continue that side at start - 1 and at end.
    drawShown(painter, pictures, stem + "_StartCut.bmp", QRect(start - cut.width(), 5, 0, 0));
    drawShown(painter, pictures, stem + "_EndCut.bmp", QRect(end, 5, 0, 0));
    painter.setOpacity(1);
    painter.setPen(QColor(50, 101, 76));
    painter.drawLine(start - 1, 15, start - 1, 20);
    painter.setPen(QColor(101, 50, 75));
    painter.drawLine(end, 15, end, 20);
    return bar;
}

// Samples shown once as they are and once twice as large.
bool saveSample(const QImage& sample, const QString& file)
{
    // Three sample widths and three gaps hold both copies side by side: a 399 x 216 dialog gives
    // 1221 x 448. No smoothing is requested, so the larger copy shows single pixels as plain
    // blocks.
    QImage both(sample.width() * 3 + 3 * kGap, sample.height() * 2 + 2 * kGap, QImage::Format_RGB32);
    both.fill(kSheet);
    QPainter painter(&both);
    painter.drawImage(kGap, kGap, sample);
    painter.drawImage(QRect(sample.width() + 2 * kGap, kGap, sample.width() * 2, sample.height() * 2), sample);
    painter.end();
    return save(both, file);
}

} // namespace

// The call stands before "&& ok" in each step, so an earlier failure does not keep a later sheet
// from being written. A sample skipped for lack of its pictures does not count as a failure.
bool WriteSkinSheets(const QString& folder, const std::vector<SkinPicture>& pictures)
{
    bool ok = writePictureSheet(folder + "/skin.png", pictures);
    if (const QImage dialog = dialogSample(pictures); !dialog.isNull())
        ok = saveSample(dialog, folder + "/dialog.png") && ok;
    if (find(pictures, "Main/Top.bmp"))
        ok = saveSample(mainSample(pictures), folder + "/main.png") && ok;
    // A bar is recognised by its track picture. Its set is the stem that trimSample puts before
    // the other parts' names, and its behind is the bar's background; drawTrim fills in both.
    for (const SkinPicture& picture : pictures)
        if (picture.path.endsWith("_Track.bmp"))
            ok = saveSample(trimSample(pictures, picture.set, picture.behind), folder + "/trim-bar.png") && ok;
    return ok;
}

} // namespace skin
