// A trim bar on a host window with skin pictures drawn here, each a flat colour with its key colour in the
// top-left pixel, so the keyed pixel and the picture's place can both be read back.
#pragma once

#include <gui/components/PlayLine.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace playline_testing {

// Skin sizes: the segment markers 8 x 14, the tick 9 x 12, the cuts 6 x 8, the track 1 x 6 (stretched).
constexpr int kMarkerWidth = 8;
// Nine wide, the tick reaches 4 pixels to each side of TickX: the painting test finds its key
// pixel at tick_x - 4.
constexpr int kTickWidth = 9;
constexpr int kCutWidth = 6;
constexpr COLORREF kTrackColor = RGB(128, 128, 128);
constexpr COLORREF kTickColor = RGB(200, 0, 0);
constexpr COLORREF kStartColor = RGB(0, 0, 200);
constexpr COLORREF kEndColor = RGB(0, 160, 0);
constexpr COLORREF kStartCutColor = RGB(220, 200, 0);
constexpr COLORREF kEndCutColor = RGB(200, 0, 200);
// As a number this is 231 * 65793 = 15198183, the bar's default StartCutTransparency.
constexpr COLORREF kCutKey = RGB(231, 231, 231);

class THost : public TCustomControl {
public:
    explicit THost(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 420, 60); }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        // Assigned after the base has filled Params, and not ORed in, so the base's style bits are
        // dropped: the host becomes a top-level popup without a parent.
        Params.Style = WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE;
        Params.WndParent = nullptr;
    }
};

inline void SetPicture(TPicture* picture, int width, int height, COLORREF color, COLORREF key)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    bitmap.Canvas()->Brush()->SetColor(static_cast<TColor>(color));
    bitmap.Canvas()->FillRect(TRect(0, 0, width, height));
    // The key goes in after the fill, which would otherwise paint over it.
    bitmap.Canvas()->SetPixels(0, 0, static_cast<TColor>(key));
    picture->SetGraphic(&bitmap);
}

class PlayLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        ResetInputState();
        host = New<THost>(nullptr);
        bar = New<TPlayLine>(host);
        // One scratch picture is redrawn for each part, after the setter before has taken it over.
        TPicture picture;
        SetPicture(&picture, 1, 6, kTrackColor, kTrackColor);
        bar->SetTrack(&picture);
        // Black as the key matches the bar's default TickTransparency.
        SetPicture(&picture, kTickWidth, 12, kTickColor, RGB(0, 0, 0));
        // All three states look alike, so a test that needs to see the hot state sets its own
        // picture.
        bar->SetTickUp(&picture);
        bar->SetTickDown(&picture);
        bar->SetTickHot(&picture);
        SetPicture(&picture, kMarkerWidth, 14, kStartColor, RGB(0, 0, 0));
        bar->SetSegmentStart(&picture);
        SetPicture(&picture, kMarkerWidth, 14, kEndColor, RGB(0, 0, 0));
        bar->SetSegmentEnd(&picture);
        SetPicture(&picture, kCutWidth, 8, kStartCutColor, kCutKey);
        bar->SetStartCut(&picture);
        SetPicture(&picture, kCutWidth, 8, kEndCutColor, kCutKey);
        bar->SetEndCut(&picture);
        // 316 wide: a track of 300 between two 8-pixel markers.
        bar->SetBounds(10, 5, 316, 40);
        host->HandleNeeded();
        bar->SetParent(host);
        bar->HandleNeeded();
        testkit::Pump();
    }
    void TearDown() override
    {
        // Frees the bar too, as the host owns it; the bar pointer is not to be used afterwards.
        FreeAndNil(host);
        testkit::Pump();
    }
    HWND Hwnd() { return bar->Handle(); }
    // SendMessageW returns after the bar has handled the message, so a test can check the result
    // at once. MAKELONG keeps the low 16 bits of each coordinate: -50 travels as 0xFFCE and is -50
    // again when read as signed.
    void Press(int x, int y) { SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x, y)); }
    void Drag(int x, int y) { SendMessageW(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(x, y)); }
    void Hover(int x, int y) { SendMessageW(Hwnd(), WM_MOUSEMOVE, 0, MAKELONG(x, y)); }
    void Release(int x, int y) { SendMessageW(Hwnd(), WM_LBUTTONUP, 0, MAKELONG(x, y)); }
    COLORREF PixelAt(int x, int y)
    {
        const auto copy = CopyWindowClientPixels(Hwnd());
        const uint32_t pixel = copy->pixels[size_t(y) * size_t(copy->width) + size_t(x)];
        // The copy holds red above green above blue, while a COLORREF has red in its low byte:
        // 0xC80000 comes back as RGB(200, 0, 0), which is 0x0000C8.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Records every event of the bar as a word.
    void Record()
    {
        // Clearing first lets a test call this again to start a new list before each step.
        events.clear();
        bar->OnChange = [this](TObject*) { events.push_back("change"); };
        bar->OnTickChange = [this](TObject*) { events.push_back("tick"); };
        bar->OnStartChange = [this](TObject*) { events.push_back("start"); };
        bar->OnEndChange = [this](TObject*) { events.push_back("end"); };
    }

    THost* host = nullptr;
    TPlayLine* bar = nullptr;
    std::vector<std::string> events;
};

} // namespace playline_testing
