// ResampleBands: one FrameResampler draw split into bands of rows, the first drawn on the caller's thread and the
// others at the same time on threads of this object's own, all of them done when Resample returns. A disc's
// composing thread draws the photo's part onto every frame before it can go on to the next; with cores to spare
// beside the encoder the draw then takes a fraction of its time. With one band it is the plain draw on the caller's
// thread and no thread is made.
//
// Threads: one object per calling thread; its threads wait for the next draw between frames and end with it.
#pragma once

#include <outside/quorrel/FrameResampler.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class TOVARI_EXPORT ResampleBands {
public:
    // `bands` at least 1.
    explicit ResampleBands(size_t bands, VectorLanes lanes = VectorLanes::Widest);
    ~ResampleBands();
    ResampleBands(const ResampleBands&) = delete;
    ResampleBands& operator=(const ResampleBands&) = delete;

    // The bands a draw is split into for a process that may run on `processors` cores: one below six, so that two
    // or four cores spend no time handing bands around; then one for every three cores (the encoder's threads
    // and the hand-over keep the others busy), at most four.
    static size_t ForProcessors(size_t processors);

    size_t Bands() const { return m_resamplers.size(); }
    // FrameResampler::Resample of the part over every row of the target; the first failure of a band, or Ok.
    Gdiplus::Status Resample(CBitMapEx& target, const CBitMapEx& source, const Gdiplus::RectF& part);

private:
    void Run(size_t band);
    Gdiplus::Status Draw(size_t band);

    std::vector<FrameResampler> m_resamplers; // one per band: each keeps its own taps and row
    std::vector<Gdiplus::Status> m_results;
    std::vector<std::thread> m_threads; // band i + 1 on thread i
    std::mutex m_lock;
    std::condition_variable m_asked;
    std::condition_variable m_done;
    // The draw the threads are asked for; valid while m_pending > 0.
    CBitMapEx* m_target = nullptr;
    const CBitMapEx* m_source = nullptr;
    Gdiplus::RectF m_part;
    size_t m_generation = 0; // counts the draws asked for
    size_t m_pending = 0;    // bands not yet drawn by the threads
    bool m_quit = false;
};
