// What the editors' form tables share: the row properties of their picture buttons, labels and panels.
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/FormBuilder.h>

// The skin's button faces are keyed on olive; a focus frame would cut across them.
inline const TFormProperty kButtonFaceKey{u"Bitmaps.TransparentColor", clOlive};
inline const TFormProperty kNoFocusFrame{u"ShowFocus", false};
// Labels lie on the skin's panels, which show through.
inline const TFormProperty kSeeThrough{u"Transparent", true};
// The skin draws the inner panels; only the outer one keeps its rounded border.
inline const TFormProperty kNoBorder{u"BorderOuter", fsNone};
inline const TFormProperty kRoundedBorder{u"BorderOuter", fsFlatRounded};
