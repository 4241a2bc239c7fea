// Pictures for the renderer tests: the work bitmaps at a frame size, flat colours, pixel reads, bounding
// boxes of a colour and picture files made at test time.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

#include <cstdint>
#include <string>

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// While it lives, the frame is width x height and g_para's m_Target (no alpha, `background`), m_MotionA
// (opaque red), m_MotionB (opaque blue) and m_Temp (transparent) have that size. Frees the work bitmaps when
// it goes.
class WorkFrame {
public:
    WorkFrame(int width, int height, uint32_t background = kGreen);
    ~WorkFrame();
    WorkFrame(const WorkFrame&) = delete;
    WorkFrame& operator=(const WorkFrame&) = delete;

    // The four bitmaps back to their starting colours.
    void Reset(uint32_t background = kGreen);
};

uint32_t PixelAt(const CBitMapEx& bitmap, int x, int y);
uint8_t AlphaAt(const CBitMapEx& bitmap, int x, int y);
// Every pixel of the bitmap is `color`.
bool IsFlat(const CBitMapEx& bitmap, uint32_t color);

// The smallest rectangle holding every pixel of `color` (RGB compared, alpha ignored); right and bottom
// exclusive; all 0 when there is none.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Box BoundingBox(const CBitMapEx& bitmap, uint32_t color);
// Each side within `tolerance` pixels.
void ExpectBox(const Box& actual, const Box& expected, int tolerance = 1);

// Writes a width x height PNG of one colour (alpha kept).
void WriteFlatPicture(const std::u16string& path, int width, int height, uint32_t color);

// `source` with alpha `alpha` over the opaque `below`, as the bitmap layer blends (rounded to nearest).
uint32_t Over(uint32_t source, unsigned alpha, uint32_t below);

// Each of B, G, R within `tolerance` of the expected colour's.
bool NearColor(uint32_t actual, uint32_t expected, int tolerance);

// The fine detail of a frame: the mean absolute second difference of the green channel across and down.
double Detail(const CBitMapEx& frame);
