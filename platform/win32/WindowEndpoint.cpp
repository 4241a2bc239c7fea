/*
 * Carries window messages and a few window calls between processes over abstract Unix stream
 * sockets. StartWindowEndpoint binds this process's socket and starts a listener thread; an
 * accepted connection gets a thread of its own, which reads a Frame and its trailing bytes, lets
 * Handle act on the window, and writes back a Reply. On the calling side, the Remote functions
 * fill a Frame and pass it to ExchangeWith, mostly by way of Exchange, which opens a connection
 * for that one request. While it waits for the Reply it keeps delivering messages sent to its own
 * thread. An error code in the Reply becomes the caller's last error.
 */
#include <platform/base/Diagnostics.h>
#include <platform/win32/Errors.h>
#include <platform/win32/FdGuardInternal.h>
#include <platform/win32/Input.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/MessageQueue.h>
#include <platform/win32/NamedObjects.h>
#include <platform/win32/Text.h>
#include <platform/win32/Time.h>
#include <platform/win32/WindowEndpoint.h>
#include <platform/win32/WindowInternal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace win32 {
namespace {

// Stored little-endian, the bytes 54 57 4D 31 read "TWM1" on the socket.
constexpr uint32_t kFrameMagic = 0x314D5754; // "TWM1"
// More than any report of our tools; a bigger frame is refused rather than allocated.
constexpr uint32_t kMaxCopyDataBytes = 16u << 20;
// How long FindWindowW waits for each other process's answer.
constexpr DWORD kFindWindowTimeoutMs = 5000;

// The numbers travel between processes, so an existing value must keep its meaning. Handle answers
// a value it has no case for with an error.
enum class FrameKind : uint32_t {
    // The kind of a default-constructed Frame, so that one whose kind was never set is refused.
    Invalid = 0,
    Send = 1,
    Post = 2,
    // Needs no work of its own: the window lookup that precedes the switch in Handle is already
    // the answer.
    IsWindow = 3,
    // The data: the class name, a 0, the window name (UTF-16); wParam: kFindByClass and kFindByName. The
    // answer: the first matching top-level window of the process, 0 for none.
    FindWindow = 4,
    // wParam: the show command; the answer: whether the window was visible.
    ShowWindow = 5,
    SetForegroundWindow = 6,
};
// Bits of one mask: 3 asks for both names, 0 for any window. They tell "no name given" apart from
// an empty name, which the text alone could not show.
constexpr WPARAM kFindByClass = 1;
constexpr WPARAM kFindByName = 2;
// The name of each process's endpoint: this text and the process id, through NamedObjectName.
constexpr char16_t kEndpointPrefix[] = u"tovari-windows-";

// One request; WM_COPYDATA's bytes follow it.
struct Frame {
    // Frame goes over the socket as raw memory, so both ends must agree on the order and width of
    // its fields. The four 4-byte fields fill 16 bytes, the three 8-byte fields 24 and the last
    // two 8, which makes 48 with no gaps.
    uint32_t magic = kFrameMagic;
    FrameKind kind = FrameKind::Invalid;
    // Window handles are small enough to travel as 32 bits; the receiver widens the number back
    // through intptr_t.
    int32_t hwnd = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint64_t copy_data_kind = 0; // COPYDATASTRUCT::dwData
    // Number of bytes that follow the frame. FindWindow uses it as well, for its two names.
    uint32_t copy_data_bytes = 0;
    uint32_t reserved = 0;
};

// The answer to one Frame, also sent as raw memory: 8 + 4 + 4 = 16 bytes.
struct Reply {
    int64_t result = 0;
    uint32_t error = 0; // 0: delivered; otherwise the Windows error of the failure
    uint32_t reserved = 0;
};

// Listener, callers and the search through /proc/net/unix all build the name here, so they cannot
// disagree. The length covers the used bytes and no more, because in the abstract namespace
// trailing zeros would count as part of the name: a 20-character name gives 2 + 1 + 20 = 23.
sockaddr_un AddressOf(DWORD process_id, socklen_t* length)
{
    const std::string name = NamedObjectName(kEndpointPrefix + ToUtf16(std::to_string(process_id)));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract namespace: a leading NUL, no file, gone when the process ends.
    const size_t copied = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), copied);
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + copied);
    return address;
}

// A stream socket may accept part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
// into a plain failure; without it SIGPIPE would by default end the process.
bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = send(fd, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// End of stream counts as failure, so Serve leaves its loop in the same way whether the peer
// closed between two frames or in the middle of one.
bool ReadAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Asks the kernel who opened the connection instead of trusting anything in the frame. If the
// question fails, the answer is no.
bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// The class and window names of a FindWindow frame; false for data that does not hold them.
bool SplitFindData(const std::vector<char>& data, std::u16string* class_name, std::u16string* window_name)
{
    // An odd number of bytes cannot be UTF-16. Empty data passes this test but is refused below,
    // since it holds no 0.
    if (data.size() % sizeof(char16_t) != 0)
        return false;
    std::u16string text(data.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), data.data(), data.size());
    // The first 0 ends the class name and the rest is the window name. For "Edit", 0, "Log" there
    // are 16 bytes or 8 units, and end is 4.
    const size_t end = text.find(u'\0');
    if (end == std::u16string::npos)
        return false;
    *class_name = text.substr(0, end);
    *window_name = text.substr(end + 1);
    return true;
}

// Runs on the connection's thread, not on the window's. The data is not const because
// COPYDATASTRUCT takes a pointer to mutable bytes.
Reply Handle(const Frame& frame, std::vector<char>& data)
{
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(frame.hwnd));
    Reply reply;
    // Comes before the window check because this request names no window: its hwnd is 0 and would
    // be rejected there.
    if (frame.kind == FrameKind::FindWindow) {
        std::u16string class_name;
        std::u16string window_name;
        if (!SplitFindData(data, &class_name, &window_name)) {
            reply.error = ERROR_INVALID_PARAMETER;
            return reply;
        }
        // A missing bit passes null, which matches any name; a set bit with empty text passes a
        // pointer to an empty string.
        const HWND found = FindTopLevelWindowOfThisProcess((frame.wParam & kFindByClass) ? &class_name : nullptr,
                                                           (frame.wParam & kFindByName) ? &window_name : nullptr);
        // A result of 0 with error 0 means that nothing matched, and FindRemoteWindow then asks
        // the next process.
        reply.result = static_cast<int64_t>(reinterpret_cast<intptr_t>(found));
        return reply;
    }
    // The cases below rely on this check. A number whose window has been destroyed gets the same
    // error as a process that has ended.
    if (!FindWindowTarget(hwnd).queue) {
        reply.error = ERROR_INVALID_WINDOW_HANDLE;
        return reply;
    }
    switch (frame.kind) {
    case FrameKind::IsWindow:
        break;
    case FrameKind::Post:
        // The answer says that the message was queued, not that the procedure has handled it.
        if (!PostMessageW(hwnd, frame.message, frame.wParam, frame.lParam))
            reply.error = GetLastError();
        break;
    case FrameKind::Send: {
        // The structure is rebuilt around the received bytes, because the sender's pointer means
        // nothing in this process. It lives on this stack, which is enough: SendMessageW returns
        // after the procedure has finished with it.
        COPYDATASTRUCT copy{frame.copy_data_kind, frame.copy_data_bytes, data.empty() ? nullptr : data.data()};
        const LPARAM lParam = frame.message == WM_COPYDATA ? reinterpret_cast<LPARAM>(&copy) : frame.lParam;
        reply.result = SendMessageW(hwnd, frame.message, frame.wParam, lParam);
        break;
    }
    case FrameKind::ShowWindow:
        // Only the owning thread shows its windows.
        if (!CallOnWindowThread(
                hwnd, [&] { return static_cast<LRESULT>(ShowWindow(hwnd, static_cast<int>(frame.wParam))); },
                &reply.result))
            reply.error = GetLastError();
        break;
    case FrameKind::SetForegroundWindow:
        if (!CallOnWindowThread(
                hwnd, [&] { return static_cast<LRESULT>(SetForegroundWindow(hwnd)); }, &reply.result))
            reply.error = GetLastError();
        break;
    default:
        reply.error = ERROR_INVALID_PARAMETER;
    }
    return reply;
}

// One connection: frames until the peer closes.
void Serve(int fd)
{
    const FdGuard connection(fd);
    Frame frame;
    std::vector<char> data;
    while (ReadAll(connection.get(), &frame, sizeof frame)) {
        // Checked before the buffer grows, so a frame cannot make this process allocate more than
        // 16 MiB. After a bad header there is no telling where the next frame starts, so the
        // connection is given up.
        if (frame.magic != kFrameMagic || frame.copy_data_bytes > kMaxCopyDataBytes) {
            Diagnose(DiagnosticLevel::Warning, "win32", "window endpoint: malformed message frame, connection closed");
            return;
        }
        // The buffer is reused from frame to frame. Resizing also empties it for a frame without
        // data, so Handle does not see the bytes of an earlier one.
        data.resize(frame.copy_data_bytes);
        if (!data.empty() && !ReadAll(connection.get(), data.data(), data.size()))
            return;
        const Reply reply = Handle(frame, data);
        if (!WriteAll(connection.get(), &reply, sizeof reply))
            return;
    }
}

// Body of the listener thread. It returns on an accept error other than those named below, and
// from then on this process takes no new connections.
void Listen(int listener)
{
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE)
                continue;
            Diagnose(DiagnosticLevel::Error, "win32", "window endpoint: accept failed: %s", std::strerror(errno));
            return;
        }
        if (!PeerIsSameUser(fd)) {
            close(fd);
            continue;
        }
        // A connection may wait long for a busy window; the others must not wait behind it.
        std::thread(Serve, fd).detach();
    }
}

// Waits until `fd` is readable, delivering messages sent to the calling thread meanwhile. False on timeout.
bool WaitReadable(int fd, DWORD timeout_ms)
{
    // The calling thread's own queue. If the remote procedure sends a message back to this thread
    // before it answers, that message has to be handled here, or both sides would wait for each
    // other.
    const std::shared_ptr<MessageQueue> self = MessageQueue::current();
    const Deadline deadline(timeout_ms);
    bool readable = false;
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {self->wakeDescriptor(), POLLIN, 0}};
        // poll takes -1 for no limit. The rest of the time is worked out again in each round, so
        // delivered messages do not extend the limit.
        const DWORD remaining = deadline.remainingMs();
        const int ready = poll(fds, 2, remaining == INFINITE ? -1 : static_cast<int>(remaining));
        if (ready < 0 && errno != EINTR)
            break;
        // Hang-up and error events count too. A peer that closes without answering is thus noticed
        // at once, when the following read fails, and not after the full timeout.
        if (fds[0].revents) {
            readable = true;
            break;
        }
        // Drained before delivery, so that a wake-up arriving while messages are being delivered
        // stays visible to the next poll.
        if (fds[1].revents) {
            self->drainWakeDescriptor();
            DeliverSentMessages(*self);
        }
        // Tested at the end of the round, so even a limit of 0 looks at the descriptors once.
        if (deadline.passed())
            break;
    }
    // The descriptor was read empty here; leave it readable for an event loop if input is left.
    std::lock_guard guard(WaitLock());
    self->rearmIfInputLocked(GetTickCount());
    return readable;
}

// Sets the last error on each path that returns false. The data pointer may be null when the frame
// announces no bytes, and need not outlive the call.
bool ExchangeWith(DWORD process_id, const Frame& frame, const void* data, DWORD timeout_ms, Reply* reply)
{
    socklen_t length = 0;
    const sockaddr_un address = AddressOf(process_id, &length);
    const FdGuard connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connection.get() < 0 || connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        !WriteAll(connection.get(), &frame, sizeof frame) ||
        (frame.copy_data_bytes && !WriteAll(connection.get(), data, frame.copy_data_bytes))) {
        // No process listens under that number any more: the window is gone.
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!WaitReadable(connection.get(), timeout_ms)) {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
    // The peer closed before a full answer, for example because its process ended while the window
    // was busy.
    if (!ReadAll(connection.get(), reply, sizeof *reply)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // The remote error is handed on unchanged, so the caller reads it as if the call had been made
    // locally.
    if (reply->error) {
        SetLastError(reply->error);
        return false;
    }
    return true;
}

// The window number itself tells which process to ask. FindRemoteWindow has no number yet and
// therefore calls ExchangeWith with a process id.
bool Exchange(const Frame& frame, const void* data, DWORD timeout_ms, Reply* reply)
{
    return ExchangeWith(ProcessOfWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(frame.hwnd))), frame, data,
                        timeout_ms, reply);
}

// The other processes that listen for window messages with this run's suffix, lowest process id first: the
// listening abstract sockets of /proc/net/unix whose names are endpoint names.
std::vector<DWORD> OtherEndpointProcesses()
{
    std::vector<DWORD> processes;
    std::ifstream table("/proc/net/unix");
    const std::string prefix = "@" + ToUtf8(kEndpointPrefix);
    std::string line;
    while (std::getline(table, line)) {
        // The name is the last column, where the kernel prints "@" for the leading NUL. The
        // position found is that of the space, hence at + 1.
        const size_t at = line.rfind(" @");
        if (at == std::string::npos || line.compare(at + 1, prefix.size(), prefix) != 0)
            continue;
        const std::string name = line.substr(at + 1);
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        const unsigned long process_id = std::strtoul(digits, &end, 10);
        // Leaves out names without a number after the prefix, and this process itself.
        if (end == digits || process_id == 0 || process_id == static_cast<unsigned long>(getpid()))
            continue;
        // The whole name decides: the suffix keeps other runs' processes out.
        socklen_t length = 0;
        const sockaddr_un address = AddressOf(static_cast<DWORD>(process_id), &length);
        // Starts at 1 to pass over the "@"; subtracting the offset of sun_path and the NUL from
        // the length leaves the bytes of the name.
        if (name.compare(1, std::string::npos, address.sun_path + 1, length - offsetof(sockaddr_un, sun_path) - 1) == 0)
            processes.push_back(static_cast<DWORD>(process_id));
    }
    // A process can be listed several times, because its accepted connections carry the listener's
    // name. unique removes neighbours only, so the list must be sorted first.
    std::sort(processes.begin(), processes.end());
    processes.erase(std::unique(processes.begin(), processes.end()), processes.end());
    return processes;
}

// The copy_data fields stay 0; callers that send bytes along fill them in afterwards.
Frame MakeFrame(FrameKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Frame frame;
    frame.kind = kind;
    frame.hwnd = static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd));
    frame.message = message;
    frame.wParam = wParam;
    frame.lParam = lParam;
    return frame;
}

} // namespace

void StartWindowEndpoint()
{
    // A failure is not retried: the lambda returns normally, which marks the flag as done. The
    // process then runs on without being reachable, but can still send to others.
    static std::once_flag started;
    std::call_once(started, [] {
        socklen_t length = 0;
        const sockaddr_un address = AddressOf(static_cast<DWORD>(getpid()), &length);
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            listen(listener, 16) != 0) {
            Diagnose(DiagnosticLevel::Warning, "win32",
                     "window endpoint: cannot listen for other processes' messages: %s", std::strerror(errno));
            if (listener >= 0)
                close(listener);
            return;
        }
        std::thread(Listen, listener).detach();
    });
}

bool SendToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout_ms, LRESULT* result)
{
    *result = 0;
    // For messages other than WM_COPYDATA, lParam travels as a bare number; a pointer in it would
    // not be valid in the other process.
    Frame frame = MakeFrame(FrameKind::Send, hwnd, message, wParam, lParam);
    const void* data = nullptr;
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Refused here, before connecting, with a clear error. A null lpData is accepted when
        // cbData is 0.
        if (!copy || copy->cbData > kMaxCopyDataBytes || (copy->cbData && !copy->lpData)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        frame.lParam = 0;
        frame.copy_data_kind = copy->dwData;
        frame.copy_data_bytes = copy->cbData;
        data = copy->lpData;
    }
    Reply reply;
    if (!Exchange(frame, data, timeout_ms, &reply))
        return false;
    *result = static_cast<LRESULT>(reply.result);
    return true;
}

bool PostToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posted data would outlive the sender's buffer; Windows refuses it the same way.
    if (message == WM_COPYDATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Reply reply;
    // Waits for the answer even though the message is only posted, so that a failure to queue it
    // reaches the caller.
    return Exchange(MakeFrame(FrameKind::Post, hwnd, message, wParam, lParam), nullptr, INFINITE, &reply);
}

bool IsRemoteWindow(HWND hwnd)
{
    Reply reply;
    // An answer without an error already means yes; its result is not looked at.
    return Exchange(MakeFrame(FrameKind::IsWindow, hwnd, WM_NULL, 0, 0), nullptr, INFINITE, &reply);
}

HWND FindRemoteWindow(const std::u16string* class_name, const std::u16string* window_name)
{
    Frame frame = MakeFrame(FrameKind::FindWindow, nullptr, WM_NULL,
                            (class_name ? kFindByClass : 0) | (window_name ? kFindByName : 0), 0);
    // The 0 is added even without a class name, since the receiver needs it to split the text.
    // Class "Edit" and no window name give 5 units, 10 bytes, with wParam 1.
    std::u16string query = class_name ? *class_name : std::u16string();
    query.push_back(u'\0');
    if (window_name)
        query += *window_name;
    frame.copy_data_bytes = static_cast<uint32_t>(query.size() * sizeof(char16_t));
    for (const DWORD process_id : OtherEndpointProcesses()) {
        Reply reply;
        // A process that does not answer in time is passed over, as a hung one would be.
        if (ExchangeWith(process_id, frame, query.data(), kFindWindowTimeoutMs, &reply) && reply.result)
            return reinterpret_cast<HWND>(static_cast<intptr_t>(reply.result));
    }
    // Finding nothing is no failure, so errors left by processes that did not answer are cleared.
    SetLastError(ERROR_SUCCESS);
    return nullptr;
}

// The return value tells whether the call got through; the earlier visibility comes back
// separately in was_visible.
bool ShowRemoteWindow(HWND hwnd, int command, BOOL* was_visible)
{
    Reply reply;
    if (!Exchange(MakeFrame(FrameKind::ShowWindow, hwnd, WM_NULL, static_cast<WPARAM>(command), 0), nullptr, INFINITE,
                  &reply))
        return false;
    *was_visible = reply.result ? TRUE : FALSE;
    return true;
}

bool SetRemoteForegroundWindow(HWND hwnd)
{
    Reply reply;
    return Exchange(MakeFrame(FrameKind::SetForegroundWindow, hwnd, WM_NULL, 0, 0), nullptr, INFINITE, &reply) &&
           reply.result;
}

} // namespace win32
