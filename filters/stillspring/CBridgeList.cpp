#include <filters/stillspring/CBridgeList.h>

#include <filters/common/LogPrint.h>
#include <platform/dshow/CBaseFilter.h>

#include <algorithm>

CBridgeList::CBridgeList(CBaseFilter* filter) : m_pFilter(filter)
{
    m_BridgeList.reserve(kMaxActive);
}

CBridgeList::~CBridgeList() = default;

void CBridgeList::AddBridge(int id, IVideoBridge* bridge, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    if (!bridge)
        return;
    CAutoLock lock(&m_BridgeLock);
    const auto later = std::upper_bound(m_PendingBridges.begin(), m_PendingBridges.end(), start,
                                        [](REFERENCE_TIME time, const Entry& entry) { return time < entry.m_rtStart; });
    m_PendingBridges.insert(later, Entry{id, ComPtr<IVideoBridge>(bridge), start, stop});
}

HRESULT CBridgeList::BridgeEndOfStream(int id)
{
    LogPrint("Stream Format: Video End of Stream %d...", id);
    CAutoLock lock(&m_BridgeLock);
    const auto found =
        std::find_if(m_BridgeList.begin(), m_BridgeList.end(), [id](const Entry& entry) { return entry.m_nId == id; });
    if (found != m_BridgeList.end()) {
        const int removed = found->m_nId;
        // Released only after the event: the bridge may call us from its own thread and must stay alive.
        const Entry entry = std::move(*found);
        m_BridgeList.erase(found);
        LogPrint("on End stream Remove Video : %d", removed);
        m_pFilter->NotifyEvent(EC_VIDEO_BRIDGE_END, removed,
                               reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
    }
    return S_OK;
}

void CBridgeList::ClearBridges()
{
    CAutoLock lock(&m_BridgeLock);
    m_BridgeList.clear();
    // Taken out first: a stopping bridge re-enters BridgeEndOfStream and must find a consistent list.
    std::vector<Entry> pending = std::move(m_PendingBridges);
    m_PendingBridges.clear();
    for (Entry& entry : pending)
        entry.m_pVideoBridge->StopBridge();
}

int CBridgeList::PrepareFrame(REFERENCE_TIME frame_start, REFERENCE_TIME frame_stop)
{
    CAutoLock lock(&m_BridgeLock);
    while (!m_PendingBridges.empty() && m_PendingBridges.front().m_rtStart <= frame_start &&
           m_BridgeList.size() < kMaxActive) {
        m_BridgeList.push_back(std::move(m_PendingBridges.front()));
        m_PendingBridges.erase(m_PendingBridges.begin());
        // Releases the clip's first frame.
        m_BridgeList.back().m_pVideoBridge->SetTime(frame_stop);
    }
    int drawn = 0;
    for (size_t i = 0; i < m_BridgeList.size();) {
        const HRESULT hr = m_BridgeList[i].m_pVideoBridge->WaitForTime(frame_stop);
        if (hr == E_ABORT) {
            RemoveActive(i);
            continue;
        }
        if (hr == S_OK)
            drawn = 1;
        ++i;
    }
    return drawn;
}

void CBridgeList::MoveOn(REFERENCE_TIME next_stop)
{
    CAutoLock lock(&m_BridgeLock);
    for (size_t i = 0; i < m_BridgeList.size();) {
        // A frame that ends where the clip ends still shows the clip's last frame: only frames past it drop it.
        if (next_stop > m_BridgeList[i].m_rtStop || m_BridgeList[i].m_pVideoBridge->SetTime(next_stop) == E_ABORT) {
            RemoveActive(i);
            continue;
        }
        ++i;
    }
}

int CBridgeList::ActiveCount()
{
    CAutoLock lock(&m_BridgeLock);
    return static_cast<int>(m_BridgeList.size());
}

int CBridgeList::PendingCount()
{
    CAutoLock lock(&m_BridgeLock);
    return static_cast<int>(m_PendingBridges.size());
}

void CBridgeList::RemoveActive(size_t index)
{
    // Out of the list before the bridge is stopped, so its end notification finds nothing to remove.
    const Entry entry = std::move(m_BridgeList[index]);
    m_BridgeList.erase(m_BridgeList.begin() + static_cast<std::ptrdiff_t>(index));
    LogPrint("m_BridgeList[index].m_pVideoBridge->StopBridge()");
    entry.m_pVideoBridge->StopBridge();
    LogPrint("Abort Remove Video : %d", entry.m_nId);
    m_pFilter->NotifyEvent(EC_VIDEO_BRIDGE_END, entry.m_nId,
                           reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(m_pFilter)));
}
