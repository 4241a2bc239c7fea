// Encoder speed, fed from memory through the encoder graph, against the ffmpeg program encoding the same raw
// frames with the same settings (the encoder alone: the upper limit). Frames per second in the counters.
//   ./build/benchmarks/encodrift_bench
#include "../tests/EncoderGraph.h"

#include <platform/win32/Text.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// One movie to encode, handed to both benchmark functions. The records go to NewJob, while
// ffmpeg_output and extension serve the ffmpeg run. The name goes into file paths that stand
// unquoted in a shell command, so keep it free of spaces.
struct Workload {
    const char* name;
    FileOptionRec option;
    MovieVideoRec video;
    MovieAudioRec audio;
    // Pictures per iteration: 600 at 30000/1001 are 20.02 s of movie, 300 at 30/1 are 10 s.
    int frames;
    // The same settings as our plan gives for the records above, for the ffmpeg program.
    const char* ffmpeg_output;
    const char* extension;
};

// A change to a record needs the matching change in its ffmpeg string, since no code here compares
// the two.
const Workload kWorkloads[] = {
    {"dvd_mpeg2_720x480",
     {kOutDvd, 0},
     {MakeFourCC('M', 'P', 'G', '2'), 720, 480, 30000, 1001, 2, 0, 8, 2, 2, 1},
     {MakeFourCC('M', 'P', '2', ' '), 2, 2, 0},
     600,
     "-c:v mpeg2video -b:v 8000000 -maxrate 9000000 -bufsize 1835008 -g 18 -bf 2 -aspect 4:3 "
     "-c:a mp2 -b:a 256k -ar 48000 -f dvd -muxrate 10080000 -packetsize 2048",
     "mpg"},
    {"mp4_h264_1280x720",
     {kOutMp4, 0},
     {MakeFourCC('H', '2', '6', '4'), 1280, 720, 30, 1, 2, 0, 0, 0, 0, 0},
     {MakeFourCC('A', 'A', 'C', ' '), 1, 2, 0},
     300,
     "-c:v libx264 -preset medium -crf 20 -bf 3 -g 150 -c:a aac -b:a 192k -f mp4",
     "mp4"},
};

// Pictures repeat after this many, to save memory: 30 frames of 1280 x 720 x 4 bytes take about
// 110 MB, all 300 would take 1.1 GB. Both benchmarks index with the same modulo, so both encode
// the same sequence.
constexpr int kDistinctFrames = 30;
// Must agree with "-f s16le -ar 48000 -ac 2" in the ffmpeg command, which reads this sound as a
// headerless file.
const WAVEFORMATEX kWave = PcmFormat(48000, 2);

int Processors()
{
    // hardware_concurrency may return 0 when the count is unknown; that becomes 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Named after the process too: benchmarks of other build trees may run at the same time.
std::string Scratch(const Workload& w, const char* suffix)
{
    return (std::filesystem::temp_directory_path() /
            ("encodrift-bench-" + std::to_string(getpid()) + "-" + w.name + suffix))
        .string();
}

// Pictures and sound are prepared before the timed loop. Each iteration then times a whole job:
// building the graph, NewJob, Run, the pushes, Stop and StopJob.
void BM_EncodriftGraph(benchmark::State& state, const Workload& w)
{
    std::vector<std::vector<BYTE>> frames;
    for (int k = 0; k < kDistinctFrames; ++k)
        frames.push_back(TestFrame(w.video.m_Width, w.video.m_Height, k));
    // Sound as long as the pictures: 600 * 1001 / 30000 = 20.02 s. The conversion to double comes
    // first, as integer division would give 20.
    const std::vector<BYTE> tone = TestTone(kWave, double(w.frames) * w.video.m_FrameRateB / w.video.m_FrameRateA);
    const std::u16string file = ToUtf16(Scratch(w, ".out"));
    for (auto _ : state) {
        EncoderGraph graph;
        if (graph.build(kWave, w.video.m_Width, w.video.m_Height) != S_OK) {
            state.SkipWithError("the encoder graph could not be built");
            return;
        }
        graph.encoder->SetCpuInfo(0, Processors());
        if (graph.encoder->NewJob(file.c_str(), &w.option, &w.video, &w.audio) != S_OK ||
            graph.control->Run() != S_OK) {
            state.SkipWithError("NewJob or Run failed");
            return;
        }
        // The thread uses graph and tone by reference, so it must be joined before the iteration
        // ends. The early returns above come before it starts, because destroying an unjoined
        // std::thread terminates the program.
        std::thread sound([&] {
            for (size_t offset = 0; offset < tone.size(); offset += 65536)
                graph.source->audio()->push(tone.data() + offset, std::min<size_t>(65536, tone.size() - offset));
            graph.source->audio()->end();
        });
        for (int k = 0; k < w.frames; ++k)
            graph.source->video()->push(frames[k % kDistinctFrames].data(), frames[k % kDistinctFrames].size());
        graph.source->video()->end();
        // Join before Stop: a job stopped before its sound has ended fails in StopJob.
        sound.join();
        graph.control->Stop();
        if (graph.encoder->StopJob() != S_OK)
            state.SkipWithError("StopJob failed");
    }
    // The library multiplies the value by the iterations and divides by the elapsed time: 300
    // frames, 3 iterations and 6 s give 150.
    state.counters["frames_per_second"] = benchmark::Counter(w.frames, benchmark::Counter::kIsIterationInvariantRate);
    std::remove(Scratch(w, ".out").c_str());
}

void BM_FfmpegProgram(benchmark::State& state, const Workload& w)
{
    const std::string raw = Scratch(w, ".bgra");
    const std::string pcm = Scratch(w, ".pcm");
    const std::string out = Scratch(w, (std::string(".ffmpeg.") + w.extension).c_str());
    {
        // The inner scope closes the stream, and so flushes it, before ffmpeg reads the file.
        std::ofstream video(raw, std::ios::binary);
        for (int k = 0; k < w.frames; ++k) {
            const std::vector<BYTE> frame = TestFrame(w.video.m_Width, w.video.m_Height, k % kDistinctFrames);
            video.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
        }
        const std::vector<BYTE> tone = TestTone(kWave, double(w.frames) * w.video.m_FrameRateB / w.video.m_FrameRateA);
        std::ofstream(pcm, std::ios::binary)
            .write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size()));
    }
    // Options before an -i describe that input, so size, rate and pixel format stand ahead of the
    // raw file. Without -y, the second iteration would meet the output of the first and not
    // overwrite it.
    const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s " + std::to_string(w.video.m_Width) +
                                "x" + std::to_string(w.video.m_Height) + " -r " + std::to_string(w.video.m_FrameRateA) +
                                "/" + std::to_string(w.video.m_FrameRateB) + " -i " + raw +
                                " -f s16le -ar 48000 -ac 2 -i " + pcm + " -pix_fmt yuv420p -threads " +
                                std::to_string(Processors()) + " " + w.ffmpeg_output + " " + out;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            // Leaves the loop instead of returning, so that the large raw files are still removed
            // below.
            break;
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(w.frames, benchmark::Counter::kIsIterationInvariantRate);
    std::remove(raw.c_str());
    std::remove(pcm.c_str());
    std::remove(out.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // A directory set by the caller wins; the build's own is the default.
    if (!std::getenv("TOVARI_PROGRAM_DIR"))
        setenv("TOVARI_PROGRAM_DIR", TOVARI_BIN_DIR, 0);
    if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK)
        return 1;
    for (const Workload& w : kWorkloads) {
        benchmark::RegisterBenchmark((std::string("Encodrift/") + w.name).c_str(), BM_EncodriftGraph, w)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        // Real time is needed because the work runs in a child process here and partly in other
        // threads above, which the main thread's CPU time would miss. The fixed count of 3
        // replaces the library's own search for an iteration count.
        benchmark::RegisterBenchmark((std::string("FfmpegProgram/") + w.name).c_str(), BM_FfmpegProgram, w)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistyped argument and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    return 0;
}
