// Speed of copying a 200 MB movie into a device folder (the copy alone, and the whole copy with the database
// update), beside `cp` of the same file into the same folder.
#include <engine/output/DeviceCopy.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Decimal megabytes, so not a whole number of the 1 MiB blocks the movie is written in. The same
// figure gives the reported throughput.
constexpr size_t kMovieBytes = 200u * 1000 * 1000;

// A device folder with an empty database (a data set of tracks and one of playlists with a master playlist) and
// a 200 MB movie beside it.
struct Fixture {
    Fixture()
    {
        fs::create_directories(device() / "iPod_Control" / "iTunes");
        // The folder that target() points into; plain cp does not create missing folders.
        fs::create_directories(device() / "iPod_Control" / "Music" / "F23");
        std::ofstream database(device() / "iPod_Control" / "iTunes" / "iTunesDB", std::ios::binary);
        // The tags are numbers whose bytes, stored little-endian, spell the names in the comments:
        // 0x6462686D is written as "mhbd".
        const std::vector<uint32_t> words = {
            // mhbd: header 24, total, 0, 0, 2 sets
            0x6462686D,
            24,
            0,
            0,
            0,
            2,
            // mhsd type 1: header 16, total 16 + 12; mhlt: header 12, 0 tracks
            0x6473686D,
            16,
            28,
            1,
            0x746C686D,
            12,
            0,
            // mhsd type 2: header 16, total 16 + 12 + 48; mhlp: header 12, 1 playlist; mhyp: header 48, no objects
            0x6473686D,
            16,
            76,
            2,
            0x706C686D,
            12,
            1,
            0x7079686D,
            48,
            48,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
        };
        std::vector<uint32_t> image = words;
        // Fills in the total length left at 0 above: 32 words of 4 bytes are 128, which equals 24
        // + 28 + 76, the header and the two data sets.
        image[2] = uint32_t(image.size() * 4);
        database.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size() * 4));
        std::ofstream movie(source(), std::ios::binary);
        std::vector<char> block(1 << 20, 'm');
        // The last write is cut short: after 190 full blocks 770,560 bytes remain, and min() picks
        // those. Both streams close when the constructor ends, so the files are complete before a
        // benchmark reads them.
        for (size_t written = 0; written < kMovieBytes; written += block.size())
            movie.write(block.data(), std::streamsize(std::min(block.size(), kMovieBytes - written)));
    }
    fs::path device() const { return fs::path(m_folder.root()) / "device"; }
    fs::path source() const { return fs::path(m_folder.root()) / "Movie.mp4"; }
    // The benchmarks delete this path after each run. fs::remove does not fail on a missing file,
    // so a wrong name here would go unnoticed and leave copies behind.
    fs::path target() const { return device() / "iPod_Control" / "Music" / "F23" / "AAAA.mp4"; }

    // Constructed before the constructor's body runs, which is why device() and source() can be
    // used there.
    TempFolder m_folder;
};

// Built on the first call and shared by the benchmarks. Each of them calls it before its timed
// loop, so writing the movie is not measured.
Fixture& fixture()
{
    static Fixture s_fixture;
    return s_fixture;
}

void report(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMovieBytes));
}

void BM_CopyWithProgress(benchmark::State& state)
{
    const std::u16string source = ToUtf16(fixture().source().string());
    const std::u16string target = ToUtf16(fixture().target().string());
    for (auto _ : state) {
        if (!CopyWithProgress(source.c_str(), target.c_str()))
            state.SkipWithError("the copy failed");
        // Deleting the copy is kept out of the time, and makes each run create a new file instead
        // of overwriting one.
        state.PauseTiming();
        fs::remove(fixture().target());
        state.ResumeTiming();
    }
    report(state);
}
BENCHMARK(BM_CopyWithProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveMovieToDevice(benchmark::State& state)
{
    ScopedEnvironment roots("TOVARI_DEVICE_ROOTS", fixture().device().string());
    const std::u16string source = ToUtf16(fixture().source().string());
    const fs::path database = fixture().device() / "iPod_Control" / "iTunes" / "iTunesDB";
    const fs::path original = database.string() + ".orig";
    // Keeps the empty database aside before the first run changes it.
    fs::copy_file(database, original, fs::copy_options::overwrite_existing);
    for (auto _ : state) {
        if (!SaveMovieToDevice(source.c_str(), u"Movie", 600))
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        fs::remove(fixture().target());
        // Puts the empty database back, so each run updates the same small file and not one that
        // grows with every copy.
        fs::copy_file(original, database, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
    }
    report(state);
}
BENCHMARK(BM_SaveMovieToDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_cp(benchmark::State& state)
{
    const std::string command = "cp '" + fixture().source().string() + "' '" + fixture().target().string() + "'";
    for (auto _ : state) {
        // The time includes starting a shell and cp, not only the copying.
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        fs::remove(fixture().target());
        state.ResumeTiming();
    }
    report(state);
}
// Real time matters most here: cp works in a child process, whose processor time is not counted as
// this one's.
BENCHMARK(BM_cp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
