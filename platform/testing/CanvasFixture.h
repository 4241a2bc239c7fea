// A device context over a small picture filled with a sentinel colour, for checking drawing to the pixel:
// single pixels, the whole picture as rows of characters (one per pixel, by a legend), what stayed untouched,
// and the box round a colour's ink.
#pragma once

#include <platform/gdi/Gdi.h>
#include <platform/testing/RectTesting.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CanvasFixture {
public:
    // A colour no drawing in the tests uses.
    static constexpr COLORREF kSentinel = RGB(0x12, 0x34, 0x56);

    CanvasFixture(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height)
    {
        fill(kSentinel);
        m_dc = CreateSurfaceDC(DeviceSurface{reinterpret_cast<BYTE*>(m_pixels.data()), width, height, width * 4});
        EXPECT_NE(m_dc, nullptr);
    }
    ~CanvasFixture()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    CanvasFixture(const CanvasFixture&) = delete;
    CanvasFixture& operator=(const CanvasFixture&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t* bits() { return m_pixels.data(); }

    void fill(COLORREF color)
    {
        for (uint32_t& pixel : m_pixels)
            pixel = PixelOf(color);
    }
    COLORREF pixel(int x, int y) const
    {
        const uint32_t value = m_pixels[size_t(y) * m_width + x];
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    void setPixel(int x, int y, COLORREF color) { m_pixels[size_t(y) * m_width + x] = PixelOf(color); }

    // The picture as rows joined by '\n', each pixel as its legend character ('?' for a colour not in it).
    // The sentinel is '.' unless the legend says otherwise.
    std::string picture(const std::map<char, COLORREF>& legend) const
    {
        return picture(legend, 0, 0, m_width, m_height);
    }
    std::string picture(const std::map<char, COLORREF>& legend, int left, int top, int right, int bottom) const
    {
        std::string text;
        for (int y = top; y < bottom; ++y) {
            if (y > top)
                text += '\n';
            for (int x = left; x < right; ++x)
                text += characterOf(legend, pixel(x, y));
        }
        return text;
    }
    // Paints the picture from rows of legend characters ('.' the sentinel).
    void paint(const std::string& rows, const std::map<char, COLORREF>& legend)
    {
        int x = 0;
        int y = 0;
        for (char c : rows) {
            if (c == '\n') {
                ++y;
                x = 0;
                continue;
            }
            auto found = legend.find(c);
            setPixel(x++, y, c == '.' && found == legend.end() ? kSentinel : found->second);
        }
    }
    // Whether every pixel outside `kept` still holds the sentinel.
    bool untouchedOutside(const RECT& kept) const
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const bool inside = x >= kept.left && x < kept.right && y >= kept.top && y < kept.bottom;
                if (!inside && pixel(x, y) != kSentinel)
                    return false;
            }
        }
        return true;
    }
    // The smallest rectangle holding every pixel that is not the sentinel (or, given, of that colour); right
    // and bottom exclusive; (0, 0, 0, 0) for none.
    RECT inkBox() const
    {
        return box([](COLORREF c) { return c != kSentinel; });
    }
    RECT inkBox(COLORREF color) const
    {
        return box([color](COLORREF c) { return c == color; });
    }
    int count(COLORREF color) const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += pixel(x, y) == color;
        return n;
    }

    static uint32_t PixelOf(COLORREF color)
    {
        return 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    }

private:
    static char characterOf(const std::map<char, COLORREF>& legend, COLORREF color)
    {
        for (const auto& [c, value] : legend) {
            if (value == color)
                return c;
        }
        return color == kSentinel ? '.' : '?';
    }
    template<typename Match>
    RECT box(Match match) const
    {
        RECT r{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (!match(pixel(x, y)))
                    continue;
                r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                         std::max<LONG>(r.bottom, y + 1)};
            }
        }
        return r.right > r.left ? r : RECT{0, 0, 0, 0};
    }

    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    HDC m_dc = nullptr;
};
