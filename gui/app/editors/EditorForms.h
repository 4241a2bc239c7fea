// What the editors' forms share: the properties of their own rows and of their picture buttons, labels and
// panels, and the buttons of their players.
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/FormBuilder.h>
#include <platform/vcl/TControl.h>
#include <platform/vcl/TCustomForm.h>

#include <vector>

// An editor window's own row: the skin draws its frame and backdrop, so the window manager adds none; `position`
// places it over its owner, or on the screen for an editor that may have none.
inline std::vector<TFormProperty> EditorWindowProperties(int client_width, int client_height,
                                                         TPosition position = poOwnerFormCenter)
{
    return {{u"BorderStyle", bsNone},
            {u"ClientWidth", client_width},
            {u"ClientHeight", client_height},
            {u"Color", TColor(8287851)},
            {u"Position", position}};
}

// A player's play, pause and stop buttons: each can be pressed only where it changes what plays.
inline void EnablePlayerButtons(TControl& play, TControl& pause, TControl& stop, bool playing, bool stopped)
{
    play.SetEnabled(!playing);
    pause.SetEnabled(playing);
    stop.SetEnabled(!stopped);
}

// The skin's button faces are keyed on olive; a focus frame would cut across them.
inline const TFormProperty kButtonFaceKey{u"Bitmaps.TransparentColor", clOlive};
inline const TFormProperty kNoFocusFrame{u"ShowFocus", false};
// Labels lie on the skin's panels, which show through.
inline const TFormProperty kSeeThrough{u"Transparent", true};
// The skin draws the inner panels; only the outer one keeps its rounded border.
inline const TFormProperty kNoBorder{u"BorderOuter", fsNone};
inline const TFormProperty kRoundedBorder{u"BorderOuter", fsFlatRounded};
