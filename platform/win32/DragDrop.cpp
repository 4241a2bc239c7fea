#include <platform/win32/DragDrop.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Drop {
    std::vector<std::u16string> files;
    POINT point{0, 0};
    bool client = true;
};

std::mutex s_lock;
std::map<HDROP, std::unique_ptr<Drop>>& Drops()
{
    static auto* drops = new std::map<HDROP, std::unique_ptr<Drop>>;
    return *drops;
}

Drop* Find(HDROP drop)
{
    auto found = Drops().find(drop);
    return found == Drops().end() ? nullptr : found->second.get();
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    const LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, accept ? (ex_style | WS_EX_ACCEPTFILES) : (ex_style & ~LONG_PTR(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size)
{
    std::lock_guard guard(s_lock);
    Drop* found = Find(drop);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(found->files.size());
    if (index >= found->files.size())
        return 0;
    const std::u16string& path = found->files[index];
    if (!file || !size)
        return static_cast<UINT>(path.size());
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    std::copy_n(path.data(), copied, file);
    file[copied] = 0;
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point)
{
    std::lock_guard guard(s_lock);
    Drop* found = Find(drop);
    if (!found || !point)
        return FALSE;
    *point = found->point;
    return found->client ? TRUE : FALSE;
}

void DragFinish(HDROP drop)
{
    std::lock_guard guard(s_lock);
    Drops().erase(drop);
}

BOOL DeliverDroppedFiles(HWND hwnd, const std::vector<std::u16string>& files, POINT client_point)
{
    if (!(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) || files.empty())
        return FALSE;
    auto drop = std::make_unique<Drop>(Drop{files, client_point, true});
    const auto handle = reinterpret_cast<HDROP>(drop.get());
    {
        std::lock_guard guard(s_lock);
        Drops()[handle] = std::move(drop);
    }
    if (!PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0)) {
        DragFinish(handle);
        return FALSE;
    }
    return TRUE;
}
