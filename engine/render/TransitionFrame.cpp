// Dispatching a transition frame by identifier.
#include <engine/render/TransitionFrame.h>

#include <engine/base/LogOnce.h>
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/render/CustomFadeTransition.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/MaskTransition.h>
#include <engine/render/PathTransition.h>
#include <engine/render/SlideTransition.h>
#include <outside/kxlog/KxLog.h>

#include <cstddef>
#include <mutex>
#include <set>

using namespace Gdiplus;

// Picks the drawing for one transition frame by the range its identifier falls in and runs it on
// the shared bitmaps in g_para. DrawTransitionFrame checks the frame number, the record and the
// bitmap sizes, then goes on to the catalogue, path, combine or custom fade drawing. The combine
// preview takes its transition from g_CombinePreview and enters at DrawCombineSlide, which
// designed combines use too. Custom fades need frame 0 drawn before the others, because that frame
// makes their mask.
CombinePreviewState g_CombinePreview{};

namespace {

// Whole-frame effects get the output frame and the two pictures as one array of three bitmaps.
static_assert(offsetof(GlobalParam, m_MotionA) == offsetof(GlobalParam, m_Target) + sizeof(CBitMapEx));
static_assert(offsetof(GlobalParam, m_MotionB) == offsetof(GlobalParam, m_Target) + 2 * sizeof(CBitMapEx));

LogOnce s_wrongBitmaps;

// The incoming picture over the background.
HRESULT DrawCut()
{
    // Ok is 0 in GDI+, so the result is turned round: 1 means the picture was drawn, while drawn
    // frames elsewhere here return 0.
    return g_para.m_Target.Blt(g_para.m_MotionB) == Ok ? 1 : 0;
}

// The insert succeeds only for an identifier not seen before in this process, so a transition of
// many frames logs one line and a second transition logs its own.
void LogCutOnce(UINT id, const TransitionEntry& entry)
{
    static std::mutex s_lock;
    static std::set<UINT> s_logged;
    const std::lock_guard<std::mutex> lock(s_lock);
    if (s_logged.insert(id).second)
        PRINTF("WARNING: transition \"%ls\" (ID=%u) has no drawing yet, drawn as a cut", entry.Name, id);
}

template<typename Rec, UINT Slots>
const Rec* DesignedSlot(const CustomTable<Rec, Slots>& table, UINT slot)
{
    // The slot comes from an identifier in the project, so it can be any number. m_Count bounds
    // the designed entries and Slots the array itself: with two combines, identifier 3002 gives
    // slot 2 and null.
    return slot < table.m_Count && slot < Slots ? &table.m_Slots[slot] : nullptr;
}

HRESULT DrawCombineSlide(UINT total, const TransitionRec& rec, UINT slide_id, UINT fade_id, UINT n)
{
    const TransitionEntry* slide = GetTransitionName(slide_id);
    if (!slide || (slide->Kind != EffectKind::SlideIn && slide->Kind != EffectKind::SlideOut))
        return E_FAIL;
    if (!slide->Callback.slide) {
        LogCutOnce(slide_id, *slide);
        DrawCut();
        // The result of DrawCut is dropped, so that 1 stays reserved for the early return in
        // DrawTransitionFrame.
        return 0;
    }
    const MaskEffectFn fade = CatalogueMask(fade_id);
    if (slide->Kind == EffectKind::SlideIn)
        DrawSlideInTransition(total, rec, slide->Callback.slide, fade, n);
    else
        DrawSlideOutTransition(total, rec, slide->Callback.slide, fade, n);
    return 0;
}

HRESULT DrawCatalogueTransition(UINT total, const TransitionRec& rec, UINT n)
{
    const UINT id = UINT(rec.m_ID);
    const TransitionEntry* entry = GetTransitionName(id);
    if (!entry || entry->Kind == EffectKind::None)
        return 0;
    const EffectCallback callback = entry->Callback;
    // This one test stands for slide and frame rows as well, so it relies on the callback members
    // sharing one value.
    if (!callback.mask) {
        LogCutOnce(id, *entry);
        DrawCut();
        return 0;
    }
    switch (entry->Kind) {
    case EffectKind::Mask:
        DrawMaskTransition(callback.mask, rec, n, total);
        break;
    case EffectKind::SlideIn:
        DrawSlideInTransition(total, rec, callback.slide, CatalogueMask(UINT(rec.m_SubID)), n);
        break;
    case EffectKind::SlideOut:
        DrawSlideOutTransition(total, rec, callback.slide, CatalogueMask(UINT(rec.m_SubID)), n);
        break;
    case EffectKind::FrameEffect: {
        const EffectParams params{rec.m_Tile, ClampRotation(rec.m_Rotation), 0};
        callback.frame(&params, &g_para.m_Target, n, total);
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace

HRESULT DrawTransitionFrame(UINT total, const TransitionRec* rec, UINT n)
{
    // Comes before the test for a null record, so a frame past the end is a cut even without one.
    // It also keeps total - n below from wrapping round.
    if (n > total || total == 0)
        return DrawCut();
    if (!rec)
        return 0;
    if (!HasFrameSize(g_para.m_Target) || !HasFrameSize(g_para.m_MotionA) || !HasFrameSize(g_para.m_MotionB)) {
        s_wrongBitmaps("FAILED on DrawTransitionFrame: the work bitmaps are not %dx%d, FILE:%s, LINE:%d", g_image_width,
                       g_image_height, __FILE__, __LINE__);
        return 0;
    }
    const UINT id = UINT(rec->m_ID);
    const CustomEffectTables& designed = CustomEffects();
    // The ranges are tested upwards, so each test needs only its upper bound and no subtraction
    // goes below zero. A negative m_ID becomes a huge UINT and falls through to the last return.
    if (id < kPathTransitionBase)
        return DrawCatalogueTransition(total, *rec, n);
    if (id < kPathTransitionReversedBase) {
        if (const PathTransitionRec* path = DesignedSlot(designed.m_Path, id - kPathTransitionBase))
            return DrawPathTransition(g_para.m_MotionA, g_para.m_MotionB, *rec, *path, false, n, total);
        return 0;
    }
    if (id < kCombineTransitionBase) {
        // Reversed means the pictures are swapped and time runs back: frame 3 of 10 is drawn as
        // frame 7 of the path from m_MotionB to m_MotionA.
        if (const PathTransitionRec* path = DesignedSlot(designed.m_Path, id - kPathTransitionReversedBase))
            return DrawPathTransition(g_para.m_MotionB, g_para.m_MotionA, *rec, *path, true, total - n, total);
        return 0;
    }
    if (id < kCustomFadeBase) {
        if (const CombineTransitionRec* combine = DesignedSlot(designed.m_Combine, id - kCombineTransitionBase))
            return DrawCombineSlide(total, *rec, combine->m_SlideID, combine->m_FadeID, n);
        return 0;
    }
    if (id < kCustomFadeReversedBase + 1000) {
        const bool reversed = id >= kCustomFadeReversedBase;
        const UINT slot = id - (reversed ? kCustomFadeReversedBase : kCustomFadeBase);
        const CustomFadeRec* fade = DesignedSlot(designed.m_Fade, slot);
        if (!fade)
            return 0;
        // Tests n and not the reversed count, since the mask must exist before later frames in
        // either direction. A reversed fade reaches count 0 only at its last frame.
        if (n == 0) {
            // Frame 0 makes the mask for the frames after it, and still shows a picture: left as it was, the
            // output would flash the bare background between the two pictures.
            const HRESULT hr = InitPngFrameFade(*rec, *fade);
            g_para.m_Target.Blt(g_para.m_MotionA);
            return hr;
        }
        if (reversed)
            DrawCustomFadeFrame(*rec, g_para.m_MotionB, g_para.m_MotionA, *fade, total - n, total);
        else
            DrawCustomFadeFrame(*rec, g_para.m_MotionA, g_para.m_MotionB, *fade, n, total);
        return 0;
    }
    return 0;
}

HRESULT DrawCombineTransition(UINT n)
{
    const CombinePreviewState& preview = g_CombinePreview;
    if (n > preview.m_Frames || preview.m_Frames == 0)
        return 0;
    return DrawCombineSlide(preview.m_Frames, preview.m_Transition, preview.m_SlideID, preview.m_FadeID, n);
}
