// The graph's control interfaces for applications: run state, events, position, and the renderer's window,
// picture and volume. None has automation (dispatch) methods.
#pragma once

#include <platform/dshow/Interfaces.h>

typedef LONG_PTR OAHWND;
typedef LONG_PTR OAEVENT;
typedef LONG OAFilterState;
typedef LONG OABOOL;
constexpr OABOOL OATRUE = -1;
constexpr OABOOL OAFALSE = 0;

struct IMediaControl : IUnknown {
    // Each applies the state to every filter, renderers first and sources last.
    STDMETHOD(Run)() PURE;
    // S_FALSE when a renderer has not received its first sample yet (GetState then says when it has).
    STDMETHOD(Pause)() PURE;
    STDMETHOD(Stop)() PURE;
    // Waits up to `timeout_ms` for a transition to finish; VFW_S_STATE_INTERMEDIATE if it has not.
    STDMETHOD(GetState)(LONG timeout_ms, OAFilterState* state) PURE;
    STDMETHOD(StopWhenReady)() PURE;
};

struct IMediaEvent : IUnknown {
    // A manual-reset event HANDLE, set while events are queued. Owned by the graph.
    STDMETHOD(GetEventHandle)(OAEVENT* event) PURE;
    // E_ABORT when none arrived within `timeout_ms`. Call FreeEventParams on every event got.
    STDMETHOD(GetEvent)(LONG* event_code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout_ms) PURE;
    // Waits for EC_COMPLETE, EC_ERRORABORT or EC_USERABORT; E_ABORT on time-out.
    STDMETHOD(WaitForCompletion)(LONG timeout_ms, LONG* event_code) PURE;
    STDMETHOD(CancelDefaultHandling)(LONG event_code) PURE;
    STDMETHOD(RestoreDefaultHandling)(LONG event_code) PURE;
    STDMETHOD(FreeEventParams)(LONG event_code, LONG_PTR param1, LONG_PTR param2) PURE;
};

constexpr LONG AM_MEDIAEVENT_NONOTIFY = 0x01;

struct IMediaEventEx : IMediaEvent {
    // From then on each queued event posts `message` to `window` with wParam 0 and lParam `instance`.
    // Posted from the thread that raised the event; window 0 stops it.
    STDMETHOD(SetNotifyWindow)(OAHWND window, LONG message, LONG_PTR instance) PURE;
    STDMETHOD(SetNotifyFlags)(LONG flags) PURE;
    STDMETHOD(GetNotifyFlags)(LONG* flags) PURE;
};

// Positions in seconds.
struct IMediaPosition : IUnknown {
    STDMETHOD(get_Duration)(REFTIME* length) PURE;
    STDMETHOD(put_CurrentPosition)(REFTIME time) PURE;
    STDMETHOD(get_CurrentPosition)(REFTIME* time) PURE;
    STDMETHOD(get_StopTime)(REFTIME* time) PURE;
    STDMETHOD(put_StopTime)(REFTIME time) PURE;
    STDMETHOD(get_PrerollTime)(REFTIME* time) PURE;
    STDMETHOD(put_PrerollTime)(REFTIME time) PURE;
    STDMETHOD(put_Rate)(double rate) PURE;
    STDMETHOD(get_Rate)(double* rate) PURE;
    STDMETHOD(CanSeekForward)(LONG* can) PURE;
    STDMETHOD(CanSeekBackward)(LONG* can) PURE;
};

struct IVideoWindow : IUnknown {
    STDMETHOD(put_Caption)(LPCWSTR caption) PURE;
    STDMETHOD(put_WindowStyle)(LONG style) PURE;
    STDMETHOD(get_WindowStyle)(LONG* style) PURE;
    STDMETHOD(put_WindowStyleEx)(LONG style) PURE;
    STDMETHOD(get_WindowStyleEx)(LONG* style) PURE;
    STDMETHOD(put_AutoShow)(LONG auto_show) PURE;
    STDMETHOD(get_AutoShow)(LONG* auto_show) PURE;
    STDMETHOD(put_WindowState)(LONG state) PURE;
    STDMETHOD(get_WindowState)(LONG* state) PURE;
    STDMETHOD(put_Visible)(LONG visible) PURE;
    STDMETHOD(get_Visible)(LONG* visible) PURE;
    STDMETHOD(put_Owner)(OAHWND owner) PURE;
    STDMETHOD(get_Owner)(OAHWND* owner) PURE;
    STDMETHOD(put_MessageDrain)(OAHWND drain) PURE;
    STDMETHOD(get_MessageDrain)(OAHWND* drain) PURE;
    STDMETHOD(SetWindowPosition)(LONG left, LONG top, LONG width, LONG height) PURE;
    STDMETHOD(GetWindowPosition)(LONG* left, LONG* top, LONG* width, LONG* height) PURE;
};

struct IBasicVideo : IUnknown {
    STDMETHOD(get_AvgTimePerFrame)(REFTIME* time) PURE;
    STDMETHOD(get_SourceWidth)(LONG* width) PURE;
    STDMETHOD(get_SourceHeight)(LONG* height) PURE;
    STDMETHOD(GetVideoSize)(LONG* width, LONG* height) PURE;
    // With NULL `image`, *size receives the bytes needed (a BITMAPINFOHEADER and the pixels).
    STDMETHOD(GetCurrentImage)(LONG* size, LONG* image) PURE;
};

// How a video renderer kept up while running, counted since it last left Stopped: frames drawn, those of them
// drawn after their stop time on the clock (the next frame was already due), and frames never drawn.
struct IRendererFrameCounts : IUnknown {
    STDMETHOD(GetFrameCounts)(LONG* drawn, LONG* late, LONG* dropped) PURE;
};

struct IBasicAudio : IUnknown {
    // Hundredths of a decibel: 0 full, -10000 silent.
    STDMETHOD(put_Volume)(LONG volume) PURE;
    STDMETHOD(get_Volume)(LONG* volume) PURE;
    STDMETHOD(put_Balance)(LONG balance) PURE;
    STDMETHOD(get_Balance)(LONG* balance) PURE;
};

inline constexpr IID IID_IMediaControl = {0x56A868B1, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaPosition = {
    0x56A868B2, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBasicAudio = {0x56A868B3, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IVideoWindow = {0x56A868B4, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBasicVideo = {0x56A868B5, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IRendererFrameCounts = {
    0x7A3C51E2, 0x4D0B, 0x4C6E, {0x9E, 0x21, 0x5B, 0x8F, 0x03, 0xC4, 0xD7, 0x16}};
inline constexpr IID IID_IMediaEvent = {0x56A868B6, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaEventEx = {0x56A868C0, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
