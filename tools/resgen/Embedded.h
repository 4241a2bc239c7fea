// The pictures compiled into the binaries that read them, by binary: each goes into that binary's Qt resource
// file under its resource name, and its start-up registers them. Cursors carry their hot spot as the PNG text
// "HotSpot" ("x,y").
#pragma once

#include "Pictures.h"

// The program's five cursors (32 x 32) and its "PhotoError" picture: "Tovari/<name>.png".
Pictures programPictures();
// The picture editor library's cursors by number: "Layerwell/<number>.png", 101 to 104 resizing (north-south,
// west-east, north-west to south-east, north-east to south-west), 107 panning, 108 moving, 109 to 116 rotating
// (109 pointing right, then clockwise in steps of 45 degrees).
Pictures layerwellPictures();
// The menu designer library's resizing cursors: "Menuvane/<number>.png", 107 north-east to south-west, 108
// north-south, 109 north-west to south-east, 110 west-east.
Pictures menuvanePictures();

// A 32 x 32 double-arrow cursor turned `degrees` clockwise from west-east, hot spot in the middle.
QImage DoubleArrowCursor(double degrees);

// The widget library's track-bar thumbs and cursors: "widgets/<name>.png". The mapped thumb styles are
// 16-colour images whose palette is the widget's remapping table, so their colours map literally.
Pictures trackBarPictures();
// The same as the widget shows them, for a person to judge: the mapped styles in the colours the widget maps
// them to, each state through its mask on a piece of the bar's channel; the cursors as they are.
Pictures trackBarPicturesAsShown();

// The widget library's button glyphs ("RZCOMMON_*" 16 x 16, "RZBTNEDT_*" 12 x 12): "widgets/<name>.bmp", two
// cells side by side (normal, disabled), 24-bit, olive where the button shows through.
Pictures glyphPictures();

// The widget library's remapped palette, as RGB: the sixteen colours a mapped thumb may use.
QList<QRgb> TrackBarPalette();

// The hot spot text of a cursor.
inline constexpr char kHotSpotKey[] = "HotSpot";

// The pictures the forms store, compiled into the program as "Tovari/<form>_<component>[_<state>]": the dialog
// frame's icon "FrmCommParent_Image2007" (17 x 17 PNG), the four state faces (Up, Hot, Down, Disabled; 24-bit
// BMP, olive around the face, no words) of the message box's buttons (66 x 28) and of the output options
// dialog's "btnOk", "btnCancel" (66 x 28) and "btnTlClose" (20 x 20), and that dialog's separators "Image1" and
// "Image3".
Pictures formPictures();

// The program's window icon "Tovari/ProgramIcon_<side>.png" at each of these sides.
inline constexpr int kWindowIconSides[] = {16, 24, 32, 48, 64, 128, 256};
Pictures windowIconPictures();
