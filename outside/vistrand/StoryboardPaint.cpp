/*
 * Draws the whole view into an off-screen image and copies that to the window in one go. paint()
 * runs render(), which draws the storyboard or the timeline first and then the music lane and the
 * header over it, so that scrolled content disappears beneath them. Pictures come from the loader
 * through drawPicture(): each repaint asks for what it shows, and a picture still pending leaves
 * its well empty until a later repaint finds it. Once the window is painted, prefetchPictures()
 * queues the remaining clips behind those urgent requests. The scroll position, the mode and the
 * drag state are only read here.
 */
#include <outside/vistrand/StoryboardColors.h>
#include <outside/vistrand/StoryboardLabels.h>
#include <outside/vistrand/StoryboardViewInternal.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>

using namespace storyboard;

namespace {

// The loader keeps pictures by file and size, so these have to equal the boxes handed to
// drawPicture(). Otherwise prefetching would decode a size that no repaint asks for.
const QSize kStoryboardPicture(kPictureWidth, kPictureHeight);
const QSize kTimelinePicture(80, 60);
const QSize kTransitionPicture(28, 28);

// fromRgba() takes the alpha from the top byte, which QColor's plain QRgb constructor would
// ignore.
QColor color(uint32_t argb)
{
    return QColor::fromRgba(argb);
}

QRect rectOf(const Box& box)
{
    return QRect(box.x, box.y, box.width, box.height);
}

QString text(const std::u16string& value)
{
    return QString::fromStdU16String(value);
}

// "m:ss.cc" for clip, transition and ruler times.
QString timeText(int64_t time)
{
    // Times are in units of 100 ns, so 755000000 (75.5 s) gives 7550 hundredths and prints as
    // "1:15.50". Negative times show as zero, fractions of a hundredth are cut off, and minutes
    // run on past 59 because there is no hours part.
    const int64_t hundredths = std::max<int64_t>(time, 0) / (kSecond / 100);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return QString::fromLatin1(buffer);
}

QFont labelFont()
{
    QFont font(QString::fromUtf16(kLabelFamily));
    font.setPixelSize(kLabelPixelSize);
    return font;
}

// A picture that cannot be read: a frame with a cross, so the user sees the clip is there but its file is not.
void drawPlaceholder(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, color(kPictureWell));
    painter.setPen(QPen(color(kPlaceholder), 1));
    // A one-pixel pen draws the right and bottom sides of a QRect one pixel further out, so 7
    // there leaves the same margin of 6 as on the left and top.
    const QRect inner = box.adjusted(6, 6, -7, -7);
    painter.drawRect(inner);
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
}

void drawMotionMark(QPainter& painter, const Box& box)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(kMotionMark));
    painter.drawEllipse(rectOf(box));
    painter.setBrush(color(kText));
    const QPointF centre(box.x + box.width / 2.0, box.y + box.height / 2.0);
    const QPointF arrow[] = {centre + QPointF(-3, -4), centre + QPointF(5, 0), centre + QPointF(-3, 4)};
    painter.drawPolygon(arrow, 3);
    // The brush has to be cleared, because the selection frames and placeholders drawn later use
    // drawRect(), which would fill them with it. The pen is left at NoPen, so callers set their
    // own before drawing text or lines.
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

void StoryboardView::paint()
{
    PAINTSTRUCT paint_struct{};
    HDC hdc = BeginPaint(m_hwnd, &paint_struct);
    if (!hdc)
        return;
    // At least one pixel each way, since an image of zero width or height would be null and could
    // not be painted on.
    const int width = std::max(clientWidth(), 1);
    const int height = std::max(clientHeight(), 1);
    if (m_canvas.width() != width || m_canvas.height() != height)
        m_canvas = QImage(width, height, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the canvas pixels are handed to the surface
        // below.
        QPainter painter(&m_canvas);
        render(painter);
    }
    DeviceSurface surface{m_canvas.bits(), width, height, int(m_canvas.bytesPerLine())};
    if (HDC canvas = CreateSurfaceDC(surface)) {
        BitBlt(hdc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
        DeleteDC(canvas);
    }
    EndPaint(m_hwnd, &paint_struct);
    // Runs after render() so that the visible pictures are already queued as urgent when the rest
    // are added.
    if (m_prefetchDue)
        prefetchPictures();
}

void StoryboardView::prefetchPictures()
{
    m_prefetchDue = false;
    const QSize box = m_storyboardMode ? kStoryboardPicture : kTimelinePicture;
    // The results are ignored; asking is what queues a picture. Transition thumbnails are not
    // included and load when first drawn.
    for (const StoryboardClip& clip : m_model.clips())
        m_pictures.find(clip.picture, box, false);
}

void StoryboardView::render(QPainter& painter)
{
    painter.fillRect(m_canvas.rect(), color(kBackground));
    // Set once for the whole repaint: the render methods take their font metrics from
    // painter.font().
    painter.setFont(labelFont());
    if (m_storyboardMode)
        renderStoryboard(painter);
    else
        renderTimeline(painter);
    renderMusicLane(painter);
    renderHeader(painter);
    // Black at alpha 90 of 255 keeps about 65% of each colour, so a disabled window looks dimmed,
    // header included: a channel of 51 becomes 33.
    if (!IsWindowEnabled(m_hwnd))
        painter.fillRect(m_canvas.rect(), QColor(0, 0, 0, 90));
}

void StoryboardView::renderHeader(QPainter& painter)
{
    painter.fillRect(0, 0, m_canvas.width(), kHeaderHeight, color(kHeader));
    // m_language indexes the table directly and has to stay within its rows, 0 to 2.
    const HeaderLabels& words = kHeaderLabels[m_language];
    const QString labels[] = {QString::fromUtf16(words.storyboard), QString::fromUtf16(words.timeline)};
    const Box buttons[] = {kStoryboardButton, kTimelineButton};
    for (int i = 0; i < 2; ++i) {
        // Exactly one button is on: the first in storyboard mode, the second in timeline mode.
        const bool on = (i == 0) == m_storyboardMode;
        painter.fillRect(rectOf(buttons[i]), color(on ? kHeaderButtonOn : kHeaderButton));
        if (on)
            painter.fillRect(buttons[i].x, buttons[i].bottom() - 2, buttons[i].width, 2, color(kSelection));
        painter.setPen(color(on ? kText : kDimText));
        painter.drawText(rectOf(buttons[i]), Qt::AlignCenter, labels[i]);
    }
}

void StoryboardView::drawPicture(QPainter& painter, const std::u16string& path, const Box& box, bool urgent)
{
    const QRect area = rectOf(box);
    const PictureLoader::Found found = m_pictures.find(path, area.size(), urgent);
    if (found.failed) {
        drawPlaceholder(painter, area);
        return;
    }
    painter.fillRect(area, color(kPictureWell));
    if (found.image) {
        const QSize size = found.image->size();
        // The picture is fitted with its aspect kept, so it can be smaller than the box and is
        // centred: one of 60 by 78 in a box of 104 by 78 starts 22 pixels in.
        painter.drawImage(
            QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2),
            *found.image);
    }
}

void StoryboardView::renderStoryboard(QPainter& painter)
{
    const int width = m_canvas.width();
    const std::vector<StoryboardClip>& clips = m_model.clips();
    // The slot under the left edge, which may be partly visible: a scroll of 400 gives 392 / 152 =
    // 2, and slot 2 runs from -88 to 64. The loop ends at the first slot that starts beyond the
    // right edge.
    const int first = std::max((m_scroll - kStripLeft) / kSlotPitch, 0);
    const QFontMetrics metrics(painter.font());
    for (int i = first; i < int(clips.size()) && slotLeft(i, m_scroll) < width; ++i) {
        const StoryboardClip& clip = clips[size_t(i)];
        // The transition mark leading into the clip.
        const Box mark = transitionMarkBox(i, m_scroll);
        painter.fillRect(rectOf(mark), color(kTransitionMark));
        const Box thumbnail = transitionThumbnailBox(i, m_scroll);
        if (clip.transitionThumbnail.empty())
            painter.fillRect(rectOf(thumbnail), color(kPictureWell));
        else
            drawPicture(painter, clip.transitionThumbnail, thumbnail, true);
        painter.setPen(color(kDimText));
        // Widening the 32-pixel mark by 4 on each side gives the time the full 40-pixel column
        // before the cell.
        painter.drawText(QRect(mark.x - 4, thumbnail.bottom() + 2, mark.width + 8, 14), Qt::AlignCenter,
                         timeText(clip.transitionDuration));

        const Box cell{slotLeft(i, m_scroll) + kMarkWidth, kStripTop, kCellWidth, kStripBottom - kStripTop};
        painter.fillRect(rectOf(cell), color(kCell));
        const Box picture = pictureBox(i, m_scroll);
        drawPicture(painter, clip.picture, picture, true);
        if (clip.motionId > 0)
            drawMotionMark(painter, motionMarkBox(picture));
        painter.setPen(color(kText));
        const Box name = nameBox(i, m_scroll);
        // The text is elided to the same width as the rectangle it is drawn in, 112 - 8 = 104.
        painter.drawText(rectOf(name).adjusted(4, 0, -4, 0), Qt::AlignCenter,
                         metrics.elidedText(text(clip.name), Qt::ElideRight, name.width - 8));
        painter.setPen(color(kDimText));
        painter.drawText(rectOf(durationBox(i, m_scroll)), Qt::AlignCenter, timeText(clip.imageDuration));
        if (clip.selected) {
            painter.setPen(QPen(color(kSelection), 2));
            // The two-pixel pen straddles the line, so an inset of 1 keeps the frame inside the
            // cell, where the next slot does not paint over it.
            painter.drawRect(rectOf(cell).adjusted(1, 1, -1, -1));
        }
    }
    // Drawn after the loop to lie on top of the cells. A gap equal to the clip count puts the mark
    // after the last cell.
    if (m_drag.kind == DragKind::MoveClips && m_drag.gap >= 0) {
        const int x = storyboardGapX(m_drag.gap, m_scroll);
        painter.fillRect(x - 2, kStripTop - 2, 4, kStripBottom - kStripTop + 4, color(kInsertionMark));
    }
}

void StoryboardView::renderTimeline(QPainter& painter)
{
    const int width = m_canvas.width();
    const int pps = pixelsPerSecond();
    // The ruler: a tick each second, a label where there is room for one.
    painter.fillRect(0, kRulerTop, width, kRulerHeight, color(kRuler));
    // Keeps labels 64 pixels apart or more, enough for their 60-pixel boxes: at 16 pixels per
    // second every fourth second gets one, at 64 and above each second does.
    const int label_every = std::max(1, 64 / pps);
    // Counts from the client's left edge, not from the lane's. With a scroll of 200 at 16 pixels
    // per second it is second 8, at x = -8.
    const int64_t first_second = std::max(0, (m_scroll - kLaneLeft) / pps);
    painter.setPen(color(kRulerTick));
    for (int64_t second = first_second;; ++second) {
        const int x = timeToX(second * kSecond, pps, m_scroll);
        if (x >= width)
            break;
        const bool labelled = second % label_every == 0;
        painter.drawLine(x, kRulerTop + kRulerHeight - (labelled ? 8 : 4), x, kRulerTop + kRulerHeight - 1);
        if (labelled)
            painter.drawText(QRect(x + 2, kRulerTop, 60, kRulerHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                             timeText(second * kSecond));
    }

    const std::vector<StoryboardClip>& clips = m_model.clips();
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i < int(clips.size()); ++i) {
        const StoryboardClip& clip = clips[size_t(i)];
        const int left = timeToX(m_model.clipStart(i), pps, m_scroll);
        // A clip with little or no duration still gets two pixels.
        const int right = std::max(timeToX(m_model.clipStart(i) + clip.imageDuration, pps, m_scroll), left + 2);
        // Clip starts never decrease, so the clips after this one lie beyond the right edge too.
        if (left >= width)
            break;
        // The band ends where the clip starts, reaching back over the previous clip, and is at
        // least 6 pixels wide so that a zero transition still shows.
        const int band = std::max(int(clip.transitionDuration * pps / kSecond), 6);
        if (right + band < 0)
            continue;
        painter.fillRect(left - band, kTransitionRowTop, band, kTransitionRowHeight, color(kTransitionMark));
        const QRect block(left, kClipLaneTop, right - left, kClipLaneHeight);
        // One pixel short on the right, which leaves a gap between neighbouring clips.
        painter.fillRect(block.adjusted(0, 0, -1, 0), color(kCell));
        const Box picture{left + 2, kClipLaneTop + 2, std::min(right - left - 4, kTimelinePicture.width()),
                          kTimelinePicture.height()};
        if (picture.width > 8) {
            // The full 80 by 60 picture is requested even for a narrow clip and cut off by the
            // clip rectangle, so zooming does not ask the loader for new sizes. The restore lifts
            // the clipping again for the text and marks that follow.
            painter.save();
            painter.setClipRect(rectOf(picture));
            drawPicture(painter, clip.picture, {picture.x, picture.y, kTimelinePicture.width(), picture.height}, true);
            painter.restore();
        }
        // The 84-pixel limit puts the mark at left + 66 to left + 82 on a wide clip, the top right
        // corner of its picture.
        if (clip.motionId > 0)
            drawMotionMark(painter, motionMarkBox({left, kClipLaneTop, std::min(right - left, 84), 62}));
        painter.setPen(color(kText));
        const int text_left = left + 4 + kTimelinePicture.width();
        // The name and duration need a clip more than 100 pixels wide: 84 up to the text and over
        // 16 for it.
        if (right - text_left > 16) {
            painter.drawText(QRect(text_left, kClipLaneTop + 4, right - text_left - 4, 14), Qt::AlignLeft,
                             metrics.elidedText(text(clip.name), Qt::ElideRight, right - text_left - 4));
            painter.setPen(color(kDimText));
            painter.drawText(QRect(text_left, kClipLaneTop + 20, right - text_left - 4, 14), Qt::AlignLeft,
                             timeText(clip.imageDuration));
        }
        // The span starts with the clip but is not limited to its width, so it can run on below
        // the clips that follow.
        if (clip.musicSpan > 0)
            painter.fillRect(left, kMusicSpanTop, std::max(int(clip.musicSpan * pps / kSecond), 2), kMusicSpanHeight,
                             color(kMusicSpan));
        if (clip.selected) {
            painter.setPen(QPen(color(kSelection), 2));
            painter.drawRect(block.adjusted(1, 1, -2, -1));
        }
        if (clip.canEditTime) {
            // The grip of a stretchable clip.
            painter.fillRect(right - 3, kClipLaneTop + kClipLaneHeight / 2 - 8, 2, 16, color(kDimText));
        }
    }
    // Painted after the clips to cover those scrolled under the lane headers.
    painter.fillRect(0, kRulerTop, kLaneLeft - 2, kMusicSpanTop + kMusicSpanHeight - kRulerTop, color(kHeader));
    if (m_drag.kind == DragKind::MoveClips && m_drag.gap >= 0) {
        // A gap equal to the clip count gives the end of the last clip, as clipStart() then sums
        // them all.
        const int x = timeToX(m_model.clipStart(m_drag.gap), pps, m_scroll);
        painter.fillRect(x - 2, kClipLaneTop - 2, 4, kClipLaneHeight + 4, color(kInsertionMark));
    }
}

void StoryboardView::renderMusicLane(QPainter& painter)
{
    const int width = m_canvas.width();
    const int height = m_canvas.height();
    const int top = musicLaneTop(height);
    const int pps = pixelsPerSecond();
    painter.fillRect(0, top, width, kMusicLaneHeight, color(kMusicLane));
    const QFontMetrics metrics(painter.font());
    for (int j = 0; j < m_model.musicCount(); ++j) {
        const StoryboardMusic& item = m_model.music()[size_t(j)];
        const int left = timeToX(item.start, pps, m_scroll);
        const int right = std::max(timeToX(item.start + item.span(), pps, m_scroll), left + 2);
        // Skips instead of stopping, since music items can overlap or be listed out of time order.
        if (right < kLaneLeft || left >= width)
            continue;
        const QRect box(left, top + 4, right - left, kMusicLaneHeight - 8);
        painter.fillRect(box, color(kMusicItem));
        painter.setPen(color(kText));
        const std::u16string& path = item.path;
        // Either slash counts as a separator; a path with neither is shown whole.
        const size_t slash = path.find_last_of(u"/\\");
        const QString name = text(slash == std::u16string::npos ? path : path.substr(slash + 1));
        painter.drawText(box.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(name, Qt::ElideRight, std::max(box.width() - 12, 0)));
        // Trim grips at both ends.
        painter.fillRect(left, top + 4, 2, box.height(), color(kMusicSpan));
        painter.fillRect(right - 2, top + 4, 2, box.height(), color(kMusicSpan));
        if (j == m_selectedMusic) {
            painter.setPen(QPen(color(kSelection), 2));
            painter.drawRect(box.adjusted(1, 1, -1, -1));
        }
    }
    // Drawn last so that items scrolled to the left pass beneath it.
    const Box header = musicHeaderBox(height);
    painter.fillRect(rectOf(header), color(kHeader));
    painter.setPen(color(kDimText));
    painter.drawText(rectOf(header), Qt::AlignCenter, QString::fromUtf16(kHeaderLabels[m_language].music));
}
