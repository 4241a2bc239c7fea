// Device output profiles: for each kind of player (iPod, Zune, AVI, 3GP, iPhone) the choices the output windows
// offer (picture sizes, frame rates, codecs, bit rates, qualities, sample rates), each as a caption list for a
// combo box and a parallel table of the values that go into the project's output settings.
//
// A profile is filled once, right after it is made, and never changes: make one with CreateDeviceProfile or
// MakeProfile, never with a bare constructor, because C++ does not reach a derived class's fillers from the
// constructor of its base. GUI thread only.
#pragma once

#include <platform/vcl/TStrings.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A FourCC as the settings keep it: the first character in the lowest byte.
constexpr int64_t FourCCValue(const char (&code)[5])
{
    return int64_t(uint8_t(code[0])) | int64_t(uint8_t(code[1])) << 8 | int64_t(uint8_t(code[2])) << 16 |
           int64_t(uint8_t(code[3])) << 24;
}

// A picture size: width, then height.
using TSizePair = std::pair<int32_t, int32_t>;

// What every profile answers. Index lookups answer -1 (or leave the caller's size as it was) for an index that
// is negative, not below the list's count or not below 256; searches answer the first match, -1 for none, except
// FindResolution, which answers the last.
class TMove {
public:
    virtual ~TMove() = default;

    // The caption lists, owned by the profile.
    virtual TStrings* GetResolutions() = 0;
    virtual TStrings* GetFrameRates() = 0;
    virtual TStrings* GetVideoCodecs() = 0;
    virtual TStrings* GetAudioCodecs() = 0;
    virtual TStrings* GetBitrates() = 0;
    // One list serves the video and the audio quality.
    virtual TStrings* GetQualities() = 0;
    // No profile fills it: always empty.
    virtual TStrings* GetOthers() = 0;
    virtual TStrings* GetSampleRates() = 0;
    // `size` is written only for an index inside the list; "Customize..." is 0 x 0.
    virtual void GetResolution(int index, TSizePair& size) = 0;
    virtual int FindResolution(int32_t width, int32_t height) = 0;
    virtual int64_t GetFrameRate(int index) = 0;
    virtual int64_t GetFrameRateScale(int index) = 0;
    // Compares the rate only, never the scale.
    virtual int FindFrameRate(int64_t rate) = 0;
    virtual int64_t GetVideoCodec(int index) = 0;
    virtual int FindVideoCodec(int64_t fourcc) = 0;
    virtual int64_t GetAudioCodec(int index) = 0;
    virtual int FindAudioCodec(int64_t fourcc) = 0;
    // Kilobits per second.
    virtual int32_t GetBitrate(int index) = 0;
    virtual int32_t GetQuality(int index) = 0;
    virtual int FindQuality(int64_t value) = 0;
    // The settings' audio fidelity code (0: 22.05 kHz, 1: 44.1 kHz).
    virtual int32_t GetSampleRate(int index) = 0;
    virtual int FindSampleRate(int64_t value) = 0;
};

// The common lists, which a device class replaces one filler at a time.
class TMoveParent : public TMove {
public:
    ~TMoveParent() override;

    TStrings* GetResolutions() override { return &m_resolutionNames; }
    TStrings* GetFrameRates() override { return &m_frameRateNames; }
    TStrings* GetVideoCodecs() override { return &m_videoCodecNames; }
    TStrings* GetAudioCodecs() override { return &m_audioCodecNames; }
    TStrings* GetBitrates() override { return &m_bitrateNames; }
    TStrings* GetQualities() override { return &m_qualityNames; }
    TStrings* GetOthers() override { return &m_otherNames; }
    TStrings* GetSampleRates() override { return &m_sampleRateNames; }
    void GetResolution(int index, TSizePair& size) override;
    int FindResolution(int32_t width, int32_t height) override;
    int64_t GetFrameRate(int index) override;
    int64_t GetFrameRateScale(int index) override;
    int FindFrameRate(int64_t rate) override;
    int64_t GetVideoCodec(int index) override;
    int FindVideoCodec(int64_t fourcc) override;
    int64_t GetAudioCodec(int index) override;
    int FindAudioCodec(int64_t fourcc) override;
    int32_t GetBitrate(int index) override;
    int32_t GetQuality(int index) override;
    int FindQuality(int64_t value) override;
    int32_t GetSampleRate(int index) override;
    int FindSampleRate(int64_t value) override;

    // Runs the seven fillers in their order, each clearing its lists first; MakeProfile calls it once.
    void Fill();

protected:
    TMoveParent();

    virtual void FillResolutions();
    virtual void FillFrameRates();
    virtual void FillCodecs();
    virtual void FillBitrates();
    virtual void FillQualities();
    virtual void FillOthers() {}
    virtual void FillSampleRates();

    // A device's own lists: each clears the list and its values, then adds the rows in order.
    struct ResolutionRow {
        const char16_t* caption;
        int32_t width;
        int32_t height;
    };
    struct CodecRow {
        const char16_t* caption;
        int64_t fourcc;
    };
    void SetResolutions(std::initializer_list<ResolutionRow> rows);
    void SetVideoCodecs(std::initializer_list<CodecRow> rows);
    void SetAudioCodecs(std::initializer_list<CodecRow> rows);

    std::vector<TSizePair> m_resolutions;
    std::vector<int64_t> m_frameRates;
    std::vector<int64_t> m_frameRateScales;
    std::vector<int64_t> m_videoCodecs;
    std::vector<int64_t> m_audioCodecs;
    std::vector<int64_t> m_bitrates;
    std::vector<int32_t> m_qualities;
    std::vector<int32_t> m_sampleRates;
    TStringList m_resolutionNames;
    TStringList m_frameRateNames;
    TStringList m_videoCodecNames;
    TStringList m_audioCodecNames;
    TStringList m_bitrateNames;
    TStringList m_qualityNames;
    TStringList m_otherNames;
    TStringList m_sampleRateNames;

private:
    static void setCodecs(TStringList& names, std::vector<int64_t>& values, std::initializer_list<CodecRow> rows);
};

class TMoveiPod : public TMoveParent {
protected:
    void FillResolutions() override;
    void FillCodecs() override;
};

class TMoveZune : public TMoveParent {
protected:
    void FillCodecs() override;
};

class TMove3GP : public TMoveParent {
protected:
    void FillResolutions() override;
    void FillCodecs() override;
};

class TMoveAVI : public TMoveParent {
protected:
    void FillCodecs() override;
};

class TMoveIPhone : public TMoveParent {
protected:
    void FillResolutions() override;
    void FillCodecs() override;
};

// A filled profile of class T.
template<class T>
std::unique_ptr<TMove> MakeProfile()
{
    auto profile = std::make_unique<T>();
    profile->Fill();
    return profile;
}

// Stores a value a profile looked up, unless it is -1 (an entry left without a selection, or an index outside the
// list): the setting keeps what it had, since -1 would make the engine fail the run.
template<typename Field, typename Value>
void StoreChosen(Field& field, Value value)
{
    if (value != -1)
        field = static_cast<Field>(value);
}

// The output types of the device profiles.
constexpr int kOutputTypeiPod = 6;
constexpr int kOutputTypeZune = 7;
constexpr int kOutputTypeAVI = 8;
constexpr int kOutputType3GP = 9;
constexpr int kOutputTypeiPhone = 10;

// The filled profile of an output type (6 iPod, 7 Zune, 8 AVI, 9 3GP, 10 iPhone); null for any other type.
std::unique_ptr<TMove> CreateDeviceProfile(int outputType);

// The one current profile, shared by the output options dialog and the output window; it owns the profile, so
// replacing it frees the one before. Null until a window makes one.
extern std::unique_ptr<TMove> DeviceProfile;
