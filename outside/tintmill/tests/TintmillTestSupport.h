// What the filter tests share: the library loaded as its callers load it, and pictures made at test time.
#pragma once

#include <outside/tintmill/Tintmill.h>

#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// libTintmill.so loaded by its Windows name from the program folder, the way the engine and the picture
// editor load it; unloaded at the end of the test.
class TintmillLibrary : public ::testing::Test {
protected:
    using GetCountFn = int32_t (*)();
    using GetInfoFn = const PictureFilterInfo* (*)(uint32_t);

    void SetUp() override
    {
        m_module = LoadLibraryW(u"Tintmill.dll");
        ASSERT_NE(m_module, nullptr) << "libTintmill.so not loaded: " << LastModuleError();
        m_count = reinterpret_cast<GetCountFn>(GetProcAddress(m_module, "GetTintmillCount"));
        m_info = reinterpret_cast<GetInfoFn>(GetProcAddress(m_module, "GetTintmillInfo"));
        ASSERT_NE(m_count, nullptr);
        ASSERT_NE(m_info, nullptr);
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    const PictureFilterInfo& Row(uint32_t index) const { return *m_info(index); }

    HMODULE m_module = nullptr;
    GetCountFn m_count = nullptr;
    GetInfoFn m_info = nullptr;
};

// A picture of width x height ARGB pixels in memory of exactly that size (so the address sanitizer sees any
// write past it), drawn on through a CBitMapEx that does not own the pixels.
class Picture {
public:
    Picture(int width, int height, const std::vector<uint32_t>& pixels) : m_width(width), m_pixels(pixels)
    {
        m_bitmap.Instance(width, height, Gdiplus::PixelFormat32bppARGB, 0, reinterpret_cast<BYTE*>(m_pixels.data()));
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    CBitMapEx* Bitmap() { return &m_bitmap; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }

private:
    int m_width;
    std::vector<uint32_t> m_pixels;
    CBitMapEx m_bitmap;
};

// The fixture most rules are checked on, 4 x 3, ARGB: black, white, half-transparent (200, 100, 50) and a
// dark (10, 20, 30); red, a quarter-opaque green, blue, mid grey; a fully transparent yellow, cyan, magenta
// and (60, 120, 180).
inline std::vector<uint32_t> FixturePixels()
{
    return {0xFF000000u, 0xFFFFFFFFu, 0x80C86432u, 0xFF0A141Eu, //
            0xFFFF0000u, 0x4000FF00u, 0xFF0000FFu, 0xFF808080u, //
            0x00FFFF00u, 0xFF00FFFFu, 0xFFFF00FFu, 0xFF3C78B4u};
}
constexpr int kFixtureWidth = 4;
constexpr int kFixtureHeight = 3;

inline std::string Utf8(const char16_t* text)
{
    std::string result;
    for (; *text; ++text)
        result += char(*text);
    return result;
}
