// The contract between the engine and the filter family: class ids, the private interfaces in their fixed
// slot order, and the callbacks through which the filters call the engine.
//
// Every interface derives from IUnknown; its own methods follow in the order the engine calls them by. Getters
// of pins hand out the pin without a reference. Unless a method says otherwise it may be called from any
// thread; callbacks run on the filter's streaming thread (the pin's worker or the upstream Receive thread).
#pragma once

#include <outside/quorrel/CBitMapEx.h>
#include <outside/quorrel/FamilyFilter.h>
#include <outside/quorrel/IVideoConnecter.h>
#include <platform/dshow/Interfaces.h>

#include <cstdint>

// Class ids.
inline constexpr CLSID CLSID_NullRender = {
    0xFE6604A8, 0x4696, 0x4A99, {0xB1, 0x69, 0xC3, 0xDB, 0xAE, 0x6F, 0xFC, 0x8D}};
inline constexpr CLSID GUID_AudioBridge = {
    0xD1B54564, 0x4758, 0x4C17, {0x9E, 0x12, 0x08, 0xB4, 0xDA, 0x54, 0x11, 0xB5}};
inline constexpr CLSID GUID_VideoBridge = {
    0x34386428, 0x16AD, 0x47E3, {0x89, 0xEC, 0x8E, 0x6E, 0x49, 0xB8, 0x16, 0x5A}};
inline constexpr CLSID CLSID_SourcePhoto = {
    0x82B6B856, 0x2616, 0x412C, {0xAC, 0x10, 0xDF, 0x2D, 0xF3, 0x9F, 0x77, 0x9F}};
inline constexpr CLSID CLSID_Framesieve = {
    0x11E5F893, 0x6FEE, 0x4368, {0x96, 0xFC, 0xD2, 0xD7, 0xA2, 0x9E, 0x50, 0xCA}};
inline constexpr CLSID CLSID_Imagefount = {
    0x3F8C353A, 0xEF43, 0x4659, {0x92, 0xFB, 0x9F, 0xA1, 0x45, 0x6B, 0x0E, 0xDF}};

// Interface ids.
inline constexpr IID IID_IVideoBridge = {0xD1672D88, 0xECAD, 0x45DE, {0x98, 0xD4, 0xB2, 0x1F, 0x85, 0x59, 0x87, 0x08}};
inline constexpr IID IID_INullRender = {0x84249E52, 0x30C7, 0x4B92, {0xAC, 0x2A, 0xD0, 0x83, 0xBF, 0x34, 0x4B, 0x93}};
inline constexpr IID IID_IAudioBridge = {0x79688AD3, 0x978F, 0x4C64, {0xA6, 0x27, 0x5B, 0x20, 0x68, 0xE7, 0x24, 0x59}};
inline constexpr IID IID_IStillspring = {0x599C0360, 0x7875, 0x4B59, {0xB9, 0xFC, 0x1B, 0x3F, 0xDD, 0xFD, 0xE2, 0x31}};
inline constexpr IID IID_IAudioComplex = {0x7B35653A, 0x0FC0, 0x4F02, {0xAF, 0x87, 0x1B, 0x18, 0x35, 0x2D, 0x89, 0x78}};
inline constexpr IID IID_IVideoComplex = {0x9044C4AE, 0x4273, 0x4C42, {0xB1, 0x8B, 0x7D, 0xB9, 0x62, 0x9B, 0xAF, 0xA3}};
inline constexpr IID IID_IFramesieve = {0x215C1674, 0x0B23, 0x4800, {0xB0, 0x3A, 0x53, 0xBB, 0x4B, 0x5F, 0xB3, 0x62}};
inline constexpr IID IID_IImagefount = {0xACA7B2B5, 0x7F32, 0x4F3E, {0x85, 0x49, 0xC9, 0xD6, 0x61, 0x47, 0x69, 0xA3}};

// The frame source's pins for GetFilterPin and IsConnected.
constexpr int VIDEO_PIN = 0;
constexpr int AUDIO_PIN = 1;
// Framesieve's pins.
constexpr int INPUT_PIN = 0;
constexpr int OUTPUT_PIN = 1;

// Private graph events of the frame source: a clip's bridge ended (param1 the clip id, param2 the frame
// source's IBaseFilter), and frames delivered so far in encoder mode (param1 the count).
constexpr LONG EC_VIDEO_BRIDGE_END = 0x1001;
constexpr LONG EC_FRAME_SOURCE_PROGRESS = 0x1009;

// Asks the engine to draw `frame` into the bitmap given with SetBitmap. *drawn comes in as 1 when a clip
// bridge has a new picture; the engine sets it to 1 when it drew a new picture. Returns 0 when the frame is
// drawn, 1 to end the stream, anything else for a failure. With an encoder size other than the bitmap's, the
// engine may draw a frame at the encoder's size: the bitmap then holds pixels of that size for the frame.
typedef int (*FrameCallback)(DWORD frame, int* drawn);
// A clip frame converted by a video bridge; 0 goes on, anything else is returned from the bridge's Receive.
// user1 and user2 are the caller's values from SetFrameCallback, pointer-sized because they carry pointers.
typedef int (*BridgeFrameCallback)(CBitMapEx* frame, intptr_t user1, intptr_t user2);
// The video edit filter's decoded input frame; 0 goes on, anything else ends its Receive with that value.
typedef int (*InputFrameCallback)(CBitMapEx* frame);
// The video edit filter's frame about to be delivered; 0 delivers, anything else skips it.
typedef int (*OutputFrameCallback)(CBitMapEx* frame, int frameNumber);

struct IAudioComplex;
struct IVideoComplex;

// The video bridge (Linkvale): the end of a clip's decoding graph, paced by the frame source.
struct IVideoBridge : IUnknown {
    STDMETHOD_(DWORD, GetVersion)() PURE;
    STDMETHOD_(IPin*, GetFilterPin)() PURE;
    STDMETHOD_(int, IsConnected)() PURE;
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    // The end notification goes to sink's IVideoComplex::BridgeEndOfStream(id); the sink is held.
    STDMETHOD(SetEndNotify)(int id, IUnknown* sink) PURE;
    STDMETHOD(SetTimeRange)(LONGLONG start, LONGLONG stop) PURE;
    STDMETHOD(Advance)(LONGLONG delta, LONGLONG until) PURE;
    // Blocks until a clip frame for `time` is converted: S_OK a new frame, S_FALSE none, E_ABORT stopped.
    STDMETHOD(WaitForTime)(LONGLONG time) PURE;
    // Lets the decoder run up to `time`; E_ABORT once the bridge has stopped.
    STDMETHOD(SetTime)(LONGLONG time) PURE;
    // Stops for good, waking every waiter, then notifies the end sink once.
    STDMETHOD(StopBridge)() PURE;
    STDMETHOD_(void, SetFrameCallback)(BridgeFrameCallback callback, intptr_t user1, intptr_t user2) PURE;
    STDMETHOD(ConnectCompleted)() PURE;
    STDMETHOD_(CBitMapEx*, GetBitmap)() PURE;
};

// The audio bridge (Linkvale): the end of the music graph, feeding the frame source's IAudioComplex.
struct IAudioBridge : IUnknown {
    STDMETHOD_(DWORD, GetVersion)() PURE;
    STDMETHOD_(IPin*, GetFilterPin)() PURE;
    STDMETHOD_(int, IsConnected)() PURE;
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    STDMETHOD(SetBridge)(IAudioComplex* sink) PURE;
    STDMETHOD_(void, SetFormat)(const WAVEFORMATEX* format) PURE;
    STDMETHOD_(void, GetFormat)(WAVEFORMATEX* format) PURE;
    // Opens the start gate that holds the decoder until the frame source streams; E_FAIL when not running.
    STDMETHOD(Start)() PURE;
};

// The null renderer (Linkvale): swallows one stream of the major type given.
struct INullRender : IUnknown {
    STDMETHOD_(DWORD, GetVersion)() PURE;
    STDMETHOD_(IPin*, GetFilterPin)() PURE;
    STDMETHOD_(int, IsConnected)() PURE;
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    STDMETHOD(SetVoidStream)(GUID majorType) PURE;
};

// The frame source (Stillspring). Setters without a lock are for a stopped stream; see the filter's header.
struct IStillspring : IUnknown {
    STDMETHOD_(DWORD, GetVersion)() PURE;
    STDMETHOD_(int, IsConnected)(int pin) PURE;
    STDMETHOD_(IPin*, GetFilterPin)(int pin) PURE;
    STDMETHOD_(void, SetFrameRate)(LONGLONG rate, LONGLONG scale) PURE;
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    STDMETHOD_(void, SetFrameCallback)(FrameCallback callback) PURE;
    STDMETHOD(Ready)(DWORD nFrame, DWORD nFillFrame) PURE;
    STDMETHOD(Replay)(int nFrame) PURE;
    // 1 when the bitmap's size differs from the previous one, else 0.
    STDMETHOD_(int, SetBitmap)(CBitMapEx* bitmap, BOOL fullFrame) PURE;
    // 1 when the format changed, else 0.
    STDMETHOD_(int, SetWaveFormat)(const WAVEFORMATEX* format) PURE;
    STDMETHOD(StartPlay)() PURE;
    STDMETHOD(ResetStream)() PURE;
    STDMETHOD(NewStillSegment)(int nFrame) PURE;
    STDMETHOD(StartStreaming)() PURE;
    STDMETHOD(StopStreaming)() PURE;
    STDMETHOD(CheckAudioStreaming)(BOOL end) PURE;
    STDMETHOD_(void, SetEncoderMode)() PURE;
    STDMETHOD_(void, GetProgress)(DWORD* percent) PURE;
    STDMETHOD(SetEncoderSize)(int width, int height) PURE;
    STDMETHOD(ConnectionMediaType)() PURE;
    STDMETHOD(HaveAudioStream)() PURE;
    STDMETHOD_(void, Abort)() PURE;
    STDMETHOD_(void, DumpState)() PURE;
    STDMETHOD_(void, Reserved)(int value) PURE;
};

// The frame source's audio sink, fed by the audio bridge's input pin.
struct IAudioComplex : IUnknown {
    // Holds one reference on the bridge until Reset, the next Attach or the filter's end.
    STDMETHOD_(void, Attach)(IAudioBridge* bridge) PURE;
    STDMETHOD(GetAllocator)(IMemAllocator** allocator) PURE;
    STDMETHOD(GetAllocatorRequirements)(ALLOCATOR_PROPERTIES* properties) PURE;
    STDMETHOD(NotifyAllocator)(IMemAllocator* allocator, BOOL readOnly) PURE;
    STDMETHOD(BeginFlush)() PURE;
    STDMETHOD(EndFlush)() PURE;
    STDMETHOD(EndOfStream)() PURE;
    STDMETHOD(NewSegment)(LONGLONG start, LONGLONG stop, double rate) PURE;
    STDMETHOD(Receive)(IMediaSample* sample) PURE;
    STDMETHOD_(void, Reset)() PURE;
};

// The frame source's list of clip bridges.
struct IVideoComplex : IUnknown {
    // The list holds one reference on the bridge while the clip is pending or active.
    STDMETHOD_(void, AddBridge)(int id, IVideoBridge* bridge, LONGLONG start, LONGLONG stop) PURE;
    STDMETHOD(BridgeEndOfStream)(int id) PURE;
    STDMETHOD_(void, ClearBridges)() PURE;
};

// The video edit filter (Framesieve) of the clip player.
struct IFramesieve : IUnknown {
    STDMETHOD_(DWORD, GetVersion)() PURE;
    STDMETHOD_(int, IsConnected)(int pin) PURE;
    STDMETHOD_(IPin*, GetFilterPin)(int pin) PURE;
    STDMETHOD_(void, SetFrameRate)(LONGLONG rate, LONGLONG scale) PURE;
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    STDMETHOD(CompleteConnect)() PURE;
    STDMETHOD_(void, SetInputCallback)(InputFrameCallback callback) PURE;
    STDMETHOD_(void, SetOutputCallback)(OutputFrameCallback callback) PURE;
    STDMETHOD_(int, SetOutputBitmap)(CBitMapEx* bitmap) PURE;
    STDMETHOD_(CBitMapEx*, GetSourceBitmap)() PURE;
    STDMETHOD_(void, SetTimeRange)(const LONGLONG* start, const LONGLONG* stop) PURE;
    STDMETHOD_(void, Reserved)(int value) PURE;
};

// The bitmap source (Imagefount) of the clip player.
struct IImagefount : IUnknown {
    STDMETHOD_(DWORD, GetVersion)() PURE;
    STDMETHOD_(int, IsConnected)() PURE;
    STDMETHOD_(IPin*, GetFilterPin)() PURE;
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    STDMETHOD_(void, SetFrameRate)(LONGLONG rate, LONGLONG scale) PURE;
    // 1 when the pixel count changed, else 0.
    STDMETHOD_(int, SetBitmap)(const CBitMapEx* bitmap) PURE;
};
