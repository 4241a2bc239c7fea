// What the tab control's source files share: the hot-tracking timer, and the caption and rectangle steps that
// both the layout and the painting take.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <vector>

namespace tabcontrol {

// The timer that checks whether the cursor still lies over a tab, ending hot tracking when it does not.
constexpr UINT_PTR kHotTimer = 1;

// The caption's lines, split at CR/LF (and a lone CR or LF).
std::vector<String> captionLines(const String& caption);

void offset(TRect& rect, int dx, int dy);

} // namespace tabcontrol
