// A synthetic 12-megapixel photo (4000 x 3000: smooth gradients under noise, so nearly every pixel has its own
// colour, the quantizer's worst case), written once as a JPEG. Measured: a 160 x 120 thumbnail through
// TGPGraphic::CreateThumbnail against a plain scaled decode and a full decode by Qt's reader; and the picture
// saved as GIF through the octree quantizer, with the process's peak resident memory.
#include <gui/components/GPGraphic.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <sys/resource.h>

#include <cstdint>
#include <random>

namespace {

const QString& PhotoPath()
{
    static const QString path = [] {
        const QString file = QDir::temp().filePath("tovari-components-bench-photo.jpg");
        QImage photo(4000, 3000, QImage::Format_RGB32);
        std::mt19937 noise(7);
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int grain = int(noise() % 24) - 12;
                row[x] = qRgb(std::clamp(x * 255 / 4000 + grain, 0, 255), std::clamp(y * 255 / 3000 + grain, 0, 255),
                              std::clamp((x + y) * 255 / 7000 - grain, 0, 255));
            }
        }
        photo.save(file, "jpeg", 90);
        return file;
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
    for (auto _ : state) {
        QImageReader reader(PhotoPath());
        reader.setScaledSize(QSize(160, 120));
        QImage thumbnail = reader.read();
        benchmark::DoNotOptimize(thumbnail);
    }
}

void FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        QImage photo(PhotoPath());
        benchmark::DoNotOptimize(photo);
    }
}

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void GifThroughTheQuantizer(benchmark::State& state)
{
    const std::u16string file = PhotoPath().toStdU16String();
    const std::u16string target = QDir::temp().filePath("tovari-components-bench-photo.gif").toStdU16String();
    GDIPOBJ::TGIFImage picture;
    picture.LoadFromFile(file);
    const long before = PeakResidentKilobytes();
    for (auto _ : state)
        picture.SaveToFile(target);
    state.counters["peak_rss_mb"] = double(PeakResidentKilobytes()) / 1024.0;
    state.counters["peak_rss_growth_mb"] = double(PeakResidentKilobytes() - before) / 1024.0;
}

} // namespace

BENCHMARK(ThumbnailThroughThePicture)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(PlainScaledDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
// Run alone (--benchmark_filter=Gif) for a peak that is the save's own.
BENCHMARK(GifThroughTheQuantizer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
