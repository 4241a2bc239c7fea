// The text renderer's calls the layers make, in one table so tests can watch them.
#pragma once

#include <outside/kxtext/KX_Text.h>

struct TextRendererCalls {
    void (*SetTextQuad)(const int32_t* quad);
    BOOL (*DrawTextImage)(HDIIMAGE image, const TextDrawRec* block, HDIIMAGE reserved);
    void (*SetArtTextQuad)(const int32_t* quad);
    BOOL (*DrawArtTextImage)(HDIIMAGE image, const ArtTextBlock* block);
};

// The calls in use: KX_Text's own unless a test has replaced them.
TextRendererCalls& TextRenderer();
