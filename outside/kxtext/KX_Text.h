// KX_Text: draws texts, with shadow and glow or in a named art style, onto KX_ImageProc pictures, and lists
// the font families it can draw with. Both editor libraries draw every text through it.
//
// A drawing sizes the picture itself and draws on transparent pixels:
// - without a quad, to the text's box as the GDI+ layer's MeasureString measures it (the font at an em of
//   size x 96 / 72 pixels, an empty layout rectangle, no format), so a text layer's measured box and its
//   drawing agree;
// - with a quad (SetTextQuad / SetArtTextQuad just before), the text's box is mapped onto the quadrilateral and
//   the picture is the quad's box. A quad serves the next drawing on the same thread only.
// A picture that would be larger than 8192 x 8192 is drawn at the largest size that fits.
//
// Colours are window colours: red in the low byte, the top byte ignored (the callers keep an opacity there and
// apply it themselves). Texts are read up to their field's end even without a terminating zero.
//
// Threads: any thread may draw, each with its own pictures; text needs the process's Qt application object,
// which the first call makes (offscreen) when it runs on the main thread and none exists. Without one, nothing
// is drawn and the calls fail.
#pragma once

#include <outside/kximageproc/KX_ImageProc.h>

#include <cstddef>
#include <cstdint>

// The drawing's parameter block.
struct TextDrawRec {
    WCHAR Text[1024];
    WCHAR FontName[128];
    uint32_t Color;
    int32_t Size;  // points
    int32_t Style; // GDI+ font style bits: bold 1, italic 2, underline 4, strikeout 8
    int32_t ShadowOn;
    uint32_t ShadowColor;
    int32_t ShadowOffsetX;
    int32_t ShadowOffsetY;
    int32_t ShadowOpacity;  // percent
    int32_t ShadowSoftness; // blur radius in pixels
    int32_t GlowStrength;   // pixels; 0 is no glow
    uint32_t GlowColor;
    uint8_t Reserved[20];
};
static_assert(sizeof(TextDrawRec) == 2368);
static_assert(offsetof(TextDrawRec, FontName) == 2048 && offsetof(TextDrawRec, Color) == 2304);
static_assert(offsetof(TextDrawRec, Size) == 2308 && offsetof(TextDrawRec, Style) == 2312);
static_assert(offsetof(TextDrawRec, ShadowOn) == 2316 && offsetof(TextDrawRec, ShadowColor) == 2320);
static_assert(offsetof(TextDrawRec, ShadowOffsetX) == 2324 && offsetof(TextDrawRec, ShadowOffsetY) == 2328);
static_assert(offsetof(TextDrawRec, ShadowOpacity) == 2332 && offsetof(TextDrawRec, ShadowSoftness) == 2336);
static_assert(offsetof(TextDrawRec, GlowStrength) == 2340 && offsetof(TextDrawRec, GlowColor) == 2344);
static_assert(offsetof(TextDrawRec, Reserved) == 2348);

// An art text's style: its name, as the art style previews are named.
struct ArtStyleRec {
    WCHAR Name[64];
    uint8_t Reserved[40];
};
static_assert(sizeof(ArtStyleRec) == 168 && offsetof(ArtStyleRec, Reserved) == 128);

// What DrawArtTextImage reads: the text's block, then its style.
struct ArtTextBlock {
    TextDrawRec Text;
    ArtStyleRec Style;
};
static_assert(sizeof(ArtTextBlock) == 2536 && offsetof(ArtTextBlock, Style) == 2368);

// The longest family name GetTextFontName copies, without its terminating zero.
constexpr int kMaxFontNameLength = 100;

extern "C" {
// The quadrilateral of the next DrawTextImage on this thread: x, y of the top-left, bottom-left, top-right and
// bottom-right corners, relative to the box the picture is to fill; NULL clears it.
TOVARI_EXPORT void SetTextQuad(const int32_t* quad);
// Sizes `image` and draws the block's text into it; non-zero when drawn. `reserved` is not used.
TOVARI_EXPORT BOOL DrawTextImage(HDIIMAGE image, const TextDrawRec* block, HDIIMAGE reserved);
// As SetTextQuad, for the next DrawArtTextImage.
TOVARI_EXPORT void SetArtTextQuad(const int32_t* quad);
// As DrawTextImage in the block's named art style; an unknown name draws the plain text.
TOVARI_EXPORT BOOL DrawArtTextImage(HDIIMAGE image, const ArtTextBlock* block);
// The installed font families, each once, sorted.
TOVARI_EXPORT int GetTextFontCount();
// Copies family `index` (at most kMaxFontNameLength characters and the zero); non-zero when there is one.
TOVARI_EXPORT BOOL GetTextFontName(int index, WCHAR* buffer);
}
