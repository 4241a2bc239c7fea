// Motion rectangles by progress, and drawing them.
#include <engine/render/PictureMotion.h>

#include <engine/effects/CustomEffects.h>
#include <engine/records/FrameTime.h>
#include <outside/kxlog/KxLog.h>
#include <outside/quorrel/FrameResampler.h>
#include <outside/quorrel/Quorrel.h>
#include <outside/quorrel/ResampleBands.h>
#include <platform/win32/SystemInfo.h>
#include <platform/win32/Time.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

using namespace Gdiplus;

bool g_MovieFrames = false;

namespace {

// Designed motions have identifiers above this; the built-in ones run by g_MotionSpan.
constexpr UINT kLastBuiltInMotion = 23;
constexpr int kStretchRetries = 5;
constexpr DWORD kStretchRetryPause_ms = 2;

// Weighted sum of rectangles, component by component.
EffectRect Weigh(std::initializer_list<std::pair<double, const EffectRect*>> terms)
{
    double x = 0, y = 0, w = 0, h = 0;
    for (const auto& [weight, rect] : terms) {
        x += weight * rect->x;
        y += weight * rect->y;
        w += weight * rect->w;
        h += weight * rect->h;
    }
    return {FLOAT(x), FLOAT(y), FLOAT(w), FLOAT(h)};
}

double Progress(UINT n, UINT total)
{
    return double(n) / double(total);
}

} // namespace

EffectRect BlendMotionLinear(const MotionRec& m, double t)
{
    return Weigh({{1 - t, &m.from}, {t, &m.to}});
}

EffectRect BlendMotionQuadratic(const MotionRec& m, double t)
{
    const double u = 1 - t;
    return Weigh({{u * u * u, &m.from}, {3 * t * u, &m.ctrl1}, {t * t * t, &m.to}});
}

EffectRect BlendMotionCubic(const MotionRec& m, double t)
{
    const double u = 1 - t;
    return Weigh({{u * u * u, &m.from}, {3 * t * u * u, &m.ctrl1}, {3 * t * t * u, &m.ctrl2}, {t * t * t, &m.to}});
}

EffectRect BlendMotionQuartic(const MotionRec& m, double t)
{
    const double u = 1 - t;
    return Weigh({{u * u * u * u, &m.from},
                  {4 * t * u * u * u, &m.ctrl1},
                  {6 * t * t * u * u, &m.ctrl2},
                  {4 * t * t * t * u, &m.ctrl3},
                  {t * t * t * t, &m.to}});
}

EffectRect ScaleMotionFrom(const MotionRec& m, double scale)
{
    return Weigh({{scale, &m.from}});
}

const MotionRec& MotionById(int id)
{
    const CustomEffectTables& tables = CustomEffects();
    return tables.m_Motions[id >= 0 && static_cast<UINT>(id) < kMotionSlots ? id : 0];
}

double MotionSourceScale(const MotionRec& motion, double sw, double sh, double tw, double th)
{
    if (motion.m_Type == 5 || sw <= 0 || sh <= 0)
        return 1;
    if (motion.m_ID == 0)
        return 1;
    // Every frame's part is a weighted mean of the motion's rectangles with weights summing to 1 (the built-in
    // motions also shrink From towards the whole picture), so no part is smaller than the smallest of them and of
    // the whole picture.
    const EffectRect* rects[] = {&motion.from, &motion.to, &motion.ctrl1, &motion.ctrl2, &motion.ctrl3};
    const int used = motion.m_Type >= 1 && motion.m_Type <= 4 ? 1 + motion.m_Type : 5;
    double least_w = 1;
    double least_h = 1;
    for (int i = 0; i < used; ++i) {
        least_w = std::min(least_w, 1.0 + rects[i]->w);
        least_h = std::min(least_h, 1.0 + rects[i]->h);
    }
    if (least_w <= 0 || least_h <= 0)
        return 1;
    const RectF whole = FitMotionDestination(REAL(sw), REAL(sh), REAL(tw), REAL(th));
    return std::min(1.0, std::max(whole.Width / (least_w * sw), whole.Height / (least_h * sh)));
}

HRESULT MotionOffsetRect(UINT n, const MotionRec& motion, UINT total, EffectRect* rect)
{
    *rect = EffectRect{};
    const UINT span = UINT(std::max(g_MotionSpan, 0));
    // An item of no frames (a zero length passes validation) has no time to move: it shows the whole picture,
    // as motion 0 does, rather than a progress of n / 0.
    if (motion.m_ID == 0 || total == 0 || uint64_t(n) >= 3ull * span)
        return S_OK;
    double t = 0;
    if (motion.m_ID > kLastBuiltInMotion || total <= span) {
        t = Progress(n, total);
    } else if (n < span) {
        t = double(n) / span;
    } else if (n < 2 * span) {
        t = double(2 * span - n) / span;
    } else {
        *rect = ScaleMotionFrom(motion, double(3 * span - n) / span);
        return S_OK;
    }
    switch (motion.m_Type) {
    case 1:
        *rect = BlendMotionLinear(motion, t);
        return S_OK;
    case 2:
        *rect = BlendMotionQuadratic(motion, t);
        return S_OK;
    case 3:
        *rect = BlendMotionCubic(motion, t);
        return S_OK;
    case 4:
        *rect = BlendMotionQuartic(motion, t);
        return S_OK;
    default:
        return E_FAIL;
    }
}

namespace {

RectF FitByAspect(REAL sw, REAL sh, REAL tw, REAL th)
{
    if (sw <= tw && sh <= th)
        return RectF((tw - sw) / 2, (th - sh) / 2, sw, sh);
    if (tw * sh > th * sw) {
        const REAL width = th * sw / sh;
        return RectF((tw - width) / 2, 0, width, th);
    }
    const REAL height = tw * sh / sw;
    return RectF(0, (th - height) / 2, tw, height);
}

// The processors this process may run on, counted once.
size_t ProcessorsAllowed()
{
    static const size_t s_processors = [] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return size_t(std::max<DWORD>(info.dwNumberOfProcessors, 1));
    }();
    return s_processors;
}

} // namespace

RectF FitMotionDestination(REAL sw, REAL sh, REAL tw, REAL th)
{
    const RectF fitted = FitByAspect(sw, sh, tw, th);
    // A 16:9 picture fitted into a frame of nearly its aspect (852 x 480) leaves bands of a fraction of a pixel,
    // which the edge rows blend with what lies under them: a dark line along the frame. Within a pixel the
    // picture covers the frame.
    if (fitted.Width >= tw - 1 && fitted.Height >= th - 1)
        return RectF(0, 0, tw, th);
    return fitted;
}

HRESULT DrawMotionFrame(UINT n, const MotionRec& motion, CBitMapEx& target, CBitMapEx& source, UINT total)
{
    return DrawMotionFrame(n, motion, target, source, total, false);
}

namespace {

// Where frame n of a motion other than a turn draws: the part of the source and the rectangle of the target.
struct MotionDraw {
    RectF destination;
    RectF part;
};

// Frame n's draw onto a frame of frame_width x frame_height pixels; false when the motion fails at this frame.
bool MotionDrawOf(UINT n, const MotionRec& motion, INT frame_width, INT frame_height, const CBitMapEx& source,
                  UINT total, MotionDraw* draw)
{
    EffectRect offset;
    if (MotionOffsetRect(n, motion, total, &offset) != S_OK)
        return false;
    const REAL sw = REAL(source.Width());
    const REAL sh = REAL(source.Height());
    draw->destination = FitMotionDestination(sw, sh, REAL(frame_width), REAL(frame_height));
    draw->part = RectF(offset.x * sw, offset.y * sh, (1 + offset.w) * sw, (1 + offset.h) * sh);
    return true;
}

bool MotionDrawOf(UINT n, const MotionRec& motion, const CBitMapEx& target, const CBitMapEx& source, UINT total,
                  MotionDraw* draw)
{
    return MotionDrawOf(n, motion, target.Width(), target.Height(), source, total, draw);
}

bool CoversFrame(const RectF& destination, INT frame_width, INT frame_height)
{
    return destination.X == 0 && destination.Y == 0 && destination.Width == REAL(frame_width) &&
           destination.Height == REAL(frame_height);
}

// Whether the draw onto a frame of frame_width x frame_height goes to our own resampler: a movie's frame, covered by
// an opaque part, drawn over the whole target (of the frame's size, or the encoder's). Resample then cannot fail, as
// Takes asks all it would refuse, and every pixel of the target is replaced.
bool Resampled(const MotionDraw& draw, INT frame_width, INT frame_height, const CBitMapEx& target,
               const CBitMapEx& source, bool source_opaque)
{
    return g_MovieFrames && CoversFrame(draw.destination, frame_width, frame_height) &&
           FrameResampler::Takes(target, source, draw.part, g_interpolationMode, source_opaque);
}

bool Resampled(const MotionDraw& draw, const CBitMapEx& target, const CBitMapEx& source, bool source_opaque)
{
    return Resampled(draw, target.Width(), target.Height(), target, source, source_opaque);
}

// The streaming thread's and the preview's each. The composing thread waits for this draw on every frame of a
// disc, so where cores are left over beside the encoder its rows are drawn in bands at once.
ResampleBands& ThreadResampler()
{
    thread_local ResampleBands resampler(ResampleBands::ForProcessors(ProcessorsAllowed()));
    return resampler;
}

} // namespace

bool MotionFrameReplacesTarget(UINT n, const MotionRec& motion, const CBitMapEx& target, const CBitMapEx& source,
                               UINT total, bool source_opaque)
{
    if (motion.m_Type == 5 && total > 0)
        return false;
    MotionDraw draw;
    return MotionDrawOf(n, motion, target, source, total, &draw) && Resampled(draw, target, source, source_opaque);
}

HRESULT DrawMotionFrame(UINT n, const MotionRec& motion, CBitMapEx& target, CBitMapEx& source, UINT total,
                        bool source_opaque)
{
    if (motion.m_Type == 5 && total > 0) {
        DrawRotateZoom(motion, Progress(n, total), target, source);
        return S_OK;
    }
    MotionDraw draw;
    if (!MotionDrawOf(n, motion, target, source, total, &draw))
        return E_FAIL;
    if (Resampled(draw, target, source, source_opaque) && ThreadResampler().Resample(target, source, draw.part) == Ok)
        return S_OK;
    const RectF& destination = draw.destination;
    const RectF& part = draw.part;
    Status status = Ok;
    for (int attempt = 0; attempt <= kStretchRetries; ++attempt) {
        if (attempt > 0)
            Sleep(kStretchRetryPause_ms);
        status = target.Stretch(source, destination.X, destination.Y, destination.Width, destination.Height, part.X,
                                part.Y, part.Width, part.Height);
        if (status == Ok)
            return S_OK;
    }
    PRINTF("FAILD to Stretch, Status=%d", status);
    return E_FAIL;
}

HRESULT DrawMotionFrameOnto(UINT n, const MotionRec& motion, INT frame_width, INT frame_height, CBitMapEx& target,
                            CBitMapEx& source, UINT total, bool source_opaque)
{
    if (motion.m_Type == 5 && total > 0)
        return S_FALSE;
    MotionDraw draw;
    if (!MotionDrawOf(n, motion, frame_width, frame_height, source, total, &draw))
        return S_FALSE;
    // The frame's fit decides what shows, the target's pixels only how finely: the part fills the whole target
    // however its pixels are shaped. The reduction the resampler is asked for is the target's own.
    if (!Resampled(draw, frame_width, frame_height, target, source, source_opaque))
        return S_FALSE;
    return ThreadResampler().Resample(target, source, draw.part) == Ok ? S_OK : S_FALSE;
}

Status DrawRotateZoom(const MotionRec& m, double t, CBitMapEx& target, CBitMapEx& source)
{
    Gdiplus::Graphics* graphics = target.GetGraphics();
    if (!graphics)
        return WrongState;
    const double x = m.from.x + t * (m.to.x - m.from.x);
    const double y = m.from.y + t * (m.to.y - m.from.y);
    const double w = 1 + m.from.w + t * (m.to.w - m.from.w);
    const double h = 1 + m.from.h + t * (m.to.h - m.from.h);
    const double angle = m.ctrl1.x + t * (m.ctrl2.x - m.ctrl1.x);
    const double tx = m.ctrl1.w + t * (m.ctrl2.w - m.ctrl1.w);
    const double ty = m.ctrl1.h + t * (m.ctrl2.h - m.ctrl1.h);
    const double tw = target.Width();
    const double th = target.Height();
    Matrix turn;
    turn.RotateAt(REAL(angle), PointF(REAL(tw / 2), REAL(th / 2)));
    turn.Translate(REAL(tx * tw), REAL(ty * th), MatrixOrderAppend);
    // The picture's frame in target coordinates, so that the selected part covers the target.
    RectF frame(REAL(-(tw / w) * x), REAL(-(th / h) * y), REAL(tw / w), REAL(th / h));
    const REAL sw = REAL(source.Width());
    const REAL sh = REAL(source.Height());
    RectF fitted = frame;
    if (sw < frame.Width && sh < frame.Height) {
        fitted = RectF(frame.X + (frame.Width - sw) / 2, frame.Y + (frame.Height - sh) / 2, sw, sh);
    } else if (sw * frame.Height < frame.Width * sh) {
        fitted.Width = sw * frame.Height / sh;
        fitted.X = frame.X + (frame.Width - fitted.Width) / 2;
    } else {
        fitted.Height = frame.Width * sh / sw;
        fitted.Y = frame.Y + (frame.Height - fitted.Height) / 2;
    }
    graphics->SetTransform(&turn);
    const Status status = target.Stretch(source, fitted.X, fitted.Y, fitted.Width, fitted.Height, 0, 0, sw, sh);
    graphics->ResetTransform();
    return status;
}
