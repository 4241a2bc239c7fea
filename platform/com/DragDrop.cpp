// OLE drag and drop, the receiving side (see DragDrop.h).
#include <platform/com/DragDrop.h>

#include <platform/win32/Clipboard.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Memory.h>

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Guards the map behind Targets(), which does not lock by itself.
std::mutex s_lock;
// Each entry owns one reference to its target. The map is never destroyed, so it stays usable
// while other statics are torn down at exit.
std::map<HWND, IDropTarget*>& Targets()
{
    static auto* targets = new std::map<HWND, IDropTarget*>;
    return *targets;
}

class FileDataObject final : public IDataObject {
public:
    explicit FileDataObject(std::vector<std::u16string> files) : m_files(std::move(files)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because the members are gone after `delete this`.
        const ULONG left = --m_references;
        if (!left)
            delete this;
        return left;
    }
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium)
            return E_INVALIDARG;
        // Every successful call builds a new drop handle. The medium's null pUnkForRelease leaves
        // it to the receiver, and ReleaseStgMedium then frees it with GlobalFree.
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        *medium = STGMEDIUM{TYMED_HGLOBAL, MakeDropHandle(m_files, POINT{0, 0}), nullptr};
        return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        if (!format)
            return E_INVALIDARG;
        // `tymed` is a set of bits, so a request for several media passes if TYMED_HGLOBAL is
        // among them: 5 & 1 = 1.
        return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }

private:
    ~FileDataObject() override = default;

    std::vector<std::u16string> m_files;
    // Starts at 1: MakeFileDataObject hands this reference to its caller without an AddRef.
    std::atomic<ULONG> m_references{1};
};

} // namespace

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target)
{
    if (!IsWindow(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    if (!target)
        return E_INVALIDARG;
    std::lock_guard guard(s_lock);
    if (Targets().count(hwnd))
        return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    Targets()[hwnd] = target;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd)
{
    IDropTarget* target = nullptr;
    {
        std::lock_guard guard(s_lock);
        auto found = Targets().find(hwnd);
        // The map is consulted before the window, so a target can still be revoked after its
        // window is gone.
        if (found == Targets().end())
            return IsWindow(hwnd) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
        target = found->second;
        Targets().erase(found);
    }
    // Released after the lock is dropped, since the target's destructor may call back into these
    // functions.
    target->Release();
    return S_OK;
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // A non-null pUnkForRelease takes charge of the storage, so the handle is not freed here as
    // well. Clearing the medium afterwards makes a second call harmless.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
        GlobalFree(medium->hGlobal);
    *medium = STGMEDIUM{};
}

IDropTarget* FindDropTarget(HWND hwnd)
{
    std::lock_guard guard(s_lock);
    auto found = Targets().find(hwnd);
    if (found == Targets().end())
        return nullptr;
    // A target of a window that went away is dropped with it.
    if (!IsWindow(hwnd)) {
        found->second->Release();
        Targets().erase(found);
        return nullptr;
    }
    // The reference is added under the lock, so a concurrent RevokeDragDrop cannot destroy the
    // target first. The caller must release it.
    found->second->AddRef();
    return found->second;
}

IDataObject* MakeFileDataObject(const std::vector<std::u16string>& files)
{
    return new FileDataObject(files);
}
