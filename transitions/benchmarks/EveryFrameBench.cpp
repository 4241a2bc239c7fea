// Every frame of a whole transition timed one by one (EveryFrameBench.h), and the catalogue's rows played so: each
// of the 129 rows of the transition library of the build's program folder, loaded and called through its exports
// as the engine does, at 720 x 480 and 1280 x 720.
#include "EveryFrameBench.h"

#include <transitions/Wipewerk.h>

#include <platform/base/ThreadUsage.h>
#include <platform/win32/Modules.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

void MakeBitmaps(std::array<CBitMapEx, 3>& bitmaps, int32_t width, int32_t height)
{
    for (CBitMapEx& bitmap : bitmaps)
        bitmap.Instance(width, height, Gdiplus::PixelFormat32bppARGB);
    for (int32_t y = 0; y < height; ++y) {
        auto* outgoing = reinterpret_cast<uint32_t*>(bitmaps[1].Bits() + size_t(y) * bitmaps[1].Stride());
        auto* incoming = reinterpret_cast<uint32_t*>(bitmaps[2].Bits() + size_t(y) * bitmaps[2].Stride());
        for (int32_t x = 0; x < width; ++x) {
            outgoing[x] = 0xFF000000u | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height);
            incoming[x] = ((x / 32 + y / 32) % 2) ? 0xFFF08020u : 0xFFFFD070u;
        }
    }
}

namespace {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The first frame, the worst of the others and their median, in milliseconds, as counters named with `prefix`.
void ReportFrames(benchmark::State& state, const char* prefix, const std::vector<double>& first_ms,
                  const std::vector<double>& other_ms)
{
    const std::string name(prefix);
    state.counters[name + "first_ms"] = Median(first_ms);
    state.counters[name + "worst_ms"] = other_ms.empty() ? 0 : *std::max_element(other_ms.begin(), other_ms.end());
    state.counters[name + "median_ms"] = Median(other_ms);
}

} // namespace

void TimeEveryFrame(benchmark::State& state, const TransitionSteps& steps)
{
    std::vector<double> first_ms, other_ms, processor_first_ms, processor_other_ms;
    // The worst of the other frames by processor time: its number, its system milliseconds and page faults.
    double worst_ms = -1;
    uint32_t worst_frame = 0;
    ThreadKernelShare worst_share;
    for (auto _ : state) {
        if (steps.beforeTransition) {
            state.PauseTiming();
            steps.beforeTransition();
            state.ResumeTiming();
        }
        double transition_seconds = 0;
        for (uint32_t frame = 0; frame <= kEveryFrameTotal; ++frame) {
            if (steps.beforeFrame)
                steps.beforeFrame();
            const auto start = std::chrono::steady_clock::now();
            const ThreadKernelShare share_start = CurrentThreadKernelShare();
            const std::clock_t processor_start = std::clock();
            steps.draw(frame);
            const double processor_ms = 1000.0 * double(std::clock() - processor_start) / CLOCKS_PER_SEC;
            const ThreadKernelShare share_end = CurrentThreadKernelShare();
            if (frame > 0 && processor_ms > worst_ms) {
                worst_ms = processor_ms;
                worst_frame = frame;
                worst_share = {share_end.systemMs - share_start.systemMs,
                               share_end.minorFaults - share_start.minorFaults};
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            transition_seconds += seconds;
            (frame == 0 ? first_ms : other_ms).push_back(1000.0 * seconds);
            (frame == 0 ? processor_first_ms : processor_other_ms).push_back(processor_ms);
        }
        state.SetIterationTime(transition_seconds / double(kEveryFrameTotal + 1));
    }
    ReportFrames(state, "", first_ms, other_ms);
    ReportFrames(state, "cpu_", processor_first_ms, processor_other_ms);
    state.counters["cpu_worst_frame"] = worst_frame;
    state.counters["cpu_worst_system_ms"] = worst_share.systemMs;
    state.counters["cpu_worst_faults"] = double(worst_share.minorFaults);
}

benchmark::internal::Benchmark* EveryFrameOptions(benchmark::internal::Benchmark* benchmark)
{
    return benchmark->UseManualTime()->Iterations(kEveryFrameTransitions)->Unit(benchmark::kMillisecond);
}

namespace {

// Tile 8 and direction 1: the most work the engine asks of a frame effect (it gives Tile 0, 2, 4 or 8); the
// slide geometries read only the direction.
constexpr EffectParams kParams = {8, 1, 0};

// The library's exports, bound once for the program's life.
struct Catalogue {
    int32_t (*count)() = nullptr;
    const EffectInfo* (*info)(uint32_t) = nullptr;
    void (*prepare)(uint32_t, int32_t, int32_t) = nullptr;
    void (*release)() = nullptr;
};
Catalogue g_catalogue;

// Loads "Wipewerk.dll" from the build's program folder (unless TOVARI_PROGRAM_DIR names another) and binds its
// exports; says on stderr what is missing and returns false.
bool LoadCatalogue()
{
    setenv("TOVARI_PROGRAM_DIR", TOVARI_BUILD_PROGRAM_DIR, 0);
    const HMODULE module = LoadLibraryW(u"Wipewerk.dll");
    if (!module) {
        std::fprintf(stderr, "transitions_bench: cannot load Wipewerk.dll from %s: %s\n",
                     std::getenv("TOVARI_PROGRAM_DIR"), LastModuleError().c_str());
        return false;
    }
    g_catalogue.count = reinterpret_cast<int32_t (*)()>(GetProcAddress(module, "GetWipewerkCount"));
    g_catalogue.info = reinterpret_cast<const EffectInfo* (*)(uint32_t)>(GetProcAddress(module, "GetWipewerkInfo"));
    g_catalogue.prepare =
        reinterpret_cast<void (*)(uint32_t, int32_t, int32_t)>(GetProcAddress(module, "PrepareWipewerkFrames"));
    g_catalogue.release = reinterpret_cast<void (*)()>(GetProcAddress(module, "ReleaseWipewerkFrames"));
    if (!g_catalogue.count || !g_catalogue.info || !g_catalogue.prepare || !g_catalogue.release) {
        std::fprintf(stderr, "transitions_bench: Wipewerk.dll lacks GetWipewerkCount, GetWipewerkInfo, "
                             "PrepareWipewerkFrames or ReleaseWipewerkFrames\n");
        return false;
    }
    return true;
}

// The pictures and buffers of one row at one size, and the frame drawn through the row's callback as the engine
// calls it: a mask into a zeroed byte buffer, a slide's rectangle from the whole area (played backwards for the
// rows that move the outgoing picture), a frame effect into a cleared target.
struct CatalogueRow {
    const EffectInfo* info;
    int32_t width;
    int32_t height;
    std::array<CBitMapEx, 3> bitmaps;
    std::vector<uint8_t> mask;
    float rectangle[4] = {};

    void BeforeFrame()
    {
        switch (info->kind) {
        case EffectKind::Mask:
            std::fill(mask.begin(), mask.end(), 0);
            break;
        case EffectKind::FrameEffect:
            bitmaps[0].ClearImage(0xFF000000u);
            break;
        default:
            break;
        }
    }

    void Draw(uint32_t frame)
    {
        switch (info->kind) {
        case EffectKind::Mask:
            info->callback.mask(mask.data(), width, height, int32_t(frame), int32_t(kEveryFrameTotal));
            benchmark::DoNotOptimize(mask.data());
            break;
        case EffectKind::SlideIn:
        case EffectKind::SlideOut: {
            const uint32_t played = info->kind == EffectKind::SlideOut ? kEveryFrameTotal - frame : frame;
            rectangle[0] = rectangle[1] = 0;
            rectangle[2] = float(width);
            rectangle[3] = float(height);
            info->callback.slide(&kParams, &rectangle[0], &rectangle[1], &rectangle[2], &rectangle[3], int32_t(played),
                                 int32_t(kEveryFrameTotal));
            benchmark::DoNotOptimize(rectangle);
            break;
        }
        case EffectKind::FrameEffect:
            info->callback.frame(&kParams, bitmaps.data(), frame, kEveryFrameTotal);
            benchmark::DoNotOptimize(bitmaps[0].Bits());
            break;
        case EffectKind::None:
            break;
        }
    }
};

bool HasCallback(const EffectInfo& info)
{
    switch (info.kind) {
    case EffectKind::Mask:
        return info.callback.mask != nullptr;
    case EffectKind::SlideIn:
    case EffectKind::SlideOut:
        return info.callback.slide != nullptr;
    case EffectKind::FrameEffect:
        return info.callback.frame != nullptr;
    case EffectKind::None:
        break;
    }
    return false;
}

// The row's name in ASCII (the catalogue's names are), anything else shown as '?'.
std::string Name(const EffectInfo& info)
{
    std::string name;
    for (const char16_t* c = info.name; c < info.name + std::size(info.name) && *c; ++c)
        name += char(*c < 0x80 ? *c : u'?');
    return name;
}

// Before each transition, untimed, the frame source's word that the row comes (a Direct3D row makes its device
// then and keeps it from the transition before), as the engine gives it: the first frame is timed as the preview
// meets it.
void PlayCatalogueRow(benchmark::State& state, uint32_t index, int32_t width, int32_t height)
{
    CatalogueRow row{g_catalogue.info(index), width, height, {}, {}};
    if (!row.info || !HasCallback(*row.info)) {
        state.SkipWithError(("catalogue row " + std::to_string(index) + " has no callback to time").c_str());
        return;
    }
    state.SetLabel(Name(*row.info));
    if (row.info->kind == EffectKind::FrameEffect)
        MakeBitmaps(row.bitmaps, width, height);
    if (row.info->kind == EffectKind::Mask)
        row.mask.resize(size_t(width) * size_t(height));
    TimeEveryFrame(state, {[&] { g_catalogue.prepare(index, width, height); }, [&] { row.BeforeFrame(); },
                           [&](uint32_t frame) { row.Draw(frame); }});
    g_catalogue.release();
}

// The row's name without spaces and '&', for a benchmark name a filter can match.
std::string CompactName(const EffectInfo& info)
{
    std::string name = Name(info);
    std::erase_if(name, [](char c) { return c == ' ' || c == '&'; });
    return name;
}

} // namespace

void RegisterCatalogueBenchmarks()
{
    if (!LoadCatalogue())
        return;
    const uint32_t count = uint32_t(std::max(g_catalogue.count(), 0));
    for (const auto& [width, height] : {std::pair{720, 480}, std::pair{1280, 720}}) {
        for (uint32_t index = 0; index < count; ++index) {
            const EffectInfo* info = g_catalogue.info(index);
            if (!info)
                continue;
            char row[16];
            std::snprintf(row, sizeof row, "%03u", index);
            const std::string name = "EveryFrame/" + std::string(row) + "-" + CompactName(*info) + "/" +
                                     std::to_string(width) + "x" + std::to_string(height);
            EveryFrameOptions(benchmark::RegisterBenchmark(name.c_str(), PlayCatalogueRow, index, width, height));
        }
    }
}
