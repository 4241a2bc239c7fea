/*
 * Records sound into a WAV file through three C calls that share one Recording, held in
 * s_recording. Open checks its arguments, opens the source and then the file, and hands both to a
 * new Recording. Start launches a thread that moves buffers from the source to the writer and
 * publishes the recorded duration through the caller's pointer. Stop ends and joins that thread
 * before the header is completed. The order is open, start, stop; an open over an existing
 * recording finishes that one first.
 */
#include <outside/sonicle/CaptureSource.h>
#include <outside/sonicle/Sonicle.h>
#include <outside/sonicle/WaveWriter.h>

#include <platform/base/Diagnostics.h>
#include <platform/win32/Path.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// Samples a test source gives at a time: it delivers as fast as they are read.
constexpr size_t kUnpacedChunk = 4096;

void logFailure(const Error& error)
{
    Diagnose(DiagnosticLevel::Error, "sonicle", "%s", error.message().c_str());
}

// One prepared or running recording. The capture thread owns reading and writing once it runs; the calling
// thread touches the writer again only after joining it.
class Recording {
public:
    Recording(std::unique_ptr<CaptureSource> source, std::unique_ptr<WaveWriter> writer, int rate, int64_t* length)
        : m_source(std::move(source)), m_writer(std::move(writer)), m_rate(rate), m_length(length)
    {
    }
    // Destroying a joinable std::thread ends the program, so the thread is joined here. After an
    // explicit stop() this returns at once.
    ~Recording() { stop(); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // The thread stays joinable after its source runs out, so a second start is refused until
    // stop() has joined it.
    bool started() const { return m_thread.joinable(); }
    void start()
    {
        m_thread = std::thread([this] { capture(); });
    }
    // Ends the capture thread and completes the file; false when the file could not be completed.
    bool stop()
    {
        // An empty m_writer marks a recording that is already stopped.
        if (!m_writer)
            return true;
        {
            // The flag changes under the lock so that capture() cannot test it, miss the
            // notification and then sleep forever.
            std::lock_guard<std::mutex> lock(m_stopLock);
            m_stopping = true;
        }
        m_stopped.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        Result<void> finished = m_writer->finish();
        m_writer.reset();
        if (!finished) {
            logFailure(finished.error());
            return false;
        }
        return true;
    }

private:
    bool stopping()
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        return m_stopping;
    }
    void capture()
    {
        // A paced source gets a twentieth of a second per read, 2205 samples at 44100 Hz, so the
        // stop flag is looked at about every 50 ms.
        std::vector<int16_t> samples(m_source->paced() ? size_t(m_rate / 20) : kUnpacedChunk);
        while (!stopping()) {
            Result<size_t> got = m_source->read(samples);
            if (!got) {
                logFailure(got.error());
                break;
            }
            if (*got == 0)
                break; // a test source has given all it had
            Result<void> written = m_writer->append(samples.data(), *got);
            if (!written) {
                logFailure(written.error());
                break;
            }
            // Computed from the running total, so rounding does not add up: 88200 samples at 44100
            // Hz give 20000000. The writer's size limit keeps the product well inside 64 bits.
            const int64_t recorded = int64_t(m_writer->samples()) * 10000000 / m_rate;
            std::atomic_ref<int64_t>(*m_length).store(recorded, std::memory_order_release);
        }
        // The recording's length stays where it ended until the caller stops it.
        std::unique_lock<std::mutex> lock(m_stopLock);
        m_stopped.wait(lock, [this] { return m_stopping; });
    }

    std::unique_ptr<CaptureSource> m_source;
    std::unique_ptr<WaveWriter> m_writer;
    int m_rate;
    int64_t* m_length;
    std::thread m_thread;
    std::mutex m_stopLock;
    std::condition_variable m_stopped;
    bool m_stopping = false; // guarded by m_stopLock
};

// Held for the whole of each call, even while stop() joins; capture() takes m_stopLock instead, so
// the join does not wait on this lock.
std::mutex s_lock;
std::unique_ptr<Recording> s_recording; // guarded by s_lock

// Turns an exception, such as a thread that cannot be created, into a logged kSonicleFailed,
// because none may leave the C interface.
template<typename Body>
int guarded(const char* call, Body body)
{
    try {
        return body();
    } catch (const std::exception& exception) {
        Diagnose(DiagnosticLevel::Error, "sonicle", "%s: %s", call, exception.what());
    } catch (...) {
        Diagnose(DiagnosticLevel::Error, "sonicle", "%s: unknown failure", call);
    }
    return kSonicleFailed;
}

} // namespace

extern "C" {

int SoundCaptureOpen(int rate, const WCHAR* path, int, int64_t* length)
{
    return guarded("SoundCaptureOpen", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        // Comes before the checks, so even an open that fails ends the earlier recording.
        s_recording.reset();
        // std::atomic_ref on a misaligned variable is undefined, so this is tested before the
        // first store.
        if (!length || reinterpret_cast<uintptr_t>(length) % std::atomic_ref<int64_t>::required_alignment != 0) {
            logFailure(Error("record", "", "the recorded length needs an aligned 64-bit variable"));
            return kSonicleFailed;
        }
        std::atomic_ref<int64_t>(*length).store(0, std::memory_order_release);
        if (rate < kMinRate || rate > kMaxRate) {
            logFailure(Error("record at", std::to_string(rate) + " Hz", "the rate must lie between 8000 and 192000"));
            return kSonicleFailed;
        }
        if (!path || !*path) {
            logFailure(Error("record", "", "no file is named"));
            return kSonicleFailed;
        }
        // The source is opened before the file, so a missing device does not create or empty a
        // file.
        Result<std::unique_ptr<CaptureSource>> source = OpenCaptureSource(rate);
        if (!source) {
            logFailure(source.error());
            return kSonicleFailed;
        }
        Result<std::unique_ptr<WaveWriter>> writer = WaveWriter::create(path::ToNative(path), rate);
        if (!writer) {
            logFailure(writer.error());
            return kSonicleFailed;
        }
        s_recording = std::make_unique<Recording>(std::move(source.value()), std::move(writer.value()), rate, length);
        return 0;
    });
}

int SoundCaptureStart()
{
    return guarded("SoundCaptureStart", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_recording || s_recording->started()) {
            Diagnose(DiagnosticLevel::Error, "sonicle", "SoundCaptureStart: %s",
                     s_recording ? "already recording" : "no recording is prepared");
            return kSonicleFailed;
        }
        s_recording->start();
        return 0;
    });
}

int SoundCaptureStop()
{
    return guarded("SoundCaptureStop", [&] {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_recording)
            return 0;
        // The result is taken here because the destructor would drop it.
        const bool completed = s_recording->stop();
        s_recording.reset();
        return completed ? 0 : kSonicleFailed;
    });
}
}
