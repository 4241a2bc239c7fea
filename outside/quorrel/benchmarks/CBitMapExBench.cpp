// The per-frame bitmap work at output sizes: stretching a full-HD picture into a DVD frame, alpha copies,
// clears, and fitting a 12-megapixel photo.
#include <outside/quorrel/FrameResampler.h>
#include <outside/quorrel/Quorrel.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// A picture with detail in every channel, so scaling does real work.
void Paint(CBitMapEx& bitmap, bool with_alpha)
{
    for (INT y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bitmap.Bits() + size_t(y) * bitmap.Stride());
        for (INT x = 0; x < bitmap.Width(); ++x) {
            const uint32_t alpha = with_alpha ? uint32_t((x + y) & 0xFF) : 0xFFu;
            row[x] = (alpha << 24) | ((uint32_t(x * 7) & 0xFF) << 16) | ((uint32_t(y * 5) & 0xFF) << 8) |
                     (uint32_t(x ^ y) & 0xFF);
        }
    }
}

void BM_Stretch1920x1080To720x480(benchmark::State& state)
{
    CBitMapEx source;
    CBitMapEx target;
    source.Instance(1920, 1080);
    Paint(source, false);
    target.InstanceEx(720, 480);
    g_interpolationMode = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(target.Stretch(source, 0, 0, 720, 480, 0, 0, 1920, 1080));
    g_interpolationMode = 1;
}
BENCHMARK(BM_Stretch1920x1080To720x480)
    ->ArgName("interpolation")
    ->Arg(1)
    ->Arg(3)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// Our resampler at its widest vector lanes (resampler:1) or held to 128-bit ones (resampler:2).
VectorLanes LanesOf(const benchmark::State& state)
{
    return state.range(0) == 2 ? VectorLanes::Sse2 : VectorLanes::Widest;
}

// A disc frame composed at its square-pixel size and stored at the encoder's: Qt's smooth draw (on its own pool)
// against our separable resampler on the calling thread; the CPU column counts all of the process's threads.
void BM_DiscFrame852x480To720x480(benchmark::State& state)
{
    CBitMapEx source;
    CBitMapEx target;
    source.InstanceEx(852, 480);
    Paint(source, false);
    target.InstanceEx(720, 480);
    g_interpolationMode = Gdiplus::InterpolationModeBilinear;
    FrameResampler resampler(LanesOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0) ? resampler.Resample(target, source) : target.Stretch(source));
    g_interpolationMode = 1;
}
BENCHMARK(BM_DiscFrame852x480To720x480)
    ->ArgName("resampler")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A disc frame's pan-and-zoom: a part of a photo averaged down to 1000 x 563, at fractional offsets, over the
// 852 x 480 frame, as the composition draws it (smooth, antialiased).
void BM_DiscMotion1000x563To852x480(benchmark::State& state)
{
    CBitMapEx source;
    CBitMapEx target;
    source.Instance(1000, 563);
    Paint(source, false);
    target.InstanceEx(852, 480);
    target.GetGraphics()->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    g_interpolationMode = Gdiplus::InterpolationModeBilinear;
    const Gdiplus::RectF part(100.3f, 56.7f, 833.4f, 468.8f);
    FrameResampler resampler(LanesOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0)
                                     ? resampler.Resample(target, source, part, 0, 480)
                                     : target.Stretch(source, 0, 0, 852, 480, part.X, part.Y, part.Width, part.Height));
    g_interpolationMode = 1;
}
BENCHMARK(BM_DiscMotion1000x563To852x480)
    ->ArgName("resampler")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A disc frame of one photo as the slideshows draw it: a moving part of a full-size 1920 x 1080 photo straight over
// the 720 x 480 frame, the part a little larger each frame as a slow zoom out makes it.
void BM_DiscMotion1920x1080To720x480(benchmark::State& state)
{
    CBitMapEx source;
    CBitMapEx target;
    source.Instance(1920, 1080);
    Paint(source, false);
    target.InstanceEx(720, 480);
    FrameResampler resampler(LanesOf(state));
    int frame = 0;
    for (auto _ : state) {
        const Gdiplus::REAL grow = Gdiplus::REAL(frame++ % 150);
        const Gdiplus::RectF part(120.3f - grow * 0.5f, 67.6f - grow * 0.28f, 1650.4f + grow, 928.3f + grow * 0.56f);
        benchmark::DoNotOptimize(resampler.Resample(target, source, part, 0, 480));
    }
}
BENCHMARK(BM_DiscMotion1920x1080To720x480)->ArgName("resampler")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same motion over three photos in turn, as a disc run draws a frame's photo while the encoder works through its
// own memory: 25 MB of photos, so each draw reads its rows from memory rather than the cache.
void BM_DiscMotionThreePhotosTo720x480(benchmark::State& state)
{
    CBitMapEx sources[3];
    for (CBitMapEx& source : sources) {
        source.Instance(1920, 1080);
        Paint(source, false);
    }
    CBitMapEx target;
    target.InstanceEx(720, 480);
    FrameResampler resampler(LanesOf(state));
    int frame = 0;
    for (auto _ : state) {
        const Gdiplus::REAL grow = Gdiplus::REAL(frame % 150);
        const Gdiplus::RectF part(120.3f - grow * 0.5f, 67.6f - grow * 0.28f, 1650.4f + grow, 928.3f + grow * 0.56f);
        benchmark::DoNotOptimize(resampler.Resample(target, sources[frame++ % 3], part, 0, 480));
    }
}
BENCHMARK(BM_DiscMotionThreePhotosTo720x480)->ArgName("resampler")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BltWithAlpha720x480(benchmark::State& state)
{
    CBitMapEx source;
    CBitMapEx target;
    source.Instance(720, 480);
    Paint(source, true);
    target.InstanceEx(720, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(target.Blt(source));
}
BENCHMARK(BM_BltWithAlpha720x480)->Unit(benchmark::kMillisecond);

void BM_ClearImage720x480(benchmark::State& state)
{
    CBitMapEx target;
    target.Instance(720, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(target.ClearImage(0x80123456u));
}
BENCHMARK(BM_ClearImage720x480)->Unit(benchmark::kMillisecond);

// A 4000 x 3000 JPEG made once per run, removed at the end.
const std::u16string& TwelveMegapixelJpeg()
{
    static const std::u16string path = [] {
        const std::string file = "/tmp/quorrel_bench_" + std::to_string(getpid()) + ".jpg";
        CBitMapEx photo;
        photo.Instance(4000, 3000);
        Paint(photo, false);
        const std::u16string wide(file.begin(), file.end());
        photo.SaveToJpegFile(wide.c_str());
        return wide;
    }();
    return path;
}

void BM_LoadFitted12MpJpegTo640x480(benchmark::State& state)
{
    const std::u16string& path = TwelveMegapixelJpeg();
    for (auto _ : state) {
        CBitMapEx picture;
        if (picture.LoadFileEx(path.c_str(), 640, 480) != Gdiplus::Ok)
            state.SkipWithError("LoadFileEx failed");
    }
}
BENCHMARK(BM_LoadFitted12MpJpegTo640x480)->Unit(benchmark::kMillisecond);

// For comparison: the whole picture decoded at its own size.
void BM_LoadFull12MpJpeg(benchmark::State& state)
{
    const std::u16string& path = TwelveMegapixelJpeg();
    for (auto _ : state) {
        CBitMapEx picture;
        if (picture.LoadFile(path.c_str()) != Gdiplus::Ok)
            state.SkipWithError("LoadFile failed");
    }
}
BENCHMARK(BM_LoadFull12MpJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::u16string& path = TwelveMegapixelJpeg();
    std::remove(std::string(path.begin(), path.end()).c_str());
    return 0;
}
