/*
 * Turns an output kind, a video record, an optional audio record and the audio pin's PCM format
 * into the settings for one muxer and its encoders. PlanEncoding picks the container first,
 * because planVideo checks the codec against the container's family before it hands over to the
 * MPEG or the movie rate planning. Sound is planned last, from the input format as much as from
 * the record. A combination that cannot be written comes back as an Error, while an encoder that
 * is replaced by another is only noted in the plan's substitutions. The functions share no state
 * beyond the plan they fill.
 */
#include <outside/encodrift/EncoderPlan.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Standard-definition DVD limits; larger pictures (the HD kinds) are not bound by them.
bool isStandardDefinition(const MovieVideoRec& video)
{
    return video.m_Width <= 720 && video.m_Height <= 576;
}

// Bit rates are given for 720 x 480 at 29.97 frames a second and follow the pixel rate from there, so a small
// 3GP clip and an HD movie get the same quality for a quality setting.
int64_t scaledBitRate(int64_t rate_for_sd, const MovieVideoRec& video)
{
    // The reference is about 10.36 million pixels a second. 1280 x 720 at the same frame rate has
    // 2.67 times as many, so 4000000 becomes 10666667. 176 x 144 at 15 frames a second would turn
    // 1500000 into about 55000 and is lifted to the floor of 100000. The caller must have checked
    // that m_FrameRateB is not zero.
    const double sd_pixel_rate = 720.0 * 480.0 * 30000.0 / 1001.0;
    const double pixel_rate = double(video.m_Width) * video.m_Height * video.m_FrameRateA / video.m_FrameRateB;
    return std::max<int64_t>(100000, std::llround(rate_for_sd * pixel_rate / sd_pixel_rate));
}

// Keeps a quality from the record within the three-entry rate tables: -1 counts as 0 and 7 as 2.
int qualityIndex(int quality)
{
    return std::clamp(quality, 0, 2);
}

// Sets movie_container for the MP4, WMV, AVI and 3GP kinds only; planVideo relies on it to tell
// which family of video codecs the file takes.
ContainerPlan containerFor(const FileOptionRec& option, const MovieVideoRec& video)
{
    ContainerPlan plan;
    switch (option.m_Format) {
    case kOutDvd:
        plan.muxer = "dvd";
        plan.packet_size = 2048;
        // Larger pictures get no fixed mux rate: at 1280 x 720 and 29.97 frames a second the
        // middle quality alone asks for 16 Mbit/s of video, more than the 10.08 set here.
        if (isStandardDefinition(video))
            plan.mux_rate = 10080000;
        break;
    case kOutSvcd:
        plan.muxer = "svcd";
        plan.packet_size = 2324;
        break;
    case kOutVcd:
        plan.muxer = "vcd";
        plan.packet_size = 2324;
        // This gives 1411200 bits a second.
        plan.mux_rate = 75 * 2352 * 8; // one CD sector per 1/75 s
        plan.preload_us = 440000;
        break;
    case kOutMpeg1:
        plan.muxer = "mpeg";
        break;
    case kOutMpeg2:
        plan.muxer = "vob";
        break;
    case kOutMp4:
        plan.muxer = option.m_DeviceMode ? "ipod" : "mp4";
        plan.movie_container = true;
        break;
    case kOutWmv:
        plan.muxer = "asf";
        plan.movie_container = true;
        break;
    case kOutAvi:
        plan.muxer = "avi";
        plan.movie_container = true;
        break;
    case kOut3gp:
        plan.muxer = "3gp";
        plan.movie_container = true;
        break;
    default:
        // An output kind not listed follows its video codec. movie_container stays unset, so
        // planVideo then refuses anything but MPEG-1 and MPEG-2 video.
        plan.muxer = video.m_FourCC == MakeFourCC('M', 'P', 'G', '1') ? "mpeg" : "vob";
        break;
    }
    return plan;
}

// Needs plan.encoder set beforehand, since MPEG-1 and MPEG-2 differ in interlacing, peak rate and
// buffer. The disc kinds take fixed rates, the rest rates scaled to the picture; the constant-rate
// switch and the buffer are settled after that for all but VCD.
void planMpegVideo(const FileOptionRec& option, const MovieVideoRec& video, VideoPlan& plan)
{
    const bool mpeg2 = plan.encoder == "mpeg2video";
    const int q = qualityIndex(video.m_Quality);
    // Compares the rate with 26 frames a second without dividing: 30000/1001 gives 30000 > 26026
    // and a group of 18 pictures, while 25/1 and 24000/1001 stay at 15.
    const bool ntsc_rate = video.m_FrameRateA > 26 * video.m_FrameRateB;
    plan.gop_frames = ntsc_rate ? 18 : 15;
    plan.max_b_frames = 2;
    // MPEG-1 has no interlaced coding, so the record's setting counts for MPEG-2 only.
    plan.interlaced = mpeg2 && video.m_Progressive == 0;
    switch (option.m_Format) {
    case kOutVcd:
        // White-book VCD: exactly 1150 kbit/s.
        plan.bit_rate = plan.max_rate = plan.min_rate = 1150000;
        // Returning here skips the constant-rate step below: the three rates are already equal,
        // whatever m_IsCBR says.
        plan.buffer_bits = 40 * 1024 * 8;
        return;
    case kOutSvcd: {
        constexpr int64_t kRates[] = {1600000, 2040000, 2300000};
        plan.bit_rate = kRates[q];
        plan.max_rate = 2516000;
        plan.buffer_bits = 224 * 1024 * 8;
        plan.scan_offset = true;
        break;
    }
    case kOutDvd:
        if (isStandardDefinition(video)) {
            constexpr int64_t kRates[] = {4500000, 6000000, 8000000};
            plan.bit_rate = kRates[q];
            plan.max_rate = 9000000; // leaves room for the sound within the 10.08 Mbit/s of a DVD
            plan.buffer_bits = 224 * 1024 * 8;
            break;
        }
        // A DVD picture beyond standard definition is rated by its pixel rate, like the kinds
        // without disc limits.
        [[fallthrough]];
    default: {
        constexpr int64_t kRates[] = {4000000, 6000000, 8000000};
        plan.bit_rate = scaledBitRate(kRates[q], video);
        // MPEG-1 gets no maximum here, and so no buffer either, unless a constant rate is asked
        // for below.
        plan.max_rate = mpeg2 ? plan.bit_rate * 2 : 0;
        break;
    }
    }
    // This must come before the buffer is worked out, because it can lower the maximum rate or set
    // the first one.
    if (video.m_IsCBR)
        plan.max_rate = plan.min_rate = plan.bit_rate;
    // The decoder's buffer bounds the rate only where a maximum rate is set.
    if (plan.max_rate > 0 && plan.buffer_bits == 0) {
        // Half a second at the maximum rate, rounded down to a multiple of 16384 bits, the unit in
        // which MPEG video headers state the buffer. A maximum of 12000000 gives 6000000, then 366
        // units or 5996544 bits. Both minimums are whole units already. Buffers set for DVD and
        // SVCD above are kept.
        const int minimum = mpeg2 ? 224 * 1024 * 8 : 40 * 1024 * 8;
        plan.buffer_bits = static_cast<int>(std::max<int64_t>(minimum, plan.max_rate / 2 / 16384 * 16384));
    }
}

// An H.264 level's limits (Table A-1 of the standard): macroblocks a second and in a frame, the peak video rate
// and the coded picture buffer of the Baseline, Main and Extended profiles.
struct H264Level {
    int level; // times ten
    int64_t mbs_per_second;
    int64_t mbs_per_frame;
    int64_t max_rate; // bits per second
    int buffer_bits;
};

// From 1.3 on, the level of the first players with video (320 x 240 at 30 frames a second, 768 kbit/s): a smaller
// level would only hold the rate lower than those players take.
constexpr H264Level kPlayerLevels[] = {
    {13, 11880, 396, 768000, 2000000},          {20, 11880, 396, 2000000, 2000000},
    {21, 19800, 792, 4000000, 4000000},         {22, 20250, 1620, 4000000, 4000000},
    {30, 40500, 1620, 10000000, 10000000},      {31, 108000, 3600, 14000000, 14000000},
    {32, 216000, 5120, 20000000, 20000000},     {40, 245760, 8192, 20000000, 25000000},
    {41, 245760, 8192, 50000000, 62500000},     {42, 522240, 8704, 50000000, 62500000},
    {50, 589824, 22080, 135000000, 135000000},  {51, 983040, 36864, 240000000, 240000000},
    {52, 2073600, 36864, 240000000, 240000000},
};

// The lowest of those levels that holds the picture's size and rate; none for a picture larger than every level.
const H264Level* playerLevel(const MovieVideoRec& video)
{
    // Sizes count in whole macroblocks, rounded up: 1920 x 1080 is 120 x 68, or 8160 a frame. At
    // 30 frames a second that is 244800 a second, which level 4.0 just holds; at 60 it takes level
    // 4.2. The first match is the lowest level only because the table is in ascending order.
    const int64_t columns = (video.m_Width + 15) / 16;
    const int64_t rows = (video.m_Height + 15) / 16;
    const int64_t frame = columns * rows;
    for (const H264Level& level : kPlayerLevels) {
        // Neither side of the picture may exceed the square root of eight frames of the level.
        const int64_t side_squared = 8 * level.mbs_per_frame;
        // The side limit matters for very long pictures: 1024 x 64 has only 256 macroblocks, but
        // its 64 columns squared are 4096, above the 3168 of level 1.3, so it moves up to 2.1. The
        // frame rate is compared by cross-multiplying, so that 30000/1001 is not rounded.
        if (frame <= level.mbs_per_frame && columns * columns <= side_squared && rows * rows <= side_squared &&
            frame * video.m_FrameRateA <= level.mbs_per_second * video.m_FrameRateB)
            return &level;
    }
    return nullptr;
}

// Ends in one of three ways: a constant quality for x264 (crf), a fixed quantiser for MPEG-4
// (qscale), or a bit rate for WMV and for any encoder at a constant rate. The first two return
// early and leave bit_rate unset.
void planMovieVideo(const FileOptionRec& option, const MovieVideoRec& video, VideoPlan& plan)
{
    const int q = qualityIndex(video.m_Quality);
    constexpr int64_t kRates[] = {1500000, 2500000, 4000000};
    int64_t rate = scaledBitRate(kRates[q], video);
    // Five seconds between key frames: 149 at 30000/1001. Below one frame in five seconds the
    // division gives 0, hence the minimum of 1.
    plan.gop_frames = std::max(1, 5 * video.m_FrameRateA / video.m_FrameRateB);
    // A movie for a portable player: the players decode neither B-frames nor (for H.264) CABAC, nor a level above
    // what their size needs.
    const bool player = option.m_Format == kOutMp4 && option.m_DeviceMode != 0;
    const H264Level* level = player && plan.encoder == "libx264" ? playerLevel(video) : nullptr;
    if (plan.encoder == "libx264") {
        // Draft, the common default (what x264 itself and most tools pick), and finer detail at the same speed.
        constexpr const char* kPresets[] = {"veryfast", "medium", "medium"};
        constexpr int kCrf[] = {26, 23, 20};
        plan.preset = kPresets[q];
        plan.max_b_frames = player ? 0 : 3;
        if (player)
            plan.profile = "baseline";
        // Without a level, because this is no player file or the picture exceeds the whole table,
        // neither the rate nor the quality gets a ceiling.
        if (level) {
            plan.level = level->level;
            // Takes effect only at a constant rate, as the constant quality returns before the
            // rate is used. 320 x 240 at 30 frames a second in the best quality would get about
            // 890000 and is held to the 768000 of level 1.3.
            rate = std::min(rate, level->max_rate);
        }
        if (!video.m_IsCBR) {
            plan.crf = kCrf[q];
            // The constant quality stays under the level's peak rate and buffer.
            if (level) {
                plan.max_rate = level->max_rate;
                plan.buffer_bits = level->buffer_bits;
            }
            return;
        }
    } else if (plan.encoder == "mpeg4") {
        // B-frames in AVI need the packed-bitstream hack that players handle badly; a portable player decodes only
        // the Simple profile, which has none.
        plan.max_b_frames = option.m_Format == kOutAvi || player ? 0 : 2;
        if (!video.m_IsCBR) {
            constexpr int kQuantisers[] = {6, 4, 3};
            // A smaller quantiser means finer pictures and a larger file.
            plan.qscale = kQuantisers[q];
            return;
        }
    }
    plan.bit_rate = rate;
    if (video.m_IsCBR) {
        plan.max_rate = plan.min_rate = rate;
        // One second at the constant rate, kept within the int that holds it. For a player file
        // with a level this also fits the level's buffer, since no entry of the table has a buffer
        // smaller than its peak rate.
        plan.buffer_bits = static_cast<int>(std::min<int64_t>(rate, INT32_MAX));
    }
}

// Sample aspect ratio that shows the encoded picture at the display aspect the record asks for.
void planAspect(const MovieVideoRec& video, VideoPlan& plan)
{
    int display_w = 0;
    int display_h = 0;
    // Values other than 2 and 3 leave the plan's sample aspect as it was.
    if (video.m_Aspect == 2) {
        display_w = 4;
        display_h = 3;
    } else if (video.m_Aspect == 3) {
        display_w = 16;
        display_h = 9;
    } else {
        return;
    }
    // The display aspect divided by the picture's own: 720 x 480 shown at 4:3 gives 1920 to 2160,
    // or 8:9, and 720 x 576 at 16:9 gives 64:45.
    int64_t num = int64_t(display_w) * video.m_Height;
    int64_t den = int64_t(display_h) * video.m_Width;
    const int64_t divisor = std::gcd(num, den);
    plan.sar_num = static_cast<int>(num / divisor);
    plan.sar_den = static_cast<int>(den / divisor);
}

// The size and rate checks come first because the planning functions divide by the width and the
// frame rate's denominator without looking again.
Result<VideoPlan> planVideo(const FileOptionRec& option, const ContainerPlan& container, const MovieVideoRec& video,
                            std::vector<std::string>& notes)
{
    VideoPlan plan;
    const std::string fourcc = FourCCText(video.m_FourCC);
    if (video.m_Width <= 0 || video.m_Height <= 0 || video.m_Width > kEncodriftMaxFrameSide ||
        video.m_Height > kEncodriftMaxFrameSide || video.m_Width % 2 != 0 || video.m_Height % 2 != 0)
        return Error("encode", "video",
                     "the frame size " + std::to_string(video.m_Width) + " x " + std::to_string(video.m_Height) +
                         " is not an even size up to 4096 x 4096");
    if (video.m_FrameRateA <= 0 || video.m_FrameRateB <= 0)
        return Error("encode", "video",
                     "the frame rate " + std::to_string(video.m_FrameRateA) + "/" + std::to_string(video.m_FrameRateB) +
                         " is not positive");
    plan.width = video.m_Width;
    plan.height = video.m_Height;
    // Only the plan gets the reduced fraction, 60000/2002 becoming 30000/1001; the helpers work
    // from the record's own numbers.
    const int64_t divisor = std::gcd(video.m_FrameRateA, video.m_FrameRateB);
    plan.rate_num = static_cast<int>(video.m_FrameRateA / divisor);
    plan.rate_den = static_cast<int>(video.m_FrameRateB / divisor);
    plan.hd_colours = video.m_Height >= 720;

    if (video.m_FourCC == MakeFourCC('M', 'P', 'G', '1')) {
        plan.encoder = "mpeg1video";
    } else if (video.m_FourCC == MakeFourCC('M', 'P', 'G', '2')) {
        plan.encoder = "mpeg2video";
    } else if (video.m_FourCC == MakeFourCC('H', '2', '6', '4')) {
        plan.encoder = "libx264";
    } else if (video.m_FourCC == MakeFourCC('X', 'V', 'I', 'D')) {
        plan.encoder = "mpeg4";
        // AVI names its codec by FourCC, so the one asked for is kept there; in other containers
        // the tag is left unset.
        if (option.m_Format == kOutAvi)
            plan.codec_tag = video.m_FourCC;
    } else if (video.m_FourCC == MakeFourCC('W', 'M', 'V', '1')) {
        plan.encoder = "wmv1";
    } else if (video.m_FourCC == MakeFourCC('W', 'M', 'V', '2')) {
        plan.encoder = "wmv2";
    } else if (video.m_FourCC == MakeFourCC('W', 'M', 'V', '3')) {
        plan.encoder = "wmv2";
        notes.push_back("no WMV3 encoder here: the video is written as WMV2");
    } else {
        return Error("encode", "video", "the video FourCC '" + fourcc + "' has no encoder");
    }

    const bool mpeg_video = plan.encoder == "mpeg1video" || plan.encoder == "mpeg2video";
    // Discs are tied to one codec each, a stricter rule than the family check that follows.
    const bool disc = option.m_Format == kOutDvd || option.m_Format == kOutSvcd || option.m_Format == kOutVcd;
    if (disc && plan.encoder != (option.m_Format == kOutVcd ? "mpeg1video" : "mpeg2video"))
        return Error("encode", "video",
                     "a " + std::string(option.m_Format == kOutVcd ? "VCD" : "DVD or SVCD") + " stream cannot carry '" +
                         fourcc + "' video");
    // Equal values mean a mismatch: MPEG video in a movie container (both true) or a movie codec
    // in an MPEG stream (both false), such as H264 with kOutMpeg2.
    if (mpeg_video == container.movie_container)
        return Error("encode", "video",
                     "output kind " + std::to_string(option.m_Format) + " cannot carry '" + fourcc + "' video");
    // Only MPEG video gets a sample aspect from the record; for movies m_Aspect has no effect.
    if (mpeg_video) {
        planMpegVideo(option, video, plan);
        planAspect(video, plan);
    } else {
        planMovieVideo(option, video, plan);
    }
    return plan;
}

// The output kind decides how much the record's FourCC counts: SVCD, VCD and MPEG-1 files ignore
// it, DVD and the default kind take MP2 if asked and AC-3 otherwise, and the movie kinds refuse a
// FourCC they do not know.
Result<AudioPlan> planAudio(const FileOptionRec& option, const MovieAudioRec& audio, const WAVEFORMATEX* input,
                            std::vector<std::string>& notes)
{
    AudioPlan plan;
    plan.present = true;
    // A missing format is an error here, as sound was asked for. The block size must match tightly
    // packed samples: 2 channels of 16 bits make 4 bytes.
    if (!input || input->wFormatTag != WAVE_FORMAT_PCM || input->nChannels < 1 || input->nChannels > 8 ||
        (input->wBitsPerSample != 8 && input->wBitsPerSample != 16 && input->wBitsPerSample != 32) ||
        input->nSamplesPerSec < 8000 || input->nSamplesPerSec > 192000 ||
        input->nBlockAlign != input->nChannels * input->wBitsPerSample / 8)
        return Error("encode", "audio",
                     "the audio pin's format is no usable PCM (8, 16 or 32 bits, 1 to 8 channels, "
                     "8 to 192 kHz)");
    const int q = qualityIndex(audio.m_Quality);
    const int input_rate = static_cast<int>(input->nSamplesPerSec);
    const bool standard_mpeg_rate = input_rate == 32000 || input_rate == 44100 || input_rate == 48000;
    const std::string fourcc = FourCCText(audio.m_FourCC);
    // More than two channels become stereo and mono stays mono, except on the discs, which set two
    // channels below.
    plan.channels = std::min<int>(input->nChannels, 2);

    switch (option.m_Format) {
    case kOutDvd:
        plan.encoder = audio.m_FourCC == MakeFourCC('M', 'P', '2', ' ') ? "mp2" : "ac3";
        plan.sample_rate = 48000;
        plan.channels = 2;
        if (input_rate != 48000)
            notes.push_back("DVD-Video sound is 48 kHz: " + std::to_string(input_rate) + " Hz is resampled");
        break;
    case kOutSvcd:
    case kOutVcd:
        plan.encoder = "mp2";
        plan.sample_rate = 44100;
        plan.channels = 2;
        break;
    case kOutMpeg1:
        plan.encoder = "mp2";
        // Other rates, such as 22050, are not MPEG-1 audio rates and become 44100.
        plan.sample_rate = standard_mpeg_rate ? input_rate : 44100;
        break;
    case kOutMp4:
    case kOutWmv:
    case kOutAvi:
    case kOut3gp:
        plan.sample_rate = input_rate;
        if (audio.m_FourCC == MakeFourCC('A', 'A', 'C', ' ')) {
            plan.encoder = "aac";
        } else if (audio.m_FourCC == MakeFourCC('A', 'M', 'R', 'N') ||
                   audio.m_FourCC == MakeFourCC('A', 'M', 'R', 'W')) {
            plan.encoder = "aac";
            notes.push_back("no AMR encoder here: the sound is written as AAC");
        } else if (audio.m_FourCC == MakeFourCC('M', 'P', '3', ' ')) {
            plan.encoder = "libmp3lame";
        } else if (audio.m_FourCC == MakeFourCC('W', 'M', 'A', ' ')) {
            plan.encoder = "wmav2";
        } else if (audio.m_FourCC == MakeFourCC('M', 'P', '2', ' ')) {
            plan.encoder = "mp2";
        } else if (audio.m_FourCC == MakeFourCC('A', 'C', '3', ' ')) {
            plan.encoder = "ac3";
        } else {
            return Error("encode", "audio", "the audio FourCC '" + fourcc + "' has no encoder");
        }
        break;
    default:
        plan.encoder = audio.m_FourCC == MakeFourCC('M', 'P', '2', ' ') ? "mp2" : "ac3";
        plan.sample_rate = standard_mpeg_rate ? input_rate : 48000;
        break;
    }

    // The sound of these two discs has one fixed rate, whatever the quality asked for.
    if (option.m_Format == kOutSvcd || option.m_Format == kOutVcd) {
        plan.bit_rate = 224000;
    } else if (plan.encoder == "mp2") {
        constexpr int64_t kRates[] = {192000, 224000, 256000};
        // The table is for stereo, so mono gets half: 224000 becomes 112000.
        plan.bit_rate = kRates[q] * plan.channels / 2;
    } else if (plan.encoder == "ac3") {
        constexpr int64_t kRates[] = {192000, 256000, 384000};
        plan.bit_rate = kRates[q] * plan.channels / 2;
    } else {
        // Rates for stereo at CD quality; lower sample rates carry less, with a floor that keeps speech clear.
        constexpr int64_t kAac[] = {96000, 128000, 192000};
        constexpr int64_t kMp3[] = {128000, 192000, 256000};
        constexpr int64_t kWma[] = {64000, 128000, 160000};
        // Only AAC, MP3 and WMA arrive here, and WMA is simply what remains; another encoder needs
        // its own table or it takes the WMA rates.
        const int64_t* rates = plan.encoder == "aac" ? kAac : plan.encoder == "libmp3lame" ? kMp3 : kWma;
        int64_t rate = rates[q] * plan.channels / 2;
        // Stereo AAC of middle quality at 22050 Hz gets half of 128000, or 64000. Mono at 8000 Hz
        // in the lowest quality would get 8707 and is raised to the floor of 16000 per channel.
        if (plan.sample_rate < 32000)
            rate = std::max<int64_t>(16000 * plan.channels, rate * plan.sample_rate / 44100);
        plan.bit_rate = rate;
    }
    return plan;
}

} // namespace

// Reads the lowest byte first, so 0x34363248 gives "H264". Bytes outside printable ASCII become
// '?', which keeps the text fit for error messages; the result is always four characters long.
std::string FourCCText(UINT fourcc)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

// The first failure ends the planning and is returned in place of a plan. A null audio record
// leaves the audio plan at its defaults, and the input format is then never looked at.
Result<EncoderPlan> PlanEncoding(const FileOptionRec& option, const MovieVideoRec& video, const MovieAudioRec* audio,
                                 const WAVEFORMATEX* input)
{
    EncoderPlan plan;
    plan.container = containerFor(option, video);
    plan.video = TRY(planVideo(option, plan.container, video, plan.substitutions));
    if (audio)
        plan.audio = TRY(planAudio(option, *audio, input, plan.substitutions));
    return plan;
}
