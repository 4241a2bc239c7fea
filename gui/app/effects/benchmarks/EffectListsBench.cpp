// The effect lists' cost at the main window's first showing: reading both catalogues and filling both lists (what
// FormShow does on the GUI thread), then the time until every thumbnail on screen is drawn, with the motion
// panel open and the transition window shown. Prints one line per part in milliseconds, the median of the runs
// (argument 1, default 9). Run it with TOVARI_PROGRAM_DIR naming a program folder (build/bin/) on any Qt
// platform; `taskset -c 0,1` gives it two processors.
#include <engine/Pictrelle.h>
#include <gui/app/effects/EffectCatalogue.h>
#include <gui/app/effects/TransitionEdit.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/qt/QtApplication.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>
#include <resources/ResourcePaths.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whether every item of `view` that shows on screen has its thumbnail (or the error picture).
bool VisibleDrawn(TFSPhotoView* view)
{
    RECT client{};
    GetClientRect(view->Handle(), &client);
    for (int i = 0; i < view->Items()->Count(); ++i) {
        TFSPhotoItem* item = view->Items()->GetItem(i);
        RECT cell{};
        cell.left = LVIR_BOUNDS;
        if (!SendMessageW(view->Handle(), LVM_GETITEMRECT, WPARAM(i), LPARAM(&cell)))
            continue;
        const bool on_screen = cell.bottom > client.top && cell.top < client.bottom;
        if (on_screen && item->ImageIndex() < 0)
            return false;
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int DrawnCount(TFSPhotoView* view)
{
    int drawn = 0;
    for (int i = 0; i < view->Items()->Count(); ++i)
        drawn += view->Items()->GetItem(i)->ImageIndex() >= 0 ? 1 : 0;
    return drawn;
}

struct Run {
    double fill_ms;
    double drawn_ms;
    int transitions_drawn;
    int motions_drawn;
};

Run OneRun()
{
    TForm* main = New<TForm>(nullptr);
    main->SetBounds(0, 0, 800, 600);
    auto* motions = new TFSPhotoView(main);
    motions->SetParent(main);
    // The open motion panel's list.
    motions->SetBounds(530, 132, 232, 104);
    auto* transitions = New<TfrmTransitionEdit>(main);

    const Clock::time_point start = Clock::now();
    EffectCatalogue catalogue;
    catalogue.LoadTransitions();
    catalogue.LoadMotions();
    catalogue.FillTransitionView(transitions->FsTransEffect);
    catalogue.FillMotionView(motions);
    const double fill_ms = MillisecondsSince(start);

    main->Show();
    transitions->Show();
    while (!(VisibleDrawn(motions) && VisibleDrawn(transitions->FsTransEffect))) {
        Application->ProcessMessages();
        std::this_thread::yield();
    }
    const double drawn_ms = MillisecondsSince(start);
    const int transitions_drawn = DrawnCount(transitions->FsTransEffect);
    const int motions_drawn = DrawnCount(motions);
    transitions->Free();
    main->Free();
    Application->ProcessMessages();
    return {fill_ms, drawn_ms, transitions_drawn, motions_drawn};
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    MakeQtApplication(argc, argv);
    Application->Initialize();
    GDIPOBJ::RegisterGPGraphics();
    if (InitPictrelle() != 1) {
        std::fprintf(stderr, "EffectListsBench: the engine did not start in %s\n", ToUtf8(ProgramFolder()).c_str());
        return 1;
    }
    SelectHintLanguage(u"English");
    LoadHintFile(ProgramResource(kResLanguageFile).c_str(), u"pictrelle");
    LoadSkin(ProgramResource(kResSkinFile));
    std::vector<double> fill;
    std::vector<double> drawn;
    Run run{};
    for (int i = 0; i < runs; ++i) {
        run = OneRun();
        fill.push_back(run.fill_ms);
        drawn.push_back(run.drawn_ms);
    }
    std::printf("catalogues read and both lists filled: %.1f ms\n", Median(fill));
    std::printf("every thumbnail on screen drawn:       %.1f ms (%d transitions, %d motions on screen)\n",
                Median(drawn), run.transitions_drawn, run.motions_drawn);
    UnInitPictrelle();
    return 0;
}
