// The skin check every window's tests make once the window is built (and so skinned): the skin covers the
// window, and the window holds no control that ends up without its pictures.
#pragma once

#include <string>

class TComponent;

// What is wrong, one line per fault ("frmMain.btnPlay: ..."), or empty text when nothing is:
// - the loaded skin has no module of the window's name;
// - an entry of that module names a style the skin does not know, a component the window does not own, or one
//   of another class than its style names;
// - a bitmap button without its up picture, an image without a picture, a trim bar without the pictures it
//   draws (tick and track; the segment markers and cuts when it shows them) or an empty image list among the
//   window's components.
std::string SkinCoverage(TComponent* window);
