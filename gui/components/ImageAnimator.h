// Animation of multi-frame GDI+ images (animated GIFs): one process-wide thread advances the frame counters of
// every animated image in ticks of 50 ms; the GUI thread, told by WM_ANIMATION_UPDATE to a hidden window,
// selects the new frames and calls the frame handlers. The thread ends by itself after 8 s without animators,
// or at once when the last animation is stopped. Animate, StopAnimate and CanAnimate: GUI thread.
#pragma once

#include "GDIPOBJ.h"

#include <platform/vcl/SyncObjs.h>

#include <atomic>
#include <memory>
#include <vector>

namespace GDIPOBJ {

class TGPAnimatorThread;

constexpr UINT WM_ANIMATION_UPDATE = 2025; // WM_USER + 1001
constexpr DWORD kAnimationTickMs = 50;
constexpr DWORD kAnimationIdleMs = 8000;

// A frame-changed handler bound to an object: two handlers are the same when they name the same object; none
// (a null object) stands for every handler where a handler selects animators.
struct TOVARI_EXPORT TFrameHandler {
    const void* object = nullptr;
    TNotifyEvent method;
};

// The waits of the animator thread, replaceable so that tests drive the ticks.
class TOVARI_EXPORT TGPAnimationClock {
public:
    virtual ~TGPAnimationClock() = default;
    // One tick's pause; `wake` is set when the thread is asked to end (a pause may then end early).
    virtual void Sleep(TEvent& wake, DWORD milliseconds) = 0;
    // Waits for `wake` at most `milliseconds`; true when it was set.
    virtual bool Wait(TEvent& wake, DWORD milliseconds) = 0;
};
// Null puts the system's clock back. Set while no animation runs.
TOVARI_EXPORT void SetAnimationClock(std::shared_ptr<TGPAnimationClock> clock);
// Starts the animator thread without an animator (nothing when it runs already): it waits the idle time for one
// and then ends by itself. The program never leaves the thread without animators (stopping the last one ends it
// at once), so this is how tests reach the idle end. GUI thread.
TOVARI_EXPORT void StartIdleAnimatorThread();

class TOVARI_EXPORT TGPImageAnimator : public TObject {
public:
    // The frames and delays of `image` (not owned): delays from the frame-delay property, 0 read as 10
    // hundredths; one frame and no delay when the image is not animated.
    explicit TGPImageAnimator(TGPImage* image);

    // A running animation of `image` for `handler` (replacing the image's earlier one for that handler); none
    // when the image has fewer than two time frames.
    static std::shared_ptr<TGPImageAnimator> Animate(TGPImage* image, TFrameHandler handler);
    // Stops the image's animations for `handler.object` (every handler when it is null).
    static void StopAnimate(TGPImage* image, const void* handler_object = nullptr);
    static bool CanAnimate(TGPImage* image);
    // Whether the animator thread exists (for the start-up and shut-down paths and tests).
    static bool ThreadRunning();
    // Ends every animation and the thread.
    static void StopAll();

    // One tick of 5 hundredths: the frame advances when its delay has passed; true when it changed.
    bool Tick();
    UINT Frame() const { return m_frame.load(); }
    UINT FrameCount() const { return m_frameCount; }
    const std::vector<UINT>& Delays() const { return m_delays; }
    bool Animated() const { return m_animated; }
    TGPImage* Image() const { return m_image; }

private:
    friend class TGPImageList;
    friend class TGPAnimatorThread;

    TGPImage* m_image;
    // The thread ticks while the GUI reads, both under the list's shared lock.
    std::atomic<UINT> m_frame = 0;
    UINT m_frameCount = 1;
    TFrameHandler m_handler;
    bool m_animated = false;
    UINT m_elapsed = 0;
    std::vector<UINT> m_delays;
    std::atomic<bool> m_frameDirty = false;
};

// The animators of the thread, read by the thread's ticks and the GUI's updates, changed by the GUI.
class TOVARI_EXPORT TGPImageList {
public:
    // On the GUI thread: selects the changed frames and calls their handlers, after the lock is released (a
    // handler may stop its own animation, which may end the thread and this list).
    void UpdateFrames();

private:
    friend class TGPAnimatorThread;
    friend class TGPImageAnimator;

    std::vector<std::shared_ptr<TGPImageAnimator>> m_items;
    std::atomic<bool> m_changed = false;
    TMultiReadExclusiveWriteSynchronizer m_lock;
};

} // namespace GDIPOBJ
