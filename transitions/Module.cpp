// The library's entry points and its one registration table: the catalogue of 129 transitions.
//
// The order is the catalogue's identity: the engine numbers the rows from 1 and projects store those numbers,
// so rows are never reordered, and new ones would only be appended.
#include <transitions/BoxTransitions.h>
#include <transitions/EffectDevice.h>
#include <transitions/MaskTransitions.h>
#include <transitions/MeshTransitions.h>
#include <transitions/PlaneTransitions.h>
#include <transitions/SlideTransitions.h>
#include <transitions/StripTransitions.h>
#include <transitions/TiledTransitions.h>
#include <transitions/Wipewerk.h>

#include <array>

namespace {

// Rows 0-59 masks, 60-65 slides in, 66-71 the same six geometries played backwards on the outgoing picture,
// 72-128 frame effects: 72-97 two-dimensional, 98-128 drawn through Direct3D.
constexpr uint32_t kFirstDirect3DRow = 98;
// Each row pairs a display name with a kind and one function, set through the member that fits the
// kind: mask for Mask, slide for SlideIn and SlideOut, frame for FrameEffect. Kind and member must
// change together, since the compiler accepts a mismatch. Rows 66-71 reuse the functions of rows
// 60-65 in the same order, so a change to one slide function alters two rows. Played backwards a
// zoom reverses, which is why "Slide Zoom Out 1" names TransitionSlideZoomIn. The fourth value is
// 1 just for the two rows built on TransitionSlideZoomOutFade. Positions count from 0: "3D Rotate"
// at 98 is stored in projects as 99.
constexpr std::array<EffectInfo, 129> kEffects = {{
    {u"Fade", EffectKind::Mask, {.mask = TransitionFade}, 0, {0, 0}},
    {u"Down", EffectKind::Mask, {.mask = TransitionDown}, 0, {0, 0}},
    {u"Fade Down", EffectKind::Mask, {.mask = TransitionFadeDown}, 0, {0, 0}},
    {u"Smooth Down", EffectKind::Mask, {.mask = TransitionSmoothDown}, 0, {0, 0}},
    {u"In", EffectKind::Mask, {.mask = TransitionIn}, 0, {0, 0}},
    {u"Fade In", EffectKind::Mask, {.mask = TransitionFadeIn}, 0, {0, 0}},
    {u"Smooth In", EffectKind::Mask, {.mask = TransitionSmoothIn}, 0, {0, 0}},
    {u"Out", EffectKind::Mask, {.mask = TransitionOut}, 0, {0, 0}},
    {u"Fade Out", EffectKind::Mask, {.mask = TransitionFadeOut}, 0, {0, 0}},
    {u"Smooth Out", EffectKind::Mask, {.mask = TransitionSmoothOut}, 0, {0, 0}},
    {u"Rect In", EffectKind::Mask, {.mask = TransitionRectIn}, 0, {0, 0}},
    {u"Fade Rect In", EffectKind::Mask, {.mask = TransitionFadeRectIn}, 0, {0, 0}},
    {u"Smooth Rect In", EffectKind::Mask, {.mask = TransitionSmoothRectIn}, 0, {0, 0}},
    {u"Rect Out", EffectKind::Mask, {.mask = TransitionRectOut}, 0, {0, 0}},
    {u"Fade Rect Out", EffectKind::Mask, {.mask = TransitionFadeRectOut}, 0, {0, 0}},
    {u"Smooth Rect Out", EffectKind::Mask, {.mask = TransitionSmoothRectOut}, 0, {0, 0}},
    {u"Diagonal", EffectKind::Mask, {.mask = TransitionDiagonal}, 0, {0, 0}},
    {u"Fade Diagonal", EffectKind::Mask, {.mask = TransitionFadeDiagonal}, 0, {0, 0}},
    {u"Smooth Diagonal", EffectKind::Mask, {.mask = TransitionSmoothDiagonal}, 0, {0, 0}},
    {u"Diagonal In", EffectKind::Mask, {.mask = TransitionDiagonalIn}, 0, {0, 0}},
    {u"Fade Diagonal In", EffectKind::Mask, {.mask = TransitionFadeDiagonalIn}, 0, {0, 0}},
    {u"Smooth Diagonal In", EffectKind::Mask, {.mask = TransitionSmoothDiagonalIn}, 0, {0, 0}},
    {u"Diagonal Out", EffectKind::Mask, {.mask = TransitionDiagonalOut}, 0, {0, 0}},
    {u"Fade Diagonal Out", EffectKind::Mask, {.mask = TransitionFadeDiagonalOut}, 0, {0, 0}},
    {u"Smooth Diagonal Out", EffectKind::Mask, {.mask = TransitionSmoothDiagonalOut}, 0, {0, 0}},
    {u"Diamond In", EffectKind::Mask, {.mask = TransitionDiamondIn}, 0, {0, 0}},
    {u"Fade Diamond In", EffectKind::Mask, {.mask = TransitionFadeDiamondIn}, 0, {0, 0}},
    {u"Smooth Diamond In", EffectKind::Mask, {.mask = TransitionSmoothDiamondIn}, 0, {0, 0}},
    {u"Diamond Out", EffectKind::Mask, {.mask = TransitionDiamondOut}, 0, {0, 0}},
    {u"Diamond Fade Out", EffectKind::Mask, {.mask = TransitionDiamondFadeOut}, 0, {0, 0}},
    {u"Smooth Diamond Out", EffectKind::Mask, {.mask = TransitionSmoothDiamondOut}, 0, {0, 0}},
    {u"Circle", EffectKind::Mask, {.mask = TransitionCircle}, 0, {0, 0}},
    {u"Fade Circle", EffectKind::Mask, {.mask = TransitionFadeCircle}, 0, {0, 0}},
    {u"Smooth Circle", EffectKind::Mask, {.mask = TransitionSmoothCircle}, 0, {0, 0}},
    {u"Circle In", EffectKind::Mask, {.mask = TransitionCircleIn}, 0, {0, 0}},
    {u"Fade Circle In", EffectKind::Mask, {.mask = TransitionFadeCircleIn}, 0, {0, 0}},
    {u"Smooth Circle In", EffectKind::Mask, {.mask = TransitionSmoothCircleIn}, 0, {0, 0}},
    {u"Circle Out", EffectKind::Mask, {.mask = TransitionCircleOut}, 0, {0, 0}},
    {u"Fade Circle Out", EffectKind::Mask, {.mask = TransitionFadeCircleOut}, 0, {0, 0}},
    {u"Smooth Circle Out", EffectKind::Mask, {.mask = TransitionSmoothCircleOut}, 0, {0, 0}},
    {u"Cross In", EffectKind::Mask, {.mask = TransitionCrossIn}, 0, {0, 0}},
    {u"Fade Cross In", EffectKind::Mask, {.mask = TransitionFadeCrossIn}, 0, {0, 0}},
    {u"Smooth Cross In", EffectKind::Mask, {.mask = TransitionSmoothCrossIn}, 0, {0, 0}},
    {u"Cross Out", EffectKind::Mask, {.mask = TransitionCrossOut}, 0, {0, 0}},
    {u"Fade Cross Out", EffectKind::Mask, {.mask = TransitionFadeCrossOut}, 0, {0, 0}},
    {u"Smooth Cross Out", EffectKind::Mask, {.mask = TransitionSmoothCrossOut}, 0, {0, 0}},
    {u"Rotate", EffectKind::Mask, {.mask = TransitionRotate}, 0, {0, 0}},
    {u"Fade Rotate", EffectKind::Mask, {.mask = TransitionFadeRotate}, 0, {0, 0}},
    {u"Smooth Rotate", EffectKind::Mask, {.mask = TransitionSmoothRotate}, 0, {0, 0}},
    {u"Stream", EffectKind::Mask, {.mask = TransitionStream}, 0, {0, 0}},
    {u"Fade Stream", EffectKind::Mask, {.mask = TransitionFadeStream}, 0, {0, 0}},
    {u"Smooth Stream", EffectKind::Mask, {.mask = TransitionSmoothStream}, 0, {0, 0}},
    {u"Pixel", EffectKind::Mask, {.mask = TransitionPixel}, 0, {0, 0}},
    {u"Fade Pixel", EffectKind::Mask, {.mask = TransitionFadePixel}, 0, {0, 0}},
    {u"Smooth Pixel", EffectKind::Mask, {.mask = TransitionSmoothPixel}, 0, {0, 0}},
    {u"Interlace", EffectKind::Mask, {.mask = TransitionInterlace}, 0, {0, 0}},
    {u"Fade Interlace", EffectKind::Mask, {.mask = TransitionFadeInterlace}, 0, {0, 0}},
    {u"Smooth Interlace", EffectKind::Mask, {.mask = TransitionSmoothInterlace}, 0, {0, 0}},
    {u"Pixel Line", EffectKind::Mask, {.mask = TransitionPixelLine}, 0, {0, 0}},
    {u"Plasma", EffectKind::Mask, {.mask = TransitionPlasma}, 0, {0, 0}},
    {u"Slide", EffectKind::SlideIn, {.slide = TransitionSlide}, 0, {0, 0}},
    {u"Slide Zoom Out & Fade", EffectKind::SlideIn, {.slide = TransitionSlideZoomOutFade}, 1, {0, 0}},
    {u"Slide Zoom In", EffectKind::SlideIn, {.slide = TransitionSlideZoomIn}, 0, {0, 0}},
    {u"Slide Crush In", EffectKind::SlideIn, {.slide = TransitionSlideCrushIn}, 0, {0, 0}},
    {u"Slide Corner Crush In", EffectKind::SlideIn, {.slide = TransitionSlideCornerCrushIn}, 0, {0, 0}},
    {u"Slide Corner", EffectKind::SlideIn, {.slide = TransitionSlideCorner}, 0, {0, 0}},
    {u"Slide 1", EffectKind::SlideOut, {.slide = TransitionSlide}, 0, {0, 0}},
    {u"Slide Zoom In & Fade 1", EffectKind::SlideOut, {.slide = TransitionSlideZoomOutFade}, 1, {0, 0}},
    {u"Slide Zoom Out 1", EffectKind::SlideOut, {.slide = TransitionSlideZoomIn}, 0, {0, 0}},
    {u"Slide Crush In 1", EffectKind::SlideOut, {.slide = TransitionSlideCrushIn}, 0, {0, 0}},
    {u"Slide Corner Crush In 1", EffectKind::SlideOut, {.slide = TransitionSlideCornerCrushIn}, 0, {0, 0}},
    {u"Slide Corner 1", EffectKind::SlideOut, {.slide = TransitionSlideCorner}, 0, {0, 0}},
    {u"Push", EffectKind::FrameEffect, {.frame = TransitionPush}, 0, {0, 0}},
    {u"Slide Interlace", EffectKind::FrameEffect, {.frame = TransitionSlideInterlace}, 0, {0, 0}},
    {u"Page", EffectKind::FrameEffect, {.frame = TransitionPage}, 0, {0, 0}},
    {u"Rotate In", EffectKind::FrameEffect, {.frame = TransitionRotateIn}, 0, {0, 0}},
    {u"Rotate Out", EffectKind::FrameEffect, {.frame = TransitionRotateOut}, 0, {0, 0}},
    {u"Rotate In 2", EffectKind::FrameEffect, {.frame = TransitionRotateIn2}, 0, {0, 0}},
    {u"Rotate Out 2", EffectKind::FrameEffect, {.frame = TransitionRotateOut2}, 0, {0, 0}},
    {u"Roll Rect Out", EffectKind::FrameEffect, {.frame = TransitionRollRectOut}, 0, {0, 0}},
    {u"Roll Rect In", EffectKind::FrameEffect, {.frame = TransitionRollRectIn}, 0, {0, 0}},
    {u"Roll Star In", EffectKind::FrameEffect, {.frame = TransitionRollStarIn}, 0, {0, 0}},
    {u"Roll Star Out", EffectKind::FrameEffect, {.frame = TransitionRollStarOut}, 0, {0, 0}},
    {u"Rotate Zoom In", EffectKind::FrameEffect, {.frame = TransitionRotateZoomIn}, 0, {0, 0}},
    {u"Rotate Zoom Out", EffectKind::FrameEffect, {.frame = TransitionRotateZoomOut}, 0, {0, 0}},
    {u"Open Door", EffectKind::FrameEffect, {.frame = TransitionOpenDoor}, 0, {0, 0}},
    {u"Close Door", EffectKind::FrameEffect, {.frame = TransitionCloseDoor}, 0, {0, 0}},
    {u"Open Two Door", EffectKind::FrameEffect, {.frame = TransitionOpenTwoDoor}, 0, {0, 0}},
    {u"Close Two Door", EffectKind::FrameEffect, {.frame = TransitionCloseTwoDoor}, 0, {0, 0}},
    {u"Rotate Door", EffectKind::FrameEffect, {.frame = TransitionRotateDoor}, 0, {0, 0}},
    {u"Overturn", EffectKind::FrameEffect, {.frame = TransitionOverturn}, 0, {0, 0}},
    {u"Bar2", EffectKind::FrameEffect, {.frame = TransitionBar2}, 0, {0, 0}},
    {u"Fly In", EffectKind::FrameEffect, {.frame = TransitionFlyIn}, 0, {0, 0}},
    {u"Canvas", EffectKind::FrameEffect, {.frame = TransitionCanvas}, 0, {0, 0}},
    {u"Four Cross", EffectKind::FrameEffect, {.frame = TransitionFourCross}, 0, {0, 0}},
    {u"Blur", EffectKind::FrameEffect, {.frame = TransitionBlur}, 0, {0, 0}},
    {u"Bar", EffectKind::FrameEffect, {.frame = TransitionBar}, 0, {0, 0}},
    {u"BarnDoor", EffectKind::FrameEffect, {.frame = TransitionBarnDoor}, 0, {0, 0}},
    {u"3D Rotate", EffectKind::FrameEffect, {.frame = Transition3DRotate}, 0, {0, 0}},
    {u"3D Rotate Horizontal", EffectKind::FrameEffect, {.frame = Transition3DRotateHorizontal}, 0, {0, 0}},
    {u"3D Rotate 3", EffectKind::FrameEffect, {.frame = Transition3DRotate3}, 0, {0, 0}},
    {u"3D Rotate 4", EffectKind::FrameEffect, {.frame = Transition3DRotate4}, 0, {0, 0}},
    {u"3D Rotate 5", EffectKind::FrameEffect, {.frame = Transition3DRotate5}, 0, {0, 0}},
    {u"3D Open Door", EffectKind::FrameEffect, {.frame = Transition3DOpenDoor}, 0, {0, 0}},
    {u"3D Open Two Door", EffectKind::FrameEffect, {.frame = Transition3DOpenTwoDoor}, 0, {0, 0}},
    {u"3D Cube", EffectKind::FrameEffect, {.frame = Transition3DCube}, 0, {0, 0}},
    {u"3D Cube2", EffectKind::FrameEffect, {.frame = Transition3DCube2}, 0, {0, 0}},
    {u"3D Cube Fly Out", EffectKind::FrameEffect, {.frame = Transition3DCubeFlyOut}, 0, {0, 0}},
    {u"3D Cube Fly In", EffectKind::FrameEffect, {.frame = Transition3DCubeFlyIn}, 0, {0, 0}},
    {u"3D Cube And Door", EffectKind::FrameEffect, {.frame = Transition3DCubeAndDoor}, 0, {0, 0}},
    {u"3D Cube Fly3", EffectKind::FrameEffect, {.frame = Transition3DCubeFly3}, 0, {0, 0}},
    {u"3D Plane Fly Out", EffectKind::FrameEffect, {.frame = Transition3DPlaneFlyOut}, 0, {0, 0}},
    {u"3D Plane Fly In", EffectKind::FrameEffect, {.frame = Transition3DPlaneFlyIn}, 0, {0, 0}},
    {u"3D Plane Fly3", EffectKind::FrameEffect, {.frame = Transition3DPlaneFly3}, 0, {0, 0}},
    {u"3D Fly", EffectKind::FrameEffect, {.frame = Transition3DFly}, 0, {0, 0}},
    {u"3D Static Disslove", EffectKind::FrameEffect, {.frame = Transition3DStaticDisslove}, 0, {0, 0}},
    {u"3D Crunch", EffectKind::FrameEffect, {.frame = Transition3DCrunch}, 0, {0, 0}},
    {u"3D Speed Crunch", EffectKind::FrameEffect, {.frame = Transition3DSpeedCrunch}, 0, {0, 0}},
    {u"3D Swirl", EffectKind::FrameEffect, {.frame = Transition3DSwirl}, 0, {0, 0}},
    {u"3D Warp", EffectKind::FrameEffect, {.frame = Transition3DWarp}, 0, {0, 0}},
    {u"3D Warp Disslove", EffectKind::FrameEffect, {.frame = Transition3DWarpDisslove}, 0, {0, 0}},
    {u"3D Melt", EffectKind::FrameEffect, {.frame = Transition3DMelt}, 0, {0, 0}},
    {u"3D Rotate In", EffectKind::FrameEffect, {.frame = Transition3DRotateIn}, 0, {0, 0}},
    {u"3D Fly In", EffectKind::FrameEffect, {.frame = Transition3DFlyIn}, 0, {0, 0}},
    {u"3D Water", EffectKind::FrameEffect, {.frame = Transition3DWater}, 0, {0, 0}},
    {u"3D Cell Fly Out", EffectKind::FrameEffect, {.frame = Transition3DCellFlyOut}, 0, {0, 0}},
    {u"3D Cell Rotate", EffectKind::FrameEffect, {.frame = Transition3DCellRotate}, 0, {0, 0}},
    {u"3D Cell Rotate2", EffectKind::FrameEffect, {.frame = Transition3DCellRotate2}, 0, {0, 0}},
    {u"3D Cell Fly In", EffectKind::FrameEffect, {.frame = Transition3DCellFlyIn}, 0, {0, 0}},
}};

} // namespace

extern "C" {

// Gives the bound for walking the catalogue: indices 0 to 128 are valid for GetWipewerkInfo, and
// 129, the count itself, is already outside. It reads a compile-time constant, so it needs no
// device and no earlier call, and the answer stays the same for the life of the process. The C
// linkage of this block keeps parameter types out of the exported names, so a changed signature
// would still link against callers built for the old one.
int32_t GetWipewerkCount()
{
    // The size comes from the array's declared bound, not from counting the filled rows. When rows
    // are appended the 129 in the declaration has to grow with them: a bound too small fails to
    // compile, but one too large compiles and leaves empty rows at the end, with no name and no
    // function, that this count would still report as usable. The cast from size_t loses nothing
    // at this size.
    return static_cast<int32_t>(kEffects.size());
}

// Looks a row up by its position from 0, not by the number from 1 that projects store, so stored
// number 1 ("Fade") is index 0 here. The result points into the constant table itself: nothing is
// allocated, the caller must not free or modify it, and it stays valid for as long as the library
// is loaded. Asking twice for the same index gives the same pointer. Outside the table the answer
// is null, which callers have to test before they read the kind or call the function.
const EffectInfo* GetWipewerkInfo(uint32_t index)
{
    // The bound is tested first because operator[] on the array does no checking of its own. One
    // comparison is enough, as the index is unsigned: a caller's -1 arrives as 4294967295 and
    // fails the test just as 129 does, while 128 still yields "3D Cell Fly In".
    return index < kEffects.size() ? &kEffects[index] : nullptr;
}

// Passes the frame size on to the effect device ahead of drawing, for the rows drawn through
// Direct3D; for the others it does nothing. The index serves only as a gate and is not handed on,
// so rows 98 and 128 at 1920 x 1080 lead to the same call. Nothing is returned: a caller can't
// tell from here whether the request was skipped or carried out.
void PrepareWipewerkFrames(uint32_t index, int32_t width, int32_t height)
{
    // Row 97 ("BarnDoor") stops at the first test, rows 98 to 128 pass, and 129 stops at the
    // second. There is no upper constant because the Direct3D rows run to the end of the table, so
    // a row appended later counts as one of them even if it is two-dimensional; such a row would
    // need a narrower test here. The sizes are signed, so zero and negative values are both turned
    // away before PrepareEffectDevice sees them.
    if (index >= kFirstDirect3DRow && index < kEffects.size() && width > 0 && height > 0)
        PrepareEffectDevice(width, height);
}

// The counterpart of PrepareWipewerkFrames. It takes no index because the grid effects reach their
// device state through EffectDevice(), which has no row argument either: the release concerns the
// state the effects share, not what one transition used. It therefore belongs after the last frame
// of whichever Direct3D transition is running, not between two of its frames.
void ReleaseWipewerkFrames()
{
    // The call is made without a condition. PrepareWipewerkFrames keeps no note of whether it
    // passed a size on, so there is nothing to test here, and a release after a mask or slide row,
    // where the preparation was skipped, reaches ReleaseEffectDevice all the same.
    ReleaseEffectDevice();
}
}
