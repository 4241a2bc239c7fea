// The hand-over of composed frames to the encoder on a thread of its own: the frame source's video thread
// composes frame n + 1 while frame n is scaled into the encoder bitmap and received downstream.
//
// The composing thread takes a free picture, copies the engine's frame into it (or trades the frame's pixels for
// the picture's) and queues it with the frame's times (or queues no picture: the frame repeats the last one); the
// hand-over thread delivers the queued frames in order and gives each picture back once delivered. A picture stays
// as it was until every frame showing it is delivered, the repeats after it included, so a deliverer may read the
// last picture again for a repeat. At most `depth` pictures are out, so memory stays bounded and the composer
// waits when the encoder falls behind. The first failed delivery stops the thread; the composer reads it from
// Failure() and ends the stream. The pictures are reused from frame to frame.
#pragma once

#include <outside/quorrel/CBitMapEx.h>
#include <platform/dshow/DShow.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FrameHandOver {
public:
    // Delivers one frame: `picture` is the composed picture, or null to repeat the last one (whose picture is
    // still as it was delivered). Not S_OK stops the hand-over with that result. Runs on the hand-over thread.
    using Deliver = std::function<HRESULT(CBitMapEx* picture, REFERENCE_TIME start, REFERENCE_TIME stop)>;

    FrameHandOver(Deliver deliver, size_t depth);
    // Stops and joins the thread, dropping what is queued.
    ~FrameHandOver();
    FrameHandOver(const FrameHandOver&) = delete;
    FrameHandOver& operator=(const FrameHandOver&) = delete;

    // Starts the thread for a run. The pictures are made as the frames queued need them, up to `depth`. `lent`,
    // when given, is a picture of the deliverer's of the frames' own size and format, taken instead of them all:
    // the frames are copied straight into it (never traded), so a deliverer that reads its frames from there has
    // nothing left to copy. It is the caller's, never remade, and must outlive the run.
    void Start(CBitMapEx* lent = nullptr);
    // Queues a frame: a copy of `frame` (null: no new picture). Waits while every picture is out; returns the
    // hand-over's failure instead when it failed or was stopped, E_OUTOFMEMORY when no picture can be made and
    // E_INVALIDARG for a frame of another size or format than the lent picture when that is the one free.
    HRESULT Queue(const CBitMapEx* frame, REFERENCE_TIME start, REFERENCE_TIME stop);
    // Queues a frame without copying it: `frame`'s pixels change places with a free picture's, so `frame` comes
    // back holding an earlier frame's pixels (or a new picture's), of the same size and format; the caller draws
    // its next frame over all of them. A frame that does not own its pixels, or one going into the lent picture, is
    // copied as Queue does. Waits and answers as Queue.
    HRESULT Exchange(CBitMapEx* frame, REFERENCE_TIME start, REFERENCE_TIME stop);
    // Waits until every queued frame is delivered, then ends the thread; the first failure, or S_OK.
    HRESULT Finish();
    // Ends the thread after the frame it is delivering; the frames still queued are dropped.
    void Stop();
    // The first failed delivery's result, or S_OK.
    HRESULT Failure() const;
    // True once Stop() was asked: a delivery waiting for downstream gives up.
    bool Stopping() const;

private:
    struct Frame {
        int picture; // index into m_Pictures: the frame's own, or for a repeat the last one (-1: none yet)
        bool repeat;
        REFERENCE_TIME start;
        REFERENCE_TIME stop;
    };

    // Queue and Exchange: `frame` is copied, or with `traded` (the same frame) its pixels are traded for a free
    // picture's.
    HRESULT Put(const CBitMapEx* frame, CBitMapEx* traded, REFERENCE_TIME start, REFERENCE_TIME stop);
    void Run();
    void End(bool drop);
    // With m_Lock held: frames are taken while the thread runs and nothing failed; else what Queue answers.
    bool Accepting() const;
    HRESULT Refusal() const;
    // With m_Lock held: a picture of the frame's size and format, made on first use.
    int FreePicture(const CBitMapEx& frame, std::unique_lock<std::mutex>& lock, HRESULT* hr);
    // With m_Lock held: this run's most pictures, `depth` or the lent one alone.
    size_t Limit() const;
    // With m_Lock held: one more queued frame shows picture `index`; it is not free until all are delivered.
    void Hold(int index);
    void Release(int index);

    Deliver m_Deliver;
    size_t m_Depth;
    std::vector<std::unique_ptr<CBitMapEx>> m_Owned; // made once per size; reused from frame to frame and run to run
    std::vector<CBitMapEx*> m_Pictures;              // this run's: the lent one first, then owned ones
    std::vector<int> m_Holds;                        // per picture, the queued frames showing it
    std::vector<int> m_Free;                         // pictures neither queued nor being delivered
    CBitMapEx* m_Lent = nullptr;                     // the deliverer's picture of this run, or none
    int m_Last = -1;                                 // the picture of the last frame queued with one
    std::deque<Frame> m_Queue;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    HRESULT m_Failure = S_OK;
    bool m_Stop = false;    // drop the queue and end
    bool m_Drain = false;   // end once the queue is empty
    bool m_Running = false; // the thread is in Run()
    std::thread m_Thread;
};
