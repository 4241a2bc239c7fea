// The enumerations and small types the widgets share: published property types whose ordinals matter, since
// forms store them by name and the code compares ordinals. Those the drawing routines take as well are in
// drawing/DrawingTypes.h, which this header brings along.
#pragma once

#include <gui/widgets/drawing/DrawingTypes.h>

#include <platform/vcl/Set.h>
#include <platform/vcl/VclTypes.h>

#include <cstdint>
#include <functional>

enum TRzGradientColorStyle { gcsSystem, gcsMSOffice, gcsCustom };
enum TRzVisualStyle { vsClassic, vsWinXP, vsGradient };
enum TFramingPreference { fpCustomFraming, fpXPThemes };
enum TAlignmentVertical { avTop, avCenter, avBottom };
enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
enum TBarStyle { bsTraditional, bsLED, bsGradient };
enum TRzHotTrackColorType { htctComplement, htctActual };

enum TRzFrameControllerProperty {
    fcpColor,
    fcpFocusColor,
    fcpDisabledColor,
    fcpReadOnlyColor,
    fcpReadOnlyColorOnFocus,
    fcpParentColor,
    fcpFlatButtonColor,
    fcpFlatButtons,
    fcpFrameColor,
    fcpFrameHotColor,
    fcpFrameHotTrack,
    fcpFrameHotStyle,
    fcpFrameSides,
    fcpFrameStyle,
    fcpFrameVisible,
    fcpFramingPreference,
    fcpAll
};
// The sub-range fcpColor .. fcpFramingPreference.
using TRzFrameControllerPropertyConnection = TRzFrameControllerProperty;
using TRzFrameControllerNotifications = Set<TRzFrameControllerPropertyConnection>;
// Every one of the sixteen connections (stored as 65535).
inline TRzFrameControllerNotifications AllFrameControllerNotifications()
{
    TRzFrameControllerNotifications all;
    for (int property = fcpColor; property <= fcpFramingPreference; ++property)
        all.Include(static_cast<TRzFrameControllerProperty>(property));
    return all;
}

enum TRzPathType { ptIniFile, ptRegistry };
enum TRzRegKey {
    hkeyClassesRoot,
    hkeyCurrentUser,
    hkeyLocalMachine,
    hkeyUsers,
    hkeyPerformanceData,
    hkeyCurrentConfig,
    hkeyDynData
};
enum TRzRegAccessKey {
    keyQueryValue,
    keySetValue,
    keyCreateSubKey,
    keyEnumerateSubKeys,
    keyNotify,
    keyCreateLink,
    keyRead,
    keyWrite,
    keyExecute,
    keyAllAccess
};
using TRzRegAccess = Set<TRzRegAccessKey>;

using TPositionChangingEvent = std::function<void(TObject* Sender, int NewPos, bool& AllowChange)>;
using TPositiveInteger = int;
// Every component publishes it; it is never stored and does nothing.
enum TRzAboutInfo { abiAboutInfo };

// Private messages of the widget library.
constexpr UINT CM_BLINKQUERY = 0xB3E8;
constexpr UINT CM_BLINK = 0xB3E9;
constexpr UINT CM_BMPBUTTONPRESSED = 9248;
constexpr UINT CM_GROUPBUTTONPRESSED = 9249;
