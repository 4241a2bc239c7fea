#include "ClipPacing.h"

#include <algorithm>
#include <utility>

ComPtr<ClipPacing> ClipPacing::create()
{
    return ComPtr<ClipPacing>::adopt(new ClipPacing);
}

STDMETHODIMP ClipPacing::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IVideoComplex) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IVideoComplex*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ClipPacing::AddRef()
{
    return ++m_references;
}

STDMETHODIMP_(ULONG) ClipPacing::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP_(void) ClipPacing::AddBridge(int id, IVideoBridge* bridge, LONGLONG start, LONGLONG stop)
{
    if (!bridge)
        return;
    std::lock_guard hold(m_lock);
    const auto later = std::upper_bound(m_pending.begin(), m_pending.end(), start,
                                        [](LONGLONG time, const Entry& entry) { return time < entry.start; });
    m_pending.insert(later, Entry{id, ComPtr<IVideoBridge>(bridge), start, stop});
}

STDMETHODIMP ClipPacing::BridgeEndOfStream(int id)
{
    std::lock_guard hold(m_lock);
    const auto found =
        std::find_if(m_active.begin(), m_active.end(), [id](const Entry& entry) { return entry.id == id; });
    if (found != m_active.end()) {
        // Released only once out of the list: the bridge calls from its own thread and must stay alive meanwhile.
        const Entry ended = std::move(*found);
        m_active.erase(found);
    }
    return S_OK;
}

STDMETHODIMP_(void) ClipPacing::ClearBridges()
{
    std::lock_guard hold(m_lock);
    m_active.clear();
    // Taken out first: a stopping bridge reports its end here and must find a consistent list.
    const std::vector<Entry> pending = std::exchange(m_pending, {});
    for (const Entry& entry : pending)
        entry.bridge->StopBridge();
}

int ClipPacing::prepareFrame(LONGLONG frame_start, LONGLONG frame_stop)
{
    std::lock_guard hold(m_lock);
    while (!m_pending.empty() && m_pending.front().start <= frame_start && m_active.size() < kMaxActive) {
        m_active.push_back(std::move(m_pending.front()));
        m_pending.erase(m_pending.begin());
        // Releases the clip's first frame.
        m_active.back().bridge->SetTime(frame_stop);
    }
    int drawn = 0;
    for (size_t i = 0; i < m_active.size();) {
        const HRESULT hr = m_active[i].bridge->WaitForTime(frame_stop);
        if (hr == E_ABORT) {
            stopActive(i);
            continue;
        }
        drawn |= hr == S_OK ? 1 : 0;
        ++i;
    }
    return drawn;
}

void ClipPacing::moveOn(LONGLONG next_stop)
{
    std::lock_guard hold(m_lock);
    for (size_t i = 0; i < m_active.size();) {
        // A frame that ends where the clip ends still shows the clip's last frame: only frames past it drop it.
        if (next_stop > m_active[i].stop || m_active[i].bridge->SetTime(next_stop) == E_ABORT) {
            stopActive(i);
            continue;
        }
        ++i;
    }
}

void ClipPacing::stopActive(size_t index)
{
    // Out of the list before the bridge is stopped, so its end report finds nothing to remove.
    const Entry entry = std::move(m_active[index]);
    m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(index));
    entry.bridge->StopBridge();
}
