// Every frame of a whole transition timed one by one, so a frame over the preview's budget shows wherever it
// falls: the first frame (what a transition makes on the spot), the worst of the others and their median.
#pragma once

#include <outside/quorrel/CBitMapEx.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>

// Frames 0 to kEveryFrameTotal make one transition.
constexpr uint32_t kEveryFrameTotal = 25;
// Whole transitions per benchmark: the first frames of all of them give a median, the other frames a worst and a
// median.
constexpr int kEveryFrameTransitions = 5;

// Two pictures, a gradient (outgoing, [1]) and a checkerboard (incoming, [2]), and a target ([0]), as the engine
// hands them over.
void MakeBitmaps(std::array<CBitMapEx, 3>& bitmaps, int32_t width, int32_t height);

// What one transition of a row does. `beforeTransition` (may be empty) runs untimed before frame 0, `beforeFrame`
// untimed before each frame (the target cleared, as the engine hands it over), `draw` is the frame timed.
struct TransitionSteps {
    std::function<void()> beforeTransition;
    std::function<void()> beforeFrame;
    std::function<void(uint32_t frame)> draw;
};

// Each iteration plays one whole transition, frames 0 to kEveryFrameTotal, and times every frame; the time
// reported is the mean frame's. Counters first_ms, worst_ms, median_ms give wall times (a quiet machine's
// figures), cpu_first_ms, cpu_worst_ms, cpu_median_ms processor times (what a frame costs when it has a core to
// itself on a loaded machine); cpu_worst_frame, cpu_worst_system_ms and cpu_worst_faults say which frame the
// processor's worst was and how much of it was the kernel's (its system time and minor page faults). Register
// with UseManualTime() and Iterations(kEveryFrameTransitions).
void TimeEveryFrame(benchmark::State& state, const TransitionSteps& steps);

// The benchmark options every such row is registered with.
benchmark::internal::Benchmark* EveryFrameOptions(benchmark::internal::Benchmark* benchmark);

// EveryFrame/<row>-<name>/<width>x<height> for every row of the library's catalogue (row 000 to 128, the name
// without spaces; the benchmark's label is the name as the catalogue gives it), at 720x480 and 1280x720.
void RegisterCatalogueBenchmarks();
