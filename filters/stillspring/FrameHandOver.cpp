#include <filters/stillspring/FrameHandOver.h>

#include <algorithm>
#include <cstring>

namespace {

bool SameShape(const CBitMapEx& a, const CBitMapEx& b)
{
    return a.Bits() && a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format();
}

} // namespace

FrameHandOver::FrameHandOver(Deliver deliver, size_t depth)
    : m_Deliver(std::move(deliver)), m_Depth(depth > 0 ? depth : 1)
{
    m_Pictures.reserve(m_Depth);
}

FrameHandOver::~FrameHandOver()
{
    Stop();
}

void FrameHandOver::Start(CBitMapEx* lent)
{
    Stop();
    std::lock_guard lock(m_Lock);
    m_Queue.clear();
    m_Lent = lent;
    const size_t owned = lent ? 0 : m_Depth;
    if (m_Owned.size() > owned)
        m_Owned.resize(owned);
    m_Pictures.clear();
    if (lent)
        m_Pictures.push_back(lent);
    for (const std::unique_ptr<CBitMapEx>& picture : m_Owned)
        m_Pictures.push_back(picture.get());
    m_Holds.assign(m_Pictures.size(), 0);
    m_Free.clear();
    // Taken from the back: the lent picture first, since a frame there is one the deliverer need not copy.
    for (size_t i = m_Pictures.size(); i-- > 0;)
        m_Free.push_back(static_cast<int>(i));
    m_Last = -1;
    m_Failure = S_OK;
    m_Stop = false;
    m_Drain = false;
    m_Running = true;
    m_Thread = std::thread([this] { Run(); });
}

int FrameHandOver::FreePicture(const CBitMapEx& frame, std::unique_lock<std::mutex>& lock, HRESULT* hr)
{
    m_Changed.wait(lock, [&] { return !m_Free.empty() || m_Pictures.size() < Limit() || !Accepting(); });
    if (!Accepting()) {
        *hr = Refusal();
        return -1;
    }
    int index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        m_Owned.push_back(std::make_unique<CBitMapEx>());
        m_Pictures.push_back(m_Owned.back().get());
        m_Holds.push_back(0);
        index = static_cast<int>(m_Pictures.size()) - 1;
    }
    // The picture is about to be drawn over: no repeat may show it until the new frame is queued.
    if (m_Last == index)
        m_Last = -1;
    CBitMapEx& picture = *m_Pictures[size_t(index)];
    if (!SameShape(picture, frame)) {
        // A lent picture is never remade; an owned one only when the engine's frame changed its size between runs.
        const bool made =
            &picture != m_Lent && picture.Instance(frame.Width(), frame.Height(), frame.Format()) == Gdiplus::Ok;
        if (!made) {
            m_Free.push_back(index);
            *hr = &picture == m_Lent ? E_INVALIDARG : E_OUTOFMEMORY;
            return -1;
        }
    }
    return index;
}

size_t FrameHandOver::Limit() const
{
    // A lent picture is the only one: the deliverer draws every other picture into it, which a frame being copied
    // there at the same time would tear.
    return m_Lent ? 1 : m_Depth;
}

void FrameHandOver::Hold(int index)
{
    if (m_Holds[size_t(index)]++ == 0)
        m_Free.erase(std::remove(m_Free.begin(), m_Free.end(), index), m_Free.end());
}

void FrameHandOver::Release(int index)
{
    if (--m_Holds[size_t(index)] == 0)
        m_Free.push_back(index);
}

HRESULT FrameHandOver::Queue(const CBitMapEx* frame, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    return Put(frame, nullptr, start, stop);
}

HRESULT FrameHandOver::Exchange(CBitMapEx* frame, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    return Put(frame, frame && frame->OwnsPixels() ? frame : nullptr, start, stop);
}

HRESULT FrameHandOver::Put(const CBitMapEx* frame, CBitMapEx* traded, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    std::unique_lock lock(m_Lock);
    if (!Accepting())
        return Refusal();
    int index = m_Last;
    const bool repeat = !frame || !frame->Bits();
    if (!repeat) {
        HRESULT hr = S_OK;
        index = FreePicture(*frame, lock, &hr);
        if (index < 0)
            return hr;
        CBitMapEx& picture = *m_Pictures[size_t(index)];
        if (traded && &picture != m_Lent) {
            // Both are owned pixels of one size and format: the trade is a few pointers, done under the lock. The
            // lent picture's pixels stay the deliverer's: the frame is copied there.
            picture.TradePixels(*traded);
        } else {
            // The picture is this thread's until queued: the copy runs without the lock.
            lock.unlock();
            const size_t row = size_t(frame->Width()) * 4;
            for (INT y = 0; y < frame->Height(); ++y)
                std::memcpy(picture.Bits() + size_t(y) * size_t(picture.Stride()),
                            frame->Bits() + size_t(y) * size_t(frame->Stride()), row);
            lock.lock();
            if (!Accepting()) {
                m_Free.push_back(index);
                return Refusal();
            }
        }
        m_Last = index;
    }
    if (index >= 0)
        Hold(index);
    m_Queue.push_back(Frame{index, repeat, start, stop});
    lock.unlock();
    m_Changed.notify_all();
    return S_OK;
}

bool FrameHandOver::Accepting() const
{
    return m_Running && m_Failure == S_OK;
}

HRESULT FrameHandOver::Refusal() const
{
    return m_Failure != S_OK ? m_Failure : E_ABORT;
}

void FrameHandOver::Run()
{
    for (;;) {
        Frame frame{};
        CBitMapEx* picture = nullptr;
        {
            std::unique_lock lock(m_Lock);
            m_Changed.wait(lock, [&] { return !m_Queue.empty() || m_Stop || m_Drain; });
            if (m_Stop || m_Queue.empty())
                break;
            frame = m_Queue.front();
            m_Queue.pop_front();
            // The composer adds pictures under the lock.
            if (!frame.repeat)
                picture = m_Pictures[size_t(frame.picture)];
        }
        const HRESULT hr = m_Deliver(picture, frame.start, frame.stop);
        {
            std::lock_guard lock(m_Lock);
            if (frame.picture >= 0)
                Release(frame.picture);
            if (hr != S_OK)
                m_Failure = hr;
        }
        m_Changed.notify_all();
        if (hr != S_OK)
            break;
    }
    {
        std::lock_guard lock(m_Lock);
        for (const Frame& dropped : m_Queue) {
            if (dropped.picture >= 0)
                Release(dropped.picture);
        }
        m_Queue.clear();
        m_Running = false;
    }
    m_Changed.notify_all();
}

void FrameHandOver::End(bool drop)
{
    {
        std::lock_guard lock(m_Lock);
        (drop ? m_Stop : m_Drain) = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

HRESULT FrameHandOver::Finish()
{
    End(false);
    return Failure();
}

void FrameHandOver::Stop()
{
    End(true);
}

HRESULT FrameHandOver::Failure() const
{
    std::lock_guard lock(m_Lock);
    return m_Failure;
}

bool FrameHandOver::Stopping() const
{
    std::lock_guard lock(m_Lock);
    return m_Stop;
}
