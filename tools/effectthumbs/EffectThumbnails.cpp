// EffectThumbnails [SHEETS]: writes the effect lists' thumbnails into the program folder (TOVARI_PROGRAM_DIR or
// this program's folder): one picture per catalogue transition, a frame near the middle of the transition from
// the demo picture "begin" to "end" as the engine draws it, and one per built-in motion, the begin picture with
// where the motion starts (dashed) and ends (solid). Names come from the catalogue. Rows the transition
// library does not draw yet get a picture with their name. The mask seed is fixed, so every run writes the
// same files. With SHEETS, also writes contact sheets of both lists there.
#include "PictureDifference.h"

#include <tools/common/EngineLogCapture.h>
#include <tools/resgen/ContactSheet.h>
#include <tools/resgen/Look.h>

#include <engine/Pictrelle.h>
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/TransitionFrame.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Time.h>
#include <resources/ResourcePaths.h>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kThumbWidth = 96;
constexpr int kThumbHeight = 72;
// Rendered at twice the thumbnail's size and scaled down, so edges stay smooth.
constexpr int kRenderWidth = 192;
constexpr int kRenderHeight = 144;
constexpr UINT kFrames = 25;
constexpr UINT kMiddleFrame = 12;
constexpr int kJpegQuality = 90;
// Any fixed value: the random masks seed from the tick count.
constexpr DWORD kFixedTicks = 0x2468ACE1;

DWORD fixedClock()
{
    return kFixedTicks;
}

QString resource(const char16_t* relative)
{
    return QString::fromStdU16String(ProgramResource(relative));
}

QImage toImage(const CBitMapEx& bitmap)
{
    QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_RGB32);
    return image.copy();
}

bool save(const QImage& image, const QString& file)
{
    QImageWriter writer(file, "jpeg");
    writer.setQuality(kJpegQuality);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "EffectThumbnails: cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
    return false;
}

// The picture of a row that is not drawn yet: its name on the chrome colour, over a faint picture sign.
QImage placeholder(const QString& name)
{
    QImage image = look::canvas(kThumbWidth, kThumbHeight, look::kSlate);
    QPainter painter(&image);
    look::prepare(painter);
    look::drawPictureSign(painter, QRectF(24, 10, 48, 36), look::kSlateLight, look::kSlate);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(look::kWhite);
    painter.drawText(QRect(4, 46, kThumbWidth - 8, 24), Qt::AlignCenter | Qt::TextWordWrap, name);
    return image.convertToFormat(QImage::Format_RGB32);
}

class TransitionRenderer {
public:
    bool open(CBitMapEx& begin, CBitMapEx& end)
    {
        g_image_width = kRenderWidth;
        g_image_height = kRenderHeight;
        for (CBitMapEx* bitmap :
             {&g_para.m_MotionA, &g_para.m_MotionB, &g_para.m_SourceA, &g_para.m_SourceB, &g_para.m_Temp})
            if (bitmap->InstanceEx(kRenderWidth, kRenderHeight, Gdiplus::PixelFormat32bppARGB) != Gdiplus::Ok)
                return false;
        if (g_para.m_Target.InstanceEx(kRenderWidth, kRenderHeight, Gdiplus::PixelFormat32bppRGB) != Gdiplus::Ok)
            return false;
        return g_para.m_SourceA.StretchEx(begin, 0, 0, begin.Width(), begin.Height()) == Gdiplus::Ok &&
               g_para.m_SourceB.StretchEx(end, 0, 0, end.Width(), end.Height()) == Gdiplus::Ok;
    }

    // The frame of catalogue row `id` its thumbnail shows: the middle one, unless the pictures cover less than
    // a third of it (a slab turned edge-on at half its turn is a bare bar of its edge colour, a solid far off a
    // speck), then the frame nearest the middle where they cover more. Every frame is fed from frame 0 in order
    // and run to the end so the row releases what it holds.
    QImage thumbnailFrame(UINT id)
    {
        TransitionRec rec{};
        rec.m_ID = static_cast<int>(id);
        const TransitionEntry* entry = GetTransitionName(id);
        if (entry && entry->DefaultFade)
            rec.m_SubID = 1;
        DrawBackgroundGridEx2(&g_para.m_Target);
        const QImage empty = toImage(g_para.m_Target);
        std::vector<QImage> frames;
        for (UINT n = 0; n <= kFrames; ++n) {
            DrawBackgroundGridEx2(&g_para.m_Target);
            g_para.m_MotionA.Blt(g_para.m_SourceA);
            g_para.m_MotionB.Blt(g_para.m_SourceB);
            DrawTransitionFrame(kFrames, &rec, n);
            frames.push_back(toImage(g_para.m_Target));
        }
        for (UINT step = 0; step < kMiddleFrame; ++step)
            for (const UINT n : {kMiddleFrame - step, kMiddleFrame + step})
                if (n > 0 && n < kFrames && PictureShare(frames[n], empty) > kThumbnailPictureShare)
                    return frames[n];
        return frames[kMiddleFrame];
    }
};

QImage scaled(const QImage& image)
{
    return image.scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Where the picture sits in a motion thumbnail: inset, so the rectangles that reach past it still show.
const QRectF kPictureArea(8, 6, 80, 60);

QRectF partOf(const EffectRect& part)
{
    return {kPictureArea.x() + part.x * kPictureArea.width(), kPictureArea.y() + part.y * kPictureArea.height(),
            (1 + part.w) * kPictureArea.width(), (1 + part.h) * kPictureArea.height()};
}

void arrowHead(QPainter& painter, const QPointF& tip, double angle, double length = 7)
{
    QPolygonF head;
    for (const double side : {-1.0, 1.0})
        head << tip - QPointF(length * std::cos(angle + side * 0.45), length * std::sin(angle + side * 0.45));
    head.insert(1, tip);
    painter.drawPolygon(head);
}

QImage motionThumbnail(const QImage& begin, const MotionRec& motion)
{
    QImage image = look::canvas(kThumbWidth, kThumbHeight, look::kSlate);
    QPainter painter(&image);
    look::prepare(painter);
    painter.drawImage(kPictureArea, begin);
    painter.fillRect(kPictureArea, QColor(0, 0, 0, 70));
    const QRectF from = partOf(motion.from);
    const QRectF to = partOf(motion.to);
    QPen dashed = look::pen(look::kWhite, 1);
    dashed.setDashPattern({3, 2});
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashed);
    painter.drawRect(look::onGrid(from, 1));
    painter.setPen(look::pen(look::kAmberLight, 2));
    painter.drawRect(look::onGrid(to, 2));

    // The arrow from the start's centre to the end's; a rotating motion's arrow curves round, and a zoom, whose
    // centres meet, has one arrow from each corner of the start to the same corner of the end.
    painter.setPen(look::pen(look::kAmberLight, 2));
    painter.setBrush(look::kAmberLight);
    const QPointF start = from.center();
    const QPointF finish = to.center();
    if (motion.m_Type == 5) {
        const double radius = 14;
        const QRectF circle(finish.x() - radius, finish.y() - radius, 2 * radius, 2 * radius);
        const double sweep = motion.ctrl2.x >= 0 ? -250 : 250;
        QPainterPath path;
        path.arcMoveTo(circle, 200);
        path.arcTo(circle, 200, sweep);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        const QPointF tip = path.currentPosition();
        const QPointF before = path.pointAtPercent(0.9);
        painter.setBrush(look::kAmberLight);
        arrowHead(painter, tip, std::atan2(tip.y() - before.y(), tip.x() - before.x()));
    } else if ((finish - start).manhattanLength() < 2) {
        const QPointF corners[][2] = {{from.topLeft(), to.topLeft()},
                                      {from.topRight(), to.topRight()},
                                      {from.bottomLeft(), to.bottomLeft()},
                                      {from.bottomRight(), to.bottomRight()}};
        constexpr double kCornerArrow = 12;
        for (const auto& [a, b] : corners) {
            const QPointF step = b - a;
            const double length = std::hypot(step.x(), step.y());
            if (length < 1)
                continue;
            painter.drawLine(b - step * (kCornerArrow / length), b);
            arrowHead(painter, b, std::atan2(step.y(), step.x()), 5);
        }
    } else {
        painter.drawLine(start, finish);
        arrowHead(painter, finish, std::atan2(finish.y() - start.y(), finish.x() - start.x()));
    }
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QString nameOf(const WCHAR* name)
{
    return QString::fromUtf16(name);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: EffectThumbnails [SHEETS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    SetTickClockForTesting(fixedClock);
    // The engine's lines (a registry without designed effects, rows drawn as cuts) stay off the build's output
    // unless the run fails.
    EngineLogCapture log;
    InitGdiPlusFunctions();
    int code = 0;
    std::vector<SheetEntry> transitions;
    std::vector<SheetEntry> motions;
    {
        CBitMapEx begin;
        CBitMapEx end;
        if (begin.LoadFile(ProgramResource(kResDemoBegin).c_str()) != Gdiplus::Ok ||
            end.LoadFile(ProgramResource(kResDemoEnd).c_str()) != Gdiplus::Ok || !InitEffect()) {
            std::fprintf(stderr, "EffectThumbnails: cannot load the demo pictures or the effect catalogue of %s\n",
                         qPrintable(QString::fromStdU16String(ProgramFolder())));
            EngineLogCapture::print(stderr, log.problemsSince(0));
            UnInitGdiPlusFunctions();
            return 1;
        }
        const QString transitionFolder = resource(kResTransitionThumbnails);
        const QString motionFolder = resource(kResMotionThumbnails);
        const QString extension = QString::fromUtf16(kResThumbnailExtension);
        QDir().mkpath(transitionFolder);
        QDir().mkpath(motionFolder);

        TransitionRenderer renderer;
        if (!renderer.open(begin, end)) {
            std::fprintf(stderr, "EffectThumbnails: cannot make the work pictures\n");
            code = 1;
        }
        const QImage first = scaled(toImage(g_para.m_SourceA));
        const QImage last = scaled(toImage(g_para.m_SourceB));
        const int count = GetTransitionCount();
        for (int id = 1; code == 0 && id < count; ++id) {
            const TransitionEntry* entry = GetTransitionName(static_cast<UINT>(id));
            const QString name = nameOf(entry->Name);
            QImage thumbnail;
            if (entry->Callback.mask)
                thumbnail = scaled(renderer.thumbnailFrame(static_cast<UINT>(id)));
            if (thumbnail.isNull() || MeanDifference(thumbnail, first) < kShowsTheTransition ||
                MeanDifference(thumbnail, last) < kShowsTheTransition)
                thumbnail = placeholder(name);
            if (!save(thumbnail, transitionFolder + '/' + name + extension))
                code = 1;
            transitions.push_back({name, thumbnail});
        }

        const QImage picture(resource(kResDemoBegin));
        for (UINT id = 1; id < kBuiltInMotionCount; ++id) {
            MotionRec motion{};
            GetMotionInfomation(&motion, id);
            const QString name = nameOf(GetMotionName(id));
            const QImage thumbnail = motionThumbnail(picture, motion);
            if (!save(thumbnail, motionFolder + '/' + name + extension))
                code = 1;
            motions.push_back({name, thumbnail});
        }
        g_para.UnInstanceAll();
        UnInitEffect();
    }
    UnInitGdiPlusFunctions();
    if (code == 0 && argc == 2) {
        const QString sheets = QString::fromLocal8Bit(argv[1]);
        if (!WriteContactSheet(sheets + "/transitions.png", transitions, kThumbWidth, look::kSlate) ||
            !WriteContactSheet(sheets + "/motions.png", motions, kThumbWidth, look::kSlate))
            code = 1;
    }
    return code;
}
