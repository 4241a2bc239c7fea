// A borderless form on the offscreen screen with the fixed-metrics face, and its client pixels after a repaint.
#pragma once

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>

class WidgetForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        DeleteObject(testkit::CreateFixedFont()); // registers the face
        form = New<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        form->SetColor(RGB(0x20, 0x40, 0x60));
        form->Font()->SetName(testkit::kFixedFace);
        form->Show();
    }
    void TearDown() override { FreeAndNil(form); }

    // Paints what is invalid, then reads the form's client area.
    COLORREF pixel(int x, int y)
    {
        refresh();
        const uint32_t value = m_copy->pixels[size_t(y) * size_t(m_copy->width) + size_t(x)];
        return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    // The rows of `rect` as legend characters ('?' for any other colour).
    std::string picture(const TRect& rect, const std::map<char, COLORREF>& legend)
    {
        refresh();
        std::string text;
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            if (y > rect.Top)
                text += '\n';
            for (int x = rect.Left; x < rect.Right; ++x) {
                const uint32_t value = m_copy->pixels[size_t(y) * size_t(m_copy->width) + size_t(x)];
                const COLORREF c = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
                char found = '?';
                for (const auto& [ch, color] : legend) {
                    if (color == c)
                        found = ch;
                }
                text += found;
            }
        }
        return text;
    }
    // The box round the pixels of `color` inside `rect`; empty for none.
    TRect inkBox(const TRect& rect, COLORREF color)
    {
        return inkBoxWhere(rect, [color](COLORREF c) { return c == color; });
    }
    // The box round the pixels of none of `colors` (text drawn smoothed over them).
    TRect inkBoxExcept(const TRect& rect, std::initializer_list<COLORREF> colors)
    {
        return inkBoxWhere(rect,
                           [colors](COLORREF c) { return std::find(colors.begin(), colors.end(), c) == colors.end(); });
    }
    template<typename Match>
    TRect inkBoxWhere(const TRect& rect, Match match)
    {
        refresh();
        TRect box(rect.Right, rect.Bottom, rect.Left, rect.Top);
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (int x = rect.Left; x < rect.Right; ++x) {
                const uint32_t value = m_copy->pixels[size_t(y) * size_t(m_copy->width) + size_t(x)];
                if (!match(RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)))
                    continue;
                box = TRect(std::min<LONG>(box.Left, x), std::min<LONG>(box.Top, y), std::max<LONG>(box.Right, x + 1),
                            std::max<LONG>(box.Bottom, y + 1));
            }
        }
        return box.Right > box.Left ? box : TRect();
    }
    void refresh()
    {
        form->Update();
        testkit::Pump();
        m_copy = CopyWindowClientPixels(surface ? surface->Handle() : form->Handle());
    }

    TForm* form = nullptr;
    // The window whose client pixels the checks read (each window keeps its own): the form unless set.
    TWinControl* surface = nullptr;
    static constexpr COLORREF kFormColor = RGB(0x20, 0x40, 0x60);

private:
    std::shared_ptr<const WindowBackBuffer> m_copy;
};
