#include "ImageAnimator.h"

#include <platform/vcl/TThread.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Time.h>
#include <platform/win32/Window.h>

#include <cstring>

namespace GDIPOBJ {

namespace {

class SystemClock : public TGPAnimationClock {
public:
    void Sleep(TEvent& /*wake*/, DWORD milliseconds) override { ::Sleep(milliseconds); }
    bool Wait(TEvent& wake, DWORD milliseconds) override { return wake.WaitFor(milliseconds) == wrSignaled; }
};

std::shared_ptr<TGPAnimationClock>& Clock()
{
    static std::shared_ptr<TGPAnimationClock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace

void SetAnimationClock(std::shared_ptr<TGPAnimationClock> clock)
{
    Clock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

// The one animator thread. Made suspended on the GUI thread, started by its first animator.
class TGPAnimatorThread : public TThread {
public:
    TGPAnimatorThread() : TThread(true), m_list(std::make_shared<TGPImageList>()), m_clock(Clock()) {}

    // Adds under the exclusive lock, replacing the image's animator for the same handler; false when the thread
    // has already decided to end.
    bool Add(const std::shared_ptr<TGPImageAnimator>& animator)
    {
        {
            m_list->m_lock.BeginWrite();
            const bool ending = Terminated();
            if (!ending) {
                std::erase_if(m_list->m_items, [&animator](const std::shared_ptr<TGPImageAnimator>& item) {
                    return item->m_image == animator->m_image &&
                           (!animator->m_handler.object || item->m_handler.object == animator->m_handler.object);
                });
                m_list->m_items.push_back(animator);
            }
            m_list->m_lock.EndWrite();
            if (ending)
                return false;
        }
        if (!m_started) {
            m_started = true;
            Start();
        } else {
            m_wake.SetEvent();
        }
        return true;
    }

    // Removes the image's animators for the handler; true when the list is then empty.
    bool Remove(TGPImage* image, const void* handler_object)
    {
        m_list->m_lock.BeginWrite();
        std::erase_if(m_list->m_items, [&](const std::shared_ptr<TGPImageAnimator>& item) {
            return item->m_image == image && (!handler_object || item->m_handler.object == handler_object);
        });
        const bool empty = m_list->m_items.empty();
        m_list->m_lock.EndWrite();
        return empty;
    }

    // Runs a fresh thread with an empty list, which makes it wait the idle time.
    void StartIdle()
    {
        m_started = true;
        Start();
    }

    // Ends the thread at once and frees it.
    void Destroy()
    {
        FreeOnTerminate = false;
        m_list->m_lock.BeginWrite();
        m_list->m_items.clear();
        m_list->m_lock.EndWrite();
        Terminate();
        m_wake.SetEvent();
        if (m_started)
            WaitFor();
        delete this;
    }

    std::shared_ptr<TGPImageList> List() const { return m_list; }

protected:
    void Execute() override
    {
        while (!Terminated()) {
            for (;;) {
                m_list->m_lock.BeginRead();
                const bool any = !m_list->m_items.empty();
                for (const auto& animator : m_list->m_items) {
                    if (Terminated())
                        break;
                    if (animator->Tick())
                        m_list->m_changed = true;
                }
                m_list->m_lock.EndRead();
                if (!any || Terminated())
                    break;
                if (m_list->m_changed)
                    PostMessageW(AnimationWindow(), WM_ANIMATION_UPDATE, 0, 0);
                m_clock->Sleep(m_wake, kAnimationTickMs);
            }
            if (Terminated())
                break;
            m_clock->Wait(m_wake, kAnimationIdleMs);
            // Still empty after the wait: the thread ends by itself, decided under the lock so that no animator
            // is added to an ending thread.
            m_list->m_lock.BeginWrite();
            if (m_list->m_items.empty())
                Terminate();
            m_list->m_lock.EndWrite();
            m_wake.ResetEvent();
        }
    }

public:
    // The hidden window of the GUI thread that receives WM_ANIMATION_UPDATE; made once and kept, so that a
    // handler may end the thread while the window is handling the message.
    static HWND AnimationWindow();

private:
    std::shared_ptr<TGPImageList> m_list;
    std::shared_ptr<TGPAnimationClock> m_clock;
    TEvent m_wake{true, false};
    bool m_started = false;
};

namespace {

// The running thread; GUI thread only.
TGPAnimatorThread* s_thread = nullptr;

LRESULT AnimationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ANIMATION_UPDATE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (s_thread && !s_thread->Terminated()) {
        // The list outlives this call even when a handler ends the thread.
        const std::shared_ptr<TGPImageList> list = s_thread->List();
        list->UpdateFrames();
    }
    return 0;
}

// A suspended thread that frees itself when it ends, made the running one.
TGPAnimatorThread* NewThread()
{
    auto* thread = new TGPAnimatorThread;
    thread->FreeOnTerminate = true;
    thread->OnTerminate = [thread](TObject*) {
        if (s_thread == thread)
            s_thread = nullptr;
    };
    s_thread = thread;
    return thread;
}

} // namespace

void StartIdleAnimatorThread()
{
    TGPAnimatorThread::AnimationWindow();
    if (!s_thread)
        NewThread()->StartIdle();
}

HWND TGPAnimatorThread::AnimationWindow()
{
    static const HWND window = [] {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = AnimationWindowProc;
        window_class.lpszClassName = u"TovariImageAnimation";
        RegisterClassW(&window_class);
        return CreateWindowExW(0, u"TovariImageAnimation", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }();
    return window;
}

TGPImageAnimator::TGPImageAnimator(TGPImage* image) : m_image(image), m_animated(CanAnimate(image))
{
    if (!m_animated) {
        m_delays.assign(1, 0);
        return;
    }
    m_frameCount = image->GetFrameCount(Gdiplus::FrameDimensionTime);
    m_delays.assign(m_frameCount, 0);
    UINT size = 0;
    if (GdipGetPropertyItemSize(image->NativeImage(), Gdiplus::PropertyTagFrameDelay, &size) != Gdiplus::Ok)
        return;
    std::vector<BYTE> block(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(block.data());
    image->GetPropertyItem(Gdiplus::PropertyTagFrameDelay, size, item);
    const OwnedPropertyItem delays = CopyPropertyItem(*item);
    if (delays.value.size() != sizeof(UINT) * m_frameCount)
        return;
    for (UINT index = 0; index < m_frameCount; ++index) {
        UINT delay = 0;
        std::memcpy(&delay, delays.value.data() + index * sizeof(UINT), sizeof delay);
        m_delays[index] = delay == 0 ? 10 : delay;
    }
}

bool TGPImageAnimator::CanAnimate(TGPImage* image)
{
    if (!image)
        return false;
    const UINT count = image->GetFrameDimensionsCount();
    std::vector<GUID> dimensions(count);
    if (count)
        image->GetFrameDimensionsList(dimensions.data(), count);
    for (const GUID& dimension : dimensions) {
        if (dimension == Gdiplus::FrameDimensionTime)
            return image->GetFrameCount(Gdiplus::FrameDimensionTime) > 1;
    }
    return false;
}

bool TGPImageAnimator::Tick()
{
    if (!m_image || !m_animated)
        return false;
    m_elapsed += 5;
    const UINT current = m_frame;
    if (m_delays[current] > m_elapsed)
        return false;
    m_elapsed = 0;
    const UINT next = current + 1 >= m_frameCount ? 0 : current + 1;
    if (next == current)
        return false;
    m_frame = next;
    m_frameDirty = true;
    return true;
}

std::shared_ptr<TGPImageAnimator> TGPImageAnimator::Animate(TGPImage* image, TFrameHandler handler)
{
    auto animator = std::make_shared<TGPImageAnimator>(image);
    StopAnimate(image, handler.object);
    if (!animator->m_animated)
        return nullptr;
    animator->m_handler = std::move(handler);
    TGPAnimatorThread::AnimationWindow();
    // A thread that has decided to end frees itself; a new one takes over.
    if (!s_thread || !s_thread->Add(animator))
        NewThread()->Add(animator);
    return animator;
}

void TGPImageAnimator::StopAnimate(TGPImage* image, const void* handler_object)
{
    if (!s_thread || s_thread->Terminated() || !image)
        return;
    if (s_thread->Remove(image, handler_object)) {
        TGPAnimatorThread* thread = std::exchange(s_thread, nullptr);
        thread->Destroy();
    }
}

bool TGPImageAnimator::ThreadRunning()
{
    return s_thread != nullptr;
}

void TGPImageAnimator::StopAll()
{
    if (TGPAnimatorThread* thread = std::exchange(s_thread, nullptr))
        thread->Destroy();
}

void TGPImageList::UpdateFrames()
{
    if (!m_changed)
        return;
    std::vector<std::shared_ptr<TGPImageAnimator>> dirty;
    m_lock.BeginRead();
    for (const auto& animator : m_items) {
        if (animator->m_frameDirty && animator->m_handler.method)
            dirty.push_back(animator);
    }
    m_changed = false;
    m_lock.EndRead();
    for (const auto& animator : dirty) {
        animator->m_image->SelectActiveFrame(Gdiplus::FrameDimensionTime, animator->Frame());
        animator->m_frameDirty = false;
        animator->m_handler.method(animator.get());
    }
}

} // namespace GDIPOBJ
