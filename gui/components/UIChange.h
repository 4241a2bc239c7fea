// The skin: the description loaded once at start-up, and its application to each window as the window is made.
//
// A window's "module" (found by the window's name) gives the window's colour and, component by component, the
// colours, fonts and pictures of its controls, picked by the component's style (a class name). Picture files are
// named relative to SkinPath.
//
// GUI thread only: the start-up code loads the skin before the first window is made, and windows apply it
// while they are made.
#pragma once

#include <gui/components/SkinReader.h>

#include <platform/vcl/Colors.h>
#include <platform/vcl/VclTypes.h>

class TComponent;

// Parses the skin description (see LoadProductionDocument, whose errors pass through) and makes it the
// process-wide skin, replacing any earlier one. On failure the earlier skin stays.
void LoadSkin(const String& file_name);

// The loaded skin; null until LoadSkin has succeeded.
const TXMLProductionType* SkinDocument();

// The skin folder with its trailing separator: the program folder's skin folder, set when the program starts.
extern String SkinPath;

// SkinPath followed by `file_name`, nothing put between.
String JoinSkinPath(const String& file_name);

// "b,g,r" as a colour: blanks around the text and around each part are ignored, each part keeps its low 8 bits,
// and the first part lands in the colour's high byte (blue), the last in its low byte (red): "0,0,255" is red.
// Text after a third comma is not read. EConvertError when a part is empty or no decimal number.
TColor ParseSkinColor(const String& text);

// Applies the window's module of SkinDocument, the first one whose Name equals the window's name exactly: the
// window's colour (when it is a control), then each component in document order by its style. A style the
// skin does not know, a control the window does not own (names compared without case) or one of another class
// than its style names, and a picture file that does not exist are skipped. Errors of an image's picture and of
// adding to an image list are ignored; every other error (a malformed colour, an absent font size, a picture
// that cannot be read) passes out, its message led by the window and component ("Skin of frmMain.btnPlay: "),
// and the components after it stay as they were. Nothing happens without a
// loaded skin or without a module for the window.
void ApplySkin(TComponent* window);

// Whether `style` is a style of the skin and `component` is of the class it names (or of a class derived from
// it), so that ApplySkin would apply an entry of that style to it.
bool SkinStyleFits(const String& style, TComponent* component);
