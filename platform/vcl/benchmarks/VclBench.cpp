// A 1024 x 768 form of 200 controls, as the program's busiest windows have: 60 transparent custom controls
// over a panel (each shows its parent's picture behind it), 60 windowless labels, 20 edit fields, 20 combo
// boxes and 40 panels. Measured: making and showing it, painting all of it, and repainting the one control under
// the mouse (a hover highlight). Also a memo filled line by line, as the missing-media list is, and at once.
#include <platform/gdi/Paint.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomComboBox.h>
#include <platform/vcl/TCustomEdit.h>
#include <platform/vcl/TCustomLabel.h>
#include <platform/vcl/TCustomMemo.h>
#include <platform/vcl/TCustomPanel.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Paints its parent's picture behind a frame of its own.
class TTransparentTile : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Plain flag that Paint reads for the frame colour. Setting it repaints nothing, so whoever
    // changes it must ask for a repaint as well.
    bool Hot = false;

protected:
    void Dispatch(TMessage& Message) override
    {
        // The erase message is answered entirely here and does not reach the base class, so no
        // inherited background fill can cover the parent's picture. Other messages pass through
        // unchanged.
        if (Message.Msg != WM_ERASEBKGND) {
            TCustomControl::Dispatch(Message);
            return;
        }
        // WM_ERASEBKGND carries the device context in WParam. A result of 1 tells Windows the
        // background is done, and 0 leaves it marked as still to be erased.
        Message.Result = EraseWithParentPicture(reinterpret_cast<HDC>(Message.WParam)) ? 1 : 0;
    }
    void Paint() override
    {
        // FrameRect draws its border with the brush and not the pen, so the highlight colour goes
        // to the brush.
        Canvas()->Brush()->SetColor(Hot ? clHighlight : clBtnShadow);
        Canvas()->FrameRect(ClientRect());
        // The brush turns clear after the frame is drawn, because the frame needs its colour, and
        // before the text, so that no filled box hides the picture behind the letters.
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->TextOut(4, 4, u"Slide");
    }
};

// The form owns the tile that hot points to, so both pointers are dead once the form is freed.
struct BigForm {
    TForm* form = nullptr;
    TTransparentTile* hot = nullptr;
};

// Builds the form and shows it. The controls take the form as owner, so freeing the form is the
// whole clean-up.
BigForm MakeForm()
{
    BigForm made;
    TForm* form = New<TForm>(nullptr);
    made.form = form;
    LoadComponents(form, [&] {
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 1024, 768);
        auto* stage = new TPanel(form);
        stage->SetParent(form);
        stage->SetBounds(0, 0, 640, 480);
        stage->SetColor(clTeal);
        for (int i = 0; i < 60; ++i) {
            auto* tile = new TTransparentTile(form);
            tile->SetParent(stage);
            // Ten columns 62 apart and six rows 76 apart. The last tile, i = 59, lies at 568, 390
            // and ends at 624, 460, inside the 640 x 480 stage.
            tile->SetBounds(10 + (i % 10) * 62, 10 + (i / 10) * 76, 56, 70);
            if (i == 0)
                made.hot = tile;
        }
        for (int i = 0; i < 60; ++i) {
            auto* label = new TLabel(form);
            label->SetParent(form);
            label->SetLeft(650 + (i % 3) * 120);
            label->SetTop(10 + (i / 3) * 24);
            label->SetCaption(u"Label text");
        }
        // The step of 2 gives 20 passes, with an edit and a combo box in each. i % 4 is 0 or 2, so
        // edits take columns 0 and 2 and combo boxes columns 1 and 3.
        for (int i = 0; i < 40; i += 2) {
            auto* edit = new TEdit(form);
            edit->SetParent(form);
            edit->SetBounds(10 + (i % 4) * 160, 490 + (i / 4) * 27, 150, 23);
            edit->SetText(u"Field text");
            auto* combo = new TComboBox(form);
            combo->SetParent(form);
            combo->SetStyle(csDropDownList);
            combo->SetBounds(10 + (i % 4 + 1) * 160, 490 + (i / 4) * 27, 150, 23);
            for (const char16_t* item : {u"Fade", u"Wipe", u"Zoom", u"Slide"})
                combo->Items()->Add(item);
            combo->SetItemIndex(i % 4);
        }
        for (int i = 0; i < 40; ++i) {
            auto* panel = new TPanel(form);
            panel->SetParent(form);
            panel->SetBounds(650 + (i % 4) * 92, 500 + (i / 4) * 26, 88, 24);
            panel->SetCaption(u"Panel");
        }
    });
    form->Show();
    return made;
}

void PaintAll(TForm* form)
{
    // RDW_UPDATENOW paints before the call returns, which keeps the painting inside the timed
    // iteration. RDW_ALLCHILDREN brings in the child windows, and RDW_ERASE the tiles' background
    // work.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void BM_CreateForm(benchmark::State& state)
{
    for (auto _ : state) {
        BigForm made = MakeForm();
        // Freeing the form and draining its messages happen off the clock, so the figure covers
        // MakeForm alone and no leftovers reach the next iteration.
        state.PauseTiming();
        made.form->Free();
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateForm)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    BigForm made = MakeForm();
    // One paint before the loop keeps first-time costs out of the measurement.
    PaintAll(made.form);
    for (auto _ : state)
        PaintAll(made.form);
    made.form->Free();
    Application->ProcessMessages();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_RepaintControlUnderMouse(benchmark::State& state)
{
    BigForm made = MakeForm();
    PaintAll(made.form);
    for (auto _ : state) {
        // Flipping the flag makes successive repaints differ in frame colour, as when the mouse
        // enters and leaves.
        made.hot->Hot = !made.hot->Hot;
        made.hot->Repaint();
    }
    made.form->Free();
    Application->ProcessMessages();
}
BENCHMARK(BM_RepaintControlUnderMouse)->Unit(benchmark::kMicrosecond);

// Adds state.range(0) lines to a shown memo, one change each, or (range(1) = 1) all inside one update.
void BM_MemoLinesAdd(benchmark::State& state)
{
    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    const bool batched = state.range(1) != 0;
    for (auto _ : state) {
        // A new memo per iteration starts empty, so lines do not pile up. Its creation is timed
        // together with the filling, and only its freeing is not.
        auto* memo = New<TMemo>(form);
        memo->SetParent(form);
        memo->SetBounds(0, 0, 380, 280);
        memo->SetScrollBars(ssVertical);
        if (batched)
            memo->Lines()->BeginUpdate();
        for (int i = 0; i < state.range(0); ++i)
            memo->Lines()->Add(u"/media/photos/holiday/IMG_0001.JPG");
        if (batched)
            memo->Lines()->EndUpdate();
        state.PauseTiming();
        memo->Free();
        state.ResumeTiming();
    }
    form->Free();
    Application->ProcessMessages();
}
// The first two runs show how the cost grows from 100 to 1000 lines. The third adds the same 1000
// lines inside one update, to compare with the second.
BENCHMARK(BM_MemoLinesAdd)->Args({100, 0})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a value already set in the environment. This has to come before
    // Initialize, as Qt reads the variable when it starts up.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
