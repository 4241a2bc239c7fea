// Composing the frames of an album, and preparing its first pictures.
#include <engine/compose/FrameComposition.h>

#include <engine/base/EngineLog.h>
#include <engine/compose/FirstPictures.h>
#include <engine/compose/MakerState.h>
#include <engine/compose/StraightFrames.h>
#include <engine/compose/StreamLoader.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputKinds.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/Captions.h>
#include <engine/render/ClipFrames.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <engine/render/TransitionFrame.h>
#include <outside/quorrel/FrameResampler.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Time.h>

#include <algorithm>
#include <functional>
#include <iterator>

using namespace Gdiplus;

namespace {

constexpr int kBltRetries = 5;

// Logs a failed step with its call text and passes its result on.
HRESULT Failed(HRESULT hr, const char* call, int line)
{
    PRINTF("FAILED(hr=0x%x) in %s, FILE:%s, LINE:%d", static_cast<unsigned>(hr), call, __FILE__, line);
    return hr;
}

HRESULT PostToLoader(UINT message, int line)
{
    if (PostThreadMessageW(maker.m_dwThreadId, message, 0, 0))
        return 0;
    // A stop ends the loader while this thread may still be composing a frame: the stream then ends as stopped,
    // not as failed.
    if (const HRESULT stopped = StopResult())
        return stopped;
    PRINTF("FAILD(%d) to PostThreadMessage, FILE:%s, LINE:%d", static_cast<int>(GetLastError()), __FILE__, line);
    return E_FAIL;
}

template<typename T, UINT Capacity>
UINT CountOf(const RecList<T, Capacity>* list)
{
    return list ? list->m_Count : 0;
}

// Photos known to be opaque everywhere, each by its item and its pixels: the current, the incoming and the next
// item's. A photo's pixels are written only when it is loaded and then move whole between the work bitmaps, so
// the answer holds while the item keeps them; a clip's frames change under the same pixels and are never kept.
// Forgotten when the work bitmaps are made, so no run trusts what an earlier one saw.
struct KnownPhoto {
    const MediaRec* item = nullptr;
    const BYTE* bits = nullptr;
    INT width = 0, height = 0, stride = 0;
    bool opaque = false;
};
KnownPhoto s_knownPhotos[3];
size_t s_nextKnownPhoto = 0;

void ForgetKnownPhotos()
{
    for (KnownPhoto& known : s_knownPhotos)
        known = KnownPhoto{};
    s_nextKnownPhoto = 0;
}

// Whether the photo's whole picture is opaque, looked at once per item: the resampler that draws a disc's frames
// would otherwise read the part it draws twice on every frame, once to ask just that.
bool PhotoOpaque(const MediaRec& item, const CBitMapEx& source)
{
    if (item.m_Type != kMediaPicture || !source.Bits())
        return false;
    for (const KnownPhoto& known : s_knownPhotos) {
        if (known.item == &item && known.bits == source.Bits() && known.width == source.Width() &&
            known.height == source.Height() && known.stride == source.Stride())
            return known.opaque;
    }
    KnownPhoto& slot = s_knownPhotos[s_nextKnownPhoto];
    s_nextKnownPhoto = (s_nextKnownPhoto + 1) % std::size(s_knownPhotos);
    slot = KnownPhoto{&item,           source.Bits(),   source.Width(),
                      source.Height(), source.Stride(), FrameResampler::Opaque(source)};
    return slot.opaque;
}

// Draws an item at frame k of its span into `target`: a colour or blank item from its colour record, any other
// from its prepared picture through its motion; then its captions.
HRESULT DrawItem(const MediaRec& item, UINT k, CBitMapEx& target, CBitMapEx& source)
{
    // Each drawing step logs its own failure; the frame goes on without that picture.
    if (item.m_Type >= kMediaBlank && item.m_File[0] == u'\0')
        DrawColorRec(static_cast<ColorRec*>(item.m_Parameter), &target, item.m_Type);
    else
        DrawMotionFrame(k, MotionById(item.m_Motion), target, source,
                        static_cast<UINT>(item.m_StopFrame - item.m_StartFrame),
                        g_MovieFrames && PhotoOpaque(item, source));
    return MediaText(&item, k, &target);
}

bool HasEffect(const TextRec& text)
{
    return text.m_Entrance != 0 || text.m_Exit != 0 || text.m_Emphasis != 0;
}

// An album caption appears or goes at n, or moves through its effects.
bool AlbumCaptionChanges(INT64 n)
{
    const TextList* texts = maker.m_pTextList;
    for (UINT i = static_cast<UINT>(std::max(maker.m_TextIndex, 0)); i < CountOf(texts); ++i) {
        const TextRec& text = *texts->m_Items[i];
        if (text.m_StartFrame > n)
            break;
        if (n == text.m_StartFrame || n == INT64(text.m_StopFrame) + 1 || (HasEffect(text) && n <= text.m_StopFrame))
            return true;
    }
    return false;
}

// The frame picture appears, goes or hands over to the next one at n.
bool FramePictureChanges(INT64 n)
{
    const FrameRec* frame = maker.m_CurrentFrame;
    return frame && (n == frame->m_StartFrame || n == INT64(frame->m_StopFrame) + 1 ||
                     (maker.m_NextFrame && n > frame->m_StopFrame));
}

// The current, incoming and next items' pictures, before the first frame: the photos among them decode on threads
// of their own (FirstPictures), begun here unless the preparation began them earlier. A cancel is still seen
// before each picture is taken, and a picture decoded past it is let go, so what a cancel leaves is what it left
// when they loaded in turn.
int LoadFirstItems(const std::function<bool()>& stop, FirstPictures& first)
{
    if (!maker.m_CurrentMedia) {
        if (!LoadBlank()) {
            PRINTF("FAILED on LoadBlank(), FILE:%s, LINE:%d", __FILE__, __LINE__);
            return 0;
        }
    } else if (!first.Take(maker.m_CurrentMedia, &g_para.m_SourceA)) {
        PRINTF("FAILED on LoadMedia(maker.m_CurrentMedia, g_para.m_SourceA), FILE:%s, LINE:%d", __FILE__, __LINE__);
        return 0;
    }
    if (stop())
        return 0;
    if (maker.m_TransitMedia && !first.Take(maker.m_TransitMedia, &g_para.m_SourceB)) {
        PRINTF("FAILED on LoadMedia(maker.m_TransitMedia, g_para.m_SourceB), FILE:%s, LINE:%d", __FILE__, __LINE__);
        return 0;
    }
    if (stop())
        return 0;
    if (maker.m_ReadyMedia && !first.Take(maker.m_ReadyMedia, &g_para.m_ReadySource)) {
        PRINTF("FAILED on LoadMedia(maker.m_ReadyMedia, g_para.m_ReadySource), FILE:%s, LINE:%d", __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

} // namespace

int CreateVideoImages(int type, const SIZE* preview_window, FirstPictures* first)
{
    const SettingRec* setting = g_Project.m_Setting;
    if (!setting)
        return 0;
    const bool preview = preview_window != nullptr;
    if (preview) {
        const SIZE size = *preview_window;
        int width = size.cx;
        int height = size.cy;
        FitToAspect(*setting, width, height, type != 0);
        if (width <= 0 || height <= 0) {
            PRINTF("The play window (%d x %d) is too small for a preview", static_cast<int>(size.cx),
                   static_cast<int>(size.cy));
            return 0;
        }
        g_image_width = width;
        g_image_height = height;
        g_TextScale = setting->m_Height > 0 ? static_cast<float>(height) / static_cast<float>(setting->m_Height) : 1.0f;
    } else {
        g_image_width = type == 0 ? setting->m_Width : setting->m_MenuWidth;
        g_image_height = type == 0 ? setting->m_Height : setting->m_MenuHeight;
        g_TextScale = 1.0f;
    }
    g_MovieFrames = !preview;
    ForgetKnownPhotos();
    ForgetStraightFrames();
    // The photos need nothing more than the size: they decode while the work bitmaps are made.
    if (first)
        first->Begin();

    struct WorkBitmap {
        CBitMapEx& bitmap;
        PixelFormat format;
        const char* call;
    };
    const WorkBitmap bitmaps[] = {
        {g_para.m_Target, PixelFormat32bppRGB, "g_para.m_Target.InstanceEx(g_image_width, g_image_height)"},
        {g_para.m_ReadyGround, PixelFormat32bppRGB, "g_para.m_ReadyGround.InstanceEx(g_image_width, g_image_height)"},
        {g_para.m_MotionA, PixelFormat32bppARGB,
         "g_para.m_MotionA.InstanceEx(g_image_width, g_image_height, PixelFormat32bppARGB)"},
        {g_para.m_MotionB, PixelFormat32bppARGB,
         "g_para.m_MotionB.InstanceEx(g_image_width, g_image_height, PixelFormat32bppARGB)"},
        {g_para.m_Temp, PixelFormat32bppARGB,
         "g_para.m_Temp.InstanceEx(g_image_width, g_image_height, PixelFormat32bppARGB)"},
    };
    for (const WorkBitmap& work : bitmaps) {
        if (const Status status = work.bitmap.InstanceEx(g_image_width, g_image_height, work.format); status != Ok) {
            PRINTF("FAILED on %s (Status=%d) FILE:%s, LINE:%d", work.call, static_cast<int>(status), __FILE__,
                   __LINE__);
            return 0;
        }
    }
    const auto quality = preview ? 1 : 2;
    for (CBitMapEx* bitmap : {&g_para.m_Target, &g_para.m_MotionA, &g_para.m_MotionB, &g_para.m_Temp}) {
        Graphics* graphics = bitmap->GetGraphics();
        graphics->SetInterpolationMode(static_cast<InterpolationMode>(quality));
        graphics->SetSmoothingMode(static_cast<SmoothingMode>(quality));
    }
    return 1;
}

int PrevLoader(bool (*cancelled)(), FirstPictures* begun)
{
    // A picture takes long to decode: a cancel is seen before each one rather than after them all.
    const auto stop = [cancelled] { return cancelled && cancelled(); };
    const GroundList* grounds = maker.m_pGroundList;
    if (stop())
        return 0;
    FirstPictures here;
    FirstPictures& first = begun ? *begun : here;
    if (!begun)
        here.Begin();
    if (CountOf(grounds) > 0 && grounds->m_Items[0]->m_StartFrame == 0) {
        maker.m_NextGround = 1;
        if (!LoadGround(grounds->m_Items[0], &g_para.m_ReadyGround)) {
            PRINTF("FAILED on LoadGround(&g_para.m_ReadyGround, maker.m_pGroundList->Items(0)), FILE:%s, LINE:%d",
                   __FILE__, __LINE__);
            return 0;
        }
    }
    if (stop())
        return 0;
    if (!LoadFirstItems(stop, first))
        return 0;
    struct FramePicture {
        FrameRec* frame;
        CBitMapEx& bitmap;
        const char* instance;
        const char* load;
    };
    const FramePicture pictures[] = {
        {maker.m_CurrentFrame, g_para.m_Frame,
         "g_para.m_Frame.InstanceEx(g_image_width, g_image_height, PixelFormat32bppARGB)",
         "LoadFrame(&g_para.m_Frame, maker.m_NextFrame)"},
        {maker.m_NextFrame, g_para.m_ReadyFrame,
         "g_para.m_ReadyFrame.InstanceEx(g_image_width, g_image_height, PixelFormat32bppARGB)",
         "LoadFrame(&g_para.m_ReadyFrame, maker.m_NextFrame)"},
    };
    for (const FramePicture& picture : pictures) {
        if (!picture.frame)
            continue;
        if (stop())
            return 0;
        const Status status = picture.bitmap.InstanceEx(g_image_width, g_image_height, PixelFormat32bppARGB);
        if (status != Ok) {
            PRINTF("FAILED on %s (Status=%d) FILE:%s, LINE:%d", picture.instance, static_cast<int>(status), __FILE__,
                   __LINE__);
            return 0;
        }
        if (!LoadFrame(picture.frame, &picture.bitmap)) {
            PRINTF("FAILED on %s, FILE:%s, LINE:%d", picture.load, __FILE__, __LINE__);
            return 0;
        }
    }
    if (stop())
        return 0;
    if (!BeginStreamMaker()) {
        PRINTF("FAILED on BeginStreamMaker(), FILE:%s, LINE:%d", __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

bool FrameUnchanged(UINT n)
{
    const MediaRec* current = maker.m_CurrentMedia;
    const MediaRec* transit = maker.m_TransitMedia;
    if (!current || n == maker.m_NextGroundFrame)
        return false;
    if (current->m_Type == kMediaVideo || current->m_Motion != 0 || CountOf(current->m_Texts) > 0)
        return false;
    if (INT64(n) <= INT64(current->m_StartFrame) + 2 || (transit && INT64(n) >= transit->m_StartFrame))
        return false;
    // The frame picture and the album captions are drawn over the item, so their changes count too.
    return !AlbumCaptionChanges(n) && !FramePictureChanges(n);
}

void PrepareNextTransition(UINT n)
{
    const MediaRec* current = maker.m_CurrentMedia;
    const MediaRec* transit = maker.m_TransitMedia;
    if (current && transit && INT64(n) + 1 == transit->m_StartFrame)
        PrepareTransitionFrames(UINT(current->m_Transition.m_ID), g_image_width, g_image_height);
}

HRESULT StreamGround()
{
    WaitReady(maker.m_hReadyGround);
    if (const HRESULT stopped = StopResult())
        return stopped;
    g_para.m_Ground.TakeFrom(g_para.m_ReadyGround);
    const GroundList* grounds = maker.m_pGroundList;
    if (maker.m_NextGround < 0 || static_cast<UINT>(maker.m_NextGround) >= CountOf(grounds)) {
        maker.m_NextGroundFrame = -1;
        return 0;
    }
    maker.m_NextGroundFrame = grounds->m_Items[maker.m_NextGround]->m_StartFrame;
    if (const Status status = g_para.m_ReadyGround.InstanceEx(g_image_width, g_image_height); status != Ok) {
        PRINTF("FAILED on g_para.m_ReadyGround.InstanceEx(g_image_width, g_image_height) (Status=%d) FILE:%s, "
               "LINE:%d",
               static_cast<int>(status), __FILE__, __LINE__);
        return 0;
    }
    return PostToLoader(CM_READY_GROUND, __LINE__);
}

// The background under the frame's items; a stop while it waits to draw, else 0.
HRESULT DrawGround()
{
    if (const HRESULT stopped = StopResult())
        return stopped;
    // Every frame not drawn straight starts here, or after DrawnStraight gave the work frame its own size back.
    ShapeWorkFrame(g_para.m_Target, false);
    for (int tries = 0;; ++tries) {
        const Status status = g_para.m_Target.Blt(g_para.m_Ground);
        if (status == Ok)
            return 0;
        if (tries == kBltRetries) {
            PRINTF("FAILD to Blt, Status=%d", static_cast<int>(status));
            return 0;
        }
        Sleep(2);
        if (const HRESULT stopped = StopResult())
            return stopped;
    }
}

// Whether an item's draw at frame k from `source` replaces every pixel of `target`, so what lies under it (the
// background, or a cleared work bitmap) would be drawn for nothing: a photo over the whole of a movie's frame.
bool CoversTheFrame(const MediaRec& item, UINT k, const CBitMapEx& target, const CBitMapEx& source)
{
    if (item.m_Type != kMediaPicture || !g_MovieFrames)
        return false;
    return MotionFrameReplacesTarget(k, MotionById(item.m_Motion), target, source,
                                     static_cast<UINT>(item.m_StopFrame - item.m_StartFrame),
                                     PhotoOpaque(item, source));
}

// Whether an album caption shows at n (StreamText draws it over the frame).
bool AlbumCaptionShows(INT64 n)
{
    const TextList* texts = maker.m_pTextList;
    for (UINT i = static_cast<UINT>(std::max(maker.m_TextIndex, 0)); i < CountOf(texts); ++i) {
        const TextRec& text = *texts->m_Items[i];
        if (text.m_StartFrame > n)
            break;
        if (n <= text.m_StopFrame)
            return true;
    }
    return false;
}

// Whether one of a photo's own captions shows at frame k of the photo (MediaText draws it over the photo).
bool ItemCaptionShows(const MediaRec& item, UINT k)
{
    for (UINT i = 0; i < CountOf(item.m_Texts); ++i) {
        const TextRec& text = *item.m_Texts->m_Items[i];
        if (text.m_StartFrame <= INT64(k) && INT64(k) <= text.m_StopFrame)
            return true;
    }
    return false;
}

// Whether StreamFrame may draw a frame picture at n: the current one's span, or the next one's once it is past.
bool FramePictureMayShow(INT64 n)
{
    const FrameRec* frame = maker.m_CurrentFrame;
    return frame && n >= frame->m_StartFrame && (n <= frame->m_StopFrame || maker.m_NextFrame);
}

// Whether frame n, k frames into the item, shows nothing over the item's photo: no caption of its own, no frame
// picture, no album caption.
bool PhotoAlone(const MediaRec& item, UINT k, INT64 n)
{
    return item.m_Type == kMediaPicture && !ItemCaptionShows(item, k) && !FramePictureMayShow(n) &&
           !AlbumCaptionShows(n);
}

// The item's photo at frame k drawn straight over the whole of `target` (of the encoder's size) from `source`.
bool PhotoDrawnStraight(const MediaRec& item, UINT k, CBitMapEx& target, CBitMapEx& source)
{
    return DrawMotionFrameOnto(k, MotionById(item.m_Motion), g_image_width, g_image_height, target, source,
                               static_cast<UINT>(item.m_StopFrame - item.m_StartFrame),
                               PhotoOpaque(item, source)) == S_OK;
}

// Frame n drawn straight at the encoder's size when it shows the item's photo over the whole frame and nothing
// else: true when so drawn, false when the frame is to be composed on the work frame (which then has its size).
bool DrawnStraight(const MediaRec& item, UINT k, INT64 n)
{
    CBitMapEx& frame = g_para.m_Target;
    if (StraightFramesOn() && PhotoAlone(item, k, n) && ShapeWorkFrame(frame, true) == Ok &&
        PhotoDrawnStraight(item, k, frame, g_para.m_SourceA))
        return true;
    // Trading back cannot fail: the work frame's own pixels are kept.
    ShapeWorkFrame(frame, false);
    return false;
}

// Frame n of a transition drawn straight at the encoder's size, k frames into the incoming item: when both photos
// show alone and the transition's mask holds one level over the whole frame (a fade), whose blend comes out alike at
// any size. Each photo is then drawn once at the encoder's size, as the frames before and after the fade are, instead
// of at the work frame's and resampled again after the blend. True when so drawn; false leaves the work frame with
// its own size for the transition to be composed on.
bool FadeDrawnStraight(const MediaRec& outgoing, UINT shown, const MediaRec& incoming, UINT k, INT64 n)
{
    const TransitionRec& transition = outgoing.m_Transition;
    uint8_t level = 0;
    if (!StraightFramesOn() || !PhotoAlone(outgoing, shown, n) || !PhotoAlone(incoming, k, n) ||
        !UniformMaskLevel(transition, k, static_cast<UINT>(transition.m_Frames), &level))
        return false;
    CBitMapEx& frame = g_para.m_Target;
    CBitMapEx* drawn_in = StraightIncoming(g_para.m_MotionB);
    if (drawn_in && ShapeWorkFrame(frame, true) == Ok && PhotoDrawnStraight(outgoing, shown, frame, g_para.m_SourceA) &&
        PhotoDrawnStraight(incoming, k, *drawn_in, g_para.m_SourceB)) {
        BlendUniformMask(frame, *drawn_in, level);
        return true;
    }
    ShapeWorkFrame(frame, false);
    return false;
}

HRESULT StreamMedia(UINT n)
{
    if (!maker.m_CurrentMedia) {
        if (const HRESULT stopped = DrawGround())
            return stopped;
        PRINTF("ERROR: the album has no media item, no frame %u to compose", n);
        return E_FAIL;
    }
    while (INT64(maker.m_CurrentMedia->m_StopFrame) < INT64(n)) {
        const bool clip = maker.m_CurrentMedia->m_Type == kMediaVideo;
        if (clip)
            EndClipFrames(maker.m_CurrentMedia->m_VideoIndex);
        // A clip's picture is shared with its bridge: the bridge frees it once nothing draws from it. A photo's
        // own pixels are kept for the loader to decode the next picture into: fresh memory instead would cost the
        // system a fault per page on the decode's first write, a fifth of a second of a disc's run.
        CBitMapEx retired;
        if (g_para.m_SourceA.OwnsPixels())
            retired.TakeFrom(g_para.m_SourceA);
        g_para.m_SourceA.UnInstance();
        if (clip)
            ReleaseClipFrame(maker.m_CurrentMedia->m_VideoIndex);
        if (!maker.m_TransitMedia) {
            if (const HRESULT stopped = DrawGround())
                return stopped;
            PRINTF("Transition Media NULL");
            return 1;
        }
        maker.m_CurrentMedia = maker.m_TransitMedia;
        g_para.m_SourceA.TakeFrom(g_para.m_SourceB);
        maker.m_TransitMedia = maker.m_ReadyMedia;
        if (maker.m_TransitMedia) {
            WaitReady(maker.m_hReadyMedia);
            PRINTF("Succeed to wait for g_hReadyMedia object...: %d", static_cast<int>(n));
            if (const HRESULT stopped = StopResult())
                return stopped;
            g_para.m_SourceB.TakeFrom(g_para.m_ReadySource);
        }
        const int passed = maker.m_MediaIndex++;
        if (static_cast<UINT>(passed + 3) < CountOf(maker.m_pMediaList)) {
            maker.m_ReadyMedia = maker.m_pMediaList->m_Items[maker.m_MediaIndex + 2];
            // Taken just above, so the loader is not writing it.
            if (maker.m_TransitMedia)
                g_para.m_ReadySource.TakeFrom(retired);
            if (const HRESULT hr = PostToLoader(CM_READY_MEDIA, __LINE__); hr < 0)
                return hr;
        } else {
            maker.m_ReadyMedia = nullptr;
        }
    }

    const MediaRec& current = *maker.m_CurrentMedia;
    const MediaRec* transit = maker.m_TransitMedia;
    const bool inTransition = transit && INT64(n) >= transit->m_StartFrame;
    const UINT shown = n - current.m_StartFrame;
    if (!inTransition && DrawnStraight(current, shown, n))
        return 0;
    if (inTransition && FadeDrawnStraight(current, shown, *transit, static_cast<UINT>(n - transit->m_StartFrame), n))
        return 0;
    if (inTransition || !CoversTheFrame(current, shown, g_para.m_Target, g_para.m_SourceA)) {
        if (const HRESULT stopped = DrawGround())
            return stopped;
    }
    CBitMapEx& first = inTransition ? g_para.m_MotionA : g_para.m_Target;
    if (inTransition && !CoversTheFrame(current, shown, g_para.m_MotionA, g_para.m_SourceA))
        g_para.m_MotionA.ClearImage(0);
    if (const HRESULT hr = DrawItem(current, shown, first, g_para.m_SourceA); hr < 0)
        return Failed(hr, "MediaText(pBitmapDest, maker.m_CurrentMedia, dwDeltaFrameA)", __LINE__);
    if (!inTransition)
        return 0;

    const UINT k = n - transit->m_StartFrame;
    if (!CoversTheFrame(*transit, k, g_para.m_MotionB, g_para.m_SourceB))
        g_para.m_MotionB.ClearImage(0);
    if (const HRESULT hr = DrawItem(*transit, k, g_para.m_MotionB, g_para.m_SourceB); hr < 0)
        return Failed(hr, "MediaText(&g_para.m_MotionB, maker.m_TransitMedia, dwDeltaFrameB)", __LINE__);
    // The hand-over is the outgoing item's transition, over the overlap the time line gave the two items.
    return DrawTransitionFrame(static_cast<UINT>(current.m_Transition.m_Frames), &current.m_Transition, k);
}

HRESULT StreamFrame(UINT n)
{
    if (!maker.m_CurrentFrame)
        return 0;
    // Each frame picture shows over its own span, inclusive; the next one takes over once the span is past.
    while (maker.m_NextFrame && INT64(n) > maker.m_CurrentFrame->m_StopFrame) {
        WaitReady(maker.m_hReadyFrame);
        if (const HRESULT stopped = StopResult())
            return stopped;
        g_para.m_Frame.Swap(g_para.m_ReadyFrame);
        ++maker.m_FrameIndex;
        maker.m_CurrentFrame = maker.m_NextFrame;
        const UINT following = static_cast<UINT>(maker.m_FrameIndex) + 1;
        maker.m_NextFrame = following < CountOf(maker.m_pFrameList) ? maker.m_pFrameList->m_Items[following] : nullptr;
        if (maker.m_NextFrame) {
            if (const HRESULT hr = PostToLoader(CM_READY_FRAME, __LINE__); hr < 0)
                return hr;
        }
    }
    const FrameRec& frame = *maker.m_CurrentFrame;
    if (frame.m_StartFrame <= INT64(n) && INT64(n) <= frame.m_StopFrame)
        g_para.m_Target.Blt(g_para.m_Frame);
    return 0;
}

int StreamCallback(DWORD n, int* drawn)
{
    // A loader failure outranks the stop it also set, so the stream ends as a failure.
    if (const HRESULT stopped = StopResult())
        return stopped;
    if (!maker.m_Video || INT64(n) > maker.m_Video->m_TotalFrame)
        return 0;
    PrepareNextTransition(n);
    if (FrameUnchanged(n))
        return 0;
    *drawn = 1;

    if (INT64(n) == maker.m_NextGroundFrame) {
        if (const HRESULT hr = StreamGround(); hr < 0)
            return Failed(hr, "StreamGround(dwFrameCount)", __LINE__);
    }
    if (const HRESULT stopped = StopResult())
        return stopped;
    if (const HRESULT hr = StreamMedia(n); hr < 0)
        return Failed(hr, "StreamMedia(dwFrameCount)", __LINE__);
    if (const HRESULT stopped = StopResult())
        return stopped;
    if (const HRESULT hr = StreamFrame(n); hr < 0)
        return Failed(hr, "StreamFrame(dwFrameCount)", __LINE__);
    if (const HRESULT stopped = StopResult())
        return stopped;
    if (const HRESULT hr = StreamText(maker.m_pTextList, &maker.m_TextIndex, n); hr < 0)
        return Failed(hr, "StreamText(dwFrameCount)", __LINE__);
    return StopResult();
}

int SaveCurrentFrame(const WCHAR* path)
{
    if (const Status status = g_para.m_Target.SaveToJpegFile(path); status != Ok) {
        PRINTF("FAILED on g_para.m_Target.SaveToJpegFile(lpFileName) (Status=%d) FILE:%s, LINE:%d",
               static_cast<int>(status), __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

int DrawCurrentFrame(HDC hdc, int x, int y, int width, int height)
{
    if (!g_para.m_Target.Bits())
        return 0;
    Graphics graphics(hdc);
    return graphics.DrawImage(g_para.m_Target.GetBitmap(), x, y, width, height) == Ok;
}
