// The paint of the buttons, the check box and the track bar at the sizes the forms give them (96 dpi), the
// track bar's thumb drawing alone, and the 100 thumb moves of a drag.
#include "BenchForm.h"

#include <gui/widgets/TRzButton.h>
#include <gui/widgets/TRzCheckBox.h>
#include <gui/widgets/TRzTrackBar.h>

#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>

#include <benchmark/benchmark.h>

namespace {

// The thumb pictures stand in for the program's until the resources land: an 11 x 21 plate and its mask.
void RegisterThumb()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const HINSTANCE program = GetModuleHandleW(nullptr);
    std::vector<uint32_t> image(11 * 21, 0xFFC0C0C0u);
    std::vector<uint32_t> mask(11 * 21, 0xFF000000u);
    for (int y = 16; y < 21; ++y) {
        for (int x = 0; x < 11; ++x) {
            if (x < y - 15 || x > 25 - y) {
                image[size_t(y * 11 + x)] = 0xFF000000u;
                mask[size_t(y * 11 + x)] = 0xFFFFFFFFu;
            }
        }
    }
    for (const char16_t* name : {u"RZTRKBAR_H_XPPTR", u"RZTRKBAR_H_XPPTR_HOT", u"RZTRKBAR_H_XPPTR_DISABLED"})
        RegisterProgramBitmap(program, name, 11, 21, image);
    RegisterProgramBitmap(program, u"RZTRKBAR_H_XPPTR_MASK", 11, 21, mask);
}

void Finish(TForm* form)
{
    form->Free();
    Application->ProcessMessages();
}

// As the forms set them: transparent, no ticks, a flat track, the XP pointer.
TRzTrackBar* FormTrackBar(TForm* form)
{
    RegisterThumb();
    auto* bar = New<TRzTrackBar>(form);
    bar->SetParent(form);
    bar->SetBounds(10, 10, 200, 35);
    bar->SetTransparent(true);
    bar->SetShowTicks(false);
    bar->SetShowFocusRect(false);
    bar->SetTrackFrame(fsFlat);
    bar->SetThumbStyle(tsXPPointer);
    bar->SetTrackOffset(10);
    bar->SetTrackWidth(6);
    return bar;
}

// Look 0 classic, 1 hot-tracking idle, 2 hot-tracking under the mouse.
void BM_Button(benchmark::State& state)
{
    TForm* form = MakeBenchForm(400, 200);
    auto* button = New<TRzButton>(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 75, 25);
    button->SetCaption(u"Apply");
    button->SetHotTrack(state.range(0) != 0);
    form->Show();
    if (state.range(0) == 2)
        button->Perform(CM_MOUSEENTER, 0, 0);
    for (auto _ : state)
        button->Repaint();
    Finish(form);
}
BENCHMARK(BM_Button)->DenseRange(0, 2)->ArgNames({"look"})->Unit(benchmark::kMicrosecond);

void BM_CheckBox(benchmark::State& state)
{
    TForm* form = MakeBenchForm(400, 200);
    auto* box = New<TRzCheckBox>(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 120, 17);
    box->SetCaption(u"Fade in");
    box->SetHotTrack(state.range(0) != 0);
    box->SetTransparent(true);
    box->SetState(cbChecked);
    form->Show();
    for (auto _ : state)
        box->Repaint();
    Finish(form);
}
BENCHMARK(BM_CheckBox)->Arg(0)->Arg(1)->ArgNames({"hot_track"})->Unit(benchmark::kMicrosecond);

void BM_TrackBar(benchmark::State& state)
{
    TForm* form = MakeBenchForm(400, 200);
    TRzTrackBar* bar = FormTrackBar(form);
    bar->SetPosition(40);
    form->Show();
    for (auto _ : state)
        bar->Repaint();
    Finish(form);
}
BENCHMARK(BM_TrackBar)->Unit(benchmark::kMicrosecond);

void BM_DrawThumb(benchmark::State& state)
{
    TForm* form = MakeBenchForm(400, 200);
    TRzTrackBar* bar = FormTrackBar(form);
    form->Show();
    bar->Repaint();
    TBitmap surface;
    surface.SetSize(200, 35);
    int position = 0;
    for (auto _ : state) {
        // Each draw moves the thumb, so the uncovered part is restored too.
        bar->SetPosition(position);
        bar->DrawThumb(surface.Canvas());
        position = (position + 7) % 100;
    }
    Finish(form);
}
BENCHMARK(BM_DrawThumb)->Unit(benchmark::kMicrosecond);

void BM_ThumbDrag100(benchmark::State& state)
{
    TForm* form = MakeBenchForm(400, 200);
    TRzTrackBar* bar = FormTrackBar(form);
    form->Show();
    bar->Repaint();
    const HWND window = bar->Handle();
    const TRect thumb = bar->ThumbRect();
    const int x0 = thumb.Left + thumb.Width() / 2;
    const int y0 = thumb.Top + thumb.Height() / 2;
    for (auto _ : state) {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x0, y0));
        for (int move = 1; move <= 100; ++move)
            SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(x0 + move * 18 / 10, y0));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELONG(x0 + 180, y0));
        state.PauseTiming();
        bar->SetPosition(0);
        state.ResumeTiming();
    }
    Finish(form);
}
BENCHMARK(BM_ThumbDrag100)->Unit(benchmark::kMicrosecond);

} // namespace
