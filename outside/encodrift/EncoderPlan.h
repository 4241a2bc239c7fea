// What a job writes: the container, the encoders and their settings, chosen from the engine's records and the
// audio pin's PCM format. Pure data and rules, no FFmpeg: the job opens what the plan names.
#pragma once

#include <outside/encodrift/IEncodrift.h>
#include <platform/base/Result.h>
#include <platform/win32/Types.h>

#include <cstdint>
#include <string>
#include <vector>

struct ContainerPlan {
    std::string muxer;            // FFmpeg muxer name ("dvd", "vcd", "mp4", ...)
    int packet_size = 0;          // bytes; 0 leaves the muxer's choice
    int64_t mux_rate = 0;         // bits per second; 0 leaves the muxer's choice
    int64_t preload_us = -1;      // initial decode delay; -1 leaves the muxer's choice
    bool movie_container = false; // MP4, ASF, AVI, 3GP: the newer codecs; the others carry MPEG video only
};

struct VideoPlan {
    std::string encoder; // FFmpeg encoder name
    UINT codec_tag = 0;  // FourCC written into the container; 0 lets the muxer choose
    int width = 0;
    int height = 0;
    int rate_num = 0; // frames per second = rate_num / rate_den
    int rate_den = 0;
    int gop_frames = 0;
    int max_b_frames = 0;
    int64_t bit_rate = 0; // bits per second; 0 with a constant quality below
    int64_t max_rate = 0;
    int64_t min_rate = 0;
    int buffer_bits = 0; // rate control buffer
    int crf = -1;        // x264 constant rate factor, -1 unused
    int qscale = -1;     // fixed quantiser, -1 unused
    std::string preset;  // x264 preset, empty unused
    std::string profile; // H.264 profile ("baseline"), empty: the encoder's choice
    int level = 0;       // H.264 level times ten (13 for 1.3), 0: the encoder's choice
    int sar_num = 1;     // sample (pixel) aspect ratio
    int sar_den = 1;
    bool interlaced = false;
    bool scan_offset = false; // SVCD: room for the player's scan information
    bool hd_colours = false;  // BT.709 primaries and matrix instead of BT.601
};

struct AudioPlan {
    bool present = false;
    std::string encoder;
    int sample_rate = 0; // wanted; the job takes the nearest the encoder supports
    int channels = 0;
    int64_t bit_rate = 0;
};

struct EncoderPlan {
    ContainerPlan container;
    VideoPlan video;
    AudioPlan audio;
    // What the plan changed from what the records asked for (a missing encoder, a disc rule), one line each.
    std::vector<std::string> substitutions;
};

// The plan for one output file. `input` is the audio pin's PCM format and is read only when `audio` is set.
// A record the encoder cannot serve gives an Error naming the field and the value.
Result<EncoderPlan> PlanEncoding(const FileOptionRec& option, const MovieVideoRec& video, const MovieAudioRec* audio,
                                 const WAVEFORMATEX* input);

// "MPG2" for 0x3247504D; unprintable bytes become '?'.
std::string FourCCText(UINT fourcc);
