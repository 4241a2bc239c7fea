// The font families the editor offers: the screen's families that GDI+ can make, each once (compared without
// case), in the order they are reported. Built on first use; read-only afterwards.
#pragma once

#include <string>
#include <vector>

const std::vector<std::u16string>& EditorFontList();
