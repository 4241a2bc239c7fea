// The 60 mask callbacks (catalogue rows 0 to 59), grouped by the file that draws each shape.
//
// All are MaskEffectFn: they fill a zeroed mask of one tile's size for one frame. Plain variants draw with
// 255, "Fade" variants the same pixels at MD(255), "Smooth" variants a soft band. The "In" rows of Rect,
// Diamond and Cross and "Smooth Circle In" draw the matching "Out" shape at total - frame and invert it.
#pragma once

#include <transitions/Wipewerk.h>

#include <cstdint>

// FadeMask.cpp
void TransitionFade(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// DownMasks.cpp
void TransitionDown(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeDown(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothDown(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// InMasks.cpp
void TransitionIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// Level and band grow together: at frame 5 of 10 the rows reached so far hold 128, and the rest
// keep the zero the caller put there.
void TransitionFadeIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// The band is timed over 0.8 of the height although each half needs only 0.5, so the dim inner end
// reaches the middle well before the last frame. Frame 0 writes nothing, whereas the plain and
// fading forms already set the two edge rows.
void TransitionSmoothIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// OutMasks.cpp
void TransitionOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// RectMasks.cpp
void TransitionRectIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// Mirroring as DrawMirrored does it also mirrors the level: at frame 3 of 10 the core is drawn
// with MD(255) for frame 7, which is 179. After the inversion the core's pixels hold 76 and the
// untouched ones 255.
void TransitionFadeRectIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// Inversion covers the whole buffer, not just the pixels the core set. A mirrored shape therefore
// depends on the mask arriving zeroed: a leftover byte v outside the core would end as 255 - v
// instead of 255.
void TransitionSmoothRectIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionRectOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeRectOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothRectOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// DiagonalMasks.cpp
void TransitionDiagonal(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeDiagonal(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothDiagonal(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionDiagonalIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeDiagonalIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothDiagonalIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionDiagonalOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeDiagonalOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothDiagonalOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// DiamondMasks.cpp
void TransitionDiamondIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeDiamondIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothDiamondIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionDiamondOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// The word order differs from TransitionFadeDiamondIn. A definition spelled the other way round
// would still compile as a separate function and leave this one unresolved at link time.
void TransitionDiamondFadeOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothDiamondOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// CircleMasks.cpp
void TransitionCircle(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeCircle(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothCircle(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionCircleIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeCircleIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothCircleIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionCircleOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeCircleOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothCircleOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// CrossMasks.cpp
void TransitionCrossIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeCrossIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothCrossIn(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionCrossOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeCrossOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothCrossOut(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// RotateMasks.cpp
void TransitionRotate(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionFadeRotate(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothRotate(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// StreamMasks.cpp
void TransitionStream(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// A mask drawn through DrawRandomMask needs frame 0 to be requested first, as that is where a new
// seed is taken. MaskSeed is one global, so a second random transition starting in between changes
// the pattern of the first.
void TransitionFadeStream(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothStream(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// PixelMasks.cpp
void TransitionPixel(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// DrawRandomMask draws nothing at frame 0. Later frames must draw from a copy of MaskSeed, since
// NextMaskRandom advances the seed it is given and the next frame could not replay the same
// sequence.
void TransitionFadePixel(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionSmoothPixel(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
void TransitionPixelLine(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// InterlaceMasks.cpp
void TransitionInterlace(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// The moving edge stays hard and only the fill byte changes: with width 100 at frame 3 of 10, 30
// columns of each row hold 77.
void TransitionFadeInterlace(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
// The ramp spans about 128 columns, so on a mask narrower than that no single frame shows it
// whole. Even and odd bands are not exact mirror images: the outermost pixel of an odd band is 2
// levels lower until both reach 255.
void TransitionSmoothInterlace(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);

// PlasmaMask.cpp
void TransitionPlasma(uint8_t* mask, int32_t width, int32_t height, int32_t frame, int32_t total);
