// What the caption effect tests share: the library loaded as the engine loads it, rows found by name, and a
// caption with its plain drawing, made the way the engine draws a caption without an effect.
#pragma once

#include <outside/glyphwash/Glyphwash.h>
#include <outside/quorrel/Quorrel.h>

#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

class GlyphwashLibrary : public ::testing::Test {
protected:
    using GetCountFn = int32_t (*)();
    using GetInfoFn = const CaptionEffectInfo* (*)(uint32_t);

    static void SetUpTestSuite() { ASSERT_TRUE(InitGdiPlusFunctions()); }

    void SetUp() override
    {
        m_module = LoadLibraryW(u"Glyphwash.dll");
        ASSERT_NE(m_module, nullptr) << "libGlyphwash.so not loaded: " << LastModuleError();
        m_count = reinterpret_cast<GetCountFn>(GetProcAddress(m_module, "GetGlyphwashCount"));
        m_info = reinterpret_cast<GetInfoFn>(GetProcAddress(m_module, "GetGlyphwashInfo"));
        ASSERT_NE(m_count, nullptr);
        ASSERT_NE(m_info, nullptr);
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    // The row of that name; fails the test when there is none.
    const CaptionEffectInfo& Named(const std::u16string& name) const
    {
        for (uint32_t index = 0; index < uint32_t(m_count()); ++index) {
            if (name == m_info(index)->Name)
                return *m_info(index);
        }
        ADD_FAILURE() << "no row named " << Utf8(name);
        return *m_info(0);
    }

    static std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    HMODULE m_module = nullptr;
    GetCountFn m_count = nullptr;
    GetInfoFn m_info = nullptr;
};

// One phase frame an effect is checked at.
struct PhaseFrame {
    std::u16string name;
    int32_t k;
    int32_t frames;

    std::string Trace() const
    {
        return std::string(name.begin(), name.end()) + " k " + std::to_string(k) + " of " + std::to_string(frames);
    }
    // k / frames, 1 for a phase without frames: the rules are written over it.
    float Visibility() const { return frames <= 0 ? 1.0f : float(k) / float(frames); }
};

// The named rows at the first, middle and last frame (k 0, frames / 2, frames) of phases of 0, 1, 2 and 30
// frames. An exit runs the same frames from the last to the first, which the rules over k do not notice.
inline std::vector<PhaseFrame> PhaseFrames(std::initializer_list<const char16_t*> names)
{
    std::vector<PhaseFrame> result;
    for (const char16_t* name : names) {
        for (const int32_t frames : {0, 1, 2, 30}) {
            for (const int32_t k : {0, frames / 2, frames})
                result.push_back({name, k, frames});
        }
    }
    return result;
}

inline CaptionEffectText MakeCaption(const std::u16string& caption)
{
    CaptionEffectText text{};
    std::copy(caption.begin(), caption.end(), text.Text);
    text.Length = int32_t(caption.size());
    text.Alignment = Gdiplus::StringAlignmentCenter;
    text.LineAlignment = Gdiplus::StringAlignmentCenter;
    const std::u16string font = u"DejaVu Sans";
    std::copy(font.begin(), font.end(), text.FontName);
    text.FontSize = 20;
    text.FontStyle = Gdiplus::FontStyleBold;
    text.Color = 0xFF102030u;
    text.Rect = Gdiplus::RectF(0.05f, 0.1f, 0.9f, 0.8f);
    return text;
}

// The caption's first `length` characters drawn plainly, as the engine draws a caption without an effect or
// after a geometry effect: moved by `offset` (fractions of the target), in the text's colour.
inline void DrawPlainCaption(CBitMapEx& target, const CaptionEffectText& text, int32_t length,
                             const float offset[2] = nullptr)
{
    using namespace Gdiplus;
    const Font font(text.FontName, float(text.FontSize), text.FontStyle);
    StringFormat format;
    format.SetAlignment(StringAlignment(text.Alignment));
    format.SetLineAlignment(StringAlignment(text.LineAlignment));
    const SolidBrush brush{Color(text.Color)};
    const auto width = float(target.Width());
    const auto height = float(target.Height());
    const float dx = offset ? offset[0] : 0.0f;
    const float dy = offset ? offset[1] : 0.0f;
    const RectF layout((dx + text.Rect.X) * width, (dy + text.Rect.Y) * height, text.Rect.Width * width,
                       text.Rect.Height * height);
    target.GetGraphics()->DrawString(text.Text, length, &font, layout, &format, &brush);
}
