/*
 * Fills and searches the option lists of the device profiles. CreateDeviceProfile picks a class by
 * output type, and MakeProfile runs Fill on it, which calls the virtual fillers, so a device
 * changes just the lists it overrides. Each option is a caption in one list and a value at the
 * same index in a parallel vector. The Get methods turn a combo box index into its value, and the
 * Find methods turn a stored value back into an index.
 */
#include <gui/app/output/DeviceProfiles.h>

#include <gui/app/dialogs/CommParent.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <string>

std::unique_ptr<TMove> DeviceProfile;

namespace {

// The lists never hold more rows than a combo box index of one byte reaches.
constexpr int kIndexLimit = 256;

// Checks against the captions, while callers then index the value vector, so a filler must give
// both the same length. The test for a negative index matters because callers cast it to size_t.
// The highest index that passes is 255.
bool inside(int index, const TStrings& names)
{
    return index >= 0 && index < names.Count() && index < kIndexLimit;
}

// Widens each element to 64 bits instead of narrowing the searched value, so a large value cannot
// be cut down to a false match in the 32-bit vectors.
template<class T>
int findFirst(const std::vector<T>& values, int64_t value)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (int64_t(values[i]) == value)
            return int(i);
    }
    return -1;
}

} // namespace

TMoveParent::TMoveParent() = default;

TMoveParent::~TMoveParent() = default;

void TMoveParent::Fill()
{
    // These calls are virtual: for a Zune, FillCodecs runs the override, while the other fillers
    // stay the common ones.
    FillResolutions();
    FillFrameRates();
    FillCodecs();
    FillBitrates();
    FillQualities();
    FillOthers();
    FillSampleRates();
}

void TMoveParent::SetResolutions(std::initializer_list<ResolutionRow> rows)
{
    // Both sides are cleared together, since a leftover on one side would shift each caption away
    // from its size.
    m_resolutionNames.Clear();
    m_resolutions.clear();
    for (const ResolutionRow& row : rows) {
        m_resolutionNames.Add(row.caption);
        m_resolutions.emplace_back(row.width, row.height);
    }
}

void TMoveParent::SetVideoCodecs(std::initializer_list<CodecRow> rows)
{
    setCodecs(m_videoCodecNames, m_videoCodecs, rows);
}

void TMoveParent::SetAudioCodecs(std::initializer_list<CodecRow> rows)
{
    setCodecs(m_audioCodecNames, m_audioCodecs, rows);
}

// Shared by the video and audio setters, which differ only in the pair of lists they pass.
void TMoveParent::setCodecs(TStringList& names, std::vector<int64_t>& values, std::initializer_list<CodecRow> rows)
{
    names.Clear();
    values.clear();
    for (const CodecRow& row : rows) {
        names.Add(row.caption);
        values.push_back(row.fourcc);
    }
}

void TMoveParent::FillResolutions()
{
    // The last row stands for a size the user enters, stored as 0 x 0. A search for 0 x 0
    // therefore finds index 5 here, and -1 in a device list without that row.
    SetResolutions({{u"320 x 180", 320, 180},
                    {u"320 x 240", 320, 240},
                    {u"480 x 270", 480, 270},
                    {u"480 x 320", 480, 320},
                    {u"640 x 480", 640, 480},
                    {u"Customize...", 0, 0}});
}

void TMoveParent::FillFrameRates()
{
    // The frame rate is rate divided by scale, which keeps NTSC exact: 30000 / 1001 is about
    // 29.97.
    struct Row {
        const char16_t* caption;
        int64_t rate;
        int64_t scale;
    };
    static constexpr Row kRows[] = {
        {u"12 F/S", 12, 1}, {u"15 F/S", 15, 1},       {u"20 F/S", 20, 1},
        {u"24 F/S", 24, 1}, {u"25 F/S (PAL)", 25, 1}, {u"29.97 F/S (NTSC)", 30000, 1001},
        {u"30 F/S", 30, 1},
    };
    // Three lists run in parallel here; a new row must reach them all.
    m_frameRateNames.Clear();
    m_frameRates.clear();
    m_frameRateScales.clear();
    for (const Row& row : kRows) {
        m_frameRateNames.Add(row.caption);
        m_frameRates.push_back(row.rate);
        m_frameRateScales.push_back(row.scale);
    }
}

void TMoveParent::FillCodecs()
{
    // FourCCValue takes exactly four characters plus the terminator, so shorter codes such as "AAC
    // " are padded with a blank, which is part of the value. "H264" becomes 0x34363248, with the H
    // in the lowest byte.
    SetVideoCodecs({{u"H.264", FourCCValue("H264")}, {u"XviD", FourCCValue("XVID")}});
    SetAudioCodecs({{u"AAC", FourCCValue("AAC ")}});
}

void TMoveParent::FillBitrates()
{
    static constexpr int64_t kRates[] = {256, 384, 512, 576, 640, 768, 900, 1500, 2000, 2500};
    m_bitrateNames.Clear();
    m_bitrates.clear();
    for (int64_t rate : kRates) {
        // The caption is built from the stored number, so the two cannot drift apart: 256 gives
        // "256 kbps".
        m_bitrateNames.Add(ToUtf16(std::to_string(rate)) + u" kbps");
        m_bitrates.push_back(rate);
    }
}

void TMoveParent::FillQualities()
{
    m_qualityNames.Clear();
    // The values equal their indexes, so the captions below must be added in this order: 0 is Low,
    // 2 is Very High.
    m_qualities = {0, 1, 2};
    m_qualityNames.Add(LanguageCaption(kTextQualityLow, u"Low"));
    m_qualityNames.Add(LanguageCaption(kTextQualityHigh, u"High"));
    m_qualityNames.Add(LanguageCaption(kTextQualityVeryHigh, u"Very High"));
}

void TMoveParent::FillSampleRates()
{
    m_sampleRateNames.Clear();
    m_sampleRates = {0, 1};
    m_sampleRateNames.Add(u"Radio (22.05kHz) ");
    m_sampleRateNames.Add(u"CD (44.1kHz) ");
}

void TMoveParent::GetResolution(int index, TSizePair& size)
{
    if (inside(index, m_resolutionNames))
        size = m_resolutions[size_t(index)];
}

int TMoveParent::FindResolution(int32_t width, int32_t height)
{
    // The loop runs on after a match, so a size listed twice would give its last index.
    int found = -1;
    for (size_t i = 0; i < m_resolutions.size(); ++i) {
        if (m_resolutions[i] == TSizePair(width, height))
            found = int(i);
    }
    return found;
}

int64_t TMoveParent::GetFrameRate(int index)
{
    return inside(index, m_frameRateNames) ? m_frameRates[size_t(index)] : -1;
}

int64_t TMoveParent::GetFrameRateScale(int index)
{
    return inside(index, m_frameRateNames) ? m_frameRateScales[size_t(index)] : -1;
}

int TMoveParent::FindFrameRate(int64_t rate)
{
    // NTSC is found by 30000, at index 5, and plain 30 at index 6; 29 gives -1.
    return findFirst(m_frameRates, rate);
}

int64_t TMoveParent::GetVideoCodec(int index)
{
    return inside(index, m_videoCodecNames) ? m_videoCodecs[size_t(index)] : -1;
}

int TMoveParent::FindVideoCodec(int64_t fourcc)
{
    return findFirst(m_videoCodecs, fourcc);
}

int64_t TMoveParent::GetAudioCodec(int index)
{
    return inside(index, m_audioCodecNames) ? m_audioCodecs[size_t(index)] : -1;
}

int TMoveParent::FindAudioCodec(int64_t fourcc)
{
    return findFirst(m_audioCodecs, fourcc);
}

int32_t TMoveParent::GetBitrate(int index)
{
    // The values are held as 64-bit numbers, but the largest is 2500, so the cast loses nothing.
    return inside(index, m_bitrateNames) ? int32_t(m_bitrates[size_t(index)]) : -1;
}

int32_t TMoveParent::GetQuality(int index)
{
    return inside(index, m_qualityNames) ? m_qualities[size_t(index)] : -1;
}

int TMoveParent::FindQuality(int64_t value)
{
    return findFirst(m_qualities, value);
}

int32_t TMoveParent::GetSampleRate(int index)
{
    return inside(index, m_sampleRateNames) ? m_sampleRates[size_t(index)] : -1;
}

int TMoveParent::FindSampleRate(int64_t value)
{
    return findFirst(m_sampleRates, value);
}

void TMoveiPod::FillResolutions()
{
    // No row for a custom size: this device is offered the five fixed sizes alone.
    SetResolutions({{u"128 x 96", 128, 96},
                    {u"160 x 120", 160, 120},
                    {u"176 x 144", 176, 144},
                    {u"288 x 224", 288, 224},
                    {u"320 x 240", 320, 240}});
}

void TMoveiPod::FillCodecs()
{
    SetVideoCodecs({{u" H.264", FourCCValue("H264")}, {u"XviD", FourCCValue("XVID")}});
    SetAudioCodecs({{u"AAC", FourCCValue("AAC ")}});
}

void TMoveZune::FillCodecs()
{
    // Sizes are not overridden for this class, so it shows the common list along with these
    // codecs.
    SetVideoCodecs({{u"Windows Media Video V9", FourCCValue("WMV3")},
                    {u"Windows Media Video V8", FourCCValue("WMV2")},
                    {u"Windows Media Video V7", FourCCValue("WMV1")}});
    SetAudioCodecs({{u"Windows Media Audio", FourCCValue("WMA ")}});
}

void TMove3GP::FillResolutions()
{
    SetResolutions({{u"128 x 96", 128, 96},
                    {u"160 x 120", 160, 120},
                    {u"176 x 144", 176, 144},
                    {u"288 x 224", 288, 224},
                    {u"320 x 240", 320, 240},
                    {u"352 x 288", 352, 288},
                    {u"Customize...", 0, 0}});
}

void TMove3GP::FillCodecs()
{
    // The video rows match the common list; the difference is the second audio codec, found at
    // index 1.
    SetVideoCodecs({{u"H.264", FourCCValue("H264")}, {u"XviD", FourCCValue("XVID")}});
    SetAudioCodecs(
        {{u"AAC", FourCCValue("AAC ")}, {u"AMR(Adaptive Multi-Rate Narrowband Codec )", FourCCValue("AMRN")}});
}

void TMoveAVI::FillCodecs()
{
    // XviD is index 0 here but 1 in the common list, so an index means nothing outside its own
    // profile. Carry a choice from one profile to another by its FourCC.
    SetVideoCodecs({{u"XviD", FourCCValue("XVID")}});
    SetAudioCodecs({{u"MP3", FourCCValue("MP3 ")}});
}

void TMoveIPhone::FillResolutions()
{
    // The iPod's five sizes in the same order, with 480 x 320 added at index 5.
    SetResolutions({{u"128 x 96", 128, 96},
                    {u"160 x 120", 160, 120},
                    {u"176 x 144", 176, 144},
                    {u"288 x 224", 288, 224},
                    {u"320 x 240", 320, 240},
                    {u"480 x 320", 480, 320}});
}

void TMoveIPhone::FillCodecs()
{
    SetVideoCodecs({{u" H.264", FourCCValue("H264")}, {u"XviD", FourCCValue("XVID")}});
    SetAudioCodecs({{u"AAC", FourCCValue("AAC ")}});
}

// Each case goes through MakeProfile, so the result comes back with its lists filled. Callers must
// check for null, which is the answer for types such as 5 or 11.
std::unique_ptr<TMove> CreateDeviceProfile(int outputType)
{
    switch (outputType) {
    case kOutputTypeiPod:
        return MakeProfile<TMoveiPod>();
    case kOutputTypeZune:
        return MakeProfile<TMoveZune>();
    case kOutputTypeAVI:
        return MakeProfile<TMoveAVI>();
    case kOutputType3GP:
        return MakeProfile<TMove3GP>();
    case kOutputTypeiPhone:
        return MakeProfile<TMoveIPhone>();
    default:
        return nullptr;
    }
}
