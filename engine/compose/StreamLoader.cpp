// The loader thread and its hand-over events.
#include <engine/compose/StreamLoader.h>

#include <engine/base/EngineLog.h>
#include <engine/compose/MakerState.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/SlidePicture.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Threads.h>

#include <array>

using namespace Gdiplus;

namespace {

constexpr int kGroundPicture = 0;
constexpr int kGroundColor = 11;

// A null list counts as empty, so the range check in Load refuses any index before the list is
// dereferenced.
UINT CountOf(const GroundList* list)
{
    return list ? list->m_Count : 0;
}

// Starting signalled lets the streaming thread's first wait pass, though no load has been posted
// yet. Auto-reset means that wait uses the signal up, so the next one blocks until the loader has
// finished a load.
HANDLE CreateReadyEvent()
{
    return CreateEventW(nullptr, FALSE, TRUE, nullptr);
}

std::array<std::atomic<HANDLE>*, 3> ReadyEvents()
{
    return {&maker.m_hReadyGround, &maker.m_hReadyMedia, &maker.m_hReadyFrame};
}

// Kinds the album does not need have a null handle and are skipped.
void SignalReadyEvents()
{
    for (std::atomic<HANDLE>* event : ReadyEvents()) {
        if (const HANDLE handle = event->load())
            SetEvent(handle);
    }
}

void CloseReadyEvents()
{
    // Forgotten before closed: a streaming thread that reads one now finds none, or a closed one that fails.
    for (std::atomic<HANDLE>* event : ReadyEvents()) {
        if (const HANDLE handle = event->exchange(nullptr))
            CloseHandle(handle);
    }
}

// One load the streaming thread asked for; the line of the step that failed, 0 on success.
int Load(UINT message)
{
    switch (message) {
    case CM_READY_GROUND: {
        const GroundList* grounds = maker.m_pGroundList;
        const int index = maker.m_NextGround;
        // The index is tested for negative before the cast, which would turn -1 into a huge
        // unsigned number. With two grounds, index 1 loads and index 2 fails the stream.
        if (index < 0 || static_cast<UINT>(index) >= CountOf(grounds) ||
            !LoadGround(grounds->m_Items[index], &g_para.m_ReadyGround))
            return __LINE__;
        // Raised before the event is signalled, so a streaming thread that wakes already reads the
        // index of the following background.
        ++maker.m_NextGround;
        SetEvent(maker.m_hReadyGround);
        return 0;
    }
    case CM_READY_MEDIA:
        if (!LoadMedia(maker.m_ReadyMedia, &g_para.m_ReadySource))
            return __LINE__;
        SetEvent(maker.m_hReadyMedia);
        return 0;
    case CM_READY_FRAME:
        if (!LoadFrame(maker.m_NextFrame, &g_para.m_ReadyFrame))
            return __LINE__;
        SetEvent(maker.m_hReadyFrame);
        return 0;
    // WM_NULL from StopStreamThread ends up here: nothing is loaded, and the thread routine goes
    // on to test m_Stop.
    default:
        return 0;
    }
}

} // namespace

int LoadGround(const GroundRec* ground, CBitMapEx* bitmap)
{
    switch (ground->m_Type) {
    case kGroundPicture:
        if (!DrawPictureFile(ground->m_File, bitmap)) {
            PRINTF("FAILED to Load Ground File:%ls!!", ground->m_File);
            return 0;
        }
        return 1;
    case kGroundColor:
        // The alpha byte is forced to opaque whatever the record holds: 0x00204060 clears to
        // 0xFF204060.
        return bitmap->ClearImage(ground->m_Color.m_Color1 | 0xFF000000u) == Ok;
    case kMediaGradient2:
    case kMediaGradient3: {
        // DrawColorRec takes a pointer to a non-const record, so it gets a copy and the project's
        // record stays untouched.
        ColorRec color = ground->m_Color;
        return DrawColorRec(&color, bitmap, ground->m_Type) >= 0;
    }
    default:
        PRINTF("无法支持的类型:%d", ground->m_Type);
        return 0;
    }
}

int LoadFrame(const FrameRec* frame, CBitMapEx* bitmap)
{
    bitmap->ClearImage(0);
    if (!DrawPictureFile(frame->m_File, bitmap)) {
        PRINTF("FAILED to Load Frame File:%ls!!", frame->m_File);
        return 0;
    }
    return 1;
}

int BeginStreamMaker()
{
    // Tested before the flags are cleared, so a loader already running keeps its stop and error
    // state.
    if (maker.m_hThread) {
        PRINTF("ERROR: The Thread is Exists !!!");
        return 1;
    }
    maker.m_Error = 0;
    maker.m_Stop = 0;
    const UINT grounds = CountOf(maker.m_pGroundList);
    // Compared as signed numbers, so an m_NextGround of -1 stays below every count.
    if (maker.m_pGroundList && static_cast<INT64>(grounds) >= maker.m_NextGround)
        maker.m_hReadyGround = CreateReadyEvent();
    // The current, transit and ready slots take the first three items, so only a fourth needs the
    // loader. Frame pictures have two slots, hence the limit of 2 below.
    if (maker.m_pMediaList && maker.m_pMediaList->m_Count > 3)
        maker.m_hReadyMedia = CreateReadyEvent();
    if (maker.m_pFrameList && maker.m_pFrameList->m_Count > 2)
        maker.m_hReadyFrame = CreateReadyEvent();
    if (!maker.m_hReadyGround && !maker.m_hReadyMedia && !maker.m_hReadyFrame)
        return 1;

    DWORD thread_id = 0;
    maker.m_hThread = CreateThread(nullptr, 0, StreamThreadProc, nullptr, 0, &thread_id);
    maker.m_dwThreadId = thread_id;
    if (!maker.m_hThread) {
        PRINTF("FAILED to  CreateThread : %d", static_cast<int>(GetLastError()));
        // With no loader to signal them, these events would leave a later wait hanging.
        CloseReadyEvents();
        return 0;
    }
    return 1;
}

DWORD StreamThreadProc(LPVOID)
{
    MSG msg;
    while (true) {
        // The BOOL has three outcomes: 0 for WM_QUIT, -1 for an error and anything else for a
        // message, so a plain truth test would take the error for a message.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            break;
        if (got == -1) {
            PRINTF("FAILED !!");
            break;
        }
        if (const int line = Load(msg.message)) {
            PRINTF("FAILED !! %s, %d", __FILE__, line);
            // Both flags are set before the events are signalled, so a frame callback woken by
            // them finds the failure in StopResult.
            maker.m_Error = 1;
            maker.m_Stop = 1;
            SignalReadyEvents();
        }
        // Tested after each message: a stop that arrives during a load lets that load finish, and
        // messages still queued are dropped.
        if (maker.m_Stop)
            break;
    }
    return 0;
}

void StopStreamThread()
{
    if (!maker.m_hThread)
        return;
    // The flag goes first, so whoever is woken by the next two calls already sees the stop.
    maker.m_Stop = 1;
    SignalReadyEvents();
    // The loader sleeps in GetMessageW, not on an event, so it takes a message to bring it round
    // to the flag.
    PostThreadMessageW(maker.m_dwThreadId, WM_NULL, 0, 0);
    // The loader may be decoding a picture into a bitmap the next album reuses: it must have ended before the
    // events go and the bitmaps change hands, however long that takes.
    WaitForSingleObject(maker.m_hThread, INFINITE);
    CloseHandle(maker.m_hThread);
    maker.m_hThread = nullptr;
    maker.m_dwThreadId = 0;
    CloseReadyEvents();
}

// The wait has no time limit and does not say why it ended: a finished load, a loader failure and
// a stop all signal the same event. StopResult tells them apart.
void WaitReady(HANDLE event)
{
    if (event)
        WaitForSingleObject(event, INFINITE);
}

HRESULT StopResult()
{
    // A loader failure sets both flags, so the error is tested first; otherwise it would be
    // reported as an ordinary stop.
    if (maker.m_Error)
        return E_FAIL;
    return maker.m_Stop ? 1 : 0;
}
