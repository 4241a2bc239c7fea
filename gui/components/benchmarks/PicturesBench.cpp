// A synthetic 12-megapixel photo (4000 x 3000: smooth gradients under noise, so nearly every pixel has its own
// colour, the quantizer's worst case), written once as a JPEG. Measured: a 160 x 120 thumbnail through
// TGPGraphic::CreateThumbnail against a plain scaled decode and a full decode by Qt's reader; and the picture
// saved as GIF through the octree quantizer, with the process's peak resident memory.
#include <gui/components/GPGraphic.h>

#include <platform/gdiplus/tests/PictureFixtures.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const QString& PhotoPath()
{
    static const QString path = [] {
        const auto file = std::filesystem::temp_directory_path() / "tovari-components-bench-photo.jpg";
        const QString name = QString::fromStdString(file.string());
        fixtures::WriteNoisyPhoto(name, 4000, 3000);
        return name;
    }();
    return path;
}

void ThumbnailThroughThePicture(benchmark::State& state)
{
    const std::u16string file = PhotoPath().toStdU16String();
    for (auto _ : state) {
        GDIPOBJ::TJPEGImage picture;
        picture.LoadFromFile(file);
        std::unique_ptr<GDIPOBJ::TGPGraphic> thumbnail = picture.CreateThumbnail(160, 120);
        benchmark::DoNotOptimize(thumbnail);
    }
}

void PlainScaledDecode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixtures::DecodeWithQt(PhotoPath(), QSize(160, 120)));
}

void FullDecode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixtures::DecodeWithQt(PhotoPath()));
}

// The process's peak resident memory in kilobytes (VmHWM).
double PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6));
    }
    return 0;
}

void GifThroughTheQuantizer(benchmark::State& state)
{
    const std::u16string file = PhotoPath().toStdU16String();
    const auto target = std::filesystem::temp_directory_path() / "tovari-components-bench-photo.gif";
    GDIPOBJ::TGIFImage picture;
    picture.LoadFromFile(file);
    const double before = PeakResidentKilobytes();
    for (auto _ : state)
        picture.SaveToFile(QString::fromStdString(target.string()).toStdU16String());
    state.counters["peak_rss_mb"] = PeakResidentKilobytes() / 1024.0;
    state.counters["peak_rss_growth_mb"] = (PeakResidentKilobytes() - before) / 1024.0;
}

} // namespace

BENCHMARK(ThumbnailThroughThePicture)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PlainScaledDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
// Run alone (--benchmark_filter=Gif) for a peak that is the save's own.
BENCHMARK(GifThroughTheQuantizer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
