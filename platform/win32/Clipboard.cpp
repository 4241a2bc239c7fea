/*
 * Implements the Win32 clipboard calls for text, over installed source functions or, without them,
 * a string kept in the process. A caller opens the clipboard, empties, reads or writes it, then
 * closes it; asking whether a format is available needs no opening. Text is kept as UTF-16, and
 * CF_TEXT is converted on the way in and out. One mutex guards the shared state, including the
 * list of blocks given to readers.
 */
#include <platform/win32/Clipboard.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Text.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct ClipboardState {
    std::mutex lock;
    bool open = false;
    HWND owner = nullptr;
    // Its functions are called with the lock held, and the mutex is not recursive, so they must
    // not call back into the clipboard functions here.
    ClipboardSource source;
    std::optional<std::u16string> stored;
    std::vector<HGLOBAL> handedOut; // freed when the clipboard closes or empties
};

ClipboardState& State()
{
    // Never deleted, so a call made while the process is shutting down still finds a live state.
    static auto* state = new ClipboardState;
    return *state;
}

std::optional<std::u16string> CurrentText(ClipboardState& state)
{
    // An installed text function decides alone: when it has no text, the store is not consulted.
    return state.source.text ? state.source.text() : state.stored;
}

void FreeHandedOut(ClipboardState& state)
{
    for (HGLOBAL block : state.handedOut)
        GlobalFree(block);
    state.handedOut.clear();
}

bool RequireOpen(ClipboardState& state)
{
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

} // namespace

void SetClipboardSource(ClipboardSource source)
{
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    state.source = std::move(source);
}

BOOL OpenClipboard(HWND owner)
{
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    // The same owner may open again, but openings are not counted, so one CloseClipboard ends them
    // all.
    if (state.open && state.owner != owner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.open = true;
    state.owner = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!RequireOpen(state))
        return FALSE;
    state.open = false;
    state.owner = nullptr;
    FreeHandedOut(state);
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!RequireOpen(state))
        return FALSE;
    FreeHandedOut(state);
    if (state.source.setText)
        state.source.setText(u"");
    state.stored.reset();
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (format != CF_TEXT && format != CF_UNICODETEXT)
        return FALSE;
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    const std::optional<std::u16string> text = CurrentText(state);
    // Empty text counts as no text, here and in GetClipboardData.
    return text && !text->empty() ? TRUE : FALSE;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!RequireOpen(state))
        return nullptr;
    const std::optional<std::u16string> text = CurrentText(state);
    if ((format != CF_TEXT && format != CF_UNICODETEXT) || !text || text->empty())
        return nullptr;
    HGLOBAL block = nullptr;
    if (format == CF_UNICODETEXT) {
        // Room for the terminating zero as well: three units of text take 8 bytes.
        block = GlobalAlloc(GMEM_MOVEABLE, (text->size() + 1) * sizeof(char16_t));
        if (block)
            std::memcpy(GlobalLock(block), text->c_str(), (text->size() + 1) * sizeof(char16_t));
    } else {
        // The 8-bit form in the system code page, UTF-8 here.
        const std::string bytes = ToUtf8(*text);
        block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
        if (block)
            std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    }
    if (block)
        state.handedOut.push_back(block);
    return block;
}

// The block passes to the clipboard only on success. Each nullptr return comes before GlobalFree,
// so after a failure the caller still owns it.
HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (!RequireOpen(state))
        return nullptr;
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    if (!bytes || (format != CF_TEXT && format != CF_UNICODETEXT)) {
        SetLastError(bytes ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const size_t size = GlobalSize(data);
    std::u16string text;
    if (format == CF_UNICODETEXT) {
        const auto* units = reinterpret_cast<const char16_t*>(bytes);
        // Stops at the first zero or at the end of the block, so the text need not be terminated;
        // a 5-byte block gives at most two units.
        for (size_t i = 0; i < size / 2 && units[i]; ++i)
            text.push_back(units[i]);
    } else {
        text = ToUtf16(std::string(bytes, strnlen(bytes, size)));
    }
    if (state.source.setText)
        state.source.setText(text);
    else
        state.stored = text;
    // The clipboard owns the data now.
    GlobalFree(data);
    // Only reports success, since the block behind the handle is already freed.
    return data;
}
