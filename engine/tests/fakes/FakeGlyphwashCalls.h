// What the recording caption effect library was called with, for the tests that load it.
#pragma once

#include <cstdint>

struct FakeCaptionCall {
    char kind; // 'E' entrance, 'X' exit, 'M' emphasis
    int32_t k;
    int32_t frames;
    int32_t rotation; // geometry effects only
    int32_t length;   // render effects: the text record's length, font size, spare bytes and scale
    int32_t fontSize;
    uint32_t reserved;
    float scale;
};

// Exported by the library: the calls since the last reset, and the reset.
using FakeGlyphwashCallsFn = const FakeCaptionCall* (*)(int32_t* count);
using FakeGlyphwashResetFn = void (*)();
