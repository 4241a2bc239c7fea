// The one XML escaper of the engine: project files and authoring documents.
//
// "&" "<" ">" become entities; the quote, the apostrophe, CR, LF and tab become character references
// ("&#34;", "&#39;", "&#13;", "&#10;", "&#9;"), so a text survives any attribute or element and any conforming
// reader's line-end and blank normalisation; characters XML 1.0 forbids (other control characters, U+FFFE,
// U+FFFF, unpaired surrogates) are dropped. No character grows to more than five units.
#pragma once

#include <engine/project/ProjectExports.h>
#include <platform/win32/Types.h>

#include <string>
#include <string_view>

std::u16string EscapeXmlText(std::u16string_view text);
