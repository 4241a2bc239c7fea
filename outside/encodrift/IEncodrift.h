// The encoder filter Encodrift: the engine's encoder graph ends in it, and it writes one movie or disc stream
// per job with FFmpeg. This header is what the engine sees: the class id, the interface in its fixed slot
// order and the three records a job is described by.
//
// The filter has two input pins, 0 video (RGB32, top-down rows) and 1 audio (PCM). Both answer the family
// marker (outside/quorrel/FamilyFilter.h) and take whatever allocator the upstream pin hands them. The frame
// size and rate come from the job's video record, never from the connection. The filter raises EC_COMPLETE once
// both pins have ended the stream, 0x1009 with the number of video frames received in the job (after the first
// frame, then at most every 20 ms, and after the last frame before the video pin's end), and EC_USERABORT when the
// job is aborted.
#pragma once

#include <outside/common/OutputKindNumbers.h>
#include <outside/quorrel/FamilyFilter.h>
#include <platform/dshow/Interfaces.h>

inline constexpr CLSID CLSID_Encodrift = {0x27AA047A, 0xA544, 0x487A, {0xBF, 0x67, 0xE8, 0x9E, 0xC1, 0x40, 0xC8, 0xF4}};
inline constexpr IID IID_IEncodrift = {0x73F3DCB7, 0x8402, 0x4BD9, {0xA5, 0x82, 0x97, 0x01, 0x10, 0x40, 0x7D, 0x3F}};

// Version answered by IEncodrift::GetVersion.
constexpr DWORD kEncodriftVersion = 0x01000001;

// The frame sizes every encoder of a job takes: even sides (4:2:0 pictures) of at most this many pixels. A job
// refuses any other, so callers check before they make frames of that size.
constexpr int kEncodriftMaxFrameSide = 4096;

// Four ASCII letters, the first in the lowest byte: MakeFourCC('M', 'P', 'G', '1') == 0x3147504D.
constexpr UINT MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<UINT>(static_cast<unsigned char>(a)) | static_cast<UINT>(static_cast<unsigned char>(b)) << 8 |
           static_cast<UINT>(static_cast<unsigned char>(c)) << 16 |
           static_cast<UINT>(static_cast<unsigned char>(d)) << 24;
}

// Where the output goes: the output kind (kOutDvd for DVD and HD-DVD, kOutSvcd, kOutVcd, kOutMpeg1, kOutMpeg2,
// kOutMp4, kOutWmv, kOutAvi, kOut3gp) and whether an MP4 is meant for a portable player.
struct FileOptionRec {
    int m_Format;
    int m_DeviceMode;
};
static_assert(sizeof(FileOptionRec) == 8);

// The picture stream. For the movie kinds (MP4, WMV, AVI, 3GP) only the fields up to m_IsCBR are meaningful.
struct MovieVideoRec {
    UINT m_FourCC; // "MPG1", "MPG2", "H264", "XVID", "WMV1", "WMV2", "WMV3"
    int m_Width;   // encoded size in pixels
    int m_Height;
    int m_FrameRateA; // frames per second = m_FrameRateA / m_FrameRateB
    int m_FrameRateB;
    int m_Quality;     // 0 low, 1 high, 2 very high
    int m_IsCBR;       // nonzero: constant bit rate
    int m_Format;      // the MPEG output format of the format table (1 VCD, 4 SVCD, 8 DVD, ...)
    int m_Norm;        // 1 PAL-type, 2 NTSC-type
    int m_Aspect;      // 2 is 4:3, 3 is 16:9, anything else square pixels
    int m_Progressive; // nonzero: progressive; zero: interlaced coding
};
static_assert(sizeof(MovieVideoRec) == 44);

// The sound stream. The PCM it is made from is the audio pin's connection format.
struct MovieAudioRec {
    UINT m_FourCC;  // "MP2 ", "AC3 ", "AAC ", "MP3 ", "WMA ", "AMRN", "AMRW"
    int m_Fidelity; // movie kinds: 0 22.05 kHz, 1 44.1 kHz
    int m_Quality;  // 0 low, 1 high, 2 very high
    int m_IsCBR;
};
static_assert(sizeof(MovieAudioRec) == 16);

// The encoder's pins for GetFilterPin and IsConnected.
constexpr int ENCODER_VIDEO_PIN = 0;
constexpr int ENCODER_AUDIO_PIN = 1;

// Methods from slot 3 on, in this order. Unless said otherwise: any thread; NewJob, StopJob and AbortJob are
// not called at the same time as one another.
struct IEncodrift : IUnknown {
    // kEncodriftVersion.
    STDMETHOD_(DWORD, GetVersion)() PURE;
    // Accepted and unused: the library reports through the house diagnostics (module "encodrift").
    STDMETHOD_(void, SetLogCallback)(LogCallback callback) PURE;
    // 1 while the pin (ENCODER_VIDEO_PIN, else the audio pin) is connected, else 0.
    STDMETHOD_(int, IsConnected)(int pin) PURE;
    // The pin without a reference; 0 the video input, any other value the audio input.
    STDMETHOD_(IPin*, GetFilterPin)(int pin) PURE;
    // The processor's feature bits and the number of processors: the encoders use that many threads
    // (0 or less: as many as the machine has).
    STDMETHOD(SetCpuInfo)(int cpuFeatures, int processorCount) PURE;
    // Starts writing `outFile` (UTF-16). The records are copied; `audio` NULL means a file without sound, and
    // the audio pin's samples are then ignored. The file appears under its name only when StopJob completes
    // it. E_POINTER, E_INVALIDARG for a record the encoder cannot serve, E_FAIL when the file or an encoder
    // cannot be opened; each failure is logged with its cause. A job still open is discarded first.
    STDMETHOD(NewJob)
    (LPCWSTR outFile, const FileOptionRec* option, const MovieVideoRec* video, const MovieAudioRec* audio) PURE;
    // Completes the file after both pins ended the stream: S_OK. A job that failed, was aborted or has not
    // seen both ends is discarded (nothing is left under the name) and E_FAIL returned; S_FALSE without a job.
    STDMETHOD(StopJob)() PURE;
    // Cancels the job: samples are refused from now on, the unfinished file is removed and EC_USERABORT is
    // raised so that a thread waiting on the graph's events wakes. Returns at once when no sample is being
    // encoded, else after that one.
    STDMETHOD(AbortJob)() PURE;
};
