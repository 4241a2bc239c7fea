// The enumerations the drawing routines take and the widgets publish: their ordinals matter, since forms store
// them by name and the code compares ordinals.
#pragma once

#include <platform/vcl/Set.h>

enum TFrameStyleEx {
    fsNone,
    fsFlat,
    fsGroove,
    fsBump,
    fsLowered,
    fsButtonDown,
    fsRaised,
    fsButtonUp,
    fsStatus,
    fsPopup,
    fsFlatBold,
    fsFlatRounded
};
// The sub-range fsNone .. fsFlatBold: every frame style but the rounded one.
using TFrameStyle = TFrameStyleEx;

enum TSide { sdLeft, sdTop, sdRight, sdBottom };
using TSides = Set<TSide>;
inline const TSides sdAllSides{sdLeft, sdTop, sdRight, sdBottom};

enum TGradientDirection {
    gdDiagonalUp,
    gdDiagonalDown,
    gdHorizontalEnd,
    gdHorizontalCenter,
    gdHorizontalBox,
    gdVerticalEnd,
    gdVerticalCenter,
    gdVerticalBox,
    gdSquareBox,
    gdBigSquareBox
};
enum TOrientation { orHorizontal, orVertical };
enum TRzButtonHotTrackStyle { htsInterior, htsFrame };
