// The paint of each widget at the size the forms give it (96 dpi), and a form like the main window: an 800 x 600
// gradient panel with 60 borderless bitmap buttons, 60 transparent labels and 20 panels, painted whole and for
// the one button under the mouse.
#include "BenchForm.h"

#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzCustomProgressBar.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzSpinEdit.h>

#include <platform/gdi/Paint.h>
#include <platform/vcl/TApplication.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A 66 x 28 picture: an olive edge two pixels wide around a 62 x 24 plate. The caller owns it and
// keeps it until the form that uses it is freed.
std::unique_ptr<TBitmap> Face(TColor plate)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(66, 28);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clOlive);
    canvas->FillRect(Rect(0, 0, 66, 28));
    canvas->Brush()->SetColor(plate);
    canvas->FillRect(Rect(2, 2, 64, 26));
    return bitmap;
}

// Gives the transparent widgets a background that differs from place to place. The border is
// switched off, so the gradient reaches the panel's edges.
TRzPanel* GradientPanel(TForm* form, int width, int height)
{
    auto* panel = New<TRzPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, width, height);
    panel->SetBorderOuter(fsNone);
    panel->SetVisualStyle(vsGradient);
    panel->SetGradientColorStyle(gcsCustom);
    panel->SetGradientColorStart(RGB(0xF4, 0xF8, 0xFF));
    panel->SetGradientColorStop(RGB(0x9C, 0xB4, 0xD8));
    panel->SetGradientDirection(gdHorizontalEnd);
    return panel;
}

void PaintAll(TWinControl* control)
{
    // RDW_UPDATENOW paints before the call returns, so the time measured is that of the paint and
    // not only of the invalidation. RDW_ALLCHILDREN takes the child windows along.
    RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Finish(TForm* form)
{
    // Free comes first, then the queue is drained, so messages left by this form are not handled
    // within the next benchmark's time.
    form->Free();
    Application->ProcessMessages();
}

void BM_Label(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    TRzPanel* back = GradientPanel(form, 400, 100);
    auto* label = New<TRzLabel>(form);
    label->SetParent(back);
    // Automatic sizing goes off before the bounds are set, so that the caption set later does not
    // replace the 200 x 20 size.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 200, 20);
    label->SetTransparent(true);
    label->SetCaption(u"Total length: 00:03:25.40");
    form->Show();
    for (auto _ : state)
        label->Repaint();
    Finish(form);
}
BENCHMARK(BM_Label)->Unit(benchmark::kMicrosecond);

void BM_Panel(benchmark::State& state)
{
    // Argument 0 is the plain panel with the rounded border (370 x 166), argument 1 the borderless
    // gradient (800 x 100). The two differ in area, so their times do not compare look against
    // look.
    const bool rounded = state.range(0) == 0;
    TForm* form = MakeBenchForm(800, 600);
    TRzPanel* panel = rounded ? New<TRzPanel>(form) : GradientPanel(form, 800, 100);
    panel->SetParent(form);
    if (rounded) {
        panel->SetBounds(0, 0, 370, 166);
        panel->SetBorderOuter(fsFlatRounded);
        panel->SetColor(RGB(0xEE, 0xF2, 0xF8));
    }
    form->Show();
    for (auto _ : state)
        PaintAll(panel);
    Finish(form);
}
BENCHMARK(BM_Panel)->Arg(0)->Arg(1)->ArgNames({"gradient"})->Unit(benchmark::kMicrosecond);

void BM_BorderlessButton(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    TRzPanel* back = GradientPanel(form, 800, 100);
    // The local bitmap is destroyed when the function returns, after Finish has freed the button
    // that was given it.
    auto face = Face(clBlue);
    auto* button = New<TRzBmpButton>(form);
    button->SetParent(back);
    button->SetBounds(20, 20, 66, 28);
    button->Bitmaps()->SetUp(face.get());
    form->Show();
    for (auto _ : state)
        button->Repaint();
    Finish(form);
}
BENCHMARK(BM_BorderlessButton)->Unit(benchmark::kMicrosecond);

void BM_ProgressBar(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    auto* bar = New<TRzProgressBar>(form);
    bar->SetParent(form);
    bar->SetBounds(10, 10, 200, 24);
    // The arguments 0, 1 and 2 are the ordinals of bsTraditional, bsLED and bsGradient, so
    // reordering TBarStyle changes what each run measures.
    bar->SetBarStyle(static_cast<TBarStyle>(state.range(0)));
    bar->SetPercent(45);
    form->Show();
    for (auto _ : state)
        bar->Repaint();
    Finish(form);
}
BENCHMARK(BM_ProgressBar)->DenseRange(0, 2)->ArgNames({"style"})->Unit(benchmark::kMicrosecond);

// What a main window benchmark holds. The form is a plain pointer that Finish must free; the two
// faces are owned here and go with the struct, after the form and its buttons.
struct MainWindow {
    TForm* form = nullptr;
    TRzBmpButton* hot = nullptr;
    std::unique_ptr<TBitmap> up = Face(clBlue);
    std::unique_ptr<TBitmap> hotFace = Face(clAqua);
};

void MakeMainWindow(MainWindow& made)
{
    made.form = MakeBenchForm(800, 600);
    TRzPanel* back = GradientPanel(made.form, 800, 600);
    for (int i = 0; i < 20; ++i) {
        auto* panel = New<TRzPanel>(made.form);
        panel->SetParent(back);
        // Five columns by four rows. Panel 7 is in column 2, row 1: left 10 + 2 * 156 = 322, top
        // 400 + 48 = 448. The last one ends at 784 x 588, inside the 800 x 600 form.
        panel->SetBounds(10 + (i % 5) * 156, 400 + (i / 5) * 48, 150, 44);
        panel->SetBorderOuter(i % 2 ? fsFlat : fsFlatRounded);
        panel->SetCaption(u"Panel");
    }
    for (int i = 0; i < 60; ++i) {
        auto* button = New<TRzBmpButton>(made.form);
        button->SetParent(back);
        // Ten columns by six rows, with only the position set. Button 59 lands at 712, 180; at the
        // height of its 28-pixel face it would end at 208, above the labels that start at 220.
        button->SetLeft(10 + (i % 10) * 78);
        button->SetTop(10 + (i / 10) * 34);
        button->Bitmaps()->SetUp(made.up.get());
        button->Bitmaps()->SetHot(made.hotFace.get());
        button->SetShowFocus(false);
        // The first button, at 10, 10, is the one BM_MainWindowHotButton drives.
        if (i == 0)
            made.hot = button;
        auto* label = New<TRzLabel>(made.form);
        label->SetParent(back);
        // Six columns by ten rows. Label 59 lands at 660, 373, above the panels that start at 400.
        label->SetLeft(10 + (i % 6) * 130);
        label->SetTop(220 + (i / 6) * 17);
        label->SetTransparent(true);
        label->SetCaption(u"Transparent label");
    }
    made.form->Show();
}

void BM_MainWindowFullRepaint(benchmark::State& state)
{
    MainWindow made;
    MakeMainWindow(made);
    // One paint before the loop keeps work done only on the first paint out of the measured
    // passes.
    PaintAll(made.form);
    for (auto _ : state)
        PaintAll(made.form);
    Finish(made.form);
}
BENCHMARK(BM_MainWindowFullRepaint)->Unit(benchmark::kMillisecond);

void BM_MainWindowHotButton(benchmark::State& state)
{
    MainWindow made;
    MakeMainWindow(made);
    PaintAll(made.form);
    bool inside = false;
    for (auto _ : state) {
        // Flipped before use, so the first pass enters the button and the next one leaves it. The
        // time is thus an average over both changes.
        inside = !inside;
        made.hot->Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
        // Only what the message invalidated is painted here, in contrast to the full repaint
        // above.
        made.hot->Update();
    }
    Finish(made.form);
}
BENCHMARK(BM_MainWindowHotButton)->Unit(benchmark::kMicrosecond);

// A framed drop-down list as the forms place it (145 x 21), its platform paint and the frame over it; with the
// flat button hot as well.
void BM_ComboBox(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    auto* combo = New<TRzComboBox>(form);
    combo->SetParent(form);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 145, 21);
    combo->SetFramingPreference(fpCustomFraming);
    combo->SetFrameVisible(true);
    combo->SetFrameColor(TColor(RGB(0x50, 0x78, 0xB4)));
    for (const char16_t* item : {u"Fade", u"Slide left", u"Slide right", u"Zoom in", u"Zoom out"})
        combo->Items()->Add(item);
    combo->SetItemIndex(1);
    if (state.range(0)) {
        // The hot look is set up once, before the form shows, so the loop measures painting in
        // that state and not the change into it.
        combo->SetFlatButtons(true);
        combo->Perform(CM_MOUSEENTER, 0, 0);
    }
    form->Show();
    for (auto _ : state)
        combo->Repaint();
    Finish(form);
}
BENCHMARK(BM_ComboBox)->Arg(0)->Arg(1)->ArgNames({"flat_hot"})->Unit(benchmark::kMicrosecond);

// A framed spin edit as the forms place it (60 x 21): its frame, its field and its two arrow buttons.
void BM_SpinEdit(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    auto* spin = New<TRzSpinEdit>(form);
    spin->SetParent(form);
    spin->SetBounds(10, 10, 60, 21);
    spin->SetFramingPreference(fpCustomFraming);
    spin->SetFrameVisible(true);
    spin->SetFlatButtons(state.range(0) != 0);
    spin->SetValue(25);
    form->Show();
    // RDW_FRAME adds the non-client area to the repaint, and RDW_ALLCHILDREN the child windows, so
    // parts that Repaint might leave out are measured too.
    for (auto _ : state)
        RedrawWindow(spin->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Finish(form);
}
BENCHMARK(BM_SpinEdit)->Arg(0)->Arg(1)->ArgNames({"flat"})->Unit(benchmark::kMicrosecond);

// A framed edit's frame repainted in its non-client area, as the hot look changes it.
void BM_FramedEditFrame(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    auto* edit = New<TRzEdit>(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 145, 21);
    edit->SetFramingPreference(fpCustomFraming);
    edit->SetFrameVisible(true);
    edit->SetText(u"Untitled project");
    form->Show();
    for (auto _ : state)
        edit->RepaintFrame();
    Finish(form);
}
BENCHMARK(BM_FramedEditFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// The benchmarks registered themselves through static objects before main began, so those of other
// sources linked into the same program run here as well.
int main(int argc, char** argv)
{
    // This has to come before the application starts, as Qt reads the variable then. The 0 keeps a
    // value already in the environment, so a run on a real screen stays possible.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
