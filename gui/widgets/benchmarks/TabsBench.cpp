// The tab control: the layout pass of 100 tabs on several rows, the paint of a 10-tab control of 400 x 300, and
// the repaint when the mouse moves onto another tab.
#include "BenchForm.h"

#include <gui/widgets/TRzCustomTabControl.h>

#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Window.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Captions repeat after 26 tabs, as i % 26 picks the letter: tab 0 and tab 26 both read "Page A".
// The strip is always 400 x 300, so with more tabs only the layout gets harder.
TRzCustomTabControl* Strip(TForm* form, int count)
{
    auto* tabs = New<TRzCustomTabControl>(form);
    tabs->SetParent(form);
    tabs->SetBounds(0, 0, 400, 300);
    for (int i = 0; i < count; ++i)
        tabs->AddTab(u"Page " + std::u16string(1, char16_t(u'A' + i % 26)));
    return tabs;
}

void BM_TabLayout100(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    TRzCustomTabControl* tabs = Strip(form, 100);
    tabs->SetMultiLine(true);
    tabs->SetTabIndex(50);
    int margin = 0;
    for (auto _ : state) {
        // The margin flips between 1 and 0, so from the second pass on SetMargin gets a value
        // other than the last one. Repeating one value could leave EnsureLayout with nothing to
        // do.
        tabs->SetMargin(margin ^= 1);
        tabs->EnsureLayout();
    }
    // Reported beside the time, so a change in speed can be told from a change in how many rows
    // the tabs wrap to.
    state.counters["rows"] = tabs->RowCount();
    form->Free();
}
BENCHMARK(BM_TabLayout100)->Unit(benchmark::kMicrosecond);

void BM_TabPaint10(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    TRzCustomTabControl* tabs = Strip(form, 10);
    tabs->SetTabIndex(3);
    tabs->SetShowShadow(state.range(0) != 0);
    form->Show();
    for (auto _ : state)
        tabs->Repaint();
    form->Free();
}
BENCHMARK(BM_TabPaint10)->Arg(1)->Arg(0)->ArgNames({"shadow"})->Unit(benchmark::kMicrosecond);

void BM_HotTabRepaint(benchmark::State& state)
{
    TForm* form = MakeBenchForm(800, 600);
    TRzCustomTabControl* tabs = Strip(form, 10);
    tabs->SetTabIndex(3);
    form->Show();
    tabs->Repaint();
    // Two neighbouring tabs' middles, found from the layout.
    const TRect first = tabs->TabControlRect(0);
    const TRect second = tabs->TabControlRect(1);
    const LPARAM points[] = {MAKELONG((first.Left + first.Right) / 2 - 4, (first.Top + first.Bottom) / 2),
                             MAKELONG((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2)};
    int which = 0;
    for (auto _ : state) {
        // The flip comes before the read, so the first move goes to points[1], the second tab, and
        // later moves alternate. Every pass therefore enters a tab the mouse was not on.
        SendMessageW(tabs->Handle(), WM_MOUSEMOVE, 0, points[which ^= 1]);
        // Update paints what the move invalidated at once, inside the measured pass.
        tabs->Update();
    }
    form->Free();
}
BENCHMARK(BM_HotTabRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
